#ifndef TRAVO_TYPES_WRITE_MASK_H
#define TRAVO_TYPES_WRITE_MASK_H

#include <cstdint>

#include "types/bit_set.h"
#include "types/numbers.h"

namespace travo {

// The WriteMask bits of a node: a UInt32 in every respect (TypeId, casts, copies, wire
// form), one bit per attribute that may be written.
class WriteMask_t : public UInt32_t {
public:
  static constexpr uint32_t kHighestBit = 21;

  WriteMask_t() {}
  explicit WriteMask_t(uint32_t bits) : UInt32_t(bits) {}
  WriteMask_t(const WriteMask_t& other) : UInt32_t(other.Value()) {}
  ~WriteMask_t() override {}
  WriteMask_t& operator=(const WriteMask_t& other)
  {
    value_ = other.Value();
    return *this;
  }
  using UInt32_t::operator=;

  void SetBit(bool value, uint32_t bit) { value_ = BitSetWith(value_, bit, value, kHighestBit); }

  // Whether the bit of the attribute (by its attribute id, 1..22) is set.
  bool IsAttributeWritable(uint32_t attributeId) const;

  void AccessLevel(bool value) { SetBit(value, 0); }
  bool AccessLevel() const { return BitSetHas(value_, 0); }
  void ArrayDimensions(bool value) { SetBit(value, 1); }
  bool ArrayDimensions() const { return BitSetHas(value_, 1); }
  void BrowseName(bool value) { SetBit(value, 2); }
  bool BrowseName() const { return BitSetHas(value_, 2); }
  void ContainsNoLoops(bool value) { SetBit(value, 3); }
  bool ContainsNoLoops() const { return BitSetHas(value_, 3); }
  void DataType(bool value) { SetBit(value, 4); }
  bool DataType() const { return BitSetHas(value_, 4); }
  void Description(bool value) { SetBit(value, 5); }
  bool Description() const { return BitSetHas(value_, 5); }
  void DisplayName(bool value) { SetBit(value, 6); }
  bool DisplayName() const { return BitSetHas(value_, 6); }
  void EventNotifier(bool value) { SetBit(value, 7); }
  bool EventNotifier() const { return BitSetHas(value_, 7); }
  void Executable(bool value) { SetBit(value, 8); }
  bool Executable() const { return BitSetHas(value_, 8); }
  void Historizing(bool value) { SetBit(value, 9); }
  bool Historizing() const { return BitSetHas(value_, 9); }
  void InverseName(bool value) { SetBit(value, 10); }
  bool InverseName() const { return BitSetHas(value_, 10); }
  void IsAbstract(bool value) { SetBit(value, 11); }
  bool IsAbstract() const { return BitSetHas(value_, 11); }
  void MinimumSamplingInterval(bool value) { SetBit(value, 12); }
  bool MinimumSamplingInterval() const { return BitSetHas(value_, 12); }
  void NodeClass(bool value) { SetBit(value, 13); }
  bool NodeClass() const { return BitSetHas(value_, 13); }
  void NodeId(bool value) { SetBit(value, 14); }
  bool NodeId() const { return BitSetHas(value_, 14); }
  void Symmetric(bool value) { SetBit(value, 15); }
  bool Symmetric() const { return BitSetHas(value_, 15); }
  void UserAccessLevel(bool value) { SetBit(value, 16); }
  bool UserAccessLevel() const { return BitSetHas(value_, 16); }
  void UserExecutable(bool value) { SetBit(value, 17); }
  bool UserExecutable() const { return BitSetHas(value_, 17); }
  void UserWriteMask(bool value) { SetBit(value, 18); }
  bool UserWriteMask() const { return BitSetHas(value_, 18); }
  void ValueRank(bool value) { SetBit(value, 19); }
  bool ValueRank() const { return BitSetHas(value_, 19); }
  void WriteMask(bool value) { SetBit(value, 20); }
  bool WriteMask() const { return BitSetHas(value_, 20); }
  void ValueForVariableType(bool value) { SetBit(value, 21); }
  bool ValueForVariableType() const { return BitSetHas(value_, 21); }
};

}  // namespace travo

#endif
