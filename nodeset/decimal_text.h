#ifndef TRAVO_NODESET_DECIMAL_TEXT_H
#define TRAVO_NODESET_DECIMAL_TEXT_H

#include <cstdint>

#include "runtime/status.h"

namespace travo {

// The number that length decimal digits spell, refused above maximum. A character that
// is not a digit is BadInvalidArgument, a number above the maximum BadOutOfRange (so a
// value never wraps into its target); both are reported under the given name. No
// digits give 0.
Status_t DecimalDigitsToNumber(const char* digits, int32_t length, uint64_t maximum, uint64_t& value,
                               const char* reporter);

}  // namespace travo

#endif
