#include "platform/safe_intrusive_embedded_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/safe_ref_count.h"
#include "tests/platform/support/test_runnable.h"

using travo::IntrusivePtr_t;
using travo::IRunnable_t;
using travo::SafeIntrusiveEmbeddedQueue_t;
using travo_test::TestRunnable_t;

namespace {

// Counted like the pool's own queue; never released here, so it lives on the stack.
typedef travo::SafeRefCount_t<SafeIntrusiveEmbeddedQueue_t<IRunnable_t>> RunQueue_t;

TEST(SafeIntrusiveEmbeddedQueueTest, KeepsOrderAndOneReferencePerItem)
{
  RunQueue_t queue;
  ASSERT_EQ(travo::Good, queue.Initialise().Value());
  std::vector<IntrusivePtr_t<TestRunnable_t>> items;
  for (int i = 0; i < 3; ++i) items.push_back(TestRunnable_t::Make());
  for (auto& item : items) queue.AddToTail(item);
  EXPECT_EQ(3u, queue.Count());
  for (auto& item : items) EXPECT_EQ(2, item->RefCount());

  IntrusivePtr_t<IRunnable_t> out;
  for (auto& item : items) {
    queue.RemoveHead(out);
    EXPECT_EQ(item.get(), out.get());
    EXPECT_FALSE(out->NextLink().is_set());  // leaves with an empty link
  }
  out.reset();
  for (auto& item : items) EXPECT_EQ(1, item->RefCount());
  EXPECT_EQ(0u, queue.Count());
}

TEST(SafeIntrusiveEmbeddedQueueTest, EmptyCasesAndRefillAfterTheLastItem)
{
  RunQueue_t queue;
  queue.Initialise();
  queue.AddToTail(IntrusivePtr_t<IRunnable_t>());
  EXPECT_EQ(0u, queue.Count());

  IntrusivePtr_t<IRunnable_t> out = TestRunnable_t::Make();
  queue.RemoveHead(out);
  EXPECT_FALSE(out.is_set());

  // The tail must be forgotten with the last item, or the next add links to a stale one.
  IntrusivePtr_t<TestRunnable_t> a = TestRunnable_t::Make();
  IntrusivePtr_t<TestRunnable_t> b = TestRunnable_t::Make();
  queue.AddToTail(a);
  queue.RemoveHead(out);
  queue.AddToTail(b);
  EXPECT_FALSE(a->NextLink().is_set());
  queue.RemoveHead(out);
  EXPECT_EQ(b.get(), out.get());
  EXPECT_EQ(0u, queue.Count());
}

TEST(SafeIntrusiveEmbeddedQueueTest, StaleLinkOfAnAddedItemIsCleared)
{
  RunQueue_t queue;
  queue.Initialise();
  IntrusivePtr_t<TestRunnable_t> item = TestRunnable_t::Make();
  IntrusivePtr_t<TestRunnable_t> stale = TestRunnable_t::Make();
  item->SetNext(stale);
  queue.AddToTail(item);
  EXPECT_EQ(1, stale->RefCount());
  EXPECT_EQ(1u, queue.Count());
}

// A long queue goes one item at a time, not by a recursion as deep as the queue.
TEST(SafeIntrusiveEmbeddedQueueTest, DestroyingALongQueueReleasesEveryItem)
{
  constexpr int kItems = 200000;
  IntrusivePtr_t<TestRunnable_t> first = TestRunnable_t::Make();
  IntrusivePtr_t<TestRunnable_t> last = TestRunnable_t::Make();
  {
    RunQueue_t queue;
    queue.Initialise();
    queue.AddToTail(first);
    for (int i = 0; i < kItems; ++i) queue.AddToTail(TestRunnable_t::Make());
    queue.AddToTail(last);
    EXPECT_EQ(static_cast<uint32_t>(kItems + 2), queue.Count());
  }
  EXPECT_EQ(1, first->RefCount());
  EXPECT_EQ(1, last->RefCount());
}

}  // namespace
