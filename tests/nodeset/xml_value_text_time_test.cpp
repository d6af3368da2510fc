/*
 * Checks how XmlValueText_t::Parse reads date-times and GUIDs. Accepted date-times are compared as
 * tick counts and accepted GUIDs as their 16 stored bytes. Refused texts are parsed from heap
 * copies of their exact size, and the target must keep its starting value. Malformed and over-long
 * texts give BadDecodingError for both types, while a null date-time text gives
 * BadInvalidArgument.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "nodeset/xml_value_text.h"
#include "types/date_time.h"
#include "types/guid.h"

namespace {

using namespace travo;

const int64_t kYear2000 = 125911584000000000;
// Ten million ticks make a second, so a tick is 100 ns and a fraction of .250 is 2500000 ticks.
const int64_t kSecond = 10000000;

TEST(XmlValueTextDateTime, ReadsTheFormWithFractionAndZone)
{
  struct Case {
    const char* text;
    uint32_t expected;
    int64_t ticks;
  };
  // The fraction is cut to whole milliseconds, not rounded: .2509999 gives the same ticks as .250.
  // An offset is taken off to reach UTC, so 01:00 at +01:00 is midnight, and -01:30 adds 5400
  // seconds. The March row counts 29 days for February because 2000 is a leap year.
  const Case cases[] = {
      {"2000-01-01T00:00:00Z", Good, kYear2000},
      {"  2000-01-01T00:00:00Z", Good, kYear2000},
      {"2000-01-01T00:00:00.250Z", Good, kYear2000 + 2500000},
      {"2000-01-01T00:00:00.5Z", Good, kYear2000 + 5000000},
      {"2000-01-01T00:00:00.2509999Z", Good, kYear2000 + 2500000},
      {"2000-01-01T01:00:00+01:00", Good, kYear2000},
      {"2000-01-01T00:00:00-01:30", Good, kYear2000 + 5400 * kSecond},
      {"2000-03-01T00:00:00Z", Good, kYear2000 + int64_t(31 + 29) * 86400 * kSecond},
      {"1970-01-01T00:00:00Z", Good, DateTime_t::kUnixEpochTicks},
      {"1969-12-31T23:59:59Z", Good, DateTime_t::kUnixEpochTicks - kSecond},
      {"2026-05-01T00:00:00Z", Good, 134220672000000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects 1, so a good status without a written value would fail.
    DateTime_t value(1);
    EXPECT_EQ(XmlValueText_t::Parse(c.text, value).Value(), c.expected);
    EXPECT_EQ(value.Value(), c.ticks);
  }
}

// Every length is counted before a position is read, so short and over-long texts are
// refused (the sanitizer build checks that nothing beyond the text is touched).
TEST(XmlValueTextDateTime, ShortMalformedAndOverlongTextsAreRefused)
{
  // The zone is compulsory, a decimal point needs a digit after it, and an offset needs its colon
  // and both minute digits. Nothing may follow the zone.
  const char* const refused[] = {
      "",
      "2",
      "2000",
      "2000-01-01",
      "2000-01-01T00:00",
      "2000-01-01T00:00:00",
      "2000-01-01T00:00:0Z",
      "2000-01-01T00:00:00.Z",
      "2000-01-01T00:00:00Zjunk",
      "2000-01-01T00:00:00+01",
      "2000-01-01T00:00:00+0100",
      "2000-01-01T00:00:00+01:0x",
      "2000/01/01T00:00:00Z",
      "2000-01-01 00:00:00Z",
      "20x0-01-01T00:00:00Z",
      "2000-01-01T00:00:00 Z",
      "Z",
      "+",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    // Exactly the text's bytes on the heap: reading past it shows under the sanitizers.
    size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    DateTime_t value(1);
    EXPECT_EQ(XmlValueText_t::Parse(copy, value).Value(), BadDecodingError);
    EXPECT_EQ(value.Value(), 1);
    // The EXPECT checks do not leave the loop body when they fail, so the copy is freed either
    // way.
    delete[] copy;
  }
  std::string overlong = "2000-01-01T00:00:00." + std::string(size_t(XmlValueText_t::GetMaxTextLength()), '1') + "Z";
  DateTime_t value(1);
  EXPECT_EQ(XmlValueText_t::Parse(overlong.c_str(), value).Value(), BadDecodingError);
  EXPECT_EQ(XmlValueText_t::Parse(static_cast<const char*>(nullptr), value).Value(), BadInvalidArgument);
}

TEST(XmlValueTextGuid, DashesMayStandBetweenPairsOfExactlyThirtyTwoDigits)
{
  // The first three groups are stored low byte first: 72962b91 becomes 91 2b 96 72, and fa75
  // becomes 75 fa. The last eight bytes keep the order of the text.
  const uint8_t stored[16] = {0x91, 0x2b, 0x96, 0x72, 0x75, 0xfa, 0xe6, 0x4a,
                              0x8d, 0x28, 0xb4, 0x04, 0xdc, 0x7d, 0xaf, 0x63};
  const char* const accepted[] = {
      "72962b91-fa75-4ae6-8d28-b404dc7daf63",
      "72962B91-FA75-4AE6-8D28-B404DC7DAF63",
      "72962b91fa754ae68d28b404dc7daf63",
      "  72962b91-fa75-4ae6-8d28-b404dc7daf63",
      "7296-2b91-fa-75-4ae68d28b404dc7daf63",
      "72962b91-fa75-4ae6-8d28-b404dc7daf63-",
  };
  for (const char* text : accepted) {
    SCOPED_TRACE(text);
    Guid_t value;
    EXPECT_EQ(XmlValueText_t::Parse(text, value).Value(), Good);
    EXPECT_EQ(std::memcmp(value.Value(), stored, 16), 0);
  }
}

TEST(XmlValueTextGuid, ShortLongAndBrokenTextsAreRefused)
{
  // A dash may not split a pair, as in "7-29", and the digits must number 32: the third and fourth
  // texts have 31 and 30, the next two 34.
  const char* const refused[] = {
      "",
      "7",
      "72962b91-fa75-4ae6-8d28-b404dc7daf6",
      "72962b91-fa75-4ae6-8d28-b404dc7daf",
      "72962b91-fa75-4ae6-8d28-b404dc7daf6300",
      "72962b91-fa75-4ae6-8d28-b404dc7daf63-00",
      "7-2962b91-fa75-4ae6-8d28-b404dc7daf63",
      "72962b91-fa75-4ae6-8d28-b404dc7daf6g",
      "{72962b91-fa75-4ae6-8d28-b404dc7daf63}",
      "72962b91 fa75 4ae6 8d28 b404dc7daf63",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    Guid_t value;
    EXPECT_EQ(XmlValueText_t::Parse(copy, value).Value(), BadDecodingError);
    // The text ending in "6g" breaks only after fifteen good pairs, so bytes decoded before the
    // fault must not reach the target.
    EXPECT_TRUE(value.IsNull());
    delete[] copy;
  }
  std::string overlong(size_t(XmlValueText_t::GetMaxTextLength()), 'a');
  Guid_t value;
  EXPECT_EQ(XmlValueText_t::Parse(overlong.c_str(), value).Value(), BadDecodingError);
}

}  // namespace
