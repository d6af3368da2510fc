#ifndef TRAVO_TYPES_ATTRIBUTE_ID_MASK_H
#define TRAVO_TYPES_ATTRIBUTE_ID_MASK_H

#include <cstdint>

#include "types/numbers.h"

namespace travo {

// A set of attribute ids: bit n stands for attribute id n. A UInt32 in every respect
// (TypeId, casts, copies, wire form).
class AttributeIdMask_t : public UInt32_t {
public:
  AttributeIdMask_t() {}
  explicit AttributeIdMask_t(uint32_t bits) : UInt32_t(bits) {}
  AttributeIdMask_t(const AttributeIdMask_t& other) : UInt32_t(other.Value()) {}
  ~AttributeIdMask_t() override {}
  AttributeIdMask_t& operator=(const AttributeIdMask_t& other)
  {
    value_ = other.Value();
    return *this;
  }
  using UInt32_t::operator=;

  // Ids beyond the mask's width are never held.
  bool Holds(uint32_t attributeId) const { return attributeId < 32 && ((value_ >> attributeId) & 1u) != 0; }
};

}  // namespace travo

#endif
