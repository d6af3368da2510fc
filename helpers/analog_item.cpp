/*
 * Creates, updates and reads the EURange, EngineeringUnits and InstrumentRange properties of a
 * variable. A create call goes from the method named after the property through CreateProperty,
 * which makes a blank value object of the matching class, to CreatePropertyAndAssignValue. A read
 * goes through GetPropertyValue, which casts the stored value to the class the caller expects.
 * Both paths look the property up by its browse name on each call, so the class holds no property
 * pointers of its own.
 */
#include "helpers/analog_item.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/data_value.h"
#include "types/engineering_unit_structures.h"

namespace travo {

namespace {
// The same constant serves to create, look up, read and remove a property. Changing one of these
// strings means that properties created under the old name are no longer found by it.
const char* const kEURange = "EURange";
const char* const kEngineeringUnits = "EngineeringUnits";
const char* const kInstrumentRange = "InstrumentRange";
}  // namespace

AnalogItem_t::~AnalogItem_t()
{
  // This body runs before the base class destructor, so the inherited members that the removal
  // works with still exist here.
  if (removeNodeOnDestruction) RemovePropertyNodes({kInstrumentRange, kEURange, kEngineeringUnits});
}

IntrusivePtr_t<AnalogItem_t> AnalogItem_t::Create(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                  const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  return AttachBuilder<AnalogItem_t>(variable, space, result);
}

IntrusivePtr_t<AnalogItem_t> AnalogItem_t::Create(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                  const IntrusivePtr_t<IAddressSpace_t>& space, uint32_t numericId,
                                                  const Range_t& euRange, Status_t& result)
{
  IntrusivePtr_t<AnalogItem_t> item = Create(variable, space, result);
  if (!item.is_set()) return item;
  // The item is already attached when its range is created. On failure the local pointer is
  // dropped and an empty one returned, while result keeps the status that tells the caller why.
  result = item->CreateEURangeProperty(numericId, euRange);
  if (result.IsBad()) return IntrusivePtr_t<AnalogItem_t>();
  return item;
}

IntrusivePtr_t<AnalogItem_t> AnalogItem_t::Get(const IntrusivePtr_t<IVariableNode_t>& variable,
                                               const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  return GetBuilder<AnalogItem_t>(variable, space, kTypeDefinitionId, result);
}

IntrusivePtr_t<AnalogItem_t> AnalogItem_t::Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                               Status_t& result)
{
  return GetBuilderById<AnalogItem_t, IVariableNode_t>(nodeId, space, kTypeDefinitionId, result);
}

// The class of the blank object is chosen from dataTypeId and not from value, so the two arguments
// have to agree.
Status_t AnalogItem_t::CreateProperty(AnalogItem_t& item, uint32_t numericId, const char* browseName,
                                      uint32_t dataTypeId, const BaseDataType_t& value,
                                      IntrusivePtr_t<IVariableNode_t>& property)
{
  static const char* const kName = "travo::AnalogItem_t::CreateProperty";
  IntrusivePtr_t<BaseDataType_t> valueObject;
  // 884 gives a Range_t and 887 an EUInformation_t. Another id, such as 11, ends in
  // BadNotSupported before an object is allocated or a property touched.
  if (dataTypeId == kRangeDataType) {
    valueObject.reset(new (std::nothrow) SafeRefCount_t<Range_t>());
  } else if (dataTypeId == kEUInformationDataType) {
    valueObject.reset(new (std::nothrow) SafeRefCount_t<EUInformation_t>());
  } else {
    return TRAVO_REPORT(kName, BadNotSupported);
  }
  // A nothrow new gives null instead of throwing, so running out of memory becomes a status here.
  if (!valueObject.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  return CreatePropertyAndAssignValue(item, numericId, browseName, dataTypeId, valueObject, value, property);
}

Status_t AnalogItem_t::CreateEURangeProperty(uint32_t numericId, const Range_t& range)
{
  // CreateProperty takes the pointer by reference, so the lookup must come first: an existing node
  // is handed down to take the new value, and an empty pointer says there is none yet.
  IntrusivePtr_t<IVariableNode_t> property = EURangeProperty();
  return CreateProperty(*this, numericId, kEURange, kRangeDataType, range, property);
}

Status_t AnalogItem_t::CreateEURangeProperty(const Range_t& range) { return CreateEURangeProperty(0, range); }

Status_t AnalogItem_t::CreateEngineeringUnitsProperty(uint32_t numericId, const EUInformation_t& units)
{
  IntrusivePtr_t<IVariableNode_t> property = EngineeringUnitsProperty();
  return CreateProperty(*this, numericId, kEngineeringUnits, kEUInformationDataType, units, property);
}

Status_t AnalogItem_t::CreateEngineeringUnitsProperty(const EUInformation_t& units)
{
  return CreateEngineeringUnitsProperty(0, units);
}

Status_t AnalogItem_t::CreateInstrumentRangeProperty(uint32_t numericId, const Range_t& range)
{
  IntrusivePtr_t<IVariableNode_t> property = InstrumentRangeProperty();
  return CreateProperty(*this, numericId, kInstrumentRange, kRangeDataType, range, property);
}

Status_t AnalogItem_t::CreateInstrumentRangeProperty(const Range_t& range)
{
  return CreateInstrumentRangeProperty(0, range);
}

IntrusivePtr_t<IVariableNode_t> AnalogItem_t::EURangeProperty() { return PropertyNamed(kEURange); }

IntrusivePtr_t<const IVariableNode_t> AnalogItem_t::EURangeProperty() const { return PropertyNamed(kEURange); }

IntrusivePtr_t<IVariableNode_t> AnalogItem_t::EngineeringUnitsProperty() { return PropertyNamed(kEngineeringUnits); }

IntrusivePtr_t<const IVariableNode_t> AnalogItem_t::EngineeringUnitsProperty() const
{
  return PropertyNamed(kEngineeringUnits);
}

IntrusivePtr_t<IVariableNode_t> AnalogItem_t::InstrumentRangeProperty() { return PropertyNamed(kInstrumentRange); }

IntrusivePtr_t<const IVariableNode_t> AnalogItem_t::InstrumentRangeProperty() const
{
  return PropertyNamed(kInstrumentRange);
}

// Reads what the property node holds at this moment and starts no read through the node, unlike
// BaseDataVariable_t::GetValue. The caller names the class V that belongs to the browse name.
template <typename V>
IntrusivePtr_t<const V> AnalogItem_t::GetPropertyValue(const char* browseName, Status_t& result) const
{
  IntrusivePtr_t<const IVariableNode_t> property = PropertyNamed(browseName);
  IntrusivePtr_t<const DataValue_t> dataValue;
  if (property.is_set()) dataValue = property->Value();
  // A missing property, a property without a DataValue and a DataValue without a value all end
  // here, so BadInvalidArgument does not tell them apart.
  if (!dataValue.is_set() || !dataValue->Value().is_set()) {
    result = BadInvalidArgument;
    return IntrusivePtr_t<const V>();
  }
  IntrusivePtr_t<const V> typed = RuntimeCast<const V>(dataValue->Value().get());
  // A value of another class makes the cast give an empty pointer, reported as BadUnexpectedError.
  // The returned pointer is therefore set exactly when result is good.
  result = typed.is_set() ? Status_t() : Status_t(BadUnexpectedError);
  return typed;
}

IntrusivePtr_t<const Range_t> AnalogItem_t::GetEURangeValue(Status_t& result) const
{
  return GetPropertyValue<Range_t>(kEURange, result);
}

IntrusivePtr_t<const EUInformation_t> AnalogItem_t::GetEngineeringUnitsValue(Status_t& result) const
{
  return GetPropertyValue<EUInformation_t>(kEngineeringUnits, result);
}

IntrusivePtr_t<const Range_t> AnalogItem_t::GetInstrumentRangeValue(Status_t& result) const
{
  return GetPropertyValue<Range_t>(kInstrumentRange, result);
}

// The bounds are inclusive: 2 and 11 pass, while 1 (Boolean) and 12 (String) do not. The abstract
// type Number, 26, fails too, because the test compares ids and does not walk the type hierarchy.
bool AnalogItem_t::IsNumericType(uint32_t typeId) { return typeId >= 2 && typeId <= 11; }

}  // namespace travo
