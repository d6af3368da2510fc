#include <cstring>

#include "nodeset/xml_value_text.h"
#include "runtime/trace.h"
#include "runtime/utilities.h"
#include "types/calendar_time.h"
#include "types/date_time.h"
#include "types/guid.h"

namespace travo {

namespace {

const char* const kParseName = "travo::XmlValueText_t::Parse";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number of width digits at text, -1 when one of them is no digit.
int32_t Digits(const char* text, int32_t width)
{
  int32_t number = 0;
  for (int32_t i = 0; i < width; ++i) {
    if (!IsDigit(text[i])) return -1;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

int32_t HexDigit(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Positions of the fixed form YYYY-MM-DDThh:mm:ss.
const int32_t kDateTimeLength = 19;
struct DateField_t {
  int32_t position;
  int32_t width;
};
const DateField_t kDateFields[6] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
const struct {
  int32_t position;
  char separator;
} kSeparators[5] = {{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}};

}  // namespace

Status_t XmlValueText_t::Parse(const char* text, DateTime_t& value)
{
  if (text == nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  text = SkipSpaces(text);
  int32_t length = Utilities_t::BoundedStringLength(text, uint32_t(GetMaxTextLength()));
  if (length >= GetMaxTextLength()) return TRAVO_REPORT(kParseName, BadDecodingError);
  // A time without its zone names no instant; that is the one refusal left unreported.
  const char* zone = nullptr;
  for (int32_t i = kDateTimeLength; i < length && zone == nullptr; ++i) {
    if (text[i] == 'Z' || text[i] == '+' || text[i] == '-') zone = text + i;
  }
  if (zone == nullptr) return BadDecodingError;
  // Every position read below lies within the text: its length was counted first.
  int32_t fields[6];
  for (int32_t i = 0; i < 6; ++i) {
    fields[i] = Digits(text + kDateFields[i].position, kDateFields[i].width);
    if (fields[i] < 0) return TRAVO_REPORT(kParseName, BadDecodingError);
  }
  for (const auto& separator : kSeparators) {
    if (text[separator.position] != separator.separator) return TRAVO_REPORT(kParseName, BadDecodingError);
  }
  int64_t fraction = 0;
  const char* position = text + kDateTimeLength;
  if (*position == '.') {
    ++position;
    if (!IsDigit(*position)) return TRAVO_REPORT(kParseName, BadDecodingError);
    // Milliseconds count; further digits are read but not kept.
    int32_t scale = 100;
    for (; IsDigit(*position); ++position) {
      fraction += (*position - '0') * scale;
      scale /= 10;
    }
  }
  if (position != zone) return TRAVO_REPORT(kParseName, BadDecodingError);
  int64_t offsetSeconds = 0;
  if (*zone == 'Z') {
    if (zone[1] != '\0') return TRAVO_REPORT(kParseName, BadDecodingError);
  } else {
    // +hh:mm or -hh:mm and nothing after it.
    if (std::strlen(zone) != 6 || zone[3] != ':') return TRAVO_REPORT(kParseName, BadDecodingError);
    int32_t hours = Digits(zone + 1, 2);
    int32_t minutes = Digits(zone + 4, 2);
    if (hours < 0 || minutes < 0) return TRAVO_REPORT(kParseName, BadDecodingError);
    offsetSeconds = int64_t(hours) * 3600 + int64_t(minutes) * 60;
    if (*zone == '-') offsetSeconds = -offsetSeconds;
  }
  int64_t ticks = CalendarToDateTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
  ticks += fraction * 10000;
  ticks -= offsetSeconds * DateTime_t::kTicksPerSecond;
  value.Value(ticks);
  return Status_t();
}

Status_t XmlValueText_t::Parse(const char* text, Guid_t& value)
{
  if (text == nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  text = SkipSpaces(text);
  int32_t length = Utilities_t::BoundedStringLength(text, uint32_t(GetMaxTextLength()));
  if (length >= GetMaxTextLength()) return TRAVO_REPORT(kParseName, BadDecodingError);
  uint8_t bytes[Guid_t::kSize];
  uint32_t count = 0;
  for (int32_t i = 0; i < length;) {
    if (text[i] == '-') {
      ++i;
      continue;
    }
    // A pair cut short by the end or a dash, or a character that is no digit.
    int32_t high = HexDigit(text[i]);
    int32_t low = (i + 1 < length) ? HexDigit(text[i + 1]) : -1;
    if (high < 0 || low < 0) return BadDecodingError;
    if (count == Guid_t::kSize) return TRAVO_REPORT(kParseName, BadDecodingError);
    bytes[count++] = uint8_t(high * 16 + low);
    i += 2;
  }
  if (count != Guid_t::kSize) return TRAVO_REPORT(kParseName, BadDecodingError);
  // The first three groups are written most significant byte first and stored least
  // significant byte first.
  const uint32_t kSwaps[4][2] = {{0, 3}, {1, 2}, {4, 5}, {6, 7}};
  for (const auto& swap : kSwaps) {
    uint8_t byte = bytes[swap[0]];
    bytes[swap[0]] = bytes[swap[1]];
    bytes[swap[1]] = byte;
  }
  return value.CopyFrom(bytes);
}

}  // namespace travo
