#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/utilities.h"
#include "tests/support/trace_recorder.h"

namespace {

using travo::Array_t;
using travo::IndexRange_t;
using travo::Utilities_t;

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

travo::Status_t Validate(const std::string& text, Array_t<IndexRange_t>& ranges)
{
  return Utilities_t::ValidateIndexRange(Bytes(text), int32_t(text.size()), ranges);
}

TEST(IndexRange, AcceptedTextsGiveOneRangePerDimension)
{
  struct Case { std::string text; std::vector<std::pair<uint32_t, uint32_t>> ranges; };
  const std::string zeros98(98, '0');
  const Case kCases[] = {
    {"5", {{5, 5}}},
    {"1:3", {{1, 3}}},
    {"0:2,1", {{0, 2}, {1, 1}}},
    {"1,2,3", {{1, 1}, {2, 2}, {3, 3}}},
    {"007", {{7, 7}}},
    {"00:1", {{0, 1}}},
    {"4294967295", {{4294967295u, 4294967295u}}},
    {"0:4294967295", {{0, 4294967295u}}},
    {zeros98 + "1", {{1, 1}}},  // 99 digits are allowed at the end of the text
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    Array_t<IndexRange_t> ranges;
    ASSERT_TRUE(Validate(c.text, ranges).IsGood());
    ASSERT_EQ(ranges.Size(), int32_t(c.ranges.size()));
    for (uint32_t i = 0; i < c.ranges.size(); ++i) {
      EXPECT_EQ(ranges[i].lower, c.ranges[i].first);
      EXPECT_EQ(ranges[i].upper, c.ranges[i].second);
    }
  }
}

TEST(IndexRange, RefusedTextsLeaveTheRangesUnchanged)
{
  const std::string zeros98(98, '0');
  const std::string kTexts[] = {
    "3:1", "1:1", "1,", ",1", "1,,2", "1:", "1:,2", ":1", "1:2:3", "a", "-1", "+1", " 1", "1 ",
    "4294967296",          // above UInt32: refused, never wrapped to 0
    "0:4294967296", "99999999999999999999",
    std::string(100, '1'),  // 100 digits
    zeros98 + "1,2",        // 99 digits followed by more
    zeros98 + "1:2",
  };
  travo_test::TraceRecorder_t recorder;
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    Array_t<IndexRange_t> ranges;
    ASSERT_TRUE(ranges.Initialise(1).IsGood());
    ranges[0] = IndexRange_t(8, 9);
    EXPECT_EQ(Validate(text, ranges).Value(), travo::BadIndexRangeInvalid);
    ASSERT_EQ(ranges.Size(), 1);
    EXPECT_EQ(ranges[0].lower, 8u);
  }
  EXPECT_EQ(recorder.CountReports(travo::BadIndexRangeInvalid), sizeof kTexts / sizeof kTexts[0]);
}

TEST(IndexRange, EmptyTextMeansTheWholeValue)
{
  Array_t<IndexRange_t> ranges;
  ranges.Initialise(2);
  EXPECT_TRUE(Utilities_t::ValidateIndexRange(nullptr, 0, ranges).IsGood());
  EXPECT_TRUE(ranges.IsEmpty());
}

TEST(IndexRange, ParsingOperations)
{
  IndexRange_t range;
  uint16_t parsed = 0;
  ASSERT_TRUE(Utilities_t::ParseIndexRange(Bytes("12:345,6"), 8, range, parsed));
  EXPECT_EQ(range.lower, 12u);
  EXPECT_EQ(range.upper, 345u);
  EXPECT_EQ(parsed, 7u);
  ASSERT_TRUE(Utilities_t::ParseIndexRange(Bytes("6"), 1, range, parsed));
  EXPECT_EQ(parsed, 1u);
  EXPECT_EQ(Utilities_t::CountIndexRanges(Bytes("0:2,1"), 5), 2u);
  EXPECT_EQ(Utilities_t::CountIndexRanges(Bytes("0:2,"), 4), 0u);
  EXPECT_EQ(Utilities_t::CountIndexRanges(Bytes("0:2"), 0), 0u);
  EXPECT_TRUE(Utilities_t::IsIndexRangeSyntaxValid(Bytes("0:2,1"), 5));
  ASSERT_TRUE(Utilities_t::GetIndexRange(Bytes("0:2,1"), 5, 1, range));
  EXPECT_EQ(range.lower, 1u);
  EXPECT_EQ(range.upper, 1u);
  EXPECT_FALSE(Utilities_t::GetIndexRange(Bytes("0:2,1"), 5, 2, range));
}

}  // namespace
