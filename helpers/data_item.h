#ifndef TRAVO_HELPERS_DATA_ITEM_H
#define TRAVO_HELPERS_DATA_ITEM_H

#include <cstdint>

#include "helpers/base_data_variable.h"

namespace travo {

class BaseDataType_t;
class String_t;

// The builder of DataItemType variables, with their Definition and ValuePrecision
// properties. Its CreatePropertyAndAssignValue is the step by which every data-item
// builder makes a property and gives it a value; a property named InstrumentRange also
// puts the range check in front of the item's value, so that every later write of the
// value outside the range is refused.
class DataItem_t : public BaseDataVariable_t {
public:
  static constexpr uint32_t kTypeDefinitionId = 2365;

  DataItem_t() {}
  // With removal asked for, Definition and ValuePrecision go before the item.
  ~DataItem_t() override;

  static IntrusivePtr_t<DataItem_t> Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                        Status_t& result);
  // Only a variable of exactly DataItemType.
  static IntrusivePtr_t<DataItem_t> Get(const IntrusivePtr_t<IVariableNode_t>& variable,
                                        const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);
  static IntrusivePtr_t<DataItem_t> Attach(const IntrusivePtr_t<IVariableNode_t>& variable,
                                           const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result);

  // As the builder base's, for the item (or analog or discrete item) builder; the holder
  // is the property found before (or empty) and the property afterwards.
  static Status_t CreatePropertyAndAssignValue(HelperBase_t& builder, uint32_t numericId, const char* browseName,
                                               uint32_t dataTypeId, IntrusivePtr_t<BaseDataType_t> valueObject,
                                               const BaseDataType_t& value, IntrusivePtr_t<IVariableNode_t>& property);
  // Float, Double, DateTime, and any DataType whose identifier is not numeric.
  static bool IsValuePrecisionDataType(const IntrusivePtr_t<const IVariableNode_t>& variable);

  Status_t CreateDefinitionProperty(const String_t& definition);
  Status_t CreateDefinitionProperty(uint32_t numericId, const String_t& definition);
  Status_t CreateValuePrecisionProperty(double precision);
  Status_t CreateValuePrecisionProperty(uint32_t numericId, double precision);
  Status_t SetDefinition(const String_t& definition);
  Status_t SetValuePrecision(double precision);

  IntrusivePtr_t<IVariableNode_t> Definition();
  IntrusivePtr_t<const IVariableNode_t> Definition() const;
  IntrusivePtr_t<IVariableNode_t> ValuePrecision();
  IntrusivePtr_t<const IVariableNode_t> ValuePrecision() const;

  // The property's own string, shared.
  IntrusivePtr_t<const String_t> GetDefinitionValue(Status_t& result) const;
  Status_t GetValuePrecisionValue(double& precision) const;

  void RemoveProperties();

private:
  static Status_t InstallInstrumentRangeCheck(HelperBase_t& builder, const IntrusivePtr_t<IVariableNode_t>& property);
};

}  // namespace travo

#endif
