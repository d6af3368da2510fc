#ifndef TRAVO_TYPES_ARRAY_UA_SUBSET_H
#define TRAVO_TYPES_ARRAY_UA_SUBSET_H

// Reading and writing the part of an array value that an index range selects.

#include <cstdint>
#include <new>
#include <type_traits>

#include "types/array_ua.h"
#include "types/index_range_subset.h"

namespace travo {

// The positions an index range selects. A string array's range may carry one
// dimension more than the array: that last range then selects bytes inside each
// selected element and comes back as the element range.
template <typename T>
Status_t ArrayUA_t<T>::SelectionOf(const Array_t<IndexRange_t>& indexRange, const char* operation,
                                   Array_t<IndexRange_t>& elementRange, Array_t<uint32_t>& rangeLengths,
                                   Array_t<uint32_t>& indices) const
{
  uint32_t dimensionCount = NumberOfDimensions();
  uint32_t rangeCount = static_cast<uint32_t>(indexRange.Size());
  if (rangeCount != dimensionCount) {
    if (!IsStringLike(*this) || rangeCount != dimensionCount + 1) return TRAVO_REPORT(operation, BadIndexRangeInvalid);
    Status_t status = ExtractElementRange(indexRange, elementRange);
    if (status.IsBad()) return TRAVO_REPORT(operation, BadUnexpectedError);
    rangeCount = dimensionCount;
  }
  Array_t<uint32_t> dimensionLengths;
  uint32_t totalLength = 0;
  Status_t status = CalculateTotalLength(indexRange, int32_t(rangeCount), dimensions_, Count(), dimensionLengths,
                                         rangeLengths, totalLength);
  if (status.IsBad()) return status;
  status = CalculateIndices(indexRange, totalLength, int32_t(rangeCount), dimensionLengths, rangeLengths, indices);
  if (status.IsBad()) return status;
  // The dimensions are not checked against the elements: positions they allow may
  // still lie past the block.
  for (int32_t i = 0; i < indices.Size(); ++i) {
    if (indices[uint32_t(i)] >= Count()) return TRAVO_REPORT(operation, BadUnexpectedError);
  }
  return Status_t();
}

// A new array of copies of the selected elements, shaped by the ranges: several
// ranges give it dimensions of their lengths, even when they select one element.
template <typename T>
Status_t ArrayUA_t<T>::WriteSubsetTo(const Array_t<IndexRange_t>& indexRange,
                                     IntrusivePtr_t<BaseDataType_t>& destination) const
{
  static const char* const kOperation = "travo::ArrayUA_t<T>::WriteSubsetTo";
  if (indexRange.Size() == 0) return CopyTo(destination);
  Array_t<IndexRange_t> elementRange;
  Array_t<uint32_t> rangeLengths;
  Array_t<uint32_t> indices;
  Status_t status = SelectionOf(indexRange, kOperation, elementRange, rangeLengths, indices);
  if (status.IsBad()) return status;

  IntrusivePtr_t<ArrayUA_t> result(new (std::nothrow) SafeRefCount_t<ArrayUA_t>(), true);
  if (!result.is_set()) return TRAVO_REPORT(kOperation, BadOutOfMemory);
  status = result->Initialise(indices.Size());
  if (status.IsBad()) return status;
  for (int32_t i = 0; i < indices.Size(); ++i) {
    const IntrusivePtr_t<T>& element = elements_[indices[uint32_t(i)]];
    if (!element.is_set()) return TRAVO_REPORT(kOperation, BadUnexpectedError);
    IntrusivePtr_t<BaseDataType_t> copy;
    status = element->WriteSubsetTo(elementRange, copy);
    // The element's own status is not passed on: the read fails as a whole.
    if (status.IsBad() || !copy.is_set()) return TRAVO_REPORT(kOperation, BadUnexpectedError);
    IntrusivePtr_t<T> typed(::travo::RuntimeCast<T*>(copy.get()), true);
    if (!typed.is_set()) return TRAVO_REPORT(kOperation, BadUnexpectedError);
    (*result)[uint32_t(i)] = typed;
  }

  if (rangeLengths.Size() > 1) {
    DimensionsHolder_t dimensions(new (std::nothrow) SafeRefCount_t<ArrayUA_t<Int32_t>>(), true);
    if (!dimensions.is_set()) return TRAVO_REPORT(kOperation, BadOutOfMemory);
    status = dimensions->Initialise(rangeLengths.Size());
    if (status.IsBad()) return status;
    for (int32_t j = 0; j < rangeLengths.Size(); ++j) {
      IntrusivePtr_t<Int32_t> length(new (std::nothrow) SafeRefCount_t<Int32_t>(), true);
      if (!length.is_set()) return TRAVO_REPORT(kOperation, BadOutOfMemory);
      length->Value(static_cast<int32_t>(rangeLengths[uint32_t(j)]));
      (*dimensions)[uint32_t(j)] = length;
    }
    result->ArrayDimensions() = dimensions;
  }
  destination = result;
  return Status_t();
}

// Writes the source's elements over the selected ones. The write is all or nothing:
// the selection must lie inside the array and the source must fill it exactly, and the
// new contents are built beside the old and swapped in only when complete.
template <typename T>
Status_t ArrayUA_t<T>::WriteSubsetFrom(const Array_t<IndexRange_t>& indexRange, const BaseDataType_t& source)
{
  static const char* const kOperation = "travo::ArrayUA_t<T>::WriteSubsetFrom";
  if (indexRange.Size() == 0) return WriteWholeFrom(source);

  const ArrayUA_t* sourceArray = ::travo::RuntimeCast<const ArrayUA_t*>(&source);
  ArrayUA_t bytes;
  if (sourceArray == nullptr) {
    if constexpr (std::is_same<T, Byte_t>::value) {
      typedef typename DependentType_t<ByteString_t, T>::Type Bytes_t;
      const Bytes_t* byteString = ::travo::RuntimeCast<const Bytes_t*>(&source);
      if (byteString != nullptr) {
        Status_t status = bytes.CopyFromByteString(*byteString);
        if (status.IsBad()) return status;
        sourceArray = &bytes;
      }
    }
    if (sourceArray == nullptr) return TRAVO_REPORT(kOperation, BadTypeMismatch);
  }

  Array_t<IndexRange_t> elementRange;
  Array_t<uint32_t> rangeLengths;
  Array_t<uint32_t> indices;
  Status_t status = SelectionOf(indexRange, kOperation, elementRange, rangeLengths, indices);
  if (status.IsBad()) return status;
  // A read may return what exists; a write that cannot place every element it was
  // given is refused rather than carried out in part.
  for (int32_t j = 0; j < rangeLengths.Size(); ++j) {
    const IndexRange_t& range = indexRange[uint32_t(j)];
    if (rangeLengths[uint32_t(j)] != uint64_t(range.upper) - range.lower + 1)
      return TRAVO_REPORT(kOperation, BadIndexRangeNoData);
  }
  uint32_t selected = static_cast<uint32_t>(indices.Size());
  if (sourceArray->Count() < selected) return TRAVO_REPORT(kOperation, BadIndexRangeNoData);
  if (sourceArray->Count() > selected) return TRAVO_REPORT(kOperation, BadIndexRangeInvalid);
  return WriteSelectedFrom(elementRange, indices, *sourceArray);
}

// The whole array replaced by a copy of the source, dimensions included; a source
// without dimensions keeps this array's.
template <typename T>
Status_t ArrayUA_t<T>::WriteWholeFrom(const BaseDataType_t& source)
{
  ArrayUA_t replacement;
  replacement.dimensions_ = dimensions_;
  Status_t status = replacement.CopyFrom(source);
  if (status.IsBad()) return status;
  elements_.Swap(replacement.elements_);
  dimensions_.swap(replacement.dimensions_);
  return status;
}

template <typename T>
Status_t ArrayUA_t<T>::WriteSelectedFrom(const Array_t<IndexRange_t>& elementRange, const Array_t<uint32_t>& indices,
                                         const ArrayUA_t& source)
{
  static const char* const kOperation = "travo::ArrayUA_t<T>::WriteSubsetFrom";
  // Unselected positions share their elements with the old block: they do not change.
  Array_t<IntrusivePtr_t<T>> updated;
  Status_t status = updated.Initialise(elements_.Size());
  if (status.IsBad()) return status;
  for (int32_t k = 0; k < elements_.Size(); ++k) updated[uint32_t(k)] = elements_[uint32_t(k)];

  for (int32_t i = 0; i < indices.Size(); ++i) {
    const IntrusivePtr_t<T>& from = source[uint32_t(i)];
    if (!from.is_set()) return TRAVO_REPORT(kOperation, BadUnexpectedError);
    IntrusivePtr_t<BaseDataType_t> copy;
    if (elementRange.Size() > 0) {
      // Bytes written into a copy of the element, which keeps its length.
      const IntrusivePtr_t<T>& target = elements_[indices[uint32_t(i)]];
      if (!target.is_set()) return TRAVO_REPORT(kOperation, BadUnexpectedError);
      if constexpr (IsStringElement<T>()) {
        const IndexRange_t& range = elementRange[0];
        if (range.lower <= range.upper) {
          int64_t targetLength = target->Length() < 0 ? 0 : target->Length();
          int64_t sourceLength = from->Length() < 0 ? 0 : from->Length();
          int64_t written = int64_t(range.upper) - range.lower + 1;
          if (int64_t(range.upper) >= targetLength) return TRAVO_REPORT(kOperation, BadIndexRangeNoData);
          if (sourceLength < written) return TRAVO_REPORT(kOperation, BadIndexRangeNoData);
          if (sourceLength > written) return TRAVO_REPORT(kOperation, BadIndexRangeInvalid);
        }
      }
      status = target->CopyTo(copy);
      if (status.IsBad()) return status;
      status = copy->WriteSubsetFrom(elementRange, *from);
      if (status.IsBad()) return status;
    } else {
      status = from->CopyTo(copy);
      if (status.IsBad()) return status;
    }
    IntrusivePtr_t<T> typed(::travo::RuntimeCast<T*>(copy.get()), true);
    if (!typed.is_set()) return TRAVO_REPORT(kOperation, BadUnexpectedError);
    updated[indices[uint32_t(i)]] = typed;
  }
  elements_.Swap(updated);
  return Status_t();
}

}  // namespace travo

#endif
