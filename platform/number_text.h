#ifndef TRAVO_PLATFORM_NUMBER_TEXT_H
#define TRAVO_PLATFORM_NUMBER_TEXT_H

#include <cstdint>

namespace travo {

// Text to number, as the C routines: end receives the position after the last
// character used; errno tells of a value out of range.
double PlatformStrToDouble(const char* text, char** end);
// Parsed as a double first, then narrowed.
float PlatformStrToFloat(const char* text, char** end);
int64_t PlatformStrToInt64(const char* text, char** end, int32_t radix);
uint64_t PlatformStrToUInt64(const char* text, char** end, int32_t radix);

// Number to text in the current C locale. Each answers the number of characters
// written, or -1, leaving the buffer untouched, when the text and its NUL would not
// fit in size - 1 bytes. The second argument of the decimal forms is not used.
int32_t PlatformDoubleToStr(double value, int32_t unused, char* buffer, int32_t size);   // "%lf"
int32_t PlatformFloatToStr(float value, int32_t unused, char* buffer, int32_t size);     // "%f"
int32_t PlatformInt64ToStr(int64_t value, int32_t unused, char* buffer, int32_t size);   // "%lld"
int32_t PlatformUInt64ToStr(uint64_t value, int32_t unused, char* buffer, int32_t size); // "%llu"
// Lower-case, zero-padded to exactly digits characters; digits is 2, 4, 8 or 16 and
// the value must fit in them.
int32_t PlatformUInt64ToHexStr(uint64_t value, int32_t digits, char* buffer, int32_t size);

}  // namespace travo

#endif
