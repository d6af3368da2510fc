#include "types/index_range_subset.h"

#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/numbers.h"

namespace travo {

Status_t CalculateTotalLength(const Array_t<IndexRange_t>& ranges, int32_t dimensionCount,
                              const IntrusivePtr_t<ArrayUA_t<Int32_t>>& arrayDimensions, uint32_t elementCount,
                              Array_t<uint32_t>& dimensionLengths, Array_t<uint32_t>& rangeLengths,
                              uint32_t& totalLength)
{
  if (dimensionCount <= 0 || dimensionCount > ranges.Size())
    return TRAVO_REPORT("travo::CalculateTotalLength", BadIndexRangeInvalid);
  Status_t status = rangeLengths.Initialise(dimensionCount);
  if (status.IsBad()) return status;
  status = dimensionLengths.Initialise(dimensionCount);
  if (status.IsBad()) return status;

  if (dimensionCount > 1) {
    if (!arrayDimensions.is_set() || arrayDimensions->Count() < uint32_t(dimensionCount))
      return TRAVO_REPORT("travo::CalculateTotalLength", BadUnexpectedError);
  }

  // Products run in 64 bits: dimensions from the wire can multiply past any position
  // a 32-bit index can name, and a wrapped product would address the wrong elements.
  uint64_t total = 1;
  uint64_t product = 1;
  for (int32_t i = 0; i < dimensionCount; ++i) {
    uint32_t length = elementCount;
    if (dimensionCount > 1) {
      const IntrusivePtr_t<Int32_t>& entry = (*arrayDimensions)[uint32_t(i)];
      if (!entry.is_set()) return TRAVO_REPORT("travo::CalculateTotalLength", BadUnexpectedError);
      length = static_cast<uint32_t>(entry->Value());
    }
    const IndexRange_t& range = ranges[uint32_t(i)];
    if (range.upper < range.lower || range.lower >= length)
      return TRAVO_REPORT("travo::CalculateTotalLength", BadIndexRangeNoData);
    uint32_t selected = range.upper < length ? range.upper - range.lower + 1 : length - range.lower;
    dimensionLengths[uint32_t(i)] = length;
    rangeLengths[uint32_t(i)] = selected;
    product *= length;
    total *= selected;
    if (product > UINT32_MAX) return TRAVO_REPORT("travo::CalculateTotalLength", BadUnexpectedError);
  }
  // Distinct positions inside the array cannot outnumber its elements; dimensions that
  // promise more would only make the index list large before the positions are refused.
  if (total > elementCount) return TRAVO_REPORT("travo::CalculateTotalLength", BadUnexpectedError);
  totalLength = static_cast<uint32_t>(total);
  return Status_t();
}

Status_t CalculateIndices(const Array_t<IndexRange_t>& ranges, uint32_t totalLength, int32_t dimensionCount,
                          const Array_t<uint32_t>& dimensionLengths, const Array_t<uint32_t>& rangeLengths,
                          Array_t<uint32_t>& indices)
{
  if (dimensionCount <= 0 || dimensionCount > ranges.Size() || dimensionCount > dimensionLengths.Size() ||
      dimensionCount > rangeLengths.Size() || totalLength > uint32_t(INT32_MAX))
    return TRAVO_REPORT("travo::CalculateIndices", BadInvalidArgument);
  uint64_t product = 1;
  for (int32_t j = 0; j < dimensionCount; ++j) {
    if (rangeLengths[uint32_t(j)] == 0) return TRAVO_REPORT("travo::CalculateIndices", BadInvalidArgument);
    product *= dimensionLengths[uint32_t(j)];
    if (product > UINT32_MAX) return TRAVO_REPORT("travo::CalculateIndices", BadUnexpectedError);
  }
  Status_t status = indices.Initialise(int32_t(totalLength));
  if (status.IsBad()) return status;

  // Selection position p, read as a number whose digits are the offsets inside each
  // range (last dimension the lowest digit), names one element; a run of positions
  // beyond the ranges' product starts over at the first dimension's start.
  for (uint32_t p = 0; p < totalLength; ++p) {
    uint64_t remaining = p;
    uint64_t stride = 1;
    uint64_t position = 0;
    for (int32_t j = dimensionCount - 1; j >= 0; --j) {
      uint64_t length = rangeLengths[uint32_t(j)];
      uint64_t index = uint64_t(ranges[uint32_t(j)].lower) + remaining % length;
      if (index >= dimensionLengths[uint32_t(j)])
        return TRAVO_REPORT("travo::CalculateIndices", BadUnexpectedError);
      remaining /= length;
      position += index * stride;
      stride *= dimensionLengths[uint32_t(j)];
    }
    if (position >= product) return TRAVO_REPORT("travo::CalculateIndices", BadUnexpectedError);
    indices[p] = static_cast<uint32_t>(position);
  }
  return Status_t();
}

Status_t ExtractElementRange(const Array_t<IndexRange_t>& ranges, Array_t<IndexRange_t>& elementRange)
{
  if (ranges.Size() <= 0) return TRAVO_REPORT("travo::ExtractElementRange", BadIndexRangeInvalid);
  Status_t status = elementRange.Initialise(1);
  if (status.IsBad()) return status;
  elementRange[0] = ranges[uint32_t(ranges.Size() - 1)];
  return Status_t();
}

}  // namespace travo
