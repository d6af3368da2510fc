/*
 * Checks how a bounded queue of data values behaves when it overflows, shrinks, is emptied or
 * meets a value without a status. Entries numbered by age are appended and the queue is read back
 * as pairs of value and status, so a lost entry shows as a gap and a loss mark as a changed
 * status. Overflow and trimming run from tables of cases, while the taking test compares entries
 * by pointer.
 */
#include "subscription/notification_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/safe_ref_count.h"
#include "tests/subscription/support/subscription_fixture.h"
#include "types/numbers.h"

namespace subscription_test {
namespace {

// EXPECT is used because ASSERT cannot return from a function with a result. Contents dereferences
// the status of such an entry, so the value made here must carry one.
IntrusivePtr_t<QueuedDataValue_t> Entry(int32_t value)
{
  IntrusivePtr_t<QueuedDataValue_t> entry(new SafeRefCount_t<QueuedDataValue_t>());
  EXPECT_TRUE(entry->Initialise().IsGood());
  entry->Notification()->Value() = Int32Value(value);
  return entry;
}

struct Seen_t {
  int32_t value;
  uint32_t status;
  bool operator==(const Seen_t& other) const { return value == other.value && status == other.status; }
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Seen_t.
void PrintTo(const Seen_t& seen, std::ostream* os)
{
  *os << "{" << seen.value << ", " << std::hex << seen.status << "}";
}

// Reads by index and removes nothing. The cast is unchecked, so each entry must hold an Int32 and
// have a status.
std::vector<Seen_t> Contents(NotificationQueue_t& queue)
{
  std::vector<Seen_t> seen;
  for (uint32_t i = 0; i < queue.Count(); ++i) {
    DataValue_t* value = queue.At(i)->Value();
    seen.push_back({static_cast<Int32_t&>(*value->Value()).Value(), value->StatusCode()->Value().Value()});
  }
  return seen;
}

struct OverflowCase_t {
  const char* name;
  uint32_t queueSize;
  bool discardOldest;
  int samples;
  std::vector<Seen_t> expected;
};

class OverflowTest : public ::testing::TestWithParam<OverflowCase_t> {};

// With size 3, discarding the oldest, samples 1 to 5 leave 3, 4, 5, and the mark sits on 3, next
// to the gap. Discarding the newest leaves 1, 2, 5: the latest sample still gets in and carries
// the mark itself. A queue of one entry stays unmarked even after a loss.
TEST_P(OverflowTest, KeepsTheEntriesThePolicyChoosesAndMarksTheLoss)
{
  const OverflowCase_t& c = GetParam();
  NotificationQueue_t queue;
  IntrusivePtr_t<QueuedDataValue_t> last;
  for (int i = 1; i <= c.samples; ++i) {
    last = Entry(i);
    ASSERT_TRUE(queue.Append(last, c.queueSize, c.discardOldest).IsGood());
  }
  EXPECT_EQ(c.expected, Contents(queue));
  EXPECT_EQ(last.get(), queue.Last().get());
}

INSTANTIATE_TEST_SUITE_P(
    Queues, OverflowTest,
    ::testing::Values(OverflowCase_t{"SizeOneKeepsNewestUnmarked", 1, true, 3, {{3, 0}}},
                      OverflowCase_t{"SizeZeroCountsAsOne", 0, false, 3, {{3, 0}}},
                      OverflowCase_t{"DiscardOldestMarksNewHead", 3, true, 5, {{3, 0x480}, {4, 0}, {5, 0}}},
                      OverflowCase_t{"DiscardNewestMarksNewEntry", 3, false, 5, {{1, 0}, {2, 0}, {5, 0x480}}},
                      OverflowCase_t{"RoomLeftMarksNothing", 4, true, 3, {{1, 0}, {2, 0}, {3, 0}}}),
    [](const ::testing::TestParamInfo<OverflowCase_t>& info) { return std::string(info.param.name); });

struct TrimCase_t {
  const char* name;
  uint32_t size;
  bool discardOldest;
  std::vector<Seen_t> expected;
};

class TrimTest : public ::testing::TestWithParam<TrimCase_t> {};

// Four entries, the newest of which stands for values lost earlier.
TEST_P(TrimTest, ShrinksByThePolicy)
{
  const TrimCase_t& c = GetParam();
  NotificationQueue_t queue;
  for (int i = 1; i <= 4; ++i) ASSERT_TRUE(queue.Append(Entry(i), 10, true).IsGood());
  // Ten places hold the four entries without overflow, so the mark has to be set by hand; the
  // reference writes into the queued entry itself.
  UInt32_t& code = queue.At(3)->Value()->StatusCode()->Value();
  code = 0x480u;
  ASSERT_TRUE(queue.Trim(c.size, c.discardOldest).IsGood());
  EXPECT_EQ(c.expected, Contents(queue));
}

// Trimming adds no marks: going from four to two drops 1 and 2, yet 3 keeps status 0. At size one
// the 0x80 bit is cleared and 0x400 stays.
INSTANTIATE_TEST_SUITE_P(
    Queues, TrimTest,
    ::testing::Values(TrimCase_t{"ToOneDiscardOldestKeepsNewestAndClearsOverflow", 1, true, {{4, 0x400}}},
                      TrimCase_t{"ToOneDiscardNewestKeepsNewestAndClearsOverflow", 1, false, {{4, 0x400}}},
                      TrimCase_t{"ToTwoDiscardNewestKeepsOldestAndNewest", 2, false, {{1, 0}, {4, 0x480}}},
                      TrimCase_t{"ToTwoDiscardOldestKeepsTheNewestTwo", 2, true, {{3, 0}, {4, 0x480}}},
                      TrimCase_t{"LargeEnoughChangesNothing", 4, false, {{1, 0}, {2, 0}, {3, 0}, {4, 0x480}}}),
    [](const ::testing::TestParamInfo<TrimCase_t>& info) { return std::string(info.param.name); });

TEST(NotificationQueueTest, TakingKeepsTheLastValueAndClearingForgetsIt)
{
  NotificationQueue_t queue;
  IntrusivePtr_t<QueuedDataValue_t> first = Entry(1);
  IntrusivePtr_t<QueuedDataValue_t> second = Entry(2);
  ASSERT_TRUE(queue.Append(first, 5, true).IsGood());
  ASSERT_TRUE(queue.Append(second, 5, true).IsGood());
  EXPECT_EQ(first.get(), queue.TakeFirst().get());
  EXPECT_EQ(second.get(), queue.TakeFirst().get());
  EXPECT_FALSE(queue.TakeFirst().is_set());
  EXPECT_EQ(second.get(), queue.Last().get());
  queue.Clear();
  EXPECT_FALSE(queue.Last().is_set());
}

TEST(NotificationQueueTest, AnEntryWithoutStatusIsQueuedUnmarked)
{
  NotificationQueue_t queue;
  IntrusivePtr_t<QueuedDataValue_t> bare(new SafeRefCount_t<QueuedDataValue_t>());
  ASSERT_TRUE(bare->Initialise().IsGood());
  bare->Notification()->Value() = DoubleValue(1.5);
  ASSERT_TRUE(queue.Append(Entry(1), 2, false).IsGood());
  ASSERT_TRUE(queue.Append(Entry(2), 2, false).IsGood());
  // The queue is full and keeps its oldest entry, so this one displaces 2 and would get the mark,
  // but it has no status to carry one and none may be created.
  ASSERT_TRUE(queue.Append(bare, 2, false).IsGood());
  EXPECT_EQ(2u, queue.Count());
  EXPECT_FALSE(queue.At(1)->Value()->StatusCode().is_set());
}

}  // namespace
}  // namespace subscription_test
