#include "runtime/array.h"

#include <gtest/gtest.h>

#include "runtime/index_range.h"
#include "runtime/intrusive_ptr.h"
#include "tests/runtime/probe.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"

namespace {

using travo::Array_t;

TEST(Array, NewElementsAreValueInitialised)
{
  Array_t<unsigned int> numbers;
  EXPECT_EQ(numbers.Size(), 0);
  EXPECT_TRUE(numbers.IsEmpty());
  EXPECT_EQ(numbers.Value(), nullptr);
  ASSERT_TRUE(numbers.Initialise(3).IsGood());
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(numbers[i], 0u);

  Array_t<travo::IndexRange_t> ranges;
  ASSERT_TRUE(ranges.Initialise(3).IsGood());
  EXPECT_EQ(ranges[2].lower, 0u);
  EXPECT_EQ(ranges[2].upper, 0u);

  Array_t<travo::IntrusivePtr_t<Probe_t>> holders;
  ASSERT_TRUE(holders.Initialise(3).IsGood());
  EXPECT_FALSE(holders[1].is_set());
}

TEST(Array, ByteArraysTakeExactlyTheirBytes)
{
  travo_test::ResetMemoryStats();
  Array_t<char> text;
  ASSERT_TRUE(text.Initialise(3).IsGood());
  EXPECT_EQ(text.Size(), 3);
  EXPECT_NE(text.Value(), nullptr);
  EXPECT_EQ(travo_test::MemoryStats().largestRequest, 3u);
}

TEST(Array, ReinitialisingReleasesTheOldElementsFirst)
{
  std::atomic<int> destroyed{0};
  Array_t<travo::IntrusivePtr_t<Probe_t>> holders;
  ASSERT_TRUE(holders.Initialise(2).IsGood());
  holders[0] = NewProbe(&destroyed);
  holders[1] = NewProbe(&destroyed);
  ASSERT_TRUE(holders.Initialise(5).IsGood());
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(holders.Size(), 5);
  for (int count : {0, -5}) {
    ASSERT_TRUE(holders.Initialise(count).IsGood());
    EXPECT_TRUE(holders.IsEmpty());
    EXPECT_EQ(holders.Value(), nullptr);
  }
}

TEST(Array, RefusedBlockIsOutOfMemoryWithOneReport)
{
  travo_test::TraceRecorder_t recorder;
  Array_t<unsigned int> numbers;
  ASSERT_TRUE(numbers.Initialise(4).IsGood());
  {
    travo_test::RefusingMemory_t refusing;
    EXPECT_EQ(numbers.Initialise(10).Value(), travo::BadOutOfMemory);
  }
  EXPECT_EQ(numbers.Size(), 0);
  auto reports = recorder.Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].level, 1);
  EXPECT_NE(reports[0].function.find("Array_t"), std::string::npos);
}

TEST(Array, ByteSizeBeyond32BitsNeverReachesTheHook)
{
  travo_test::TraceRecorder_t recorder;
  travo_test::ResetMemoryStats();
  Array_t<unsigned int> numbers;
  EXPECT_EQ(numbers.Initialise(1 << 30).Value(), 0x80030000u);
  EXPECT_EQ(travo_test::MemoryStats().allocations, 0u);
  EXPECT_EQ(recorder.CountReports(travo::BadOutOfMemory), 1u);
  EXPECT_TRUE(numbers.IsEmpty());
}

TEST(Array, RangeStepsCheckTheirArguments)
{
  struct Case { int32_t capacity, start, count; bool good; };
  const Case kCases[] = {
    {4, 4, 0, true}, {4, 0, 4, true}, {4, 1, 2, true},
    {4, 3, 2, false}, {0, 0, 0, false}, {4, -1, 1, false}, {4, 0, -1, false},
    {2147483647, 2147483647, 1, false},  // start + count must not wrap
  };
  unsigned int block[4] = {7, 7, 7, 7};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.capacity << "/" << c.start << "/" << c.count);
    EXPECT_EQ(Array_t<unsigned int>::ConstructRange(block, c.capacity, c.start, c.count).IsGood(), c.good);
  }
  EXPECT_EQ(Array_t<unsigned int>::ConstructRange(nullptr, 4, 0, 1).Value(), travo::BadInvalidArgument);
  for (unsigned int& element : block) element = 7;
  EXPECT_EQ(Array_t<unsigned int>::ConstructRange(block, 4, 1, 2).Value(), travo::Good);
  EXPECT_EQ(block[0], 7u);
  EXPECT_EQ(block[1], 0u);
  EXPECT_EQ(block[3], 7u);
}

TEST(Array, DestroyingReleasesEveryHolderOnceAndFreesTheBlock)
{
  std::atomic<int> destroyed{0};
  travo_test::ResetMemoryStats();
  {
    Array_t<travo::IntrusivePtr_t<Probe_t>> holders;
    ASSERT_TRUE(holders.Initialise(3).IsGood());
    holders[0] = NewProbe(&destroyed);
    holders[2] = NewProbe(&destroyed);
  }
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(travo_test::MemoryStats().frees, 1u);
}

TEST(ArrayDeathTest, IndexingAnEmptyArrayHalts)
{
  Array_t<unsigned int> numbers;
  EXPECT_DEATH(numbers[0] = 1, "");
}

}  // namespace
