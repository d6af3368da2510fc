/*
 * Works out powers modulo 2^64, bounded string lengths and index ranges such as "0:2,1", with no
 * state kept between calls. ParseIndexRange reads one dimension from the front of a text and
 * reports the bytes it used, a following comma included. Counting, lookup and validation walk a
 * whole text by calling it again on what remains.
 */
#include "runtime/utilities.h"

#include "platform/memory_ops.h"

namespace travo {

uint64_t Utilities_t::IntegerPower(uint64_t base, uint64_t exponent)
{
  uint64_t result = 1;
  // Square-and-multiply: the same product modulo 2^64 as repeated multiplication,
  // without a loop as long as the exponent.
  while (exponent != 0) {
    // For 3^5 the exponent is 101 in binary: result becomes 3, base goes 3, 9, 81, and result ends
    // as 3 * 81 = 243. Exponent 0 skips the loop and gives 1, for base 0 too.
    if (exponent & 1u) result *= base;
    base *= base;
    exponent >>= 1;
  }
  return result;
}

int32_t Utilities_t::BoundedStringLength(const char* text, uint32_t maxLength)
{
  if (text == nullptr) return 0;
  const void* found = PlatformMemFind(text, 0, maxLength);
  uint64_t length = (found == nullptr) ? maxLength : uint64_t(static_cast<const char*>(found) - text);
  // A length that does not fit int32_t is answered with 0, not with a negative number.
  if (length > 2147483647u) return 0;
  return static_cast<int32_t>(length);
}

namespace {
// A bound may hold at most 99 digits (leading zeros allowed); values above UInt32 are
// refused rather than wrapped, so no range silently addresses another element.
constexpr uint32_t kMaxBoundDigits = 99;

struct Bound_t {
  uint32_t digits = 0;
  uint64_t value = 0;
  bool overflow = false;
  void Add(uint8_t digit)
  {
    ++digits;
    value = value * 10 + digit;
    if (value > 0xFFFFFFFFu) {
      overflow = true;
      // 2^32 * 10 + 9 still fits 64 bits, so later digits cannot wrap the value back into range.
      value = 0xFFFFFFFFu + uint64_t(1);  // stays bounded; the dimension is refused
    }
  }
};
}  // namespace

bool Utilities_t::ParseIndexRange(const uint8_t* text, int32_t length, IndexRange_t& range, uint16_t& lengthParsed)
{
  if (text == nullptr || length <= 0) return false;
  Bound_t lower;
  Bound_t upper;
  // State 0 wants the first digit of the lower bound and 1 is inside it; 2 and 3 are the same for
  // the upper bound. "0:2,1" stops at the comma with range 0 to 2 and 4 bytes used.
  int state = 0;
  int32_t position = 0;
  for (; position < length; ++position) {
    if (lower.digits >= kMaxBoundDigits || upper.digits >= kMaxBoundDigits) return false;
    uint8_t c = text[position];
    bool isDigit = c >= '0' && c <= '9';
    if (state == 0 || state == 2) {
      if (!isDigit) return false;
      (state == 0 ? lower : upper).Add(uint8_t(c - '0'));
      ++state;
    } else if (isDigit) {
      (state == 1 ? lower : upper).Add(uint8_t(c - '0'));
    } else if (c == ':' && state == 1) {
      state = 2;
    } else if (c == ',') {
      // A comma announces another dimension, so it cannot be the last byte.
      if (position == length - 1) return false;
      ++position;
      break;
    } else {
      return false;
    }
  }
  if (state == 2) return false;
  if (lower.overflow || upper.overflow) return false;
  // The digit limit keeps position below 200, so the cast loses nothing.
  lengthParsed = static_cast<uint16_t>(position);
  range.lower = static_cast<uint32_t>(lower.value);
  if (upper.digits == 0) {
    range.upper = range.lower;
    return true;
  }
  range.upper = static_cast<uint32_t>(upper.value);
  // "3:1" and "2:2" are refused here, after the outputs were written; they count only when the
  // result is true.
  return range.lower < range.upper;
}

uint32_t Utilities_t::CountIndexRanges(const uint8_t* text, int32_t length)
{
  if (text == nullptr || length <= 0) return 0;
  uint32_t count = 0;
  int32_t remaining = length;
  while (remaining > 0) {
    IndexRange_t scratch;
    uint16_t parsed = 0;
    if (!ParseIndexRange(text + (length - remaining), remaining, scratch, parsed)) return 0;
    ++count;
    // An accepted dimension uses at least one byte, so the loop ends.
    remaining -= parsed;
  }
  return count;
}

bool Utilities_t::IsIndexRangeSyntaxValid(const uint8_t* text, int32_t length)
{
  return CountIndexRanges(text, length) != 0;
}

bool Utilities_t::GetIndexRange(const uint8_t* text, int32_t length, uint32_t index, IndexRange_t& range)
{
  if (text == nullptr || length <= 0) return false;
  int32_t remaining = length;
  for (uint32_t i = 0;; ++i) {
    if (remaining == 0) return false;
    range.lower = 0;
    range.upper = 0;
    uint16_t parsed = 0;
    bool ok = ParseIndexRange(text + (length - remaining), remaining, range, parsed);
    // Text after the wanted dimension is not checked.
    if (i == index) return ok;
    if (!ok) return false;
    remaining -= parsed;
  }
}

// The text is checked and counted before anything is allocated, then read once more
// into a new array that replaces the caller's only on success.
Status_t Utilities_t::ValidateIndexRange(const uint8_t* text, int32_t length, Array_t<IndexRange_t>& ranges)
{
  if (text == nullptr || length <= 0) {
    ranges.Initialise(0);
    return Status_t();
  }
  uint32_t dimensions = CountIndexRanges(text, length);
  if (dimensions == 0) return TRAVO_REPORT("travo::Utilities_t::ValidateIndexRange", BadIndexRangeInvalid);
  Array_t<IndexRange_t> parsed;
  Status_t status = parsed.Initialise(int32_t(dimensions));
  if (status.IsBad()) return status;
  int32_t remaining = length;
  for (uint32_t i = 0; i < dimensions; ++i) {
    uint16_t used = 0;
    // The result needs no check: CountIndexRanges has accepted these same bytes.
    ParseIndexRange(text + (length - remaining), remaining, parsed[i], used);
    remaining -= used;
  }
  ranges.Swap(parsed);
  return Status_t();
}

}  // namespace travo
