/*
 * Runs tables of texts through XmlValueText_t::Parse and compares the returned status and the
 * target with what each row expects. Targets are preset to a known value, so a refused text can be
 * seen to leave them untouched. The integer widths share one template helper, while floats and
 * booleans loop over tables of their own. The rules differ by type: empty text gives a good zero
 * for integers but BadDecodingError for floats and booleans.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "nodeset/xml_value_text.h"
#include "tests/support/trace_recorder.h"
#include "types/numbers.h"

namespace {

using namespace travo;

// The type T picks the Parse overload under test. In rows that expect a refusal the value is only
// a filler, since the helper then compares with its preset instead.
template <typename T>
struct IntegerCase {
  const char* text;
  uint32_t expected;
  T value;
};

template <typename T>
void CheckIntegers(const IntegerCase<T>* cases, size_t count)
{
  for (size_t i = 0; i < count; ++i) {
    const IntegerCase<T>& c = cases[i];
    SCOPED_TRACE(std::string("text '") + c.text + "'");
    // The preset 7 differs from the fillers, so a refusal that wrote 0 would fail. The row "007"
    // expects 7 as well, so there only the status tells that the text was read.
    T value = T(7);
    Status_t status = XmlValueText_t::Parse(c.text, value);
    EXPECT_EQ(status.Value(), c.expected);
    // A refused text leaves the target as it was.
    EXPECT_EQ(value, c.expected == Good ? c.value : T(7));
  }
}

// Out of range is refused, never truncated: a value would otherwise silently wrap.
TEST(XmlValueTextIntegers, UnsignedTextsKeepTheirRangeAndDecimalForm)
{
  // Cut to eight bits, 300 would become 44 and 256 would become 0, hence BadOutOfRange. Signs,
  // blanks and the hex prefix are faults of form and give BadInvalidArgument, even where the
  // number would fit.
  const IntegerCase<uint8_t> bytes[] = {
      {"0", Good, 0},          {"255", Good, 255},        {"300", BadOutOfRange, 0}, {"256", BadOutOfRange, 0},
      {"-1", BadInvalidArgument, 0}, {" 5", BadInvalidArgument, 0}, {"5 ", BadInvalidArgument, 0},
      {"+5", BadInvalidArgument, 0}, {"0x10", BadInvalidArgument, 0}, {"", Good, 0}, {"007", Good, 7},
  };
  CheckIntegers(bytes, sizeof(bytes) / sizeof(bytes[0]));
  const IntegerCase<uint16_t> words[] = {
      {"65535", Good, 65535}, {"65536", BadOutOfRange, 0}, {"-5", BadInvalidArgument, 0}};
  CheckIntegers(words, sizeof(words) / sizeof(words[0]));
  const IntegerCase<uint32_t> longs[] = {
      {"4294967295", Good, 4294967295u}, {"4294967296", BadOutOfRange, 0}, {"12a", BadInvalidArgument, 0}};
  CheckIntegers(longs, sizeof(longs) / sizeof(longs[0]));
  // The second text is the maximum plus one and would wrap to 0. The third would wrap to
  // 7766279631452241919, which looks like an ordinary result, so overflow has to be noticed while
  // the digits are read.
  const IntegerCase<uint64_t> quads[] = {{"18446744073709551615", Good, UINT64_MAX},
                                         {"18446744073709551616", BadOutOfRange, 0},
                                         {"99999999999999999999", BadOutOfRange, 0}};
  CheckIntegers(quads, sizeof(quads) / sizeof(quads[0]));
}

TEST(XmlValueTextIntegers, SignedTextsTakeOneLeadingMinusAndTheirWholeRange)
{
  // The limit depends on the sign: 128 fits only behind a minus. A minus without digits counts as
  // zero, like the empty text, but a second or trailing one is refused.
  const IntegerCase<int8_t> bytes[] = {
      {"-128", Good, -128}, {"127", Good, 127}, {"128", BadOutOfRange, 0}, {"-129", BadOutOfRange, 0},
      {"-1", Good, -1},     {"--1", BadInvalidArgument, 0}, {"1-", BadInvalidArgument, 0}, {"-", Good, 0},
  };
  CheckIntegers(bytes, sizeof(bytes) / sizeof(bytes[0]));
  const IntegerCase<int16_t> words[] = {{"-5", Good, -5}, {"-32768", Good, -32768}, {"32768", BadOutOfRange, 0}};
  CheckIntegers(words, sizeof(words) / sizeof(words[0]));
  const IntegerCase<int32_t> longs[] = {
      {"-2147483648", Good, INT32_MIN}, {"2147483647", Good, INT32_MAX}, {"2147483648", BadOutOfRange, 0}};
  CheckIntegers(longs, sizeof(longs) / sizeof(longs[0]));
  // The digits of INT64_MIN without the minus exceed INT64_MAX by one, so this value cannot be
  // reached by reading a positive int64_t and negating it.
  const IntegerCase<int64_t> quads[] = {{"-9223372036854775808", Good, INT64_MIN},
                                        {"9223372036854775807", Good, INT64_MAX},
                                        {"9223372036854775808", BadOutOfRange, 0},
                                        {"99999999999999999999", BadOutOfRange, 0}};
  CheckIntegers(quads, sizeof(quads) / sizeof(quads[0]));
}

TEST(XmlValueTextIntegers, NullAndOverlongTextsAreRefused)
{
  travo_test::TraceRecorder_t recorder;
  int32_t value = 3;
  EXPECT_EQ(XmlValueText_t::Parse(static_cast<const char*>(nullptr), value).Value(), BadInvalidArgument);
  // A text of exactly the maximum length is already refused, so accepted texts must be shorter
  // than the limit.
  std::string longText(size_t(XmlValueText_t::GetMaxTextLength()), '1');
  EXPECT_EQ(XmlValueText_t::Parse(longText.c_str(), value).Value(), BadInvalidArgument);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(recorder.CountReports(BadInvalidArgument), 2u);
}

TEST(XmlValueTextIntegers, Int32ValueObjectReceivesTheNumber)
{
  Int32_t value(9);
  EXPECT_EQ(XmlValueText_t::Parse("-42", value).Value(), Good);
  EXPECT_EQ(value.Value(), -42);
  EXPECT_EQ(XmlValueText_t::Parse("x", value).Value(), BadInvalidArgument);
  // The refused text keeps the -42 of the earlier parse; the object is not reset.
  EXPECT_EQ(value.Value(), -42);
}

TEST(XmlValueTextFloats, ATextWithoutANumberIsRefused)
{
  struct Case {
    const char* text;
    uint32_t expected;
    double value;
  };
  // Unlike integers, floats may follow blanks, and whatever comes after the number is ignored:
  // "3.5abc" gives 3.5. A number must still stand at the front, so "-" is refused here.
  const Case cases[] = {
      {"1.5e3", Good, 1500.0}, {"-0.25", Good, -0.25}, {"  2", Good, 2.0},    {"3.5abc", Good, 3.5},
      {"abc", BadDecodingError, 0}, {"", BadDecodingError, 0}, {"e5", BadDecodingError, 0}, {"-", BadDecodingError, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double number = 8.0;
    EXPECT_EQ(XmlValueText_t::Parse(c.text, number).Value(), c.expected);
    // Exact equality works because the expected values, such as -0.25 and 1500, have exact binary
    // forms in both float and double. A row like 0.1 could fail by rounding alone.
    EXPECT_EQ(number, c.expected == Good ? c.value : 8.0);
    float single = 8.0f;
    EXPECT_EQ(XmlValueText_t::Parse(c.text, single).Value(), c.expected);
    EXPECT_EQ(single, c.expected == Good ? float(c.value) : 8.0f);
  }
  double infinite = 0;
  EXPECT_EQ(XmlValueText_t::Parse("INF", infinite).Value(), Good);
  EXPECT_TRUE(std::isinf(infinite));
}

TEST(XmlValueTextBooleans, OnlyTheWholeWordsAndDigitsCount)
{
  struct Case {
    const char* text;
    uint32_t expected;
    bool value;
  };
  // The match is case-sensitive and covers the whole text. "falsely", "truex" and "10" start with
  // an accepted form, and " true" shows that blanks are not skipped as they are for floats.
  const Case cases[] = {
      {"true", Good, true},     {"1", Good, true},        {"false", Good, false},  {"0", Good, false},
      {"falsely", BadDecodingError, false}, {"10", BadDecodingError, false}, {"TRUE", BadDecodingError, false},
      {"True", BadDecodingError, false},    {" true", BadDecodingError, false}, {"yes", BadDecodingError, false},
      {"", BadDecodingError, false},        {"truex", BadDecodingError, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from the opposite value makes a good parse prove that it wrote the target. Refused
    // rows start at true and must stay there.
    bool value = !c.value;
    bool before = value;
    EXPECT_EQ(XmlValueText_t::Parse(c.text, value).Value(), c.expected);
    EXPECT_EQ(value, c.expected == Good ? c.value : before);
  }
}

}  // namespace
