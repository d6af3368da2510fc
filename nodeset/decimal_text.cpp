/*
 * Checks all characters first, then builds the number digit by digit, and writes the value only on
 * success.
 */
#include "nodeset/decimal_text.h"

#include "runtime/trace.h"

namespace travo {

Status_t DecimalDigitsToNumber(const char* digits, int32_t length, uint64_t maximum, uint64_t& value,
                               const char* reporter)
{
  if (digits == nullptr || length < 0) return TRAVO_REPORT(reporter, BadInvalidArgument);
  for (int32_t i = 0; i < length; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return TRAVO_REPORT(reporter, BadInvalidArgument);
  }
  uint64_t number = 0;
  for (int32_t i = 0; i < length; ++i) {
    uint64_t digit = uint64_t(digits[i] - '0');
    // Tested before multiplying, so nothing overflows: with maximum 255 and number 25, digit 5
    // passes (25 <= 250 / 10) and digit 6 fails (25 > 249 / 10).
    if (digit > maximum || number > (maximum - digit) / 10) return TRAVO_REPORT(reporter, BadOutOfRange);
    number = number * 10 + digit;
  }
  value = number;
  return Status_t();
}

}  // namespace travo
