#ifndef TRAVO_HELPERS_MULTI_STATE_DISCRETE_H
#define TRAVO_HELPERS_MULTI_STATE_DISCRETE_H

#include <cstdint>

#include "helpers/discrete_item.h"

namespace travo {

template <typename T>
class ArrayUA_t;
class LocalizedText_t;

// The builder of MultiStateDiscreteType variables: an unsigned value that selects one of
// the EnumStrings texts (element i names value i). The variable itself is made by the
// application; this builder wraps it and keeps its EnumStrings.
class MultiStateDiscrete_t : public DiscreteItem_t {
public:
  static constexpr uint32_t kTypeDefinitionId = 2376;
  static constexpr uint32_t kLocalizedTextDataType = 21;

  MultiStateDiscrete_t() {}
  // With removal asked for, EnumStrings goes before the variable.
  ~MultiStateDiscrete_t() override;

  static IntrusivePtr_t<MultiStateDiscrete_t> Attach(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                     const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  // Wraps the variable and gives it EnumStrings; a failure there gives no builder.
  static IntrusivePtr_t<MultiStateDiscrete_t> Create(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                     const IntrusivePtr_t<IAddressSpace_t>& space, uint32_t numericId,
                                                     const ArrayUA_t<LocalizedText_t>& enumStrings, Status_t& result);
  // Only a variable of exactly MultiStateDiscreteType.
  static IntrusivePtr_t<MultiStateDiscrete_t> Get(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                  const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  static IntrusivePtr_t<MultiStateDiscrete_t> Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                                  Status_t& result);
  // The property gets its own copy of the texts; an existing property keeps its node.
  static Status_t CreateEnumStringsProperty(MultiStateDiscrete_t& builder, uint32_t numericId,
                                            const ArrayUA_t<LocalizedText_t>& enumStrings,
                                            IntrusivePtr_t<IVariableNode_t>& property);
  // Byte, UInt16, UInt32 and UInt64: the data types a multi-state value may have.
  static bool IsUnsignedIntegerTypeId(int32_t typeId);

  IntrusivePtr_t<IVariableNode_t> EnumStrings();
  IntrusivePtr_t<const IVariableNode_t> EnumStrings() const;
  // The property's own texts, shared.
  IntrusivePtr_t<const ArrayUA_t<LocalizedText_t>> GetEnumStringsValue(Status_t& result) const;
  Status_t SetEnumStrings(const ArrayUA_t<LocalizedText_t>& enumStrings);
  void RemoveProperties();
};

}  // namespace travo

#endif
