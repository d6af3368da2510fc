#ifndef TRAVO_TYPES_CALENDAR_TIME_H
#define TRAVO_TYPES_CALENDAR_TIME_H

#include <cstdint>

#include "runtime/status.h"

namespace travo {

// Conversions between DateTime ticks (100 ns since 1601-01-01 00:00:00 UTC) and the
// Gregorian calendar in UTC, and the compact digit forms of a time (YYYYMMDDhhmmss or
// YYMMDDhhmmss, optionally followed by Z). Second counts are relative to 1970-01-01
// and negative before it; every year from 1601 on is covered.

struct CalendarTime_t {
  int32_t year;
  int32_t month;   // 1..12
  int32_t day;     // 1..31
  int32_t hour;    // 0..23
  int32_t minute;  // 0..59
  int32_t second;  // 0..59
};

// The kinds of field DigitsToSeconds converts; kFraction is taken as it stands, for
// the caller to scale.
enum CalendarField_t : uint32_t {
  kCalendarYear = 0,
  kCalendarMonth = 1,
  kCalendarDay = 2,
  kCalendarHour = 3,
  kCalendarMinute = 4,
  kCalendarSecond = 5,
  kCalendarFraction = 6,
};

bool IsLeapYear(int32_t year);
// 0 for a month outside 1..12.
int32_t DaysInMonth(int32_t year, uint32_t month);
// A two-digit year always means 2000..2099.
int32_t TwoDigitYearToYear(int32_t year);

// The first character that is not ' '; null for a null text.
const char* SkipSpaces(const char* text);
char* SkipSpaces(char* text);
// The position of c in the NUL-terminated text, adding one to *count per character
// passed; null when the text ends first (c = NUL finds the terminator). A null text or
// count gives the text back and counts nothing.
const char* FindCharacter(const char* text, char c, int32_t* count);
char* FindCharacter(char* text, char c, int32_t* count);
// The bytes before the first NUL within maximum bytes, else maximum; 0 for a negative maximum.
int32_t BoundedLength(const char* text, int32_t maximum);
// Exactly width digits, zero-padded, no terminator. Digits beyond the width are
// dropped and a negative value writes zeros.
void WriteDecimalDigits(int32_t value, int32_t width, char* buffer);

// The seconds one field of a date contributes, its number read from length digits when
// useNumber is 0 or less. A year stands for the seconds from 1970 to its first day; a
// month for the days of the months before it in the year of the last year conversion
// on this thread, which it then forgets, so the month follows the year of the same
// date. A text that is not 1..9 decimal digits reads as 0.
int64_t DigitsToSeconds(const char* digits, int32_t length, uint32_t kind, int32_t number, int32_t useNumber);
// The same for a field read from text, checked: BadDecodingError unless digits holds
// 1..9 decimal digits.
Status_t DigitsToSeconds(const char* digits, int32_t length, uint32_t kind, int64_t& seconds);

// The fields are not range-checked: a day of 0 is the day before the first.
int64_t CalendarToDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
// Seconds are truncated towards the earlier second.
CalendarTime_t DateTimeToCalendar(int64_t ticks);
// The two steps of DateTimeToCalendar: seconds since 1970 into the time of day, the
// day of the year (from 0) and the whole years since 1970; then the date.
void SecondsToCalendarFields(int64_t seconds, int32_t& second, int32_t& minute, int32_t& hour, int32_t& dayOfYear,
                             int32_t& yearsSince1970);
void DayOfYearToMonthAndDay(int32_t dayOfYear, int32_t yearsSince1970, int32_t& day, int32_t& month, int32_t& year);

// YYYYMMDDhhmmss, then Z when withZ, then NUL. Returns the count written with the
// terminator (15, or 16 with Z); writes nothing and returns bufferSize when the buffer
// is null or too small, or a field does not fit its digits.
uint32_t FormatCalendarTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                            bool withZ, uint32_t bufferSize, char* buffer);
uint32_t FormatDateTimeText(int64_t ticks, bool withZ, uint32_t bufferSize, char* buffer);

// The ticks of a digit form with a yearDigits-digit year (2 or 4), after leading
// spaces; whatever follows the digits (a Z) is not read. BadInvalidArgument for a null
// text or another year width; BadDecodingError when the text is shorter than the
// digits, holds a non-digit among them, or names no date and time from 1601 on.
// ticks is set only on success.
Status_t ParseTimeText(const char* text, int32_t yearDigits, int64_t& ticks);

}  // namespace travo

#endif
