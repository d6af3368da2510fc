#include "helpers/multi_state_value_discrete.h"

#include <new>

#include "helpers/value_as_text_reader_writer.h"
#include "runtime/array_ref.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/diagnostic_info.h"
#include "types/engineering_unit_structures.h"
#include "types/localized_text.h"
#include "types/timestamps_to_return.h"

namespace travo {

namespace {
const char* const kEnumValues = "EnumValues";
const char* const kValueAsText = "ValueAsText";
constexpr int32_t kTimestampsNeither = 3;
}  // namespace

MultiStateValueDiscrete_t::~MultiStateValueDiscrete_t()
{
  if (removeNodeOnDestruction) RemovePropertyNodes({kEnumValues, kValueAsText});
}

IntrusivePtr_t<MultiStateValueDiscrete_t> MultiStateValueDiscrete_t::Attach(
    const IntrusivePtr_t<IVariableNode_t>& variable, const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  return AttachBuilder<MultiStateValueDiscrete_t>(variable, space, result);
}

IntrusivePtr_t<MultiStateValueDiscrete_t> MultiStateValueDiscrete_t::Get(
    const IntrusivePtr_t<IVariableNode_t>& variable, const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  return GetBuilder<MultiStateValueDiscrete_t>(variable, space, kTypeDefinitionId, result);
}

IntrusivePtr_t<MultiStateValueDiscrete_t> MultiStateValueDiscrete_t::Get(const NodeId_t& nodeId,
                                                                         const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                         Status_t& result)
{
  return GetBuilderById<MultiStateValueDiscrete_t, IVariableNode_t>(nodeId, space, kTypeDefinitionId, result);
}

IntrusivePtr_t<MultiStateValueDiscrete_t> MultiStateValueDiscrete_t::Create(
    const IntrusivePtr_t<IVariableNode_t>& variable, const IntrusivePtr_t<IAddressSpace_t>& space,
    const PropertyIds_t& propertyIds, const ArrayUA_t<EnumValueType_t>& enumValues, Status_t& result)
{
  IntrusivePtr_t<MultiStateValueDiscrete_t> builder = Attach(variable, space, result);
  if (!builder.is_set() || result.IsBad()) return IntrusivePtr_t<MultiStateValueDiscrete_t>();
  result = CreateEnumValuesProperty(*builder, propertyIds.enumValues, enumValues);
  if (result.IsBad()) return IntrusivePtr_t<MultiStateValueDiscrete_t>();
  result = CreateValueAsTextProperty(builder, propertyIds.valueAsText);
  if (result.IsBad()) return IntrusivePtr_t<MultiStateValueDiscrete_t>();
  return builder;
}

Status_t MultiStateValueDiscrete_t::CreateEnumValuesProperty(MultiStateValueDiscrete_t& builder, uint32_t numericId,
                                                             const ArrayUA_t<EnumValueType_t>& enumValues)
{
  IntrusivePtr_t<IVariableNode_t> property = builder.EnumValues();
  IntrusivePtr_t<ArrayUA_t<EnumValueType_t>> valueObject(new (std::nothrow) SafeRefCount_t<ArrayUA_t<EnumValueType_t>>(),
                                                         true);
  if (!valueObject.is_set()) {
    return TRAVO_REPORT("travo::MultiStateValueDiscrete_t::CreateEnumValuesProperty", BadOutOfMemory);
  }
  return CreatePropertyAndAssignValue(builder, numericId, kEnumValues, kEnumValueTypeDataType,
                                      IntrusivePtr_t<BaseDataType_t>(valueObject), enumValues, property);
}

Status_t MultiStateValueDiscrete_t::CreateValueAsTextProperty(IntrusivePtr_t<MultiStateValueDiscrete_t>& builder,
                                                              uint32_t numericId)
{
  static const char* const kName = "travo::MultiStateValueDiscrete_t::CreateValueAsTextProperty";
  if (!builder.is_set()) return TRAVO_REPORT(kName, BadInvalidArgument);
  IntrusivePtr_t<IVariableNode_t> property = builder->ValueAsText();
  Status_t status = HelperBase_t::CreateProperty(*builder, numericId, kValueAsText, kLocalizedTextDataType, property);
  if (status.IsBad() || !property.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  IntrusivePtr_t<ValueAsTextValueAttributeReaderWriter_t> readerWriter(
      new (std::nothrow) SafeRefCount_t<ValueAsTextValueAttributeReaderWriter_t>(), true);
  if (!readerWriter.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  status = readerWriter->Initialize(builder);
  if (status.IsBad()) return TRAVO_REPORT(kName, status.Value());
  return property->ValueAttributeReaderWriter(IntrusivePtr_t<INodeValueAttributeReaderWriter_t>(readerWriter));
}

bool MultiStateValueDiscrete_t::IsIntegerTypeId(uint32_t typeId) { return typeId >= 2 && typeId <= 9; }

IntrusivePtr_t<const ArrayUA_t<EnumValueType_t>> MultiStateValueDiscrete_t::EnumValuesOf(
    const IntrusivePtr_t<const IVariableNode_t>& property, Status_t& result)
{
  IntrusivePtr_t<const DataValue_t> dataValue;
  if (property.is_set()) dataValue = property->Value();
  if (!dataValue.is_set() || !dataValue->Value().is_set()) {
    result = BadInvalidArgument;
    return IntrusivePtr_t<const ArrayUA_t<EnumValueType_t>>();
  }
  IntrusivePtr_t<const ArrayUA_t<EnumValueType_t>> enumValues =
      RuntimeCast<const ArrayUA_t<EnumValueType_t>>(dataValue->Value().get());
  result = enumValues.is_set() ? Status_t() : Status_t(BadUnexpectedError);
  return enumValues;
}

IntrusivePtr_t<IVariableNode_t> MultiStateValueDiscrete_t::EnumValues() { return PropertyNamed(kEnumValues); }

IntrusivePtr_t<const IVariableNode_t> MultiStateValueDiscrete_t::EnumValues() const
{
  return PropertyNamed(kEnumValues);
}

IntrusivePtr_t<IVariableNode_t> MultiStateValueDiscrete_t::ValueAsText() { return PropertyNamed(kValueAsText); }

IntrusivePtr_t<const IVariableNode_t> MultiStateValueDiscrete_t::ValueAsText() const
{
  return PropertyNamed(kValueAsText);
}

IntrusivePtr_t<const ArrayUA_t<EnumValueType_t>> MultiStateValueDiscrete_t::GetEnumValuesValue(Status_t& result) const
{
  return EnumValuesOf(EnumValues(), result);
}

IntrusivePtr_t<const LocalizedText_t> MultiStateValueDiscrete_t::GetValueAsTextValue(Status_t& result) const
{
  IntrusivePtr_t<const IVariableNode_t> property = ValueAsText();
  if (!property.is_set()) {
    result = BadUnexpectedError;
    return IntrusivePtr_t<const LocalizedText_t>();
  }
  IntrusivePtr_t<DataValue_t> read;
  IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
  Status_t status = property->ReadValue(0, TimestampsToReturn_t(kTimestampsNeither),
                                        IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                        IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0, read, diagnosticInfo);
  if (status.IsBad() || !read.is_set() || !read->Value().is_set()) {
    result = BadUnexpectedError;
    return IntrusivePtr_t<const LocalizedText_t>();
  }
  IntrusivePtr_t<const LocalizedText_t> text = RuntimeCast<const LocalizedText_t>(read->Value().get());
  result = text.is_set() ? Status_t() : Status_t(BadTypeMismatch);
  return text;
}

Status_t MultiStateValueDiscrete_t::SetEnumValues(const ArrayUA_t<EnumValueType_t>& enumValues)
{
  return CreateEnumValuesProperty(*this, 0, enumValues);
}

}  // namespace travo
