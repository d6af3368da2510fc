#include "runtime/utilities.h"

#include "platform/memory_ops.h"
#include "runtime/scoped_ptr.h"
#include "types/string.h"

namespace travo {

namespace {
// The digits of the largest unsigned 64-bit number, 18446744073709551615.
constexpr int32_t kMaxUInt64Digits = 20;

// A string without bytes joins as no bytes: its length of -1 never reaches a size or a copy.
int32_t JoinedLength(const String_t& text) { return text.Length() > 0 ? text.Length() : 0; }
}  // namespace

Status_t Utilities_t::ConcatenateStrings(const String_t& first, const String_t& second, bool useSeparator,
                                         char separator, String_t& destination)
{
  int32_t firstLength = JoinedLength(first);
  int32_t secondLength = JoinedLength(second);
  int32_t separatorLength = useSeparator ? 1 : 0;
  // Both inputs are below 2^31 bytes, so the sum is exact in 64 bits; a join that does
  // not fit a text is refused before anything is allocated.
  int64_t size = int64_t(firstLength) + separatorLength + secondLength + 1;
  if (size > String_t::kMaxTextLength)
    return TRAVO_REPORT("travo::Utilities_t::ConcatenateStrings", BadInvalidArgument);
  Array_t<char> joined;
  Status_t status = joined.Initialise(int32_t(size));
  if (status.IsBad()) return status;
  char* at = joined.Value();
  if (at == nullptr) return Status_t(BadUnexpectedError);
  PlatformMemCopy(at, first.Payload().Data(), uint32_t(firstLength));
  at += firstLength;
  if (useSeparator) *at++ = separator;
  PlatformMemCopy(at, second.Payload().Data(), uint32_t(secondLength));
  at[secondLength] = '\0';
  return destination.CopyFrom(joined.Value());
}

Status_t Utilities_t::UInt64ToString(uint64_t value, String_t& destination)
{
  uint8_t digits[kMaxUInt64Digits];
  int32_t place = kMaxUInt64Digits - 1;
  while (value >= 10) {
    digits[place--] = uint8_t('0' + value % 10);
    value /= 10;
  }
  digits[place] = uint8_t('0' + value);
  return destination.Payload().CopyFrom(digits + place, kMaxUInt64Digits - place);
}

// One pass: a client's text costs its length, and a value past 2^64 - 1 is no number.
uint64_t Utilities_t::StringToUInt64(const String_t& text)
{
  int32_t length = text.Length();
  const uint8_t* bytes = text.Payload().Data();
  if (length <= 0 || bytes == nullptr || length > kMaxUInt64Digits) return 0;
  uint64_t sum = 0;
  for (int32_t i = 0; i < length; ++i) {
    uint8_t c = bytes[i];
    if (c < '0' || c > '9') return 0;
    uint64_t digit = uint64_t(c - '0');
    if (sum > (UINT64_MAX - digit) / 10) return 0;
    sum = sum * 10 + digit;
  }
  return sum;
}

Status_t Utilities_t::ValidateIndexRange(const String_t& indexRange, Array_t<IndexRange_t>& ranges)
{
  return ValidateIndexRange(indexRange.Payload().Data(), indexRange.Length(), ranges);
}

}  // namespace travo
