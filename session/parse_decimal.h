#ifndef TRAVO_SESSION_PARSE_DECIMAL_H
#define TRAVO_SESSION_PARSE_DECIMAL_H

#include <cstdint>

#include "types/string.h"

namespace travo {

// A text of decimal digits as a number, wrapping around past the UInt64 range. Any
// other character, and a null text, read as 0: a policy id that is not a number names
// no policy.
inline uint64_t ParseDecimalUInt64(const String_t& text)
{
  int32_t length = text.Length();
  const uint8_t* digits = text.Payload().Data();
  if (length <= 0 || digits == nullptr) return 0;
  uint64_t value = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return 0;
    value = value * 10 + uint64_t(digits[i] - '0');
  }
  return value;
}

}  // namespace travo

#endif
