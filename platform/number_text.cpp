/*
 * Converts between numbers and text on top of the C library. Parsing passes straight to the strto
 * functions, while the number-to-text functions all go through FormatChecked, which copies its
 * result out once the length is known to fit. The hex form also checks the value against the
 * requested width before it formats.
 */
#include "platform/number_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace travo {
namespace {

// Large enough for any double in "%lf" (309 integer digits, the point, six decimals).
constexpr int32_t kScratchSize = 400;

// Formats into scratch space first, so that a text that does not fit never reaches
// the caller's buffer. The text and its NUL must fit in size - 1 bytes.
__attribute__((format(printf, 3, 4))) int32_t FormatChecked(char* buffer, int32_t size, const char* format, ...)
{
  if (buffer == nullptr || size < 2) return -1;
  char scratch[kScratchSize];
  va_list args;
  va_start(args, format);
  int written = std::vsnprintf(scratch, sizeof(scratch), format, args);
  va_end(args);
  // vsnprintf answers the length the whole text would have had, so a result of kScratchSize or
  // more means the text in scratch was cut short.
  if (written < 0 || written >= kScratchSize) return -1;
  // One byte beyond the NUL must stay spare: "42" takes three bytes with its NUL, so a size of 3
  // is refused and 4 is the least accepted.
  if (written + 1 > size - 1) return -1;
  std::memcpy(buffer, scratch, static_cast<size_t>(written) + 1);
  return written;
}

}  // namespace

double PlatformStrToDouble(const char* text, char** end) { return std::strtod(text, end); }

float PlatformStrToFloat(const char* text, char** end) { return static_cast<float>(std::strtod(text, end)); }

int64_t PlatformStrToInt64(const char* text, char** end, int32_t radix)
{
  static_assert(sizeof(long long) == 8, "64-bit conversions need a 64-bit long long");
  return std::strtoll(text, end, radix);
}

uint64_t PlatformStrToUInt64(const char* text, char** end, int32_t radix) { return std::strtoull(text, end, radix); }

int32_t PlatformDoubleToStr(double value, int32_t, char* buffer, int32_t size)
{
  return FormatChecked(buffer, size, "%lf", value);
}

int32_t PlatformFloatToStr(float value, int32_t, char* buffer, int32_t size)
{
  return FormatChecked(buffer, size, "%f", static_cast<double>(value));
}

int32_t PlatformInt64ToStr(int64_t value, int32_t, char* buffer, int32_t size)
{
  return FormatChecked(buffer, size, "%lld", static_cast<long long>(value));
}

int32_t PlatformUInt64ToStr(uint64_t value, int32_t, char* buffer, int32_t size)
{
  return FormatChecked(buffer, size, "%llu", static_cast<unsigned long long>(value));
}

int32_t PlatformUInt64ToHexStr(uint64_t value, int32_t digits, char* buffer, int32_t size)
{
  unsigned long long v = static_cast<unsigned long long>(value);
  switch (digits) {
    case 2:
      // The precision in the format is a minimum, not a limit: 0x1FF would come out as the three
      // characters 1ff, so a value too wide is refused first.
      if (value > 0xFFu) return -1;
      return FormatChecked(buffer, size, "%2.2llx", v);
    case 4:
      if (value > 0xFFFFu) return -1;
      return FormatChecked(buffer, size, "%4.4llx", v);
    case 8:
      if (value > 0xFFFFFFFFu) return -1;
      return FormatChecked(buffer, size, "%8.8llx", v);
    case 16:
      // Sixteen digits hold every 64-bit value, so this width needs no range check.
      return FormatChecked(buffer, size, "%16.16llx", v);
    default:
      return -1;
  }
}

}  // namespace travo
