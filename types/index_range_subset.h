#ifndef TRAVO_TYPES_INDEX_RANGE_SUBSET_H
#define TRAVO_TYPES_INDEX_RANGE_SUBSET_H

#include <cstdint>

#include "runtime/array.h"
#include "runtime/index_range.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

class Int32_t;
template <typename T>
class ArrayUA_t;

// The numbers behind reading and writing part of an array value: an index range (one
// range per dimension) and the shape of one array turn into the size of each
// dimension, how many indices each range selects once cut off at the array's end, and
// the flat, row-major position of every selected element in selection order. Both
// subset operations run these before they touch an element, so a range that selects
// nothing is refused before anything is copied or written.

// Sizes the selection of the first dimensionCount ranges. A range that starts at or
// beyond its dimension's end selects nothing (BadIndexRangeNoData); one that ends
// beyond it is cut off there. One dimension is as long as the array; several take
// their lengths from the array's dimensions, which come off the wire and so are
// checked: their product must fit 32 bits and a selection cannot hold more elements
// than the array does (BadUnexpectedError).
Status_t CalculateTotalLength(const Array_t<IndexRange_t>& ranges, int32_t dimensionCount,
                              const IntrusivePtr_t<ArrayUA_t<Int32_t>>& arrayDimensions, uint32_t elementCount,
                              Array_t<uint32_t>& dimensionLengths, Array_t<uint32_t>& rangeLengths,
                              uint32_t& totalLength);

// The flat position of every selected element, last dimension varying fastest, from
// the lengths CalculateTotalLength produced for the same ranges and dimension count.
Status_t CalculateIndices(const Array_t<IndexRange_t>& ranges, uint32_t totalLength, int32_t dimensionCount,
                          const Array_t<uint32_t>& dimensionLengths, const Array_t<uint32_t>& rangeLengths,
                          Array_t<uint32_t>& indices);

// The extra last range of a string array's index range: the bytes to take from, or
// write into, each selected element.
Status_t ExtractElementRange(const Array_t<IndexRange_t>& ranges, Array_t<IndexRange_t>& elementRange);

}  // namespace travo

#endif
