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

// The DataType and ValueRank that variables and variable types share.
template <typename N, typename R>
bool SameValueShape(const N& node, const R& record)
{
  return SameDataType(record.DataType(), node.DataType()) && node.ValueRank() == record.ValueRank();
}

// A node that differs from its record is the factory's own fault, whichever attribute it is.
Status_t Matches(bool same, const char* name)
{
  if (!same) return TRAVO_REPORT(name, BadInternalError);
  return Status_t();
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
    Status_t status = VerifyReference(node, *reference);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

Status_t NodesetNodeFactory_t::VerifyReference(const INode_t& node, const XmlNodesetRecord_t& reference)
{
  // A symmetric reference written inverse is held at its target only.
  if (reference.Type().is_set() && reference.Type()->Symmetric()) return Status_t();
  IntrusivePtr_t<IReference_t> found;
  if (FindReference(node, reference, found).IsBad() || !found.is_set()) {
    return TRAVO_REPORT("travo::NodesetNodeFactory_t::VerifyReference", BadInternalError);
  }
  return Status_t();
}

template <typename I, typename R, typename Check>
Status_t NodesetNodeFactory_t::VerifyNode(const IntrusivePtr_t<R>& record, const char* name, Check check)
{
  if (!record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  if (addressSpace_ == nullptr) return TRAVO_REPORT(name, BadUnexpectedError);
  IntrusivePtr_t<const NodeId_t> nodeId = record->NodeId();
  if (!nodeId.is_set()) return TRAVO_REPORT(name, BadInternalError);
  Status_t status;
  const IAddressSpace_t& space = *addressSpace_;
  IntrusivePtr_t<const I> node = space.FindNodeOfClass<I>(*nodeId, status);
  if (!node.is_set()) return TRAVO_REPORT(name, BadInternalError);
  status = VerifyNodeAttributes(*node, *record);
  if (status.IsBad()) return status;
  return check(*node, *record);
}

Status_t NodesetNodeFactory_t::VerifyObject(const IntrusivePtr_t<XmlUAObject_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyObject";
  auto check = [name](const IObjectNode_t& node, XmlUAObject_t& object) {
    return Matches(node.EventNotifier().Value() == object.EventNotifier(), name);
  };
  return VerifyNode<IObjectNode_t>(record, name, check);
}

Status_t NodesetNodeFactory_t::VerifyVariable(const IntrusivePtr_t<XmlUAVariable_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyVariable";
  auto check = [this, name](const IVariableNode_t& node, XmlUAVariable_t& variable) {
    Status_t status = Matches(SameValueShape(node, variable) && node.AccessLevel().Value() == variable.AccessLevel() &&
                                  SameDimensions(variable.ArrayDimensions(), node.ArrayDimensions()),
                              name);
    if (status.IsBad()) return status;
    // The URI tables are the address space's own: the import rewrites them at its end.
    if (IsKnownUriArrayVariable(*variable.NodeId()).IsBad()) {
      IntrusivePtr_t<const DataValue_t> held = node.Value();
      status = CompareDataValues(variable.Value().get(), held.get());
      if (status.IsBad()) return status;
    }
    return Matches(node.MinimumSamplingInterval().Value() == variable.MinimumSamplingInterval() &&
                       node.Historizing() == variable.Historizing(),
                   name);
  };
  return VerifyNode<IVariableNode_t>(record, name, check);
}

Status_t NodesetNodeFactory_t::VerifyMethod(const IntrusivePtr_t<XmlUAMethod_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyMethod";
  auto check = [name](const IMethodNode_t& node, XmlUAMethod_t& method) {
    return Matches(node.Executable() == method.Executable(), name);
  };
  return VerifyNode<IMethodNode_t>(record, name, check);
}

Status_t NodesetNodeFactory_t::VerifyView(const IntrusivePtr_t<XmlUAView_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyView";
  auto check = [name](const IViewNode_t& node, XmlUAView_t& view) {
    return Matches(
        node.ContainsNoLoops() == view.ContainsNoLoops() && node.EventNotifier().Value() == view.EventNotifier(), name);
  };
  return VerifyNode<IViewNode_t>(record, name, check);
}

Status_t NodesetNodeFactory_t::VerifyObjectType(const IntrusivePtr_t<XmlUAObjectType_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyObjectType";
  auto check = [name](const IObjectTypeNode_t& node, XmlUAObjectType_t& type) {
    return Matches(node.IsAbstract() == type.IsAbstract(), name);
  };
  return VerifyNode<IObjectTypeNode_t>(record, name, check);
}

Status_t NodesetNodeFactory_t::VerifyVariableType(const IntrusivePtr_t<XmlUAVariableType_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyVariableType";
  auto check = [name](const IVariableTypeNode_t& node, XmlUAVariableType_t& type) {
    Status_t status = Matches(SameValueShape(node, type), name);
    if (status.IsBad()) return status;
    IntrusivePtr_t<const DataValue_t> held = node.Value();
    status = CompareDataValues(type.Value().get(), held.get());
    if (status.IsBad()) return status;
    return Matches(
        SameDimensions(type.ArrayDimensions(), node.ArrayDimensions()) && node.IsAbstract() == type.IsAbstract(), name);
  };
  return VerifyNode<IVariableTypeNode_t>(record, name, check);
}

Status_t NodesetNodeFactory_t::VerifyDataType(const IntrusivePtr_t<XmlUADataType_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyDataType";
  auto check = [name](const IDataTypeNode_t& node, XmlUADataType_t& type) {
    return Matches(node.IsAbstract() == type.IsAbstract(), name);
  };
  return VerifyNode<IDataTypeNode_t>(record, name, check);
}

Status_t NodesetNodeFactory_t::VerifyReferenceType(const IntrusivePtr_t<XmlUAReferenceType_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::VerifyReferenceType";
  auto check = [name](const IReferenceTypeNode_t& node, XmlUAReferenceType_t& type) {
    return Matches(node.IsAbstract() == type.IsAbstract() && node.Symmetric() == type.Symmetric(), name);
  };
  return VerifyNode<IReferenceTypeNode_t>(record, name, check);
}

}  // namespace travo
