#include "helpers/multi_state_discrete.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/localized_text.h"

namespace travo {

namespace {
const char* const kEnumStrings = "EnumStrings";
}  // namespace

MultiStateDiscrete_t::~MultiStateDiscrete_t()
{
  if (removeNodeOnDestruction) RemoveProperties();
}

IntrusivePtr_t<MultiStateDiscrete_t> MultiStateDiscrete_t::Attach(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                                  const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                  Status_t& result)
{
  return AttachBuilder<MultiStateDiscrete_t>(variable, space, result);
}

IntrusivePtr_t<MultiStateDiscrete_t> MultiStateDiscrete_t::Create(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                                  const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                  uint32_t numericId,
                                                                  const ArrayUA_t<LocalizedText_t>& enumStrings,
                                                                  Status_t& result)
{
  IntrusivePtr_t<MultiStateDiscrete_t> builder = Attach(variable, space, result);
  if (!builder.is_set() || result.IsBad()) return IntrusivePtr_t<MultiStateDiscrete_t>();
  IntrusivePtr_t<IVariableNode_t> property = builder->EnumStrings();
  result = CreateEnumStringsProperty(*builder, numericId, enumStrings, property);
  if (result.IsBad()) return IntrusivePtr_t<MultiStateDiscrete_t>();
  return builder;
}

IntrusivePtr_t<MultiStateDiscrete_t> MultiStateDiscrete_t::Get(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                               const IntrusivePtr_t<IAddressSpace_t>& space,
                                                               Status_t& result)
{
  return GetBuilder<MultiStateDiscrete_t>(variable, space, kTypeDefinitionId, result);
}

IntrusivePtr_t<MultiStateDiscrete_t> MultiStateDiscrete_t::Get(const NodeId_t& nodeId,
                                                               const IntrusivePtr_t<IAddressSpace_t>& space,
                                                               Status_t& result)
{
  return GetBuilderById<MultiStateDiscrete_t, IVariableNode_t>(nodeId, space, kTypeDefinitionId, result);
}

Status_t MultiStateDiscrete_t::CreateEnumStringsProperty(MultiStateDiscrete_t& builder, uint32_t numericId,
                                                         const ArrayUA_t<LocalizedText_t>& enumStrings,
                                                         IntrusivePtr_t<IVariableNode_t>& property)
{
  IntrusivePtr_t<ArrayUA_t<LocalizedText_t>> valueObject(new (std::nothrow) SafeRefCount_t<ArrayUA_t<LocalizedText_t>>(),
                                                         true);
  if (!valueObject.is_set()) {
    return TRAVO_REPORT("travo::MultiStateDiscrete_t::CreateEnumStringsProperty", BadOutOfMemory);
  }
  return CreatePropertyAndAssignValue(builder, numericId, kEnumStrings, kLocalizedTextDataType,
                                      IntrusivePtr_t<BaseDataType_t>(valueObject), enumStrings, property);
}

bool MultiStateDiscrete_t::IsUnsignedIntegerTypeId(int32_t typeId)
{
  return typeId == 3 || typeId == 5 || typeId == 7 || typeId == 9;
}

IntrusivePtr_t<IVariableNode_t> MultiStateDiscrete_t::EnumStrings() { return PropertyNamed(kEnumStrings); }

IntrusivePtr_t<const IVariableNode_t> MultiStateDiscrete_t::EnumStrings() const { return PropertyNamed(kEnumStrings); }

IntrusivePtr_t<const ArrayUA_t<LocalizedText_t>> MultiStateDiscrete_t::GetEnumStringsValue(Status_t& result) const
{
  IntrusivePtr_t<const IVariableNode_t> property = EnumStrings();
  IntrusivePtr_t<const DataValue_t> dataValue;
  if (property.is_set()) dataValue = property->Value();
  IntrusivePtr_t<const ArrayUA_t<LocalizedText_t>> texts;
  if (dataValue.is_set()) texts = RuntimeCast<const ArrayUA_t<LocalizedText_t>>(dataValue->Value().get());
  result = texts.is_set() ? Status_t() : Status_t(BadUnexpectedError);
  return texts;
}

Status_t MultiStateDiscrete_t::SetEnumStrings(const ArrayUA_t<LocalizedText_t>& enumStrings)
{
  IntrusivePtr_t<IVariableNode_t> property = EnumStrings();
  return CreateEnumStringsProperty(*this, 0, enumStrings, property);
}

void MultiStateDiscrete_t::RemoveProperties() { RemovePropertyNodes({kEnumStrings}); }

}  // namespace travo
