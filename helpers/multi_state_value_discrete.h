#ifndef TRAVO_HELPERS_MULTI_STATE_VALUE_DISCRETE_H
#define TRAVO_HELPERS_MULTI_STATE_VALUE_DISCRETE_H

#include <cstdint>

#include "helpers/discrete_item.h"

namespace travo {

template <typename T>
class ArrayUA_t;
class EnumValueType_t;
class LocalizedText_t;

// The builder of MultiStateValueDiscreteType variables: an integer value that stands
// for one of the states its EnumValues name. ValueAsText stores no text: a reader/writer
// derives it from the value and EnumValues at every read.
class MultiStateValueDiscrete_t : public DiscreteItem_t {
public:
  static constexpr uint32_t kTypeDefinitionId = 11238;
  static constexpr uint32_t kEnumValueTypeDataType = 7594;
  static constexpr uint32_t kLocalizedTextDataType = 21;

  // The identifiers of the two properties, needed when the variable's NodeId is numeric.
  struct PropertyIds_t {
    uint32_t enumValues;
    uint32_t valueAsText;
  };

  MultiStateValueDiscrete_t() {}
  // With removal asked for, EnumValues and ValueAsText go before the variable.
  ~MultiStateValueDiscrete_t() override;

  static IntrusivePtr_t<MultiStateValueDiscrete_t> Attach(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                          const IntrusivePtr_t<IAddressSpace_t>& space,
                                                          Status_t& result);
  // Only a variable of exactly MultiStateValueDiscreteType.
  static IntrusivePtr_t<MultiStateValueDiscrete_t> Get(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                       const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  static IntrusivePtr_t<MultiStateValueDiscrete_t> Get(const NodeId_t& nodeId,
                                                       const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  // Wraps the variable and gives it EnumValues and ValueAsText; a failure leaves what was
  // made before.
  static IntrusivePtr_t<MultiStateValueDiscrete_t> Create(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                          const IntrusivePtr_t<IAddressSpace_t>& space,
                                                          const PropertyIds_t& propertyIds,
                                                          const ArrayUA_t<EnumValueType_t>& enumValues,
                                                          Status_t& result);
  // The property gets its own copy; an existing property keeps its node.
  static Status_t CreateEnumValuesProperty(MultiStateValueDiscrete_t& builder, uint32_t numericId,
                                           const ArrayUA_t<EnumValueType_t>& enumValues);
  // The property with a fresh reader/writer (an existing property keeps its node).
  static Status_t CreateValueAsTextProperty(IntrusivePtr_t<MultiStateValueDiscrete_t>& builder, uint32_t numericId);
  // SByte through UInt64.
  static bool IsIntegerTypeId(uint32_t typeId);
  // The EnumValues of a property node, shared: BadInvalidArgument without a value,
  // BadUnexpectedError for a value of another type.
  static IntrusivePtr_t<const ArrayUA_t<EnumValueType_t>> EnumValuesOf(
      const IntrusivePtr_t<const IVariableNode_t>& property, Status_t& result);

  IntrusivePtr_t<IVariableNode_t> EnumValues();
  IntrusivePtr_t<const IVariableNode_t> EnumValues() const;
  IntrusivePtr_t<IVariableNode_t> ValueAsText();
  IntrusivePtr_t<const IVariableNode_t> ValueAsText() const;
  IntrusivePtr_t<const ArrayUA_t<EnumValueType_t>> GetEnumValuesValue(Status_t& result) const;
  // The text as a client reads it now.
  IntrusivePtr_t<const LocalizedText_t> GetValueAsTextValue(Status_t& result) const;
  Status_t SetEnumValues(const ArrayUA_t<EnumValueType_t>& enumValues);
};

}  // namespace travo

#endif
