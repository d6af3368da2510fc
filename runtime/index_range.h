#ifndef TRAVO_RUNTIME_INDEX_RANGE_H
#define TRAVO_RUNTIME_INDEX_RANGE_H

#include <cstdint>

#include "runtime/allocatable.h"

namespace travo {

// One dimension of an index range: inclusive bounds, equal for a single index.
class IndexRange_t : public Allocatable_t {
public:
  IndexRange_t() : lower(0), upper(0) {}
  IndexRange_t(uint32_t lowerBound, uint32_t upperBound) : lower(lowerBound), upper(upperBound) {}
  IndexRange_t(const IndexRange_t& other) : Allocatable_t(other), lower(other.lower), upper(other.upper) {}
  IndexRange_t& operator=(const IndexRange_t& other)
  {
    lower = other.lower;
    upper = other.upper;
    return *this;
  }
  ~IndexRange_t() override {}

  uint32_t lower;
  uint32_t upper;
};

}  // namespace travo

#endif
