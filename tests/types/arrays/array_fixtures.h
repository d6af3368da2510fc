/*
 * Builds heap values and arrays for the array tests and turns arrays back into standard vectors
 * for comparison. Building starts at New, which makes an empty reference-counted object; the
 * number, text and byte helpers fill one, and the array helpers size an array first and then set
 * its holders one by one. Reading back gives missing elements and null values a marker of their
 * own, so a test can compare a whole array in one line. A builder reports a failed step as a test
 * failure and carries on, so the caller does not have to check a status.
 */
#ifndef TRAVO_TESTS_TYPES_ARRAYS_ARRAY_FIXTURES_H
#define TRAVO_TESTS_TYPES_ARRAYS_ARRAY_FIXTURES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runtime/array.h"
#include "runtime/index_range.h"
#include "runtime/safe_ref_count.h"
#include "runtime/utilities.h"
#include "types/array_ua.h"
#include "types/byte_string.h"
#include "types/numbers.h"
#include "types/string.h"
#include "types/xml_element.h"

namespace arrays_test {

// The returned holder owns the object, so no caller deletes it. A new object is held exactly once,
// which the reference count checks in the tests build on.
template <typename X>
travo::IntrusivePtr_t<X> New()
{
  return travo::IntrusivePtr_t<X>(new travo::SafeRefCount_t<X>(), true);
}

template <typename X, typename V>
travo::IntrusivePtr_t<X> NewNumber(V value)
{
  travo::IntrusivePtr_t<X> number = New<X>();
  number->Value(value);
  return number;
}

// Text and byte values; a null pointer gives a null value.
template <typename X>
travo::IntrusivePtr_t<X> NewText(const char* text)
{
  travo::IntrusivePtr_t<X> value = New<X>();
  if (text != nullptr) {
    // The length comes from strlen, so text with a zero byte inside would be cut there; NewBytes
    // takes such content.
    const travo::Status_t status = value->Payload().CopyFrom(reinterpret_cast<const uint8_t*>(text),
                                                            int32_t(std::strlen(text)));
    EXPECT_TRUE(status.IsGood());
  }
  return value;
}

inline travo::IntrusivePtr_t<travo::ByteString_t> NewBytes(const std::vector<uint8_t>& bytes)
{
  travo::IntrusivePtr_t<travo::ByteString_t> value = New<travo::ByteString_t>();
  // For an empty vector data() may be null, so the byte string can be handed a null pointer with
  // length 0 here.
  EXPECT_TRUE(value->CopyFrom(bytes.data(), int32_t(bytes.size())).IsGood());
  return value;
}

inline travo::IntrusivePtr_t<travo::ByteString_t> NewByteString(const char* text)
{
  // Has to come first, because strlen must not be given a null pointer.
  if (text == nullptr) return New<travo::ByteString_t>();
  return NewBytes(std::vector<uint8_t>(text, text + std::strlen(text)));
}

// Arrays of numbers; a heap form so the array can also travel as a variant.
template <typename X>
travo::IntrusivePtr_t<travo::ArrayUA_t<X>> NumberArray(std::initializer_list<typename X::NumberType_t> values)
{
  travo::IntrusivePtr_t<travo::ArrayUA_t<X>> array = New<travo::ArrayUA_t<X>>();
  // The holders exist only after this call and start out empty; indexing before it would find no
  // storage.
  EXPECT_TRUE(array->Initialise(int32_t(values.size())).IsGood());
  uint32_t i = 0;
  for (typename X::NumberType_t value : values) (*array)[i++] = NewNumber<X>(value);
  return array;
}

inline travo::IntrusivePtr_t<travo::ArrayUA_t<travo::Int32_t>> Int32Array(std::initializer_list<int32_t> values)
{
  return NumberArray<travo::Int32_t>(values);
}

template <typename X>
travo::IntrusivePtr_t<travo::ArrayUA_t<X>> TextArray(std::initializer_list<const char*> texts)
{
  travo::IntrusivePtr_t<travo::ArrayUA_t<X>> array = New<travo::ArrayUA_t<X>>();
  EXPECT_TRUE(array->Initialise(int32_t(texts.size())).IsGood());
  uint32_t i = 0;
  for (const char* text : texts) {
    // A byte string is filled directly, while the other text classes are filled through their
    // Payload(). Deciding at compile time means that only the branch that fits X is instantiated.
    if constexpr (std::is_same<X, travo::ByteString_t>::value)
      (*array)[i++] = NewByteString(text);
    else
      (*array)[i++] = NewText<X>(text);
  }
  return array;
}

// The lengths are not checked against the element count, so a test can give {7} to an empty array.
inline void SetDimensions(travo::ArrayUA_Base_t& array, std::initializer_list<int32_t> lengths)
{
  array.ArrayDimensions() = Int32Array(lengths);
}

// What an array holds, for comparisons in tests; a missing element shows as the marker.
constexpr int32_t kMissing = INT32_MIN;

// An element that really holds INT32_MIN looks like a missing one. Values are converted to
// int64_t, so fractions are cut off and a UInt64 above INT64_MAX would not keep its value.
template <typename X>
std::vector<int64_t> NumbersOf(const travo::ArrayUA_t<X>& array)
{
  std::vector<int64_t> numbers;
  for (uint32_t i = 0; i < array.Count(); ++i)
    numbers.push_back(array[i].is_set() ? int64_t(array[i]->Value()) : int64_t(kMissing));
  return numbers;
}

inline std::vector<int32_t> ValuesOf(const travo::ArrayUA_t<travo::Int32_t>& array)
{
  std::vector<int32_t> values;
  for (uint32_t i = 0; i < array.Count(); ++i) values.push_back(array[i].is_set() ? array[i]->Value() : kMissing);
  return values;
}

// Texts of a text array: "<missing>" for an empty holder, "<null>" for a null value.
template <typename X>
std::vector<std::string> TextsOf(const travo::ArrayUA_t<X>& array)
{
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < array.Count(); ++i) {
    if (!array[i].is_set()) {
      texts.push_back("<missing>");
      continue;
    }
    const travo::ByteString_t* bytes;
    if constexpr (std::is_same<X, travo::ByteString_t>::value)
      bytes = array[i].get();
    else
      bytes = &array[i]->Payload();
    // Asked before the data is read, so that a null value gives "<null>" and an empty text gives
    // "".
    if (bytes->IsNull())
      texts.push_back("<null>");
    else
      texts.push_back(std::string(reinterpret_cast<const char*>(bytes->Data()), size_t(bytes->Length())));
  }
  return texts;
}

// The dimensions an array carries; none gives an empty list.
inline std::vector<int32_t> DimensionsOf(const travo::ArrayUA_Base_t& array)
{
  travo::IntrusivePtr_t<const travo::ArrayUA_t<travo::Int32_t>> dimensions = array.ArrayDimensions();
  // An empty dimensions array also ends up as an empty list, so a test that must tell the two
  // apart has to ask is_set() itself.
  if (!dimensions.is_set()) return std::vector<int32_t>();
  return ValuesOf(*dimensions);
}

// An index range, from its text ("0:1,2") or from hand-made bounds.
class Ranges_t {
public:
  explicit Ranges_t(const char* text)
  {
    // The call both checks the text and fills ranges_, so a text it refuses already fails the test
    // here.
    const travo::Status_t status = travo::Utilities_t::ValidateIndexRange(
        reinterpret_cast<const uint8_t*>(text), int32_t(std::strlen(text)), ranges_);
    EXPECT_TRUE(status.IsGood()) << text;
  }
  // Takes the bounds as pairs without going through ValidateIndexRange, so they need not
  // correspond to a text.
  Ranges_t(std::initializer_list<std::pair<uint32_t, uint32_t>> bounds)
  {
    EXPECT_TRUE(ranges_.Initialise(int32_t(bounds.size())).IsGood());
    uint32_t i = 0;
    for (const std::pair<uint32_t, uint32_t>& bound : bounds) ranges_[i++] = travo::IndexRange_t(bound.first, bound.second);
  }
  Ranges_t() {}

  // Lets a Ranges_t stand directly as an argument. The reference points into this object, so a
  // temporary serves only until the end of the full expression it appears in.
  operator const travo::Array_t<travo::IndexRange_t>&() const { return ranges_; }  // NOLINT
  const travo::Array_t<travo::IndexRange_t>& Get() const { return ranges_; }

private:
  travo::Array_t<travo::IndexRange_t> ranges_;
};

// Size() is signed and the index unsigned, hence the cast; with the signed loop variable a size of
// 0 gives an empty vector.
template <typename T>
std::vector<T> ListOf(const travo::Array_t<T>& list)
{
  std::vector<T> values;
  for (int32_t i = 0; i < list.Size(); ++i) values.push_back(list[uint32_t(i)]);
  return values;
}

}  // namespace arrays_test

#endif
