#ifndef TRAVO_HELPERS_ANALOG_ITEM_H
#define TRAVO_HELPERS_ANALOG_ITEM_H

#include <cstdint>

#include "helpers/data_item.h"

namespace travo {

class EUInformation_t;
class Range_t;

// The builder of AnalogItemType variables with their EURange, EngineeringUnits and
// InstrumentRange properties. Once InstrumentRange exists, the item's value is served
// by the range check: writes outside the range are refused.
class AnalogItem_t : public DataItem_t {
public:
  static constexpr uint32_t kTypeDefinitionId = 2368;
  static constexpr uint32_t kRangeDataType = 884;
  static constexpr uint32_t kEUInformationDataType = 887;

  AnalogItem_t() {}
  // With removal asked for, InstrumentRange, EURange and EngineeringUnits go first.
  ~AnalogItem_t() override;

  // Wraps the variable without looking at its type.
  static IntrusivePtr_t<AnalogItem_t> Create(const IntrusivePtr_t<IVariableNode_t>& variable,
                                             const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  // The same, and its mandatory EURange; a failure there gives no builder.
  static IntrusivePtr_t<AnalogItem_t> Create(const IntrusivePtr_t<IVariableNode_t>& variable,
                                             const IntrusivePtr_t<IAddressSpace_t>& space, uint32_t numericId,
                                             const Range_t& euRange, Status_t& result);
  // Only a variable of exactly AnalogItemType.
  static IntrusivePtr_t<AnalogItem_t> Get(const IntrusivePtr_t<IVariableNode_t>& variable,
                                          const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  static IntrusivePtr_t<AnalogItem_t> Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                          Status_t& result);

  // An existing property keeps its node and takes the new value.
  Status_t CreateEURangeProperty(uint32_t numericId, const Range_t& range);
  Status_t CreateEURangeProperty(const Range_t& range);
  Status_t CreateEngineeringUnitsProperty(uint32_t numericId, const EUInformation_t& units);
  Status_t CreateEngineeringUnitsProperty(const EUInformation_t& units);
  Status_t CreateInstrumentRangeProperty(uint32_t numericId, const Range_t& range);
  Status_t CreateInstrumentRangeProperty(const Range_t& range);

  // A property holding a copy of value, whose class must be the one of dataTypeId (Range
  // or EUInformation).
  static Status_t CreateProperty(AnalogItem_t& item, uint32_t numericId, const char* browseName, uint32_t dataTypeId,
                                 const BaseDataType_t& value, IntrusivePtr_t<IVariableNode_t>& property);

  IntrusivePtr_t<IVariableNode_t> EURangeProperty();
  IntrusivePtr_t<const IVariableNode_t> EURangeProperty() const;
  IntrusivePtr_t<IVariableNode_t> EngineeringUnitsProperty();
  IntrusivePtr_t<const IVariableNode_t> EngineeringUnitsProperty() const;
  IntrusivePtr_t<IVariableNode_t> InstrumentRangeProperty();
  IntrusivePtr_t<const IVariableNode_t> InstrumentRangeProperty() const;

  // The property's own value, shared.
  IntrusivePtr_t<const Range_t> GetEURangeValue(Status_t& result) const;
  IntrusivePtr_t<const EUInformation_t> GetEngineeringUnitsValue(Status_t& result) const;
  IntrusivePtr_t<const Range_t> GetInstrumentRangeValue(Status_t& result) const;

  // SByte through Double.
  static bool IsNumericType(uint32_t typeId);

private:
  template <typename V>
  IntrusivePtr_t<const V> GetPropertyValue(const char* browseName, Status_t& result) const;
};

}  // namespace travo

#endif
