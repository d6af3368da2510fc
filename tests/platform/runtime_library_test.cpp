/*
 * Checks the platform layer's counterparts of runtime library calls: clocks, a seeded random
 * generator, bounded string functions, and conversions between numbers and text. Most string cases
 * are table rows run through one loop, with SCOPED_TRACE naming the row that failed. The
 * number-to-text checks share one buffer, so what it holds at a given line depends on the calls
 * before it. Failing string calls answer null and failing number formatting answers -1, and the
 * tests also look at what is left in the buffer.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/number_text.h"
#include "platform/random.h"
#include "platform/string_ops.h"

namespace {

// Read beside the same clock: time() reads a coarser one, which can still show the last
// second a few milliseconds into the next.
int64_t HundredNanosecondsFrom1970()
{
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  // Seconds times ten million plus nanoseconds over a hundred: 1 s and 500000000 ns give 10000000
  // + 5000000 = 15000000. The cast comes before the multiplication so that the product is computed
  // in 64 bits.
  return static_cast<int64_t>(now.tv_sec) * 10000000 + now.tv_nsec / 100;
}

TEST(PlatformClockTest, SystemTimeCountsHundredNanosecondsFrom1601)
{
  // From 1 January 1601 to 1 January 1970 there are 134774 days of 86400 seconds, which is
  // 11644473600 seconds.
  const int64_t kFrom1601To1970 = 11644473600LL * 10000000;
  // The tested reading is taken between two others, so no tolerance has to be guessed. The bounds
  // are inclusive because neighbouring calls can fall into the same 100 ns step.
  int64_t before = HundredNanosecondsFrom1970();
  int64_t ticks = travo::PlatformGetSystemTime();
  int64_t after = HundredNanosecondsFrom1970();
  EXPECT_GE(ticks - kFrom1601To1970, before);
  EXPECT_LE(ticks - kFrom1601To1970, after);
}

TEST(PlatformClockTest, TickCountNeverGoesBack)
{
  uint64_t previous = travo::PlatformGetTickCount();
  for (int i = 0; i < 1000; ++i) {
    uint64_t now = travo::PlatformGetTickCount();
    // Equal values are allowed, since calls this close together often see the same tick.
    ASSERT_GE(now, previous);
    previous = now;
  }
}

TEST(PlatformRandomTest, StaysInTheRangeOfFifteenBitsAndFollowsTheSeed)
{
  travo::PlatformSeedRandom(12345);
  std::vector<int> first;
  for (int i = 0; i < 2000; ++i) {
    int value = travo::PlatformRandom();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 32767);
    first.push_back(value);
  }
  // Seeding again with the same number has to replay the same values in the same order.
  travo::PlatformSeedRandom(12345);
  for (int expected : first) ASSERT_EQ(expected, travo::PlatformRandom());
}

TEST(PlatformStringTest, CopyFailsRatherThanCutting)
{
  struct Case {
    const char* source;
    uint32_t size;
    bool succeeds;
    const char* left;  // what the destination holds afterwards
  };
  // The size includes the terminator: "abcd" fits in 5 bytes, while "abcde" needs 6, so the copy
  // fails and leaves the first 4 characters with a NUL.
  const Case kCases[] = {
      {"", 1, true, ""},
      {"abcd", 5, true, "abcd"},
      {"abcde", 5, false, "abcd"},
      {"0123456789", 5, false, "0123"},
      {nullptr, 5, false, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.source == nullptr ? "(null)" : c.source);
    char destination[16];
    // Filling with 'x' makes a missing terminator or a write past the size show up.
    std::memset(destination, 'x', sizeof(destination));
    char* result = travo::PlatformStrCopy(destination, c.source, c.size);
    EXPECT_EQ(c.succeeds ? destination : nullptr, result);
    EXPECT_STREQ(c.left, destination);
    EXPECT_EQ('x', destination[c.size]);  // nothing written past the size
  }
  EXPECT_EQ(nullptr, travo::PlatformStrCopy(nullptr, "a", 4));
  char one = 'x';
  // With size 0 there is no room even for a terminator, so the byte must stay as it was.
  EXPECT_EQ(nullptr, travo::PlatformStrCopy(&one, "a", 0));
  EXPECT_EQ('x', one);
}

TEST(PlatformStringTest, ConcatenationFitsOrLeavesTheDestinationEmpty)
{
  struct Case {
    const char* start;
    uint32_t size;
    const char* source;
    uint32_t maxCount;
    bool succeeds;
    const char* left;
  };
  // The size covers the whole destination including the text already there; maxCount limits what
  // is taken from the source. In the second row 3 of 6 characters are taken, and "abcde" with its
  // NUL uses 6 of 8 bytes.
  const Case kCases[] = {
      {"ab", 8, "cd", 10, true, "abcd"},
      {"ab", 8, "cdefgh", 3, true, "abcde"},
      {"ab", 5, "cd", 10, true, "abcd"},
      {"ab", 4, "cd", 10, false, ""},  // "abcd" and its NUL need 5 bytes
      {"", 3, "", 0, true, ""},
      {"ab", 8, nullptr, 3, false, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.start << " + " << (c.source ? c.source : "(null)"));
    char destination[16];
    std::memset(destination, 'x', sizeof(destination));
    std::strcpy(destination, c.start);
    char* result = travo::PlatformStrConcat(destination, c.size, c.source, c.maxCount);
    EXPECT_EQ(c.succeeds ? destination : nullptr, result);
    EXPECT_STREQ(c.left, destination);
  }
  // A destination without a terminator inside its size is refused, never overrun.
  char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(nullptr, travo::PlatformStrConcat(unterminated, 4, "e", 1));
  // The refusal still clears the first byte, so the caller is left with an empty string.
  EXPECT_EQ('\0', unterminated[0]);
  EXPECT_EQ(nullptr, travo::PlatformStrConcat(nullptr, 4, "e", 1));
}

TEST(PlatformStringTest, CompareAndFindAnswerAsTheCLibrary)
{
  EXPECT_EQ(0, travo::PlatformStrCompare("abc", "abc"));
  // Just the sign is tested, as strcmp promises no particular value.
  EXPECT_LT(travo::PlatformStrCompare("abc", "abd"), 0);
  EXPECT_GT(travo::PlatformStrCompare("b", "abc"), 0);
  const char* text = "opc.tcp://host:4840";
  EXPECT_EQ(text + 15, travo::PlatformStrFind(text, "4840"));
  EXPECT_EQ(nullptr, travo::PlatformStrFind(text, "https"));
}

TEST(PlatformNumberTextTest, NumbersToTextNeedRoomForTheTextAndTwoMoreBytes)
{
  struct Case {
    const char* what;
    int32_t result;
    const char* text;  // expected text when the result is not -1
  };
  char b[64];
  // The conversion is an argument of check, so it has already filled b when the body compares the
  // text.
  auto check = [&](const Case& c, int32_t got) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result, got);
    if (c.result >= 0) {
      EXPECT_STREQ(c.text, b);
    }
  };
  std::strcpy(b, "untouched");
  check({"0x1f as 2 digits in 4 bytes", 2, "1f"}, travo::PlatformUInt64ToHexStr(0x1F, 2, b, 4));
  std::strcpy(b, "untouched");
  // "1f" and its NUL would fit in 3 bytes, yet the call asks for the text length plus 2, here 4.
  // The refusal must also leave the buffer untouched.
  check({"0x1f as 2 digits in 3 bytes", -1, nullptr}, travo::PlatformUInt64ToHexStr(0x1F, 2, b, 3));
  EXPECT_STREQ("untouched", b);
  // 0x100 needs three hex digits, and the value is refused rather than cut to "00".
  check({"0x100 as 2 digits", -1, nullptr}, travo::PlatformUInt64ToHexStr(0x100, 2, b, 64));
  check({"0x100 as 4 digits", 4, "0100"}, travo::PlatformUInt64ToHexStr(0x100, 4, b, 64));
  check({"0xFFFFFFFF as 8 digits", 8, "ffffffff"}, travo::PlatformUInt64ToHexStr(0xFFFFFFFFu, 8, b, 64));
  check({"2^32 as 8 digits", -1, nullptr}, travo::PlatformUInt64ToHexStr(0x100000000ull, 8, b, 64));
  check({"max as 16 digits", 16, "ffffffffffffffff"}, travo::PlatformUInt64ToHexStr(UINT64_MAX, 16, b, 64));
  // The widths accepted above are 2, 4, 8 and 16. These are refused although the value 1 would fit
  // in most of them.
  for (int32_t digits : {0, 1, 3, 6, 12, 32, -2}) {
    SCOPED_TRACE(digits);
    EXPECT_EQ(-1, travo::PlatformUInt64ToHexStr(1, digits, b, 64));
  }
  check({"-5 in 8 bytes", 2, "-5"}, travo::PlatformInt64ToStr(-5, 0, b, 8));
  check({"int64 minimum", 20, "-9223372036854775808"}, travo::PlatformInt64ToStr(INT64_MIN, 0, b, 64));
  check({"uint64 maximum", 20, "18446744073709551615"}, travo::PlatformUInt64ToStr(UINT64_MAX, 0, b, 64));
  // The text has 20 digits, so 22 bytes are the least that will do and 21 are one too few.
  check({"uint64 maximum in 21 bytes", -1, nullptr}, travo::PlatformUInt64ToStr(UINT64_MAX, 0, b, 21));
  check({"uint64 maximum in 22 bytes", 20, "18446744073709551615"}, travo::PlatformUInt64ToStr(UINT64_MAX, 0, b, 22));
  check({"1.5 writes six decimals", 8, "1.500000"}, travo::PlatformDoubleToStr(1.5, 0, b, 64));
  check({"float 0.25", 8, "0.250000"}, travo::PlatformFloatToStr(0.25f, 0, b, 64));
  check({"size 1", -1, nullptr}, travo::PlatformInt64ToStr(0, 0, b, 1));
  check({"size 0", -1, nullptr}, travo::PlatformInt64ToStr(0, 0, b, 0));
  check({"negative size", -1, nullptr}, travo::PlatformInt64ToStr(0, 0, b, -4));
  check({"null buffer", -1, nullptr}, travo::PlatformInt64ToStr(0, 0, nullptr, 8));
  // The widest double still formats, into a buffer that is large enough.
  char wide[400];
  // The largest double has 309 digits before the point, then the point and six decimals: 316
  // characters. That needs 318 bytes, so 317 is refused.
  EXPECT_EQ(316, travo::PlatformDoubleToStr(1.7976931348623157e308, 0, wide, sizeof(wide)));
  EXPECT_EQ(-1, travo::PlatformDoubleToStr(1.7976931348623157e308, 0, wide, 317));
}

TEST(PlatformNumberTextTest, TextToNumbersCoverTheFullSixtyFourBits)
{
  char* end = nullptr;
  EXPECT_EQ(INT64_MAX, travo::PlatformStrToInt64("9223372036854775807", &end, 10));
  EXPECT_EQ('\0', *end);
  EXPECT_EQ(INT64_MIN, travo::PlatformStrToInt64("-9223372036854775808", &end, 10));
  EXPECT_EQ(UINT64_MAX, travo::PlatformStrToUInt64("18446744073709551615", &end, 10));
  EXPECT_EQ(UINT64_MAX, travo::PlatformStrToUInt64("ffffffffffffffff", &end, 16));
  // Base 16 accepts the 0x prefix, and parsing stops at the first character that is no digit.
  EXPECT_EQ(0x1234, travo::PlatformStrToInt64("0x1234;", &end, 16));
  EXPECT_EQ(';', *end);
  // Cleared first, because a successful conversion need not reset errno and an old ERANGE would
  // pass for a new one. The value is one above the maximum and is held at the maximum.
  errno = 0;
  EXPECT_EQ(INT64_MAX, travo::PlatformStrToInt64("9223372036854775808", &end, 10));
  EXPECT_EQ(ERANGE, errno);
  const char* text = "2.5e1x";
  EXPECT_DOUBLE_EQ(25.0, travo::PlatformStrToDouble(text, &end));
  // "2.5e1" takes five characters, so the end points at the 'x'.
  EXPECT_EQ(text + 5, end);
  // Parsed as a double first: a value beyond float range narrows to infinity.
  EXPECT_TRUE(std::isinf(travo::PlatformStrToFloat("1e300", &end)));
  EXPECT_FLOAT_EQ(0.1f, travo::PlatformStrToFloat("0.1", &end));
}

}  // namespace
