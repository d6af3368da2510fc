#ifndef TRAVO_TYPES_NODE_TYPE_MASK_H
#define TRAVO_TYPES_NODE_TYPE_MASK_H

#include <cstdint>

#include "types/numbers.h"

namespace travo {

// A set of node classes: its bits are the NodeClass values (Object 1, Variable 2,
// Method 4, ObjectType 8, VariableType 16, ReferenceType 32, DataType 64, View 128). A
// UInt32 in every respect (TypeId, casts, copies, wire form).
class NodeTypeMask_t : public UInt32_t {
public:
  NodeTypeMask_t() {}
  explicit NodeTypeMask_t(uint32_t bits) : UInt32_t(bits) {}
  NodeTypeMask_t(const NodeTypeMask_t& other) : UInt32_t(other.Value()) {}
  ~NodeTypeMask_t() override {}
  NodeTypeMask_t& operator=(const NodeTypeMask_t& other)
  {
    value_ = other.Value();
    return *this;
  }
  using UInt32_t::operator=;

  bool Holds(uint32_t nodeClass) const { return (value_ & nodeClass) != 0; }
};

}  // namespace travo

#endif
