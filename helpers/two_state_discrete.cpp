/*
 * Builds, finds and reads Boolean variables that carry one text for true and one for false. The
 * four public creators differ only in the kind of identifier; they meet in CreateWithNodeId, which
 * makes the variable and passes it to Create, and Create wraps it and adds the two text
 * properties. Both Create and the setters write through CreateProperty, and both getters read
 * through GetLocalizedTextValue. The class keeps no texts of its own: the property nodes hold them
 * and are found by browse name.
 */
#include "helpers/two_state_discrete.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/byte_string.h"
#include "types/data_value.h"
#include "types/guid.h"
#include "types/node_id.h"
#include "types/localized_text.h"
#include "types/string.h"

namespace travo {

namespace {
// Creation, lookup and removal all go by these browse names. A change to one of them would keep
// the builder from finding properties that were made under the old name.
const char* const kTrueState = "TrueState";
const char* const kFalseState = "FalseState";
}  // namespace

TwoStateDiscrete_t::~TwoStateDiscrete_t()
{
  // A derived destructor's body runs before the base destructors, so the properties are removed
  // while the base part of the builder, which does the removal, is still whole. Without the flag
  // both property nodes stay.
  if (removeNodeOnDestruction) RemovePropertyNodes({kTrueState, kFalseState});
}

// The common path of the public creators, a template because only the identifier's type differs
// between them. Each step needs the one before: the NodeId, then the Boolean variable with that
// NodeId, then the wrapper and its texts.
template <typename I>
IntrusivePtr_t<TwoStateDiscrete_t> TwoStateDiscrete_t::CreateWithNodeId(uint16_t namespaceIndex, const I& identifier,
                                                                        const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                        const String_t& browseName,
                                                                        const PropertyIds_t& propertyIds,
                                                                        const StateTexts_t& stateTexts,
                                                                        Status_t& result)
{
  IntrusivePtr_t<const NodeId_t> nodeId;
  result = GenerateNodeId(namespaceIndex, identifier, nodeId);
  if (result.IsBad()) return IntrusivePtr_t<TwoStateDiscrete_t>();
  IntrusivePtr_t<IVariableNode_t> variable =
      CreateVariableNode(nodeId, kBooleanDataType, space, browseName, kTypeDefinitionId, kValueRank, result);
  if (result.IsBad() || !variable.is_set()) return IntrusivePtr_t<TwoStateDiscrete_t>();
  // The variable exists by now. If Create fails, nothing here removes it again.
  return Create(variable, space, propertyIds, stateTexts, result);
}

IntrusivePtr_t<TwoStateDiscrete_t> TwoStateDiscrete_t::CreateWithGuidNodeId(uint16_t namespaceIndex,
                                                                            const Guid_t& identifier,
                                                                            const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                            const String_t& browseName,
                                                                            const StateTexts_t& stateTexts,
                                                                            Status_t& result)
{
  // Property identifiers matter only beside a numeric NodeId, so a Guid variable passes 0 for
  // both; the opaque and string forms do the same.
  return CreateWithNodeId(namespaceIndex, identifier, space, browseName, PropertyIds_t{0, 0}, stateTexts, result);
}

IntrusivePtr_t<TwoStateDiscrete_t> TwoStateDiscrete_t::CreateWithNumericNodeId(
    uint16_t namespaceIndex, uint32_t identifier, const IntrusivePtr_t<IAddressSpace_t>& space,
    const String_t& browseName, const PropertyIds_t& propertyIds, const StateTexts_t& stateTexts, Status_t& result)
{
  // The one creator that takes property identifiers from its caller, because here the variable's
  // NodeId is numeric.
  return CreateWithNodeId(namespaceIndex, identifier, space, browseName, propertyIds, stateTexts, result);
}

IntrusivePtr_t<TwoStateDiscrete_t> TwoStateDiscrete_t::CreateWithOpaqueNodeId(
    uint16_t namespaceIndex, const ByteString_t& identifier, const IntrusivePtr_t<IAddressSpace_t>& space,
    const String_t& browseName, const StateTexts_t& stateTexts, Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, browseName, PropertyIds_t{0, 0}, stateTexts, result);
}

IntrusivePtr_t<TwoStateDiscrete_t> TwoStateDiscrete_t::CreateWithStringNodeId(
    uint16_t namespaceIndex, const String_t& identifier, const IntrusivePtr_t<IAddressSpace_t>& space,
    const String_t& browseName, const StateTexts_t& stateTexts, Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, browseName, PropertyIds_t{0, 0}, stateTexts, result);
}

IntrusivePtr_t<TwoStateDiscrete_t> TwoStateDiscrete_t::Create(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                              const IntrusivePtr_t<IAddressSpace_t>& space,
                                                              const PropertyIds_t& propertyIds,
                                                              const StateTexts_t& stateTexts, Status_t& result)
{
  IntrusivePtr_t<TwoStateDiscrete_t> builder = Attach(variable, space, result);
  if (!builder.is_set() || result.IsBad()) return IntrusivePtr_t<TwoStateDiscrete_t>();
  // The lookup comes before the creation: a property that the variable already has is passed in,
  // keeps its node and only receives the new text. Create can therefore also be used on a variable
  // that has one or both texts already.
  IntrusivePtr_t<IVariableNode_t> trueState = builder->TrueState();
  result = CreateProperty(builder.get(), propertyIds.trueState, kTrueState, kLocalizedTextDataType,
                          stateTexts.trueState, trueState);
  if (result.IsBad()) return IntrusivePtr_t<TwoStateDiscrete_t>();
  // Made second, so a failure from here on leaves TrueState in place with its new text, although
  // the caller gets no builder.
  IntrusivePtr_t<IVariableNode_t> falseState = builder->FalseState();
  result = CreateProperty(builder.get(), propertyIds.falseState, kFalseState, kLocalizedTextDataType,
                          stateTexts.falseState, falseState);
  if (result.IsBad()) return IntrusivePtr_t<TwoStateDiscrete_t>();
  return builder;
}

IntrusivePtr_t<TwoStateDiscrete_t> TwoStateDiscrete_t::Attach(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                              const IntrusivePtr_t<IAddressSpace_t>& space,
                                                              Status_t& result)
{
  // No type definition is passed on here, whereas both forms of Get pass kTypeDefinitionId to have
  // the variable's type matched.
  return AttachBuilder<TwoStateDiscrete_t>(variable, space, result);
}

IntrusivePtr_t<TwoStateDiscrete_t> TwoStateDiscrete_t::Get(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                           const IntrusivePtr_t<IAddressSpace_t>& space,
                                                           Status_t& result)
{
  return GetBuilder<TwoStateDiscrete_t>(variable, space, kTypeDefinitionId, result);
}

IntrusivePtr_t<TwoStateDiscrete_t> TwoStateDiscrete_t::Get(const NodeId_t& nodeId,
                                                           const IntrusivePtr_t<IAddressSpace_t>& space,
                                                           Status_t& result)
{
  return GetBuilderById<TwoStateDiscrete_t, IVariableNode_t>(nodeId, space, kTypeDefinitionId, result);
}

// Takes the builder as a pointer and so has to refuse null before it dereferences it. On return,
// property refers to the node that was kept or made.
Status_t TwoStateDiscrete_t::CreateProperty(HelperBase_t* builder, uint32_t numericId, const char* browseName,
                                            uint32_t dataTypeId, const LocalizedText_t& text,
                                            IntrusivePtr_t<IVariableNode_t>& property)
{
  static const char* const kName = "travo::TwoStateDiscrete_t::CreateProperty";
  if (builder == nullptr) return TRAVO_REPORT(kName, BadInvalidArgument);
  // This new object receives the copy of text and becomes the property's value, so the caller may
  // change or destroy its own text afterwards.
  IntrusivePtr_t<LocalizedText_t> valueObject(new (std::nothrow) SafeRefCount_t<LocalizedText_t>(), true);
  if (!valueObject.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  return CreatePropertyAndAssignValue(*builder, numericId, browseName, dataTypeId,
                                      IntrusivePtr_t<BaseDataType_t>(valueObject), text, property);
}

// Tells two failures apart. An unset property, a property without a data value and a data value
// without content are all BadInvalidArgument; a value that is there but is not a LocalizedText,
// such as a String, is BadUnexpectedError. In both cases the returned pointer is unset.
IntrusivePtr_t<const LocalizedText_t> TwoStateDiscrete_t::GetLocalizedTextValue(
    const IntrusivePtr_t<const IVariableNode_t>& property, Status_t& result)
{
  IntrusivePtr_t<const DataValue_t> dataValue;
  if (property.is_set()) dataValue = property->Value();
  if (!dataValue.is_set() || !dataValue->Value().is_set()) {
    result = BadInvalidArgument;
    return IntrusivePtr_t<const LocalizedText_t>();
  }
  // The cast yields the object that the node holds, not a copy, which is why it is handed out as
  // const.
  IntrusivePtr_t<const LocalizedText_t> text = RuntimeCast<const LocalizedText_t>(dataValue->Value().get());
  result = text.is_set() ? Status_t() : Status_t(BadUnexpectedError);
  return text;
}

IntrusivePtr_t<IVariableNode_t> TwoStateDiscrete_t::TrueState() { return PropertyNamed(kTrueState); }

IntrusivePtr_t<const IVariableNode_t> TwoStateDiscrete_t::TrueState() const { return PropertyNamed(kTrueState); }

IntrusivePtr_t<IVariableNode_t> TwoStateDiscrete_t::FalseState() { return PropertyNamed(kFalseState); }

IntrusivePtr_t<const IVariableNode_t> TwoStateDiscrete_t::FalseState() const { return PropertyNamed(kFalseState); }

IntrusivePtr_t<const LocalizedText_t> TwoStateDiscrete_t::GetTrueStateValue(Status_t& result) const
{
  // An unset property needs no check here: GetLocalizedTextValue turns it into BadInvalidArgument.
  return GetLocalizedTextValue(TrueState(), result);
}

IntrusivePtr_t<const LocalizedText_t> TwoStateDiscrete_t::GetFalseStateValue(Status_t& result) const
{
  return GetLocalizedTextValue(FalseState(), result);
}

Status_t TwoStateDiscrete_t::SetTrueState(const LocalizedText_t& text)
{
  // The present node is looked up first so that CreateProperty can keep it and replace only the
  // text. A property that keeps its node needs no new identifier, hence the 0.
  IntrusivePtr_t<IVariableNode_t> property = TrueState();
  return CreateProperty(this, 0, kTrueState, kLocalizedTextDataType, text, property);
}

Status_t TwoStateDiscrete_t::SetFalseState(const LocalizedText_t& text)
{
  // Works as SetTrueState does. The two texts are set by separate calls, so a client that reads
  // between them can see one new text beside one old one.
  IntrusivePtr_t<IVariableNode_t> property = FalseState();
  return CreateProperty(this, 0, kFalseState, kLocalizedTextDataType, text, property);
}

}  // namespace travo
