/*
 * Converts attribute and element texts into numbers, booleans, strings, localized texts and array
 * dimensions, and maps names to numbers and back through small tables. The numeric overloads of
 * Parse funnel into one template for integers and one for floating point, while string results go
 * through CopyText. The array and counted string parses build their result in a local and hand it
 * over at the end, so a refused text leaves the caller's pointer alone. The length checks share
 * maxTextLength, a plain variable without locking.
 */
#include "nodeset/xml_value_text.h"

#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "nodeset/decimal_text.h"
#include "types/localizable_text_stored.h"
#include "platform/number_text.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "runtime/utilities.h"
#include "types/array_ua.h"
#include "types/calendar_time.h"
#include "types/numbers.h"
#include "types/string.h"

namespace travo {

namespace {

const char* const kParseName = "travo::XmlValueText_t::Parse";

// Set before any import; read by every parse. One byte more than the longest text.
int32_t maxTextLength = 4097;

// Reads the digits as an unsigned 64-bit magnitude and applies the sign last, so one routine
// serves signed and unsigned targets alike. For int8_t the limit is 127, or 128 after a '-', which
// lets "-128" in and keeps "128" out.
template <typename T>
Status_t ParseInteger(const char* text, T& value)
{
  if (text == nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  int32_t length = Utilities_t::BoundedStringLength(text, uint32_t(maxTextLength));
  // Under the default bound of 4097, a text of 4096 characters passes and one of 4097 does not.
  if (length >= maxTextLength) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  bool negative = false;
  const char* digits = text;
  if (std::is_signed<T>::value && length > 0 && text[0] == '-') {
    negative = true;
    ++digits;
    --length;
  }
  // The magnitude of the most negative value is one more than the largest value.
  uint64_t maximum = uint64_t(std::numeric_limits<T>::max());
  if (negative) maximum += 1;
  uint64_t magnitude = 0;
  Status_t status = DecimalDigitsToNumber(digits, length, maximum, magnitude, kParseName);
  if (status.IsBad()) return status;
  // Subtracting 1 before the cast keeps 2^63, the magnitude of the smallest int64_t, within range:
  // 2^63 - 1 is negated and 1 more is taken off. Zero is excluded because magnitude - 1 would
  // wrap, so "-0" takes the other branch.
  if (negative && magnitude != 0) {
    value = T(-int64_t(magnitude - 1) - 1);
  } else {
    value = T(magnitude);
  }
  return Status_t();
}

template <typename T>
Status_t ParseFloating(const char* text, T& value)
{
  if (text == nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  char* end = nullptr;
  double number = PlatformStrToDouble(text, &end);
  if (end == nullptr || end == text) return TRAVO_REPORT(kParseName, BadDecodingError);
  value = T(number);
  return Status_t();
}

bool IsSymbolCharacter(char c)
{
  return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// Entry 0 is a filler that both lookups pass over by starting at 1, which leaves 0 free to mean no
// match in GetIndex.
const XmlNameEntry_t XmlValueText_t::kAliasElementNames[2] = {{0, nullptr}, {1, "Alias"}};

int32_t XmlValueText_t::GetMaxTextLength() { return maxTextLength; }

// A length below 1 is raised to 1, under which only the empty text passes the length checks; a
// negative one would become a huge bound when cast to uint32_t.
void XmlValueText_t::SetMaxTextLength(int32_t length) { maxTextLength = length < 1 ? 1 : length; }

Status_t XmlValueText_t::Parse(const char* text, int8_t& value) { return ParseInteger(text, value); }
Status_t XmlValueText_t::Parse(const char* text, uint8_t& value) { return ParseInteger(text, value); }
Status_t XmlValueText_t::Parse(const char* text, int16_t& value) { return ParseInteger(text, value); }
Status_t XmlValueText_t::Parse(const char* text, uint16_t& value) { return ParseInteger(text, value); }
Status_t XmlValueText_t::Parse(const char* text, int32_t& value) { return ParseInteger(text, value); }
Status_t XmlValueText_t::Parse(const char* text, uint32_t& value) { return ParseInteger(text, value); }
Status_t XmlValueText_t::Parse(const char* text, int64_t& value) { return ParseInteger(text, value); }
Status_t XmlValueText_t::Parse(const char* text, uint64_t& value) { return ParseInteger(text, value); }
Status_t XmlValueText_t::Parse(const char* text, float& value) { return ParseFloating(text, value); }
Status_t XmlValueText_t::Parse(const char* text, double& value) { return ParseFloating(text, value); }

Status_t XmlValueText_t::Parse(const char* text, Int32_t& value)
{
  int32_t number = 0;
  Status_t status = ParseInteger(text, number);
  if (status.IsBad()) return status;
  value.Value(number);
  return status;
}

// The comparison is exact, with no blanks skipped and no other case accepted: "True" and " 1" are
// both refused.
Status_t XmlValueText_t::Parse(const char* text, bool& value)
{
  if (text == nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  if (std::strcmp(text, "false") == 0 || std::strcmp(text, "0") == 0) {
    value = false;
    return Status_t();
  }
  if (std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0) {
    value = true;
    return Status_t();
  }
  return TRAVO_REPORT(kParseName, BadDecodingError);
}

Status_t XmlValueText_t::CopyText(const char* text, String_t& value)
{
  return value.CopyFrom(text, maxTextLength);
}

Status_t XmlValueText_t::Parse(const char* text, String_t& value)
{
  if (text == nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  return CopyText(SkipSpaces(text), value);
}

Status_t XmlValueText_t::CheckSymbolicName(const char* text)
{
  if (text == nullptr) return TRAVO_REPORT("travo::XmlValueText_t::CheckSymbolicName", BadInvalidArgument);
  int32_t length = Utilities_t::BoundedStringLength(text, uint32_t(maxTextLength));
  if (length >= maxTextLength) return TRAVO_REPORT("travo::XmlValueText_t::CheckSymbolicName", BadInternalError);
  for (int32_t i = 0; i < length; ++i) {
    if (!IsSymbolCharacter(text[i])) {
      return TRAVO_REPORT("travo::XmlValueText_t::CheckSymbolicName", BadDecodingError);
    }
  }
  return Status_t();
}

Status_t XmlValueText_t::Parse(const char* text, bool checkSymbolicName, IntrusivePtr_t<String_t>& value)
{
  if (text == nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  text = SkipSpaces(text);
  if (checkSymbolicName) {
    // Runs after the leading spaces are gone, so " Pump" is accepted but "Pump " is refused for
    // its trailing space.
    Status_t status = CheckSymbolicName(text);
    if (status.IsBad()) return status;
  }
  IntrusivePtr_t<String_t> parsed(new (std::nothrow) SafeRefCount_t<String_t>());
  if (!parsed.is_set()) return TRAVO_REPORT(kParseName, BadOutOfMemory);
  Status_t status = CopyText(text, *parsed);
  if (status.IsBad()) return status;
  // Replaces the pointer, not the string behind it, so other holders of the earlier string keep
  // their text.
  value = parsed;
  return Status_t();
}

// An existing list is kept, which lets successive parses into the same holder gather their texts
// in one list.
Status_t XmlValueText_t::EnsureStoredText(IntrusivePtr_t<LocalizableTextStored_t>& texts)
{
  if (texts.is_set()) return Status_t();
  texts = new (std::nothrow) SafeRefCount_t<LocalizableTextStored_t>();
  if (!texts.is_set()) return TRAVO_REPORT("travo::XmlValueText_t::EnsureStoredText", BadOutOfMemory);
  return Status_t();
}

Status_t XmlValueText_t::Parse(const char* text, const char* locale, IntrusivePtr_t<LocalizableTextStored_t>& texts)
{
  if (text == nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  Status_t status = EnsureStoredText(texts);
  if (status.IsBad()) return status;
  IntrusivePtr_t<LocalizedText_t> localized(new (std::nothrow) SafeRefCount_t<LocalizedText_t>());
  if (!localized.is_set()) return TRAVO_REPORT(kParseName, BadOutOfMemory);
  // A null locale is allowed and leaves the locale as the new object was constructed; the overload
  // without a locale relies on this.
  if (locale != nullptr) {
    status = CopyText(locale, localized->Locale());
    if (status.IsBad()) return status;
  }
  status = CopyText(text, localized->Text());
  if (status.IsBad()) return status;
  return texts->AddText(localized);
}

Status_t XmlValueText_t::Parse(const char* text, IntrusivePtr_t<LocalizableTextStored_t>& texts)
{
  return Parse(text, nullptr, texts);
}

// Works in two passes: commas are counted to size the array, then each number is read into its
// slot. "3,4" gives a count of 2 and the elements 3 and 4; value is replaced only once all of them
// are in place.
Status_t XmlValueText_t::Parse(const char* text, IntrusivePtr_t<ArrayUA_t<UInt32_t>>& value)
{
  if (text == nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  int32_t length = Utilities_t::BoundedStringLength(text, uint32_t(maxTextLength));
  if (length >= maxTextLength) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  // Without this test a minus sign would be lost, because the loop below skips ahead to the next
  // digit and would read "-3" as 3.
  if (std::memchr(text, '-', size_t(length)) != nullptr) return TRAVO_REPORT(kParseName, BadInvalidArgument);
  int32_t count = 1;
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] != ',') continue;
    ++count;
    // Refuses a trailing comma, as in "3," or "3, ", before anything is allocated.
    const char* next = SkipSpaces(text + i + 1);
    if (*next == '\0') return TRAVO_REPORT(kParseName, BadDecodingError);
  }
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> dimensions(new (std::nothrow) SafeRefCount_t<ArrayUA_t<UInt32_t>>());
  if (!dimensions.is_set()) return TRAVO_REPORT(kParseName, BadOutOfMemory);
  Status_t status = dimensions->Initialise(count);
  if (status.IsBad()) return status;
  const char* position = text;
  for (int32_t i = 0; i < count; ++i) {
    while (*position != '\0' && (*position < '0' || *position > '9')) ++position;
    // Running out of text here means fewer numbers than the commas promised: "1,,2" counts 3
    // entries but holds 2 numbers, and the empty text counts 1 and holds none.
    if (*position == '\0') return TRAVO_REPORT(kParseName, BadDecodingError);
    const char* end = position;
    while (*end != '\0' && *end != ',') ++end;
    uint32_t number = 0;
    status = ParseIndex(position, int32_t(end - position), number);
    if (status.IsBad()) return status;
    IntrusivePtr_t<UInt32_t> element(new (std::nothrow) SafeRefCount_t<UInt32_t>());
    if (!element.is_set()) return TRAVO_REPORT(kParseName, BadOutOfMemory);
    element->Value(number);
    (*dimensions)[uint32_t(i)] = element;
    position = (*end == ',') ? end + 1 : end;
  }
  value = dimensions;
  return Status_t();
}

uint32_t XmlValueText_t::GetIndex(const XmlNameEntry_t* table, uint32_t count, const char* text)
{
  if (table == nullptr || text == nullptr) {
    return TRAVO_REPORT("travo::XmlValueText_t::GetIndex", BadInvalidArgument).Value();
  }
  size_t length = std::strlen(text);
  if (length == 0) return 0;
  for (uint32_t i = 1; i < count; ++i) {
    const char* name = table[i].name;
    if (name == nullptr || name[0] == '\0') break;
    // Comparing lengths first makes this a whole-name match and keeps memcmp inside both texts.
    if (std::strlen(name) == length && std::memcmp(name, text, length) == 0) return table[i].value;
  }
  return 0;
}

const char* XmlValueText_t::GetName(const XmlNameEntry_t* table, uint32_t count, uint32_t value)
{
  if (table == nullptr) return nullptr;
  for (uint32_t i = 1; i < count; ++i) {
    if (table[i].value == value) return table[i].name;
  }
  return nullptr;
}

uint32_t XmlValueText_t::GetAliasElementIndex(const char* text) { return GetIndex(kAliasElementNames, 2, text); }

const char* XmlValueText_t::GetAliasElementName(uint32_t value) { return GetName(kAliasElementNames, 2, value); }

}  // namespace travo
