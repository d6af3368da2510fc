#ifndef TRAVO_TESTS_TYPES_VALUES_VALUE_TEST_HELPERS_H
#define TRAVO_TESTS_TYPES_VALUES_VALUE_TEST_HELPERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/array.h"
#include "runtime/index_range.h"
#include "types/byte_string.h"

namespace values_test {

// Any bytes, NUL included; an empty text makes the value null.
inline void Assign(travo::ByteString_t& value, const std::string& bytes)
{
  value.CopyFrom(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
}

inline std::string Text(const travo::ByteString_t& value)
{
  if (value.IsNull()) return "<null>";
  return std::string(reinterpret_cast<const char*>(value.Data()), size_t(value.Length()));
}

// Ranges given as lower/upper pairs; an empty list is the whole value.
inline void SetRanges(travo::Array_t<travo::IndexRange_t>& ranges, const std::vector<travo::IndexRange_t>& list)
{
  ranges.Initialise(int32_t(list.size()));
  for (size_t i = 0; i < list.size(); ++i) ranges[uint32_t(i)] = list[i];
}

}  // namespace values_test

#endif
