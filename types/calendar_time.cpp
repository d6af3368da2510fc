#include "types/calendar_time.h"

#include "runtime/trace.h"
#include "runtime/utilities.h"

namespace travo {

namespace {
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kUnixEpochTicks = 116444736000000000;
constexpr int32_t kMaxFieldDigits = 9;  // every 9-digit number fits an int32
constexpr int32_t kFirstYear = 1601;

// The year of the last year conversion, for the month conversion that follows it. Per
// thread, so that two threads converting dates do not mix their years.
thread_local int32_t gLastYear = 0;

// Days between 1970-01-01 and the given date of the proleptic Gregorian calendar, by
// 400-year eras, so any year costs the same.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
  year -= month <= 2 ? 1 : 0;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;
  int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

int64_t YearOfDays(int64_t days)
{
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t dayOfEra = days - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 is March
  return yearOfEra + era * 400 + (shiftedMonth >= 10 ? 1 : 0);
}

int64_t FloorDivide(int64_t value, int64_t divisor)
{
  int64_t quotient = value / divisor;
  if (value % divisor != 0 && value < 0) --quotient;
  return quotient;
}

bool ReadDigits(const char* digits, int32_t length, int32_t& number)
{
  if (digits == nullptr || length <= 0 || length > kMaxFieldDigits) return false;
  int32_t value = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return false;
    value = value * 10 + (digits[i] - '0');
  }
  number = value;
  return true;
}

int64_t FieldSeconds(uint32_t kind, int32_t number)
{
  switch (kind) {
    case kCalendarYear:
      gLastYear = number;
      return DaysFromCivil(number, 1, 1) * kSecondsPerDay;
    case kCalendarMonth: {
      int64_t days = 0;
      // Months past December add no days; the walk stops there whatever the number.
      for (int32_t month = 1; month < number && month <= 12; ++month) days += DaysInMonth(gLastYear, uint32_t(month));
      gLastYear = 0;
      return days * kSecondsPerDay;
    }
    case kCalendarDay: return (int64_t(number) - 1) * kSecondsPerDay;
    case kCalendarHour: return int64_t(number) * 3600;
    case kCalendarMinute: return int64_t(number) * 60;
    case kCalendarSecond:
    case kCalendarFraction: return number;
    default: return 0;
  }
}

int32_t YearFromDigits(int32_t number, int32_t length)
{
  return length == 2 ? TwoDigitYearToYear(number) : number;
}
}  // namespace

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int32_t year, uint32_t month)
{
  static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

int32_t TwoDigitYearToYear(int32_t year) { return year + 2000; }

const char* SkipSpaces(const char* text)
{
  if (text == nullptr) return nullptr;
  while (*text == ' ') ++text;
  return text;
}

char* SkipSpaces(char* text) { return const_cast<char*>(SkipSpaces(static_cast<const char*>(text))); }

const char* FindCharacter(const char* text, char c, int32_t* count)
{
  if (text == nullptr || count == nullptr) return text;
  while (*text != c) {
    if (*text == '\0') return nullptr;
    ++text;
    ++*count;
  }
  return text;
}

char* FindCharacter(char* text, char c, int32_t* count)
{
  return const_cast<char*>(FindCharacter(static_cast<const char*>(text), c, count));
}

int32_t BoundedLength(const char* text, int32_t maximum)
{
  if (maximum < 0) return 0;
  return Utilities_t::BoundedStringLength(text, uint32_t(maximum));
}

void WriteDecimalDigits(int32_t value, int32_t width, char* buffer)
{
  if (buffer == nullptr) return;
  uint32_t rest = value < 0 ? 0 : uint32_t(value);
  for (int32_t place = width - 1; place >= 0; --place) {
    buffer[place] = char('0' + rest % 10);
    rest /= 10;
  }
}

int64_t DigitsToSeconds(const char* digits, int32_t length, uint32_t kind, int32_t number, int32_t useNumber)
{
  if (useNumber <= 0 && !ReadDigits(digits, length, number)) number = 0;
  if (kind == kCalendarYear) number = YearFromDigits(number, length);
  return FieldSeconds(kind, number);
}

Status_t DigitsToSeconds(const char* digits, int32_t length, uint32_t kind, int64_t& seconds)
{
  int32_t number = 0;
  if (!ReadDigits(digits, length, number)) return TRAVO_REPORT("travo::DigitsToSeconds", BadDecodingError);
  if (kind == kCalendarYear) number = YearFromDigits(number, length);
  seconds = FieldSeconds(kind, number);
  return Status_t();
}

int64_t CalendarToDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
  int64_t seconds = DigitsToSeconds(nullptr, 0, kCalendarYear, year, 1);
  seconds += DigitsToSeconds(nullptr, 0, kCalendarMonth, month, 1);
  seconds += DigitsToSeconds(nullptr, 0, kCalendarDay, day, 1);
  seconds += DigitsToSeconds(nullptr, 0, kCalendarHour, hour, 1);
  seconds += DigitsToSeconds(nullptr, 0, kCalendarMinute, minute, 1);
  seconds += DigitsToSeconds(nullptr, 0, kCalendarSecond, second, 1);
  // Unchecked fields may lie far outside any DateTime: the product wraps, it is never undefined.
  return int64_t(uint64_t(kUnixEpochTicks) + uint64_t(seconds) * uint64_t(kTicksPerSecond));
}

void SecondsToCalendarFields(int64_t seconds, int32_t& second, int32_t& minute, int32_t& hour, int32_t& dayOfYear,
                             int32_t& yearsSince1970)
{
  int64_t days = FloorDivide(seconds, kSecondsPerDay);
  int64_t ofDay = seconds - days * kSecondsPerDay;
  second = int32_t(ofDay % 60);
  minute = int32_t(ofDay / 60 % 60);
  hour = int32_t(ofDay / 3600);
  int64_t year = YearOfDays(days);
  dayOfYear = int32_t(days - DaysFromCivil(year, 1, 1));
  yearsSince1970 = int32_t(year - 1970);
}

void DayOfYearToMonthAndDay(int32_t dayOfYear, int32_t yearsSince1970, int32_t& day, int32_t& month, int32_t& year)
{
  year = yearsSince1970 + 1970;
  int32_t remaining = dayOfYear;
  month = 1;
  while (month < 12 && remaining >= DaysInMonth(year, uint32_t(month))) {
    remaining -= DaysInMonth(year, uint32_t(month));
    ++month;
  }
  day = remaining + 1;
}

CalendarTime_t DateTimeToCalendar(int64_t ticks)
{
  int64_t seconds = FloorDivide(ticks, kTicksPerSecond) - kUnixEpochTicks / kTicksPerSecond;
  CalendarTime_t time;
  int32_t dayOfYear = 0;
  int32_t years = 0;
  SecondsToCalendarFields(seconds, time.second, time.minute, time.hour, dayOfYear, years);
  DayOfYearToMonthAndDay(dayOfYear, years, time.day, time.month, time.year);
  return time;
}

uint32_t FormatCalendarTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                            bool withZ, uint32_t bufferSize, char* buffer)
{
  uint32_t needed = withZ ? 16 : 15;
  if (buffer == nullptr || bufferSize < needed) return bufferSize;
  bool fits = year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99 && hour >= 0 &&
              hour <= 99 && minute >= 0 && minute <= 99 && second >= 0 && second <= 99;
  if (!fits) return bufferSize;
  WriteDecimalDigits(year, 4, buffer);
  WriteDecimalDigits(month, 2, buffer + 4);
  WriteDecimalDigits(day, 2, buffer + 6);
  WriteDecimalDigits(hour, 2, buffer + 8);
  WriteDecimalDigits(minute, 2, buffer + 10);
  WriteDecimalDigits(second, 2, buffer + 12);
  if (withZ) buffer[14] = 'Z';
  buffer[needed - 1] = '\0';
  return needed;
}

uint32_t FormatDateTimeText(int64_t ticks, bool withZ, uint32_t bufferSize, char* buffer)
{
  CalendarTime_t time = DateTimeToCalendar(ticks);
  return FormatCalendarTime(time.year, time.month, time.day, time.hour, time.minute, time.second, withZ, bufferSize,
                            buffer);
}

Status_t ParseTimeText(const char* text, int32_t yearDigits, int64_t& ticks)
{
  if (text == nullptr || (yearDigits != 2 && yearDigits != 4))
    return TRAVO_REPORT("travo::ParseTimeText", BadInvalidArgument);
  text = SkipSpaces(text);
  const int32_t digits = yearDigits + 10;
  // Nothing is read past the terminator: the length comes first, then every digit.
  if (BoundedLength(text, digits) < digits) return TRAVO_REPORT("travo::ParseTimeText", BadDecodingError);
  int32_t fields[6] = {};
  if (!ReadDigits(text, yearDigits, fields[0])) return TRAVO_REPORT("travo::ParseTimeText", BadDecodingError);
  for (int32_t i = 1; i < 6; ++i) {
    if (!ReadDigits(text + yearDigits + 2 * (i - 1), 2, fields[i]))
      return TRAVO_REPORT("travo::ParseTimeText", BadDecodingError);
  }
  int32_t year = YearFromDigits(fields[0], yearDigits);
  bool valid = year >= kFirstYear && fields[1] >= 1 && fields[1] <= 12 && fields[2] >= 1 &&
               fields[2] <= DaysInMonth(year, uint32_t(fields[1])) && fields[3] <= 23 && fields[4] <= 59 &&
               fields[5] <= 59;
  if (!valid) return TRAVO_REPORT("travo::ParseTimeText", BadDecodingError);
  ticks = CalendarToDateTime(year, fields[1], fields[2], fields[3], fields[4], fields[5]);
  return Status_t();
}

}  // namespace travo
