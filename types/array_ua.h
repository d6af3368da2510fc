#ifndef TRAVO_TYPES_ARRAY_UA_H
#define TRAVO_TYPES_ARRAY_UA_H

#include <cstdint>
#include <new>
#include <type_traits>

#include "encoding/i_buffer.h"
#include "encoding/i_codec.h"
#include "runtime/array.h"
#include "runtime/index_range.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "types/array_ua_base.h"
#include "types/array_ua_element_coding.h"
#include "types/array_ua_element_traits.h"
#include "types/base_data_type.h"
#include "types/numbers.h"
#include "types/structure.h"
#include "types/value.h"

namespace travo {

// The array form of a value class: element holders in one flat block (several
// dimensions in row-major order, the last varying fastest) and, beside them, the
// optional ArrayDimensions. One template serves every element class; an array is only
// ever an array of exactly its own element class, so each instance has its own type
// tag and a cast to another instance fails.
//
// Header-only on purpose: an array of a new element class needs no more than its
// element's header. Whatever touches the element class is checked only when that
// instance is used, so this header compiles before the element classes exist.
template <typename T>
class ArrayUA_t : public ArrayUA_Base_t {
public:
  typedef T Element_t;
  typedef IntrusivePtr_t<ArrayUA_t<Int32_t>> DimensionsHolder_t;

  ArrayUA_t() {}
  // The dimensions go first, then every element, then the block.
  ~ArrayUA_t() override { dimensions_.reset(); }
  ArrayUA_t(const ArrayUA_t&) = delete;
  ArrayUA_t& operator=(const ArrayUA_t&) = delete;

  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  static const void* RuntimeTypeTag() { return TypeTag(); }
  const void* RuntimeCast(const void* typeTag) const override
  {
    if (typeTag == TypeTag()) return this;
    return ArrayUA_Base_t::RuntimeCast(typeTag);
  }
  void* RuntimeCast(const void* typeTag) override
  {
    if (typeTag == TypeTag()) return this;
    return ArrayUA_Base_t::RuntimeCast(typeTag);
  }

  bool operator==(const BaseDataType_t& other) const override { return IsEqual<ArrayUA_t>(*this, other); }
  bool operator>(const BaseDataType_t& other) const override { return IsGreater<ArrayUA_t>(*this, other); }

  // Equal when of the same shape and, index by index, both elements present and equal.
  bool operator==(const ArrayUA_t& other) const { return IsSameShape(other) && CompareElements(other, false); }
  // Greater when of the same shape and every element greater than its counterpart:
  // a test, not an order ({5, 1} and {4, 2} are neither greater than the other).
  bool operator>(const ArrayUA_t& other) const { return IsSameShape(other) && CompareElements(other, true); }

  uint32_t TypeId(uint16_t& namespaceIndex) const override
  {
    namespaceIndex = 0;
    return ArrayElementTypeId<T>();
  }

  Status_t CopyTo(IntrusivePtr_t<BaseDataType_t>& destination) const override
  {
    return CopyToDestination<ArrayUA_t>(*this, destination);
  }

  Status_t WriteSubsetTo(const Array_t<IndexRange_t>& indexRange,
                         IntrusivePtr_t<BaseDataType_t>& destination) const override;

  // From any value: an array of T, or, for a byte array, a byte string.
  Status_t CopyFrom(const BaseDataType_t& source) override;

  Status_t WriteSubsetFrom(const Array_t<IndexRange_t>& indexRange, const BaseDataType_t& source) override;

  // The count as a UInt32, then the elements; the dimensions travel outside (the
  // variant writes them after the elements).
  Status_t Encode(ICodec_t& encoder, IBuffer_t& buffer) const override;

  bool IsNumber() const override { return IsNumberType<T>(); }

  DimensionsHolder_t& ArrayDimensions() override { return dimensions_; }
  IntrusivePtr_t<const ArrayUA_t<Int32_t>> ArrayDimensions() const override
  {
    return IntrusivePtr_t<const ArrayUA_t<Int32_t>>(dimensions_);
  }
  uint32_t Count() const override { return static_cast<uint32_t>(elements_.Size()); }
  uint32_t NumberOfDimensions() const override;

  Status_t EncodeExtensionObjects(ICodec_t& encoder, IBuffer_t& buffer) const override;

  // Kept for its place among the operations; nothing asks an array for it.
  virtual uint32_t ElementEncodingId(uint16_t& namespaceIndex) const
  {
    namespaceIndex = 0;
    return 310;
  }
  virtual uint32_t Size() const { return Count(); }
  virtual int32_t ElementCount() const { return static_cast<int32_t>(Count()); }

  // A deep copy: every element cloned in its own class, the dimensions into a
  // dimensions array of this array's own. A source without dimensions leaves this
  // array's dimensions as they were.
  Status_t CopyFrom(const ArrayUA_t& source);
  // Only a byte array takes the bytes of a byte string, one element per byte.
  Status_t CopyFromByteString(const ByteString_t& source);

  // count empty holders (none for 0 or less); the dimensions are kept.
  Status_t Initialise(int32_t count) { return elements_.Initialise(count); }
  Status_t Clear() { return elements_.Initialise(0); }

  IntrusivePtr_t<T>& operator[](uint32_t index) { return elements_[index]; }
  const IntrusivePtr_t<T>& operator[](uint32_t index) const { return elements_[index]; }

  static Status_t Decode(IBuffer_t& buffer, ICodec_t& decoder, ArrayUA_t& result);

private:
  bool IsSameShape(const ArrayUA_t& other) const;
  bool CompareElements(const ArrayUA_t& other, bool greater) const;
  Status_t SelectionOf(const Array_t<IndexRange_t>& indexRange, const char* operation,
                       Array_t<IndexRange_t>& elementRange, Array_t<uint32_t>& rangeLengths,
                       Array_t<uint32_t>& indices) const;
  Status_t WriteWholeFrom(const BaseDataType_t& source);
  Status_t WriteSelectedFrom(const Array_t<IndexRange_t>& elementRange, const Array_t<uint32_t>& indices,
                             const ArrayUA_t& source);

  Array_t<IntrusivePtr_t<T>> elements_;
  DimensionsHolder_t dimensions_;
};

// The number of dimensions a dimensions holder describes: a missing or empty one is
// a plain one-dimensional array.
inline uint32_t DimensionCount(const IntrusivePtr_t<ArrayUA_t<Int32_t>>& dimensions)
{
  if (!dimensions.is_set() || dimensions->Count() == 0) return 1;
  return dimensions->Count();
}

// Whether an index range may carry one dimension more than the array, selecting
// bytes inside each element: arrays of String, ByteString and XmlElement.
template <typename T>
bool IsStringLike(const ArrayUA_t<T>& array)
{
  uint16_t namespaceIndex = 0;
  uint32_t typeId = array.TypeId(namespaceIndex);
  return typeId == 15 || typeId == 12 || typeId == 16;
}

template <typename T>
uint32_t ArrayUA_t<T>::NumberOfDimensions() const
{
  return DimensionCount(dimensions_);
}

// One-dimensional arrays of equal count have the same shape whatever dimensions
// either carries; beyond one dimension, the lengths decide (2 x 3 is not 3 x 2).
template <typename T>
bool ArrayUA_t<T>::IsSameShape(const ArrayUA_t& other) const
{
  uint32_t dimensionCount = NumberOfDimensions();
  if (dimensionCount != other.NumberOfDimensions()) return false;
  if (dimensionCount == 1) return true;
  for (uint32_t i = 0; i < dimensionCount; ++i) {
    IntrusivePtr_t<Int32_t> mine = (*dimensions_)[i];
    IntrusivePtr_t<Int32_t> theirs = (*other.dimensions_)[i];
    if (!mine.is_set() || !theirs.is_set() || !(*mine == *theirs)) return false;
  }
  return true;
}

template <typename T>
bool ArrayUA_t<T>::CompareElements(const ArrayUA_t& other, bool greater) const
{
  uint32_t count = Count();
  if (other.Count() != count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    IntrusivePtr_t<T> mine = elements_[i];
    IntrusivePtr_t<T> theirs = other.elements_[i];
    if (!mine.is_set() || !theirs.is_set()) return false;
    bool holds;
    if constexpr (IsPolymorphicElement<T>()) {
      // Elements of any derived class: each pair passes its own type test first.
      const BaseDataType_t& left = *mine;
      const BaseDataType_t& right = *theirs;
      holds = greater ? left > right : left == right;
    } else {
      holds = greater ? *mine > *theirs : *mine == *theirs;
    }
    if (!holds) return false;
  }
  return true;
}

template <typename T>
Status_t ArrayUA_t<T>::CopyFrom(const ArrayUA_t& source)
{
  // Copying the array onto itself would empty it before reading it.
  if (&source == this) return Status_t();
  int32_t count = source.elements_.Size();
  Clear();
  Status_t status = Initialise(count);
  if (status.IsBad()) return status;
  for (int32_t i = 0; i < count; ++i) {
    const IntrusivePtr_t<T>& element = source.elements_[uint32_t(i)];
    if (!element.is_set()) return TRAVO_REPORT("travo::ArrayUA_t<T>::CopyFrom", BadUnexpectedError);
    IntrusivePtr_t<BaseDataType_t> clone;
    status = element->CopyTo(clone);
    if (status.IsBad()) return status;
    elements_[uint32_t(i)] = IntrusivePtr_t<T>(::travo::RuntimeCast<T*>(clone.get()), true);
    if (!elements_[uint32_t(i)].is_set()) return TRAVO_REPORT("travo::ArrayUA_t<T>::CopyFrom", BadUnexpectedError);
  }
  if (source.dimensions_.is_set() && source.dimensions_->Count() > 0) {
    DimensionsHolder_t dimensions(new (std::nothrow) SafeRefCount_t<ArrayUA_t<Int32_t>>(), true);
    if (!dimensions.is_set()) return TRAVO_REPORT("travo::ArrayUA_t<T>::CopyFrom", BadOutOfMemory);
    status = dimensions->CopyFrom(*source.dimensions_);
    if (status.IsBad()) return status;
    dimensions_ = dimensions;
  }
  return Status_t();
}

template <typename T>
Status_t ArrayUA_t<T>::CopyFrom(const BaseDataType_t& source)
{
  if constexpr (std::is_same<T, Byte_t>::value) {
    uint16_t namespaceIndex = 0;
    if (source.TypeId(namespaceIndex) == 15) {
      typedef typename DependentType_t<ByteString_t, T>::Type Bytes_t;
      const Bytes_t* bytes = ::travo::RuntimeCast<const Bytes_t*>(&source);
      if (bytes == nullptr) return TRAVO_REPORT("travo::ArrayUA_t<T>::CopyFrom", BadInternalError);
      return CopyFromByteString(*bytes);
    }
  }
  const ArrayUA_t* typed = ::travo::RuntimeCast<const ArrayUA_t*>(&source);
  if (typed == nullptr) return TRAVO_REPORT("travo::ArrayUA_t<T>::CopyFrom", BadTypeMismatch);
  return CopyFrom(*typed);
}

template <typename T>
Status_t ArrayUA_t<T>::CopyFromByteString(const ByteString_t& source)
{
  if constexpr (std::is_same<T, Byte_t>::value) {
    const typename DependentType_t<ByteString_t, T>::Type& bytes = source;
    Clear();
    int32_t length = bytes.Length();
    if (length <= 0) return Status_t();
    Status_t status = Initialise(length);
    if (status.IsBad()) return status;
    const uint8_t* data = bytes.Data();
    for (int32_t i = 0; i < length; ++i) {
      IntrusivePtr_t<T> element(new (std::nothrow) SafeRefCount_t<T>(), true);
      if (!element.is_set()) return TRAVO_REPORT("travo::ArrayUA_t<T>::CopyFromByteString", BadUnexpectedError);
      element->Value(data[i]);
      elements_[uint32_t(i)] = element;
    }
    return Status_t();
  } else {
    (void)source;
    return TRAVO_REPORT("travo::ArrayUA_t<T>::CopyFromByteString", BadNotImplemented);
  }
}

template <typename T>
Status_t ArrayUA_t<T>::Decode(IBuffer_t& buffer, ICodec_t& decoder, ArrayUA_t& result)
{
  Int32_t length;
  Status_t status = Int32_t::Decode(buffer, decoder, length);
  if (status.IsBad()) return status;
  int32_t count = length.Value() < 0 ? 0 : length.Value();
  // Every element takes at least one byte: a count the rest of the message cannot
  // back is refused before a block for it is asked of the memory hooks.
  if (uint32_t(count) > buffer.UnreadCount()) return TRAVO_REPORT("travo::ArrayUA_t<T>::Decode", BadDecodingError);
  status = result.Initialise(count);
  if (status.IsBad()) return status;
  for (int32_t i = 0; i < count; ++i) {
    IntrusivePtr_t<T> element;
    status = ArrayUADecode<T>(buffer, decoder, element);
    if (status.IsBad()) return status;
    result.elements_[uint32_t(i)] = static_cast<IntrusivePtr_t<T>&&>(element);
  }
  return Status_t();
}

template <typename T>
Status_t ArrayUA_t<T>::Encode(ICodec_t& encoder, IBuffer_t& buffer) const
{
  UInt32_t count;
  count.Value(Count());
  Status_t status = count.Encode(encoder, buffer);
  if (status.IsBad()) return status;
  for (uint32_t i = 0; i < Count(); ++i) {
    status = ArrayUAEncode<T>(elements_[i], encoder, buffer);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

// The elements' own class decides, not T: a variant array of structures passes.
template <typename T>
Status_t ArrayUA_t<T>::EncodeExtensionObjects(ICodec_t& encoder, IBuffer_t& buffer) const
{
  UInt32_t count;
  count.Value(Count());
  Status_t status = count.Encode(encoder, buffer);
  if (status.IsBad()) return status;
  for (uint32_t i = 0; i < Count(); ++i) {
    const IntrusivePtr_t<T>& element = elements_[i];
    if (!element.is_set()) return TRAVO_REPORT("travo::ArrayUA_t<T>::EncodeExtensionObjects", BadEncodingError);
    const Structure_t* structure = ::travo::RuntimeCast<const Structure_t*>(element.get());
    if (structure == nullptr) return TRAVO_REPORT("travo::ArrayUA_t<T>::EncodeExtensionObjects", BadTypeMismatch);
    status = encoder.EncodeExtensionObject(structure, buffer);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

}  // namespace travo

#include "types/array_ua_subset.h"

#endif
