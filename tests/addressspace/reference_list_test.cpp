/*
 * Checks the reference list's order, its iterators, its lookups by key and its behaviour when
 * memory runs out. References are built with small numeric targets, so that a list can be compared
 * with a plain vector of numbers: Contents walks a new iterator forwards, and BackwardContents
 * steps back from the tail to test the other links. The tests fill a list, change it directly or
 * through an iterator, and then compare what it holds. A reference goes in together with a key,
 * and lookups and removals by pointer pass that key again. Some failure tests also count the error
 * reports with a recorder.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/node_id_reference.h"
#include "addressspace/reference_key.h"
#include "addressspace/reference_list.h"
#include "tests/support/failing_new.h"
#include "tests/support/test_memory.h"
#include "tests/addressspace/fixtures.h"
#include "tests/support/trace_recorder.h"

namespace {

using namespace as_test;
typedef ReferenceList_t<IReference_t> List_t;

// Makes a new object on each call, so two calls with the same target give references that are
// equal but not identical. The type and the forward direction are fixed; only the target varies.
IntrusivePtr_t<IReference_t> Reference(uint32_t target)
{
  IntrusivePtr_t<NodeIdReference_t> reference = Make<NodeIdReference_t>();
  EXPECT_TRUE(reference->Initialise(Id(47, 0), Id(target), false).IsGood());
  return reference;
}

// The cast result is used without a check, so this is only for references whose target is a
// numeric NodeId, as those made by Reference are.
uint32_t TargetOf(const IReference_t& reference)
{
  return RuntimeCast<const NodeIdNumeric_t*>(reference.TargetNodeId().get())->Identifier().Value();
}

// Files the reference under its own key, as its node does.
Status_t AddToTail(List_t& list, const IntrusivePtr_t<IReference_t>& reference)
{
  return list.AddToTail(reference, ReferenceKey(*reference));
}

Status_t AddToHead(List_t& list, const IntrusivePtr_t<IReference_t>& reference)
{
  return list.AddToHead(reference, ReferenceKey(*reference));
}

// The targets of the references the iterator yields with Next from where it stands.
std::vector<uint32_t> Walk(const IIterator_t<IReference_t>& iterator)
{
  std::vector<uint32_t> targets;
  // The unset pointer that ends this loop also marks the point from which Next starts over, so a
  // second Walk on the same iterator yields the whole list again.
  for (IntrusivePtr_t<IReference_t> r = iterator.Next(); r.is_set(); r = iterator.Next()) {
    const NodeIdNumeric_t* id = RuntimeCast<const NodeIdNumeric_t*>(r->TargetNodeId().get());
    targets.push_back(id->Identifier().Value());
  }
  return targets;
}

std::vector<uint32_t> Contents(const List_t& list)
{
  Status_t status;
  // A new iterator for each call leaves the position of an iterator that the calling test still
  // holds untouched.
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = list.CreateIterator(status);
  EXPECT_TRUE(status.IsGood());
  return Walk(*iterator);
}

// Walks backwards from the tail to check the chain's back links.
std::vector<uint32_t> BackwardContents(const List_t& list)
{
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = list.CreateIterator(status);
  std::vector<uint32_t> forward = Walk(*iterator);
  std::vector<uint32_t> backward;
  // Previous is called on the concrete iterator type, so this downcast relies on CreateIterator
  // handing out a ReferenceIterator_t.
  const List_t::ReferenceIterator_t* typed = static_cast<const List_t::ReferenceIterator_t*>(iterator.get());
  // Position on the tail, then step back.
  iterator->Reset();
  // From before the head, exactly as many steps as there are elements end on the tail: for {1, 2,
  // 3} the third Next stands on 3, and a fourth would run off the end. On an empty list no step is
  // taken, Current is unset and the result is empty.
  for (size_t i = 0; i < forward.size(); ++i) iterator->Next();
  for (IntrusivePtr_t<IReference_t> r = iterator->Current(); r.is_set(); r = typed->Previous()) {
    backward.push_back(RuntimeCast<const NodeIdNumeric_t*>(r->TargetNodeId().get())->Identifier().Value());
    // Back links that form a ring would never end the loop. Stopping one element past the forward
    // length makes the result too long, so the comparison fails instead of hanging.
    if (backward.size() > forward.size()) break;
  }
  return backward;
}

TEST(ReferenceList, EmptyListYieldsNothingAgainAndAgain)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = list->CreateIterator(status);
  ASSERT_TRUE(status.IsGood());
  EXPECT_FALSE(iterator->Next().is_set());
  // Running off the end of an empty list must not leave the iterator in a state where the next
  // call yields something.
  EXPECT_FALSE(iterator->Next().is_set());
  EXPECT_FALSE(iterator->First().is_set());
  EXPECT_FALSE(list->Front().is_set());
}

TEST(ReferenceList, NextAfterTheEndStartsAgainAtTheHead)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  ASSERT_TRUE(AddToTail(*list, Reference(1)).IsGood());
  ASSERT_TRUE(AddToTail(*list, Reference(2)).IsGood());
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = list->CreateIterator(status);
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), Walk(*iterator));
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), Walk(*iterator));
  // Stands on 1, so that Reset has a position to discard. Without the Reset the following Walk
  // would yield only {2}.
  iterator->Next();
  iterator->Reset();
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), Walk(*iterator));
}

TEST(ReferenceList, AddToHeadAndTailKeepTheChainIntactBothWays)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  // The first element goes in at the head of an empty list, so it has to become the tail as well;
  // the AddToTail that follows links behind it. The chain grows as {2}, {2, 3}, {1, 2, 3}.
  ASSERT_TRUE(AddToHead(*list, Reference(2)).IsGood());
  ASSERT_TRUE(AddToTail(*list, Reference(3)).IsGood());
  ASSERT_TRUE(AddToHead(*list, Reference(1)).IsGood());
  EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), Contents(*list));
  EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), BackwardContents(*list));

  // Removing the old head after AddToHead leaves both directions linked.
  Status_t status;
  IntrusivePtr_t<IIterator_t<IReference_t>> iterator = list->CreateMutableIterator(status);
  iterator->Next();
  // The second step stands on 2, which was the head until 1 was put before it.
  iterator->Next();
  ASSERT_TRUE(iterator->RemoveCurrent().IsGood());
  EXPECT_EQ((std::vector<uint32_t>{1, 3}), Contents(*list));
  EXPECT_EQ((std::vector<uint32_t>{3, 1}), BackwardContents(*list));
}

TEST(ReferenceList, RemoveCurrentUnlinksHeadMiddleTailAndOnly)
{
  struct Case {
    const char* name;
    std::vector<uint32_t> start;
    int steps;  // Next calls before RemoveCurrent
    std::vector<uint32_t> left;
  };
  const Case kCases[] = {
      {"only", {1}, 1, {}},
      {"head", {1, 2, 3}, 1, {2, 3}},
      {"middle", {1, 2, 3}, 2, {1, 3}},
      {"tail", {1, 2, 3}, 3, {1, 2}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<List_t> list = Make<List_t>();
    for (uint32_t target : c.start) ASSERT_TRUE(AddToTail(*list, Reference(target)).IsGood());
    Status_t status;
    IntrusivePtr_t<IIterator_t<IReference_t>> iterator = list->CreateMutableIterator(status);
    // An iterator starts before the head, so the number of steps is the position counted from one:
    // two steps on {1, 2, 3} stand on 2.
    for (int i = 0; i < c.steps; ++i) iterator->Next();
    ASSERT_TRUE(iterator->RemoveCurrent().IsGood());
    // Removal leaves nothing current, even when the removed element still had neighbours.
    EXPECT_FALSE(iterator->Current().is_set());
    EXPECT_EQ(c.left, Contents(*list));
    std::vector<uint32_t> reversed(c.left.rbegin(), c.left.rend());
    EXPECT_EQ(reversed, BackwardContents(*list));
    EXPECT_EQ(c.left.empty(), list->IsEmpty());
  }
}

TEST(ReferenceList, RemoveCurrentWithNothingCurrentIsNotFound)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  ASSERT_TRUE(AddToTail(*list, Reference(1)).IsGood());
  Status_t status;
  IntrusivePtr_t<IIterator_t<IReference_t>> iterator = list->CreateMutableIterator(status);
  // Counts the reports of the four refused removals below. The one that succeeds must not add a
  // BadNotFound report.
  travo_test::TraceRecorder_t recorder;

  EXPECT_EQ(BadNotFound, iterator->RemoveCurrent().Value());  // before the first step
  iterator->Next();
  iterator->Reset();
  EXPECT_EQ(BadNotFound, iterator->RemoveCurrent().Value());  // after Reset
  iterator->Next();
  // With a single element, the first Next stands on it and this one runs past the end.
  iterator->Next();
  EXPECT_EQ(BadNotFound, iterator->RemoveCurrent().Value());  // after the end
  // The iterator is past the end here, so this step starts again at the head and gives
  // RemoveCurrent an element to take.
  iterator->Next();
  EXPECT_TRUE(iterator->RemoveCurrent().IsGood());
  EXPECT_EQ(BadNotFound, iterator->RemoveCurrent().Value());  // twice in a row
  EXPECT_EQ(4u, recorder.CountReports(BadNotFound));
}

TEST(ReferenceList, RemovingLoopVisitsEveryElementThatStays)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  for (uint32_t target = 1; target <= 6; ++target) ASSERT_TRUE(AddToTail(*list, Reference(target)).IsGood());
  Status_t status;
  IntrusivePtr_t<IIterator_t<IReference_t>> iterator = list->CreateMutableIterator(status);
  std::vector<uint32_t> seen;
  for (IntrusivePtr_t<IReference_t> r = iterator->Next(); r.is_set(); r = iterator->Next()) {
    uint32_t target = RuntimeCast<const NodeIdNumeric_t*>(r->TargetNodeId().get())->Identifier().Value();
    seen.push_back(target);
    if (target % 2 == 0) {
      // Removes while the loop is under way; r still holds the element, and the next call to Next
      // has to carry on although its current element is gone.
      ASSERT_TRUE(iterator->RemoveCurrent().IsGood());
    }
  }
  EXPECT_EQ((std::vector<uint32_t>{1, 3, 5}), Contents(*list));
  // Asks only that each kept target was seen, not how often, so a walk that went back to the head
  // after a removal would pass too.
  for (uint32_t kept : {1u, 3u, 5u}) EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), kept));
}

TEST(ReferenceList, RemoveTakesTheSameObjectOnlyNeverAnEqualOne)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  IntrusivePtr_t<IReference_t> listed = Reference(1);
  IntrusivePtr_t<IReference_t> equal = Reference(1);
  ASSERT_TRUE(AddToTail(*list, listed).IsGood());
  // The same object may be listed twice. Each listing is an entry of its own, and Remove takes out
  // one of them per call.
  ASSERT_TRUE(AddToTail(*list, listed).IsGood());

  EXPECT_FALSE(list->Remove(equal.get(), ReferenceKey(*equal)).is_set());
  EXPECT_EQ((std::vector<uint32_t>{1, 1}), Contents(*list));
  EXPECT_EQ(listed.get(), list->Remove(listed.get(), ReferenceKey(*listed)).get());
  EXPECT_EQ((std::vector<uint32_t>{1}), Contents(*list));
  EXPECT_TRUE(list->Contains(listed.get(), ReferenceKey(*listed)));
}

TEST(ReferenceList, AddAllCopiesInOrderAndShares)
{
  IntrusivePtr_t<List_t> source = Make<List_t>();
  for (uint32_t target = 1; target <= 3; ++target) ASSERT_TRUE(AddToTail(*source, Reference(target)).IsGood());
  IntrusivePtr_t<List_t> copy = Make<List_t>();
  ASSERT_TRUE(AddToTail(*copy, Reference(9)).IsGood());
  ASSERT_TRUE(copy->AddAll(*source).IsGood());
  // AddAll appends: the 9 that was already there stays in front, and the source's order follows
  // it.
  EXPECT_EQ((std::vector<uint32_t>{9, 1, 2, 3}), Contents(*copy));
  // Contains goes by identity, so finding the source's own front object shows that the copy holds
  // the same references, not clones.
  EXPECT_TRUE(copy->Contains(source->Front().get(), ReferenceKey(*source->Front())));
}

TEST(ReferenceList, AddAllStopsAtTheFirstFailedElement)
{
  IntrusivePtr_t<List_t> source = Make<List_t>();
  for (uint32_t target = 1; target <= 3; ++target) ASSERT_TRUE(AddToTail(*source, Reference(target)).IsGood());
  IntrusivePtr_t<List_t> copy = Make<List_t>();
  travo_test::TraceRecorder_t recorder;
  {
    // Lets the first allocation through and fails the second, so element 1 goes in and element 2
    // is refused. The block ends before Contents runs, because that needs an allocation for its
    // own iterator.
    failing_new::FailingNew_t failing(2);
    EXPECT_EQ(BadOutOfMemory, copy->AddAll(*source).Value());
  }
  // What was added before the failure stays; AddAll does not roll back.
  EXPECT_EQ((std::vector<uint32_t>{1}), Contents(*copy));
  EXPECT_EQ(1u, recorder.CountReports(BadOutOfMemory));
}

TEST(ReferenceList, IteratorKeepsTheListAliveAfterItsOwnerLetsGo)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  ASSERT_TRUE(AddToTail(*list, Reference(1)).IsGood());
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = list->CreateIterator(status);
  // Drops the test's own pointer, so from here on the list lives only through the iterator's hold
  // on it.
  list.reset();
  EXPECT_EQ((std::vector<uint32_t>{1}), Walk(*iterator));
}

TEST(ReferenceList, IteratorsThatCannotBeMadeSayOutOfMemory)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  Status_t status;
  failing_new::FailingNew_t failing(1);
  EXPECT_FALSE(list->CreateIterator(status).is_set());
  EXPECT_EQ(BadOutOfMemory, status.Value());
  // Sets up a failure once more, this time for the mutable iterator's allocation.
  failing_new::FailAllocation(1);
  EXPECT_FALSE(list->CreateMutableIterator(status).is_set());
  EXPECT_EQ(BadOutOfMemory, status.Value());
}

// Lookups by key go along the chain on a short list and through the table on a long
// one; whichever way, they must give what a walk of the chain gives: the first item of
// the key that matches, and nothing once it is removed. The keys are chosen to collide
// (all alike, equal low bits, runs that wrap past the table's last slot), so removals
// must close every probe run they break.
TEST(ReferenceList, LookupsByKeyAgreeWithTheChainThroughAddsAndRemovals)
{
  struct Case {
    const char* name;
    uint32_t count;
    uint32_t (*key)(uint32_t i);
  };
  // The first case is the longest list that still has no table. The odd multiplier gives distinct
  // keys, since unsigned products wrap without colliding. With (i % 5) << 20 there are five keys
  // whose low 20 bits are all zero, 60 items to each; 0xFFFFFFFF - (i % 3) gives the three highest
  // keys, 50 items to each.
  const Case kCases[] = {
      {"short list, distinct keys", List_t::kIndexFrom - 1, [](uint32_t i) { return i * 2654435761u; }},
      {"indexed, distinct keys", 200, [](uint32_t i) { return i * 2654435761u; }},
      {"indexed, one key for all", 100, [](uint32_t) { return 7u; }},
      {"indexed, equal low bits", 300, [](uint32_t i) { return (i % 5) << 20; }},
      {"indexed, runs that wrap", 150, [](uint32_t i) { return 0xFFFFFFFFu - (i % 3); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<List_t> list = Make<List_t>();
    // Holds a pointer of its own, so an object outlives its removal from the list and no later
    // object can take its address. Comparisons by address depend on that.
    struct Held {
      IntrusivePtr_t<IReference_t> reference;
      uint32_t key;
    };
    std::vector<Held> model;  // the chain's order
    for (uint32_t i = 0; i < c.count; ++i) {
      Held held{Reference(i), c.key(i)};
      // Puts items 3, 10, 17 and so on at the head, so the chain's order differs from the order of
      // adding: after five items it is 3, 0, 1, 2, 4. A lookup that returned the oldest item of a
      // key would be caught.
      bool atHead = i % 7 == 3;
      ASSERT_TRUE((atHead ? list->AddToHead(held.reference, held.key) : list->AddToTail(held.reference, held.key))
                      .IsGood());
      model.insert(atHead ? model.begin() : model.end(), held);
    }
    EXPECT_EQ(c.count >= List_t::kIndexFrom, list->IsIndexed());
    auto check = [&](const char* when) {
      SCOPED_TRACE(when);
      ASSERT_EQ(model.size(), size_t(list->Count()));
      for (const Held& held : model) {
        EXPECT_TRUE(list->Contains(held.reference.get(), held.key));
        // Of the items of this key, the first in the chain that matches is found.
        auto sameTarget = [&](const IReference_t& r) { return TargetOf(r) == TargetOf(*held.reference); };
        // Targets are distinct, so this finds held itself, and the list has to pass over other
        // items of the same key to reach it.
        auto first = std::find_if(model.begin(), model.end(), [&](const Held& h) {
          return h.key == held.key && TargetOf(*h.reference) == TargetOf(*held.reference);
        });
        EXPECT_EQ(first->reference.get(), list->FindFirst(held.key, sameTarget).get());
        auto any = std::find_if(model.begin(), model.end(), [&](const Held& h) { return h.key == held.key; });
        // A predicate that accepts everything leaves the choice to chain order. With one key for
        // all 100 items, the first answer after adding is item 94, the last one put at the head.
        EXPECT_EQ(any->reference.get(), list->FindFirst(held.key, [](const IReference_t&) { return true; }).get());
      }
    };
    check("after adding");
    // Out by identity, every other one, then through an iterator, every fifth of the rest.
    std::vector<Held> removed;
    // Each erase moves the later items down by one, so stepping by two takes the original
    // positions 0, 3, 6 and so on. Of 200 items 67 go and 133 stay.
    for (size_t i = 0; i < model.size(); i += 2) {
      removed.push_back(model[i]);
      EXPECT_EQ(model[i].reference.get(), list->Remove(model[i].reference.get(), model[i].key).get());
      model.erase(model.begin() + long(i));
    }
    check("after removing by identity");
    Status_t status;
    IntrusivePtr_t<IIterator_t<IReference_t>> iterator = list->CreateMutableIterator(status);
    uint32_t step = 0;
    for (IntrusivePtr_t<IReference_t> r = iterator->Next(); r.is_set(); r = iterator->Next()) {
      if (++step % 5 != 0) continue;
      // The iterator yields only the reference, so its key is looked up in the model. The entry is
      // copied to removed before the erase, which makes the position invalid.
      auto at = std::find_if(model.begin(), model.end(), [&](const Held& h) { return h.reference.get() == r.get(); });
      removed.push_back(*at);
      model.erase(at);
      ASSERT_TRUE(iterator->RemoveCurrent().IsGood());
    }
    iterator.reset();
    check("after removing through an iterator");
    for (const Held& held : removed) {
      // Other items with the same key may still be listed, so the search has to get past them and
      // still report this one as gone.
      EXPECT_FALSE(list->Contains(held.reference.get(), held.key));
      EXPECT_FALSE(list->Remove(held.reference.get(), held.key).is_set());
    }
    // A copy keeps the keys and finds the same.
    IntrusivePtr_t<List_t> copy = Make<List_t>();
    // The keys come from the case and not from ReferenceKey, so the copy can find its items by
    // them only if AddAll hands on the stored keys.
    ASSERT_TRUE(copy->AddAll(*list).IsGood());
    for (const Held& held : model) EXPECT_TRUE(copy->Contains(held.reference.get(), held.key));
    list->RemoveAll();
    EXPECT_EQ(0u, list->Count());
    for (const Held& held : model) EXPECT_FALSE(list->Contains(held.reference.get(), held.key));
  }
}

// The table that a long list needs comes from the memory hooks; when it cannot be had,
// the item is refused and the list stays as it was.
TEST(ReferenceList, AListThatCannotGrowItsTableRefusesTheItem)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  // Stops at kIndexFrom - 1 items, so that the next add is the one that needs the table.
  for (uint32_t i = 0; i + 1 < List_t::kIndexFrom; ++i) ASSERT_TRUE(AddToTail(*list, Reference(i)).IsGood());
  IntrusivePtr_t<IReference_t> last = Reference(99);
  travo_test::TraceRecorder_t recorder;
  {
    // Refuses memory for this single add only; the last reference was made beforehand and the
    // checks run after the block.
    travo_test::RefusingMemory_t refusing;
    EXPECT_EQ(BadOutOfMemory, AddToTail(*list, last).Value());
  }
  EXPECT_EQ(1u, recorder.CountReports(BadOutOfMemory));
  EXPECT_EQ(List_t::kIndexFrom - 1, list->Count());
  EXPECT_FALSE(list->IsIndexed());
  EXPECT_FALSE(list->Contains(last.get(), ReferenceKey(*last)));
  // Adding the same object again now succeeds and builds the table, so the refused attempt left
  // nothing in the way.
  ASSERT_TRUE(AddToTail(*list, last).IsGood());
  EXPECT_TRUE(list->IsIndexed());
  EXPECT_TRUE(list->Contains(last.get(), ReferenceKey(*last)));
}

TEST(ReferenceListDeathTest, RemoveCurrentOnReadOnlyIteratorHalts)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  ASSERT_TRUE(AddToTail(*list, Reference(1)).IsGood());
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = list->CreateIterator(status);
  // Stands on an element first, so the halt cannot be put down to there being nothing current.
  iterator->Next();
  // The const iterator keeps callers from RemoveCurrent at compile time. Casting that away reaches
  // the check made at run time; EXPECT_DEATH runs the call in a child process, so the halt does
  // not end the test program.
  IIterator_t<IReference_t>& writable = const_cast<IIterator_t<IReference_t>&>(*iterator);
  EXPECT_DEATH(writable.RemoveCurrent(), "");
}

}  // namespace
