#ifndef TRAVO_RUNTIME_UTILITIES_H
#define TRAVO_RUNTIME_UTILITIES_H

#include <cstdint>

#include "runtime/array.h"
#include "runtime/index_range.h"
#include "runtime/status.h"

namespace travo {

class String_t;

// Stateless text, number and index-range operations used across the SDK. The forms
// that take a String_t are defined with the built-in types.
class Utilities_t {
public:
  Utilities_t() = delete;

  static Status_t ConcatenateStrings(const String_t& first, const String_t& second, bool useSeparator,
                                     char separator, String_t& destination);
  static Status_t UInt64ToString(uint64_t value, String_t& destination);
  static uint64_t StringToUInt64(const String_t& text);
  static uint64_t IntegerPower(uint64_t base, uint64_t exponent);
  // The bytes before the first NUL, looking at no more than maxLength bytes; a result
  // equal to maxLength tells the caller there is no terminator within the limit.
  static int32_t BoundedStringLength(const char* text, uint32_t maxLength);

  // Index ranges ("1:3", "0:2,1"): a null text means the whole value (Good, no ranges).
  static Status_t ValidateIndexRange(const String_t& indexRange, Array_t<IndexRange_t>& ranges);
  static Status_t ValidateIndexRange(const uint8_t* text, int32_t length, Array_t<IndexRange_t>& ranges);
  static bool IsIndexRangeSyntaxValid(const uint8_t* text, int32_t length);
  static uint32_t CountIndexRanges(const uint8_t* text, int32_t length);
  static bool GetIndexRange(const uint8_t* text, int32_t length, uint32_t index, IndexRange_t& range);
  static bool ParseIndexRange(const uint8_t* text, int32_t length, IndexRange_t& range, uint16_t& lengthParsed);
};

}  // namespace travo

#endif
