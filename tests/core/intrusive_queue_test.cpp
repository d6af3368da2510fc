/*
 * Checks a queue that owns its items and chains them through the link inside each item. Items
 * travel in ScopedPtr_t holders: adding empties the holder, removing puts the head into one and
 * deletes what it held before. Numbered events show the order, and the count of live events shows
 * whether an item was deleted when it should be.
 */
#include "core/intrusive_queue.h"

#include <gtest/gtest.h>

#include "core/actor_event.h"
#include "core/event_queue_item.h"
#include "tests/core/support/fakes.h"

using travo::EventQueueItem_t;
using travo::IntrusiveQueue_t;
using travo::ScopedPtr_t;
using travo_test::SequencedEvent_t;

namespace {

// The holder owns the event until a queue takes it; the sequence number is what the tests compare
// later.
ScopedPtr_t<EventQueueItem_t> Item(int sequence) { return ScopedPtr_t<EventQueueItem_t>(new SequencedEvent_t(0, sequence)); }

// The cast is unchecked, so the holder must be set and its item must come from Item.
int SequenceOf(const ScopedPtr_t<EventQueueItem_t>& item) { return static_cast<SequencedEvent_t*>(item.get())->sequence; }

TEST(IntrusiveQueueTest, ItemsLeaveInOrderWithAnEmptyLink)
{
  IntrusiveQueue_t<EventQueueItem_t> queue;
  for (int i = 0; i < 3; ++i) {
    ScopedPtr_t<EventQueueItem_t> item = Item(i);
    queue.AddToTail(item);
    // Ownership has moved into the queue, so the holder must not delete the item at the end of the
    // loop body.
    EXPECT_FALSE(item.is_set());
  }
  EXPECT_EQ(3u, queue.Count());
  ScopedPtr_t<EventQueueItem_t> out;
  for (int i = 0; i < 3; ++i) {
    queue.RemoveHead(out);
    ASSERT_TRUE(out.is_set());
    EXPECT_EQ(i, SequenceOf(out));
    // A link owns what it points to. If it were left set, the removed item would take the rest of
    // the queue with it.
    EXPECT_FALSE(out->NextLink().is_set());
  }
  EXPECT_EQ(0u, queue.Count());
  // The tail went with the last item: a new item becomes the head.
  ScopedPtr_t<EventQueueItem_t> again = Item(7);
  queue.AddToTail(again);
  queue.RemoveHead(out);
  EXPECT_EQ(7, SequenceOf(out));
}

TEST(IntrusiveQueueTest, RemoveHeadDeletesWhatTheHolderHeldAndEmptyCasesChangeNothing)
{
  IntrusiveQueue_t<EventQueueItem_t> queue;
  ScopedPtr_t<EventQueueItem_t> empty;
  // An empty holder adds nothing and the count stays at 0.
  queue.AddToTail(empty);
  EXPECT_EQ(0u, queue.Count());

  // The counter is shared by the whole process, so the test compares with its value at the start
  // and not with zero.
  int before = SequencedEvent_t::live.load();
  ScopedPtr_t<EventQueueItem_t> out = Item(1);
  queue.RemoveHead(out);  // empty queue: the old content is deleted all the same
  EXPECT_FALSE(out.is_set());
  EXPECT_EQ(before, SequencedEvent_t::live.load());
}

TEST(IntrusiveQueueTest, AStaleLinkOfAnAddedItemIsDeleted)
{
  IntrusiveQueue_t<EventQueueItem_t> queue;
  int before = SequencedEvent_t::live.load();
  ScopedPtr_t<EventQueueItem_t> item = Item(1);
  ScopedPtr_t<EventQueueItem_t> stale = Item(2);
  // Item 1 now owns item 2 through its link. Kept on adding, item 2 would enter the queue without
  // being counted.
  item->SetNext(stale);
  queue.AddToTail(item);
  // Two events were made and the stale one is gone, which leaves one more than before.
  EXPECT_EQ(before + 1, SequencedEvent_t::live.load());
  EXPECT_EQ(1u, queue.Count());
}

// Appending keeps both orders, the appended queue behind, and leaves the other empty
// and usable; every combination of empty and filled.
TEST(IntrusiveQueueTest, AppendPutsTheOtherQueueBehindAndEmptiesIt)
{
  struct Case_t {
    int into;
    int from;
  };
  const Case_t cases[] = {{0, 0}, {0, 2}, {3, 0}, {2, 3}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(testing::Message() << c.into << " + " << c.from);
    IntrusiveQueue_t<EventQueueItem_t> into;
    IntrusiveQueue_t<EventQueueItem_t> from;
    // One run of numbers covers both queues. For 2 + 3, into gets 0 and 1, from gets 2, 3 and 4,
    // and the item added after the append gets 5, so the removals must count from 0 to 5 without a
    // gap.
    int sequence = 0;
    for (int i = 0; i < c.into; ++i) {
      ScopedPtr_t<EventQueueItem_t> item = Item(sequence++);
      into.AddToTail(item);
    }
    for (int i = 0; i < c.from; ++i) {
      ScopedPtr_t<EventQueueItem_t> item = Item(sequence++);
      from.AddToTail(item);
    }
    into.Append(from);
    EXPECT_EQ(0u, from.Count());
    EXPECT_EQ(static_cast<uint32_t>(c.into + c.from), into.Count());
    // Both ends are right: a later add goes behind the appended items.
    ScopedPtr_t<EventQueueItem_t> last = Item(sequence++);
    into.AddToTail(last);
    ScopedPtr_t<EventQueueItem_t> reused = Item(100);
    from.AddToTail(reused);
    ScopedPtr_t<EventQueueItem_t> out;
    for (int expected = 0; expected < sequence; ++expected) {
      into.RemoveHead(out);
      ASSERT_TRUE(out.is_set());
      EXPECT_EQ(expected, SequenceOf(out));
    }
    // The holder still owns the last item here; removing from the drained queue must clear it.
    into.RemoveHead(out);
    EXPECT_FALSE(out.is_set());
    from.RemoveHead(out);
    ASSERT_TRUE(out.is_set());
    EXPECT_EQ(100, SequenceOf(out));
  }
}

// A long queue goes one item at a time, not by a recursion as deep as the queue.
TEST(IntrusiveQueueTest, DestroyingALongQueueDeletesEveryItem)
{
  int before = SequencedEvent_t::live.load();
  {
    IntrusiveQueue_t<EventQueueItem_t> queue;
    for (int i = 0; i < 200000; ++i) {
      ScopedPtr_t<EventQueueItem_t> item = Item(i);
      queue.AddToTail(item);
    }
    IntrusiveQueue_t<EventQueueItem_t> other;
    // The items now belong to other, so its destructor does the long deletion while queue ends
    // empty. Both go with this block, before the live count is compared.
    other.Swap(queue);
    EXPECT_EQ(0u, queue.Count());
    EXPECT_EQ(200000u, other.Count());
  }
  EXPECT_EQ(before, SequencedEvent_t::live.load());
}

}  // namespace
