/*
 * Checks the order, cursor, limit and ownership rules of the intrusive list, with counted probes
 * as its items. Make builds a probe with a one-digit value and Walk turns the list into a string
 * of those digits, so order and content are compared as text. Walk moves the list's own cursor, so
 * a cursor check after it starts from where the walk stopped. The fixture's counter of destroyed
 * probes tells whether a removed item still had a holder.
 */
#include "runtime/intrusive_list.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/runtime/probe.h"
#include "tests/support/trace_recorder.h"

namespace {

using travo::IntrusivePtr_t;
using List_t = travo::IntrusiveList_t<Probe_t>;

class ListTest : public testing::Test {
protected:
  // The new probe has a count of zero and the holder takes its first reference, so the returned
  // holder is the only owner. Walk needs values from 0 to 9.
  IntrusivePtr_t<Probe_t> Make(int value)
  {
    IntrusivePtr_t<Probe_t> p(NewProbe(&destroyed));
    p->value = value;
    return p;
  }
  // ResetCurrent puts the cursor before the head, so the first GetNext gives the head. An element
  // with an empty holder ends the loop just as the end of the list does.
  static std::string Walk(List_t& list)
  {
    std::string s;
    list.ResetCurrent();
    for (IntrusivePtr_t<Probe_t> p = list.GetNext(); p.is_set(); p = list.GetNext()) s += char('0' + p->value);
    return s;
  }
  // Probes keep a pointer to this counter and write to it when destroyed, so it must outlive them.
  // As a fixture member it outlasts the lists and holders local to a test.
  std::atomic<int> destroyed{0};
};

TEST_F(ListTest, EmptyListAnswersEmptyAndDeletesNothing)
{
  List_t list;
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FALSE(list.GetFirst().is_set());
  EXPECT_FALSE(list.GetNext().is_set());
  EXPECT_FALSE(list.GetAt(0).is_set());
  // With no element to delete, these calls must change nothing; the count read afterwards would
  // show a drop below zero.
  list.DeleteCurrent();
  list.DeleteFirst();
  list.DeleteLast();
  list.DeleteAll();
  EXPECT_EQ(list.Count(), 0u);
}

TEST_F(ListTest, MaximumRefusesWithOutOfRange)
{
  travo_test::TraceRecorder_t recorder;
  // A maximum of 0 means that no element fits, not that the list is unlimited.
  List_t none(0);
  EXPECT_EQ(none.AddToTail(Make(1)).Value(), travo::BadOutOfRange);
  List_t two(2);
  EXPECT_TRUE(two.AddToTail(Make(1)).IsGood());
  EXPECT_TRUE(two.AddToHead(Make(2)).IsGood());
  EXPECT_EQ(two.AddToTail(Make(3)).Value(), travo::BadOutOfRange);
  // Adding 1 at the tail and 2 at the head gives "21", and the refused 3 leaves no trace. The two
  // refusals, one per list, make the two reports counted below.
  EXPECT_EQ(Walk(two), "21");
  EXPECT_EQ(recorder.CountReports(travo::BadOutOfRange), 2u);
}

TEST_F(ListTest, CursorRules)
{
  List_t list;
  list.AddToTail(Make(1));
  list.AddToTail(Make(2));
  list.AddToTail(Make(3));
  EXPECT_FALSE(list.GetNext().is_set());  // adding puts the cursor on the new tail
  EXPECT_EQ(Walk(list), "123");
  EXPECT_FALSE(list.GetNext().is_set());  // stays at the end
  // GetAt also moves the cursor: after index 1, which holds 2, GetNext gives 3.
  EXPECT_EQ(list.GetAt(1)->value, 2);
  EXPECT_EQ(list.GetNext()->value, 3);
  list.GetAt(0);
  EXPECT_FALSE(list.GetAt(3).is_set());
  EXPECT_EQ(list.GetNext()->value, 2);    // GetAt out of range left the cursor alone

  List_t head;
  head.AddToHead(Make(1));
  head.AddToHead(Make(2));
  EXPECT_EQ(head.GetNext()->value, 1);    // after AddToHead the former head follows
  EXPECT_EQ(Walk(head), "21");
}

TEST_F(ListTest, DeletingTheCurrentElementKeepsTheWalkGoing)
{
  // After the element with value 'remove' is deleted, GetNext must give 'next', and a full walk
  // 'after'. Removing 2 from 1, 2, 3 gives 3 next and leaves "13"; an empty 'next' stands for the
  // end of the list.
  struct Case { int remove; const char* next; const char* after; };
  const Case kCases[] = {{1, "2", "23"}, {2, "3", "13"}, {3, "", "12"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.remove);
    List_t list;
    for (int v : {1, 2, 3}) list.AddToTail(Make(v));
    for (IntrusivePtr_t<Probe_t> p = list.GetFirst(); p.is_set(); p = list.GetNext()) {
      if (p->value != c.remove) continue;
      // The holder p still has its own reference, so the probe outlives its element until this
      // pass ends.
      list.DeleteCurrent();
      IntrusivePtr_t<Probe_t> next = list.GetNext();
      EXPECT_EQ(next.is_set() ? std::string(1, char('0' + next->value)) : std::string(), c.next);
      break;
    }
    EXPECT_EQ(Walk(list), c.after);
    EXPECT_EQ(list.Count(), 2u);
  }
}

TEST_F(ListTest, HeadAndTailDeletionLeaveConsistentLinks)
{
  List_t list;
  list.AddToHead(Make(1));
  list.AddToHead(Make(2));
  // The list is 2, 1 here. Deleting the tail makes 2 both head and tail, so a stale link to 1
  // would show in the walk or in the GetNext after it.
  list.DeleteLast();
  EXPECT_EQ(Walk(list), "2");
  EXPECT_FALSE(list.GetNext().is_set());
  list.DeleteFirst();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FALSE(list.GetFirst().is_set());
}

TEST_F(ListTest, RemoveTakesOnlyTheFirstMatchAndKeepsTheItemAliveForTheCaller)
{
  List_t list;
  IntrusivePtr_t<Probe_t> twice = Make(5);
  list.AddToTail(twice);
  list.AddToTail(Make(6));
  // Passing the object itself lists the same probe a second time, so the list is 5, 6, 5 and both
  // elements hold a reference.
  list.AddToTail(*twice);
  Probe_t* raw = twice.get();
  // From here on the list alone keeps the 5 alive, so raw is valid only through the list's
  // references until Remove returns a holder.
  twice.reset();
  IntrusivePtr_t<Probe_t> removed = list.Remove(raw);
  ASSERT_EQ(removed.get(), raw);
  // Only the leading 5 went; the one behind the 6 is still listed.
  EXPECT_EQ(Walk(list), "65");
  IntrusivePtr_t<Probe_t> stranger = Make(9);
  EXPECT_FALSE(list.Remove(stranger.get()).is_set());
  list.DeleteAll();
  EXPECT_EQ(destroyed, 1);  // the 6; the 5 lives on in 'removed'
  removed.reset();
  EXPECT_EQ(destroyed, 2);
}

// A holder handed over becomes the element's reference, and Remove hands that one
// back: the item is held once throughout.
TEST_F(ListTest, HandedOverHoldersAreTheElementsReference)
{
  List_t list;
  IntrusivePtr_t<Probe_t> item = Make(4);
  Probe_t* raw = item.get();
  // The cast makes the holder an rvalue, as std::move would, so the overload that takes the
  // reference over is chosen instead of a copy.
  list.AddToTail(static_cast<IntrusivePtr_t<Probe_t>&&>(item));
  EXPECT_FALSE(item.is_set());
  EXPECT_EQ(1, raw->RefCount());
  IntrusivePtr_t<Probe_t> removed = list.Remove(raw);
  EXPECT_EQ(1, removed->RefCount());
  EXPECT_EQ(0u, list.Count());
  EXPECT_EQ(0, destroyed.load());
}

TEST_F(ListTest, EmptyHolderCanBeListedAndStopsAWalk)
{
  List_t list;
  list.AddToTail(Make(1));
  // An empty holder fills an element like any other, so the count reaches 3 although the walk
  // cannot get past it.
  list.AddToTail(IntrusivePtr_t<Probe_t>());
  list.AddToTail(Make(3));
  EXPECT_EQ(Walk(list), "1");
  EXPECT_EQ(list.Count(), 3u);
}

TEST_F(ListTest, AddFromMovesInOrder)
{
  List_t source;
  List_t target;
  target.AddToTail(Make(1));
  source.AddToTail(Make(2));
  source.AddToTail(Make(3));
  ASSERT_TRUE(target.AddFrom(source, true).IsGood());
  EXPECT_EQ(Walk(target), "123");
  EXPECT_EQ(source.Count(), 0u);
}

// A failed append must not lose the item: it stays in the source.
TEST_F(ListTest, AddFromThatCannotAppendLosesNoItem)
{
  travo_test::TraceRecorder_t recorder;
  List_t source;
  List_t target(1);
  source.AddToTail(Make(1));
  source.AddToTail(Make(2));
  // The target has room for one: item 1 moves over, item 2 is refused and stays behind. Each item
  // is still in one of the lists, so none is destroyed.
  EXPECT_EQ(target.AddFrom(source, true).Value(), travo::BadOutOfRange);
  EXPECT_EQ(Walk(target), "1");
  EXPECT_EQ(Walk(source), "2");
  EXPECT_EQ(destroyed, 0);
}

TEST_F(ListTest, SharedListCountsAndDeletesItsElements)
{
  // The plain list type cannot be counted, so the wrapper class supplies the counting that the
  // holder needs.
  auto* shared = new travo::SafeRefCount_t<List_t>();
  IntrusivePtr_t<List_t> holder(shared);
  holder->AddToTail(Make(1));
  // The last reference goes here, which deletes the list and with it the only reference to its
  // probe.
  holder.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(ListDeathTest, CountingAPlainListHalts)
{
  List_t list;
  // The death check runs the statement in a child process, so the halt does not end the other
  // tests.
  EXPECT_DEATH(list.AddRef(), "");
}

}  // namespace
