#include "types/calendar_time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/trace_recorder.h"
#include "types/date_time.h"

namespace {

using namespace travo;

constexpr int64_t kUnixEpoch = 116444736000000000;
constexpr int64_t kTicksPerSecond = 10000000;

TEST(CalendarTime, LeapYearsAndMonthLengths)
{
  struct Case { int32_t year; bool leap; };
  const Case kYears[] = {{2000, true}, {2024, true}, {1900, false}, {2023, false}, {1600, true}, {1700, false}};
  for (const Case& c : kYears) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
  struct Month { int32_t year; uint32_t month; int32_t days; };
  const Month kMonths[] = {{2024, 2, 29}, {2023, 2, 28}, {2023, 1, 31}, {2023, 4, 30}, {2023, 12, 31},
                           {2023, 0, 0},  {2023, 13, 0}, {2023, 9, 30}, {2023, 11, 30}, {2023, 7, 31}};
  for (const Month& c : kMonths) EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  EXPECT_EQ(TwoDigitYearToYear(24), 2024);
}

struct Calendar { int32_t year, month, day, hour, minute, second; };

// Both directions over dates that catch off-by-one errors in years, leap days and the
// 1970 boundary; every year from 1601 on is a DateTime.
TEST(CalendarTime, TicksAndCalendarAreInverse)
{
  struct Case { Calendar time; int64_t ticks; };
  const Case kCases[] = {
    {{1970, 1, 1, 0, 0, 0}, kUnixEpoch},
    {{1971, 1, 1, 0, 0, 0}, kUnixEpoch + 365LL * 86400 * kTicksPerSecond},
    {{2024, 2, 29, 23, 59, 58}, kUnixEpoch + 1709251198LL * kTicksPerSecond},
    {{2024, 3, 1, 0, 0, 0}, kUnixEpoch + 1709251200LL * kTicksPerSecond},
    {{2023, 3, 1, 0, 0, 0}, kUnixEpoch + 1677628800LL * kTicksPerSecond},
    {{1601, 1, 1, 0, 0, 0}, 0},
    {{1601, 1, 1, 0, 0, 1}, kTicksPerSecond},
    {{1969, 12, 31, 23, 59, 59}, kUnixEpoch - kTicksPerSecond},
    {{1900, 3, 1, 12, 0, 0}, kUnixEpoch + (-2203891200LL + 43200) * kTicksPerSecond},
    {{2099, 12, 31, 23, 59, 59}, kUnixEpoch + 4102444799LL * kTicksPerSecond},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.time.year) + "-" + std::to_string(c.time.month) + "-" + std::to_string(c.time.day));
    EXPECT_EQ(CalendarToDateTime(c.time.year, c.time.month, c.time.day, c.time.hour, c.time.minute, c.time.second),
              c.ticks);
    CalendarTime_t back = DateTimeToCalendar(c.ticks);
    EXPECT_EQ(back.year, c.time.year);
    EXPECT_EQ(back.month, c.time.month);
    EXPECT_EQ(back.day, c.time.day);
    EXPECT_EQ(back.hour, c.time.hour);
    EXPECT_EQ(back.minute, c.time.minute);
    EXPECT_EQ(back.second, c.time.second);
  }
  // Sub-second ticks are cut, not rounded.
  CalendarTime_t cut = DateTimeToCalendar(kUnixEpoch + kTicksPerSecond - 1);
  EXPECT_EQ(cut.second, 0);
}

TEST(CalendarTime, EveryDayOfALeapAndACommonYearRoundTrips)
{
  for (int32_t year : {1604, 1970, 2023, 2024}) {
    int64_t ticks = CalendarToDateTime(year, 1, 1, 0, 0, 0);
    for (uint32_t month = 1; month <= 12; ++month) {
      for (int32_t day = 1; day <= DaysInMonth(year, month); ++day) {
        CalendarTime_t time = DateTimeToCalendar(ticks);
        ASSERT_EQ(time.year, year);
        ASSERT_EQ(time.month, int32_t(month));
        ASSERT_EQ(time.day, day);
        ASSERT_EQ(CalendarToDateTime(year, int32_t(month), day, 0, 0, 0), ticks);
        ticks += 86400 * kTicksPerSecond;
      }
    }
  }
}

TEST(CalendarTime, DigitsToSecondsByKind)
{
  struct Case { const char* digits; uint32_t kind; int64_t seconds; };
  const Case kCases[] = {
    {"1970", kCalendarYear, 0},          {"1971", kCalendarYear, 365 * 86400},
    {"1969", kCalendarYear, -365 * 86400}, {"71", kCalendarYear, (2071 - 1970) * 365LL * 86400 + 25 * 86400},
    {"02", kCalendarDay, 86400},         {"23", kCalendarHour, 23 * 3600},
    {"59", kCalendarMinute, 59 * 60},    {"07", kCalendarSecond, 7},
    {"123", kCalendarFraction, 123},     {"12", 9, 0},
    {"1x", kCalendarHour, 0},            {"1234567890", kCalendarSecond, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(DigitsToSeconds(c.digits, int32_t(std::strlen(c.digits)), c.kind, 0, 0), c.seconds);
  }
  EXPECT_EQ(DigitsToSeconds(nullptr, 4, kCalendarYear, 0, 0), DigitsToSeconds(nullptr, 0, kCalendarYear, 0, 1));

  // A month counts the days of the months before it in the year converted just before.
  DigitsToSeconds("2024", 4, kCalendarYear, 0, 0);
  EXPECT_EQ(DigitsToSeconds("03", 2, kCalendarMonth, 0, 0), (31 + 29) * 86400);
  DigitsToSeconds("2023", 4, kCalendarYear, 0, 0);
  EXPECT_EQ(DigitsToSeconds("03", 2, kCalendarMonth, 0, 0), (31 + 28) * 86400);
  // A month number far past December adds only the twelve months, at once.
  DigitsToSeconds(nullptr, 0, kCalendarYear, 2023, 1);
  EXPECT_EQ(DigitsToSeconds(nullptr, 0, kCalendarMonth, INT32_MAX, 1), 365 * 86400);
}

TEST(CalendarTime, CheckedDigitsRefuseWhatIsNotANumber)
{
  travo_test::TraceRecorder_t recorder;
  struct Case { const char* digits; int32_t length; uint32_t status; int64_t seconds; };
  const Case kCases[] = {
    {"12", 2, Good, 12},
    {"1a", 2, BadDecodingError, -1},
    {"", 0, BadDecodingError, -1},
    {"1234567890", 10, BadDecodingError, -1},
    {nullptr, 2, BadDecodingError, -1},
    {" 1", 2, BadDecodingError, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.length);
    int64_t seconds = -1;
    EXPECT_EQ(DigitsToSeconds(c.digits, c.length, kCalendarSecond, seconds), c.status);
    EXPECT_EQ(seconds, c.seconds);
  }
  EXPECT_EQ(recorder.CountReports(BadDecodingError), 5u);
}

TEST(CalendarTime, ParseTimeTextChecksBeforeItReads)
{
  travo_test::TraceRecorder_t recorder;
  const int64_t leapDay = CalendarToDateTime(2024, 2, 29, 23, 59, 58);
  struct Case { const char* text; int32_t yearDigits; uint32_t status; int64_t ticks; };
  const Case kCases[] = {
    {"20240229235958", 4, Good, leapDay},
    {"20240229235958Z", 4, Good, leapDay},
    {"   240229235958Z", 2, Good, leapDay},
    {"16010101000000", 4, Good, 0},
    {"19700101000000", 4, Good, kUnixEpoch},
    {"2024022923595", 4, BadDecodingError, -1},   // one digit short
    {"24022923595", 2, BadDecodingError, -1},
    {"", 4, BadDecodingError, -1},
    {"2024022923595x", 4, BadDecodingError, -1},
    {"2024-02-29 23:59", 4, BadDecodingError, -1},
    {"20231301000000", 4, BadDecodingError, -1},  // month 13
    {"20230229000000", 4, BadDecodingError, -1},  // no 29th in 2023
    {"20230100000000", 4, BadDecodingError, -1},  // day 0
    {"20230101240000", 4, BadDecodingError, -1},
    {"20230101006000", 4, BadDecodingError, -1},
    {"20230101000060", 4, BadDecodingError, -1},
    {"16001231235959", 4, BadDecodingError, -1},  // before the first DateTime
    {"20240229235958", 3, BadInvalidArgument, -1},
    {nullptr, 4, BadInvalidArgument, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text == nullptr ? "null" : c.text);
    int64_t ticks = -1;
    EXPECT_EQ(ParseTimeText(c.text, c.yearDigits, ticks), c.status);
    EXPECT_EQ(ticks, c.ticks);
  }
}

TEST(CalendarTime, FormattingWritesTheDigitForm)
{
  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(FormatCalendarTime(2024, 2, 9, 3, 4, 5, true, 16, buffer), 16u);
  EXPECT_STREQ(buffer, "20240209030405Z");
  EXPECT_EQ(FormatCalendarTime(2024, 2, 9, 3, 4, 5, false, 15, buffer), 15u);
  EXPECT_STREQ(buffer, "20240209030405");

  struct Case { int32_t year; bool withZ; uint32_t size; };
  const Case kRefused[] = {{2024, true, 15}, {2024, false, 14}, {-1, false, 32}, {10000, false, 32}};
  for (const Case& c : kRefused) {
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(FormatCalendarTime(c.year, 1, 1, 0, 0, 0, c.withZ, c.size, buffer), c.size);
    EXPECT_EQ(buffer[0], '#');
  }
  EXPECT_EQ(FormatCalendarTime(2024, 1, 1, 0, 0, 0, false, 32, nullptr), 32u);

  EXPECT_EQ(FormatDateTimeText(CalendarToDateTime(1999, 12, 31, 23, 59, 59), true, 16, buffer), 16u);
  EXPECT_STREQ(buffer, "19991231235959Z");
  int64_t ticks = 0;
  ASSERT_TRUE(ParseTimeText(buffer, 4, ticks).IsGood());
  EXPECT_EQ(ticks, CalendarToDateTime(1999, 12, 31, 23, 59, 59));

  char digits[4];
  WriteDecimalDigits(7, 3, digits);
  EXPECT_EQ(std::string(digits, 3), "007");
  WriteDecimalDigits(-5, 2, digits);
  EXPECT_EQ(std::string(digits, 2), "00");
}

TEST(CalendarTime, TextScanning)
{
  char text[] = "abc";
  int32_t count = 0;
  EXPECT_EQ(FindCharacter(text, 'c', &count), text + 2);
  EXPECT_EQ(count, 2);
  count = 0;
  EXPECT_EQ(FindCharacter(text, 'z', &count), nullptr);
  count = 0;
  EXPECT_EQ(FindCharacter(text, '\0', &count), text + 3);
  EXPECT_EQ(count, 3);
  count = 5;
  EXPECT_EQ(FindCharacter(text, 'c', nullptr), text);
  EXPECT_EQ(FindCharacter(static_cast<char*>(nullptr), 'c', &count), nullptr);
  EXPECT_EQ(count, 5);

  char spaced[] = "  \tx";
  EXPECT_EQ(SkipSpaces(spaced), spaced + 2);
  EXPECT_EQ(SkipSpaces(static_cast<char*>(nullptr)), nullptr);

  EXPECT_EQ(BoundedLength("abc", 10), 3);
  EXPECT_EQ(BoundedLength("abc", 2), 2);
  EXPECT_EQ(BoundedLength("abc", -1), 0);
}

}  // namespace
