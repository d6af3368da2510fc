/*
 * Checks the string helpers of Utilities_t: joining two texts, turning numbers into text and back,
 * and reading index ranges from text. Destinations start with old content, so a success must
 * replace it and a failure must leave it as it was. The limits are tested from both sides, with
 * the longest input accepted and the shortest one refused.
 */
#include "runtime/utilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/trace_recorder.h"
#include "tests/types/values/value_test_helpers.h"
#include "types/string.h"

namespace {

using namespace travo;
using values_test::Assign;
using values_test::Text;

// Writes the bytes straight into the payload. String_t::CopyFrom would stop at the first NUL and
// refuse more than 4095 bytes, and tests here need inputs of both kinds.
void SetText(String_t& value, const std::string& bytes) { Assign(value.Payload(), bytes); }

TEST(UtilitiesStrings, ConcatenateBuildsEndpointUrls)
{
  struct Case { std::string first, second; bool useSeparator; char separator; const char* joined; };
  // The separator is written whenever it is asked for, even beside an empty part, which gives "/b"
  // and "a/". When it is not asked for, the character is ignored. The last row holds a NUL within
  // its five bytes: the joined text ends there, so the second part is lost as well.
  const Case kCases[] = {
    {"opc.tcp://", "host", false, ':', "opc.tcp://host"},
    {"opc.tcp://host", "55000", true, ':', "opc.tcp://host:55000"},
    {"a", "b", false, '#', "ab"},
    {"", "b", true, '/', "/b"},
    {"a", "", true, '/', "a/"},
    {"", "", false, ':', "<null>"},
    {std::string("ab\0cd", 5), "ef", false, ':', "ab"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.joined);
    String_t first;
    String_t second;
    SetText(first, c.first);
    SetText(second, c.second);
    String_t destination;
    SetText(destination, "previous");
    EXPECT_TRUE(Utilities_t::ConcatenateStrings(first, second, c.useSeparator, c.separator, destination).IsGood());
    EXPECT_EQ(Text(destination.Payload()), c.joined);
  }
}

TEST(UtilitiesStrings, ConcatenateStopsAtTheTextLimit)
{
  travo_test::TraceRecorder_t recorder;
  String_t first;
  String_t second;
  // 4000 + 1 + 94 = 4095 bytes, the longest text allowed. With one byte more in the second part
  // the join is refused and the destination keeps its text.
  SetText(first, std::string(4000, 'a'));
  SetText(second, std::string(94, 'b'));
  String_t destination;
  SetText(destination, "previous");
  EXPECT_TRUE(Utilities_t::ConcatenateStrings(first, second, true, ':', destination).IsGood());
  EXPECT_EQ(destination.Length(), 4095);

  SetText(destination, "previous");
  SetText(second, std::string(95, 'b'));
  EXPECT_EQ(Utilities_t::ConcatenateStrings(first, second, true, ':', destination), BadInvalidArgument);
  EXPECT_EQ(Text(destination.Payload()), "previous");
  EXPECT_EQ(recorder.CountReports(BadInvalidArgument), 1u);
}

TEST(UtilitiesStrings, UInt64ToStringWritesOnlyTheDigits)
{
  struct Case { uint64_t value; const char* text; };
  // The last value is the largest that 64 bits hold and has the longest text, 20 digits.
  const Case kCases[] = {{0, "0"}, {7, "7"}, {55000, "55000"}, {18446744073709551615ull, "18446744073709551615"}};
  for (const Case& c : kCases) {
    String_t destination;
    // Longer than the results, so that digits written over it without setting the length would
    // show.
    SetText(destination, "a much longer previous text");
    EXPECT_TRUE(Utilities_t::UInt64ToString(c.value, destination).IsGood());
    EXPECT_EQ(Text(destination.Payload()), c.text);
  }
}

TEST(UtilitiesStrings, StringToUInt64TakesOnlyDecimalDigits)
{
  struct Case { std::string text; uint64_t value; };
  // Leading zeros are accepted in "007", but the long run of zeros before a 1 gives 0. So does a
  // number one above the largest. A refusal and the text "0" have the same answer, so a caller
  // cannot tell them apart by the result.
  const Case kCases[] = {
    {"55000", 55000}, {"007", 7}, {"0", 0}, {"18446744073709551615", 18446744073709551615ull},
    {"18446744073709551616", 0}, {"99999999999999999999", 0}, {"000000000000000000001", 0},
    {"", 0}, {"12a", 0}, {"-1", 0}, {"+1", 0}, {" 1", 0}, {"1 ", 0}, {std::string("1\0", 2), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    String_t text;
    SetText(text, c.text);
    EXPECT_EQ(Utilities_t::StringToUInt64(text), c.value);
  }
  // A client's text of any length costs one pass and is refused.
  String_t huge;
  SetText(huge, std::string(1 << 20, '9'));
  EXPECT_EQ(Utilities_t::StringToUInt64(huge), 0u);
}

TEST(UtilitiesStrings, ValidateIndexRangeReadsTheStringsBytes)
{
  Array_t<IndexRange_t> ranges;
  String_t text;
  // A part without a colon is a range of one element, so "1" has 1 as both its bounds.
  SetText(text, "0:2,1");
  ASSERT_TRUE(Utilities_t::ValidateIndexRange(text, ranges).IsGood());
  ASSERT_EQ(ranges.Size(), 2);
  EXPECT_EQ(ranges[0].lower, 0u);
  EXPECT_EQ(ranges[0].upper, 2u);
  EXPECT_EQ(ranges[1].lower, 1u);
  EXPECT_EQ(ranges[1].upper, 1u);

  travo_test::TraceRecorder_t recorder;
  SetText(text, "3:1");
  // The lower bound exceeds the upper. The two ranges read before stay in the array, so a caller
  // has to look at the status and not at the array.
  EXPECT_EQ(Utilities_t::ValidateIndexRange(text, ranges), BadIndexRangeInvalid);
  EXPECT_EQ(ranges.Size(), 2);

  String_t null;
  // A null text is valid and empties the array, which stands for the whole value.
  ASSERT_TRUE(Utilities_t::ValidateIndexRange(null, ranges).IsGood());
  EXPECT_EQ(ranges.Size(), 0);
}

}  // namespace
