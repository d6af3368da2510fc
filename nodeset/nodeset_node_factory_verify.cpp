#include "addressspace/i_address_space.h"
#include "addressspace/i_reference.h"
#include "nodeset/nodeset_node_factory.h"
#include "nodeset/xml_ua_data_type.h"
#include "nodeset/xml_ua_method.h"
#include "nodeset/xml_ua_object.h"
#include "nodeset/xml_ua_object_type.h"
#include "nodeset/xml_ua_reference_type.h"
#include "nodeset/xml_ua_variable.h"
#include "nodeset/xml_ua_variable_type.h"
#include "nodeset/xml_ua_view.h"
#include "runtime/trace.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/duration.h"
#include "types/event_notifier.h"
#include "types/write_mask.h"

namespace travo {

namespace {

bool SameDimensions(const IntrusivePtr_t<ArrayUA_t<UInt32_t>>& recorded,
                    const IntrusivePtr_t<const ArrayUA_t<UInt32_t>>& held)
{
  uint32_t count = recorded.is_set() ? recorded->Count() : 0;
  if ((held.is_set() ? held->Count() : 0) != count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const IntrusivePtr_t<UInt32_t>& first = (*recorded)[i];
    const IntrusivePtr_t<UInt32_t>& second = (*held)[i];
    if (!first.is_set() || !second.is_set() || first->Value() != second->Value()) return false;
  }
  return true;
}

bool SameDataType(const IntrusivePtr_t<const NodeId_t>& recorded, const IntrusivePtr_t<const NodeId_t>& held)
{
  if (!recorded.is_set() || !held.is_set()) return true;
  return *recorded == *held;
}

}  // namespace

Status_t NodesetNodeFactory_t::CompareDataValues(const DataValue_t* first, const DataValue_t* second)
{
  if (first == nullptr || second == nullptr) return Status_t();
  IntrusivePtr_t<const BaseDataType_t> firstValue = first->Value();
  IntrusivePtr_t<const BaseDataType_t> secondValue = second->Value();
  if (firstValue.is_set() && secondValue.is_set() && *firstValue != *secondValue) {
    return TRAVO_REPORT("travo::NodesetNodeFactory_t::CompareDataValues", BadInternalError);
  }
  IntrusivePtr_t<const StatusCode_t> firstStatus = first->StatusCode();
  IntrusivePtr_t<const StatusCode_t> secondStatus = second->StatusCode();
  if (firstStatus.is_set() && secondStatus.is_set() && !(*firstStatus == *secondStatus)) {
    return TRAVO_REPORT("travo::NodesetNodeFactory_t::CompareDataValues", BadInternalError);
  }
  return Status_t();
}

Status_t NodesetNodeFactory_t::VerifyNodeAttributes(const INode_t& node, XmlUANode_t& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyNodeAttributes";
  IntrusivePtr_t<const QualifiedName_t> held = node.BrowseName();
  if (held.is_set() && record.BrowseName().is_set() && !(held->Name() == record.BrowseName()->Name())) {
    return TRAVO_REPORT(name, BadInternalError);
  }
  if (node.WriteMask().Value() != record.WriteMask()) return TRAVO_REPORT(name, BadInternalError);
  record.References().ResetCurrent();
  for (uint32_t i = 0; i < record.References().Count(); ++i) {
    IntrusivePtr_t<const XmlNodesetRecord_t> reference = record.References().GetNext();
    if (!reference.is_set()) return TRAVO_REPORT(name, BadInternalError);
    // A symmetric reference written inverse is held at its target only.
    if (reference->Type().is_set() && reference->Type()->Symmetric()) continue;
    IntrusivePtr_t<IReference_t> found;
    if (FindReference(node, *reference, found).IsBad() || !found.is_set()) {
      return TRAVO_REPORT(name, BadInternalError);
    }
  }
  return Status_t();
}

template <typename I>
Status_t NodesetNodeFactory_t::FindForVerify(const XmlUANode_t& record, IntrusivePtr_t<const I>& node,
                                             const char* name)
{
  if (addressSpace_ == nullptr) return TRAVO_REPORT(name, BadUnexpectedError);
  IntrusivePtr_t<const NodeId_t> nodeId = record.NodeId();
  if (!nodeId.is_set()) return TRAVO_REPORT(name, BadInternalError);
  Status_t status;
  node = static_cast<const IAddressSpace_t*>(addressSpace_)->FindNodeOfClass<I>(*nodeId, status);
  if (!node.is_set()) return TRAVO_REPORT(name, BadInternalError);
  return Status_t();
}

Status_t NodesetNodeFactory_t::VerifyObject(const IntrusivePtr_t<XmlUAObject_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyObject";
  if (!record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<const IObjectNode_t> node;
  Status_t status = FindForVerify(*record, node, name);
  if (status.IsGood()) status = VerifyNodeAttributes(*node, *record);
  if (status.IsBad()) return status;
  if (node->EventNotifier().Value() != record->EventNotifier()) return TRAVO_REPORT(name, BadInternalError);
  return Status_t();
}

Status_t NodesetNodeFactory_t::VerifyVariable(const IntrusivePtr_t<XmlUAVariable_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyVariable";
  if (!record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<const IVariableNode_t> node;
  Status_t status = FindForVerify(*record, node, name);
  if (status.IsGood()) status = VerifyNodeAttributes(*node, *record);
  if (status.IsBad()) return status;
  if (!SameDataType(record->DataType(), node->DataType()) || node->ValueRank() != record->ValueRank() ||
      node->AccessLevel().Value() != record->AccessLevel() ||
      !SameDimensions(record->ArrayDimensions(), node->ArrayDimensions())) {
    return TRAVO_REPORT(name, BadInternalError);
  }
  // The URI tables are the address space's own: the import rewrites them at its end.
  if (IsKnownUriArrayVariable(*record->NodeId()).IsBad()) {
    IntrusivePtr_t<const DataValue_t> held = node->Value();
    status = CompareDataValues(record->Value().get(), held.get());
    if (status.IsBad()) return status;
  }
  if (node->MinimumSamplingInterval().Value() != record->MinimumSamplingInterval() ||
      node->Historizing() != record->Historizing()) {
    return TRAVO_REPORT(name, BadInternalError);
  }
  return Status_t();
}

Status_t NodesetNodeFactory_t::VerifyMethod(const IntrusivePtr_t<XmlUAMethod_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyMethod";
  if (!record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<const IMethodNode_t> node;
  Status_t status = FindForVerify(*record, node, name);
  if (status.IsGood()) status = VerifyNodeAttributes(*node, *record);
  if (status.IsBad()) return status;
  if (node->Executable() != record->Executable()) return TRAVO_REPORT(name, BadInternalError);
  return Status_t();
}

Status_t NodesetNodeFactory_t::VerifyView(const IntrusivePtr_t<XmlUAView_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyView";
  if (!record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<const IViewNode_t> node;
  Status_t status = FindForVerify(*record, node, name);
  if (status.IsGood()) status = VerifyNodeAttributes(*node, *record);
  if (status.IsBad()) return status;
  if (node->ContainsNoLoops() != record->ContainsNoLoops() ||
      node->EventNotifier().Value() != record->EventNotifier()) {
    return TRAVO_REPORT(name, BadInternalError);
  }
  return Status_t();
}

Status_t NodesetNodeFactory_t::VerifyObjectType(const IntrusivePtr_t<XmlUAObjectType_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyObjectType";
  if (!record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<const IObjectTypeNode_t> node;
  Status_t status = FindForVerify(*record, node, name);
  if (status.IsGood()) status = VerifyNodeAttributes(*node, *record);
  if (status.IsBad()) return status;
  if (node->IsAbstract() != record->IsAbstract()) return TRAVO_REPORT(name, BadInternalError);
  return Status_t();
}

Status_t NodesetNodeFactory_t::VerifyVariableType(const IntrusivePtr_t<XmlUAVariableType_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyVariableType";
  if (!record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<const IVariableTypeNode_t> node;
  Status_t status = FindForVerify(*record, node, name);
  if (status.IsGood()) status = VerifyNodeAttributes(*node, *record);
  if (status.IsBad()) return status;
  if (!SameDataType(record->DataType(), node->DataType()) || node->ValueRank() != record->ValueRank()) {
    return TRAVO_REPORT(name, BadInternalError);
  }
  IntrusivePtr_t<const DataValue_t> held = node->Value();
  status = CompareDataValues(record->Value().get(), held.get());
  if (status.IsBad()) return status;
  if (!SameDimensions(record->ArrayDimensions(), node->ArrayDimensions()) ||
      node->IsAbstract() != record->IsAbstract()) {
    return TRAVO_REPORT(name, BadInternalError);
  }
  return Status_t();
}

Status_t NodesetNodeFactory_t::VerifyDataType(const IntrusivePtr_t<XmlUADataType_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyDataType";
  if (!record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<const IDataTypeNode_t> node;
  Status_t status = FindForVerify(*record, node, name);
  if (status.IsGood()) status = VerifyNodeAttributes(*node, *record);
  if (status.IsBad()) return status;
  if (node->IsAbstract() != record->IsAbstract()) return TRAVO_REPORT(name, BadInternalError);
  return Status_t();
}

Status_t NodesetNodeFactory_t::VerifyReferenceType(const IntrusivePtr_t<XmlUAReferenceType_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyReferenceType";
  if (!record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<const IReferenceTypeNode_t> node;
  Status_t status = FindForVerify(*record, node, name);
  if (status.IsGood()) status = VerifyNodeAttributes(*node, *record);
  if (status.IsBad()) return status;
  if (node->IsAbstract() != record->IsAbstract() || node->Symmetric() != record->Symmetric()) {
    return TRAVO_REPORT(name, BadInternalError);
  }
  return Status_t();
}

}  // namespace travo
