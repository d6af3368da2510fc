#include <gtest/gtest.h>

#include <vector>

#include "array_fixtures.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "types/index_range_subset.h"

namespace {

using namespace travo;
using arrays_test::Int32Array;
using arrays_test::ListOf;
using arrays_test::Ranges_t;

struct Selection_t {
  Status_t status;
  uint32_t total = 0;
  std::vector<uint32_t> dimensionLengths;
  std::vector<uint32_t> rangeLengths;
  std::vector<uint32_t> indices;
};

Selection_t Select(const Array_t<IndexRange_t>& ranges, int32_t dimensionCount,
                   const IntrusivePtr_t<ArrayUA_t<Int32_t>>& dimensions, uint32_t elementCount)
{
  Selection_t selection;
  Array_t<uint32_t> dimensionLengths;
  Array_t<uint32_t> rangeLengths;
  selection.status = CalculateTotalLength(ranges, dimensionCount, dimensions, elementCount, dimensionLengths,
                                          rangeLengths, selection.total);
  if (selection.status.IsBad()) return selection;
  selection.dimensionLengths = ListOf(dimensionLengths);
  selection.rangeLengths = ListOf(rangeLengths);
  Array_t<uint32_t> indices;
  selection.status = CalculateIndices(ranges, selection.total, dimensionCount, dimensionLengths, rangeLengths, indices);
  selection.indices = ListOf(indices);
  return selection;
}

struct SelectionCase_t {
  const char* name;
  uint32_t elementCount;
  std::vector<int32_t> dimensions;  // none when empty
  Ranges_t ranges;
  uint32_t expected;
  std::vector<uint32_t> rangeLengths;
  std::vector<uint32_t> indices;
};

IntrusivePtr_t<ArrayUA_t<Int32_t>> DimensionsFrom(const std::vector<int32_t>& lengths)
{
  if (lengths.empty()) return IntrusivePtr_t<ArrayUA_t<Int32_t>>();
  IntrusivePtr_t<ArrayUA_t<Int32_t>> dimensions = Int32Array({});
  EXPECT_TRUE(dimensions->Initialise(int32_t(lengths.size())).IsGood());
  for (size_t i = 0; i < lengths.size(); ++i) (*dimensions)[uint32_t(i)] = arrays_test::NewNumber<Int32_t>(lengths[i]);
  return dimensions;
}

TEST(IndexRangeArithmetic, SelectsRowMajorPositionsCutOffAtTheEnd)
{
  const SelectionCase_t kCases[] = {
      {"one dimension, inside", 10, {}, Ranges_t("2:4"), Good, {3}, {2, 3, 4}},
      {"one dimension, end past the array is cut off", 10, {}, Ranges_t("8:20"), Good, {2}, {8, 9}},
      {"one dimension, single index", 10, {}, Ranges_t("9"), Good, {1}, {9}},
      {"one dimension, a single dimensions entry is not read", 4, {99}, Ranges_t("0:10"), Good, {4}, {0, 1, 2, 3}},
      {"2 x 2, a range from 0 keeps its positions", 4, {2, 2}, Ranges_t("0:1,0:1"), Good, {2, 2}, {0, 1, 2, 3}},
      {"2 x 3, block", 6, {2, 3}, Ranges_t("0:1,1:2"), Good, {2, 2}, {1, 2, 4, 5}},
      {"2 x 3, second range cut off", 6, {2, 3}, Ranges_t("0:1,1:5"), Good, {2, 2}, {1, 2, 4, 5}},
      {"2 x 3, single element", 6, {2, 3}, Ranges_t("1,2"), Good, {1, 1}, {5}},
      {"2 x 2 x 2", 8, {2, 2, 2}, Ranges_t("1,1,0:1"), Good, {1, 1, 2}, {6, 7}},
      {"2 x 2 x 3", 12, {2, 2, 3}, Ranges_t("0:1,0,1:2"), Good, {2, 1, 2}, {1, 2, 7, 8}},
      {"start at the end", 10, {}, Ranges_t("10:12"), BadIndexRangeNoData, {}, {}},
      {"single index at the end", 10, {}, Ranges_t("10"), BadIndexRangeNoData, {}, {}},
      {"empty array", 0, {}, Ranges_t("0"), BadIndexRangeNoData, {}, {}},
      {"end below start", 10, {}, Ranges_t({{5, 3}}), BadIndexRangeNoData, {}, {}},
      {"start past the second dimension", 6, {2, 3}, Ranges_t("0,3"), BadIndexRangeNoData, {}, {}},
      {"zero-length dimension", 6, {2, 0}, Ranges_t("0,0"), BadIndexRangeNoData, {}, {}},
  };
  for (const SelectionCase_t& c : kCases) {
    SCOPED_TRACE(c.name);
    int32_t dimensionCount = c.ranges.Get().Size();
    Selection_t selection = Select(c.ranges, dimensionCount, DimensionsFrom(c.dimensions), c.elementCount);
    EXPECT_EQ(selection.status.Value(), c.expected);
    if (c.expected != Good) continue;
    EXPECT_EQ(selection.rangeLengths, c.rangeLengths);
    EXPECT_EQ(selection.total, uint32_t(c.indices.size()));
    EXPECT_EQ(selection.indices, c.indices);
  }
}

TEST(IndexRangeArithmetic, DimensionLengthsComeFromTheDimensionsOnlyBeyondOneDimension)
{
  Selection_t plain = Select(Ranges_t("0"), 1, DimensionsFrom({7}), 3);
  ASSERT_TRUE(plain.status.IsGood());
  EXPECT_EQ(plain.dimensionLengths, std::vector<uint32_t>({3}));

  Selection_t shaped = Select(Ranges_t("0,0"), 2, DimensionsFrom({2, 3}), 6);
  ASSERT_TRUE(shaped.status.IsGood());
  EXPECT_EQ(shaped.dimensionLengths, std::vector<uint32_t>({2, 3}));
}

TEST(IndexRangeArithmetic, OnlyTheFirstDimensionCountRangesAreUsed)
{
  // The caller that split off a string array's byte range counts one dimension fewer.
  Selection_t selection = Select(Ranges_t("1:2,0:3"), 1, IntrusivePtr_t<ArrayUA_t<Int32_t>>(), 5);
  ASSERT_TRUE(selection.status.IsGood());
  EXPECT_EQ(selection.indices, std::vector<uint32_t>({1, 2}));
}

TEST(IndexRangeArithmetic, DimensionsThatCannotDescribeTheArrayAreRefused)
{
  struct Case_t {
    const char* name;
    IntrusivePtr_t<ArrayUA_t<Int32_t>> dimensions;
    uint32_t elementCount;
    Ranges_t ranges;
  };
  IntrusivePtr_t<ArrayUA_t<Int32_t>> nullEntry = DimensionsFrom({2, 3});
  (*nullEntry)[1].reset();
  const Case_t kCases[] = {
      {"several dimensions without a dimensions array", IntrusivePtr_t<ArrayUA_t<Int32_t>>(), 6, Ranges_t("0,0")},
      {"fewer entries than dimensions", DimensionsFrom({6}), 6, Ranges_t("0,0")},
      {"a null entry", nullEntry, 6, Ranges_t("0,0")},
      // 65536 x 65536 wraps to 0 in 32 bits.
      {"product past 32 bits", DimensionsFrom({65536, 65536}), 1, Ranges_t("0,0")},
      // A negative length read as unsigned is huge.
      {"negative length", DimensionsFrom({-1, 2}), 2, Ranges_t("0,0")},
      // Fits 32 bits, but promises billions of elements to an array of four.
      {"selection larger than the array", DimensionsFrom({65535, 65535}), 4, Ranges_t("0:65534,0:65534")},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    travo_test::ResetMemoryStats();
    Selection_t selection = Select(c.ranges, c.ranges.Get().Size(), c.dimensions, c.elementCount);
    EXPECT_EQ(selection.status.Value(), BadUnexpectedError);
    EXPECT_EQ(recorder.CountReports(BadUnexpectedError), 1u);
    EXPECT_LT(travo_test::MemoryStats().largestRequest, 1024u);
  }
}

TEST(IndexRangeArithmetic, PositionsOutsideTheDimensionsAreRefused)
{
  // Lengths that do not belong to the ranges (a caller's mistake) must not name
  // positions outside the array.
  Array_t<uint32_t> dimensionLengths;
  Array_t<uint32_t> rangeLengths;
  ASSERT_TRUE(dimensionLengths.Initialise(1).IsGood());
  ASSERT_TRUE(rangeLengths.Initialise(1).IsGood());
  dimensionLengths[0] = 4;
  rangeLengths[0] = 3;
  Array_t<uint32_t> indices;
  travo_test::TraceRecorder_t recorder;
  Status_t status = CalculateIndices(Ranges_t("2:4"), 3, 1, dimensionLengths, rangeLengths, indices);
  EXPECT_EQ(status.Value(), BadUnexpectedError);
  EXPECT_EQ(recorder.CountReports(BadUnexpectedError), 1u);
}

TEST(IndexRangeArithmetic, ReportsEachRefusalOnce)
{
  travo_test::TraceRecorder_t recorder;
  Selection_t selection = Select(Ranges_t("10"), 1, IntrusivePtr_t<ArrayUA_t<Int32_t>>(), 10);
  EXPECT_EQ(selection.status.Value(), BadIndexRangeNoData);
  EXPECT_EQ(recorder.CountReports(BadIndexRangeNoData), 1u);
}

TEST(IndexRangeArithmetic, ExtractElementRangeTakesTheLastRange)
{
  Array_t<IndexRange_t> elementRange;
  ASSERT_TRUE(ExtractElementRange(Ranges_t("1:2,0:3"), elementRange).IsGood());
  ASSERT_EQ(elementRange.Size(), 1);
  EXPECT_EQ(elementRange[0].lower, 0u);
  EXPECT_EQ(elementRange[0].upper, 3u);
}

TEST(IndexRangeArithmetic, EmptyListsAreRefusedInsteadOfRead)
{
  Array_t<IndexRange_t> elementRange;
  EXPECT_TRUE(ExtractElementRange(Ranges_t(), elementRange).IsBad());
  Selection_t selection = Select(Ranges_t(), 1, IntrusivePtr_t<ArrayUA_t<Int32_t>>(), 5);
  EXPECT_EQ(selection.status.Value(), BadIndexRangeInvalid);
}

}  // namespace
