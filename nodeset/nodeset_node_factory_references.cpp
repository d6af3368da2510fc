#include <cinttypes>
#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_iterator.h"
#include "addressspace/i_node.h"
#include "addressspace/i_reference.h"
#include "nodeset/nodeset_node_factory.h"
#include "nodeset/xml_node_ref.h"
#include "nodeset/xml_nodeset_record.h"
#include "nodeset/xml_reference.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/node_id.h"
#include "types/node_id_numeric.h"
#include "types/node_id_string.h"

namespace travo {

namespace {

// A short text of a NodeId for trace lines.
void TraceUnresolvedTarget(const NodeId_t& target)
{
  uint32_t namespaceIndex = target.NamespaceIndex().Value();
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(&target);
  if (numeric != nullptr) {
    Trace(2, "Reference to ns=%" PRIu32 ";i=%" PRIu32 " kept without its inverse: no such node", namespaceIndex,
          numeric->Identifier().Value());
    return;
  }
  const NodeIdString_t* text = RuntimeCast<const NodeIdString_t*>(&target);
  if (text != nullptr && text->Identifier().Length() > 0) {
    Trace(2, "Reference to ns=%" PRIu32 ";s=%.*s kept without its inverse: no such node", namespaceIndex,
          int(text->Identifier().Length()), reinterpret_cast<const char*>(text->Identifier().Payload().Data()));
    return;
  }
  Trace(2, "Reference to a node of namespace %" PRIu32 " kept without its inverse: no such node", namespaceIndex);
}

}  // namespace

Status_t NodesetNodeFactory_t::GetReference(const INode_t& node, const NodeId_t& referenceTypeId,
                                            const NodeId_t& targetId, bool isInverse,
                                            IntrusivePtr_t<IReference_t>& found)
{
  // The node finds it without walking its references: a folder of many children would
  // otherwise make every reference added to it cost as much as all before it.
  Status_t status;
  found = node.ReferencesFindReference(referenceTypeId, targetId, isInverse, status);
  if (status.IsBad()) return TRAVO_REPORT("travo::NodesetNodeFactory_t::GetReference", BadInternalError);
  return Status_t();
}

Status_t NodesetNodeFactory_t::FindReference(const INode_t& node, const XmlNodesetRecord_t& record,
                                             IntrusivePtr_t<IReference_t>& found)
{
  IntrusivePtr_t<const NodeId_t> type = record.Type().is_set() ? record.Type()->NodeId() : record.TypeId();
  IntrusivePtr_t<const NodeId_t> target =
      record.TargetNode().is_set() ? record.TargetNode()->NodeId() : record.TargetNodeId();
  if (!type.is_set() || !target.is_set()) {
    return TRAVO_REPORT("travo::NodesetNodeFactory_t::FindReference", BadUnexpectedError);
  }
  IntrusivePtr_t<IReference_t> match;
  if (GetReference(node, *type, *target, !record.IsForward(), match).IsBad()) {
    return TRAVO_REPORT("travo::NodesetNodeFactory_t::FindReference", BadUnexpectedError);
  }
  found = match;
  return Status_t();
}

Status_t NodesetNodeFactory_t::AddReference(const IntrusivePtr_t<INode_t>& node,
                                            const IntrusivePtr_t<XmlNodesetRecord_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::AddReference";
  if (!node.is_set() || !record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<IReference_t> existing;
  Status_t status = FindReference(*node, *record, existing);
  if (status.IsBad()) return status;
  if (existing.is_set()) return Status_t();
  bool isInverse = !record->IsForward();
  IntrusivePtr_t<IReference_t> added;
  if (record->Type().is_set() && record->TargetNode().is_set()) {
    added = node->ReferencesAddReference(record->Type(), record->TargetNode(), isInverse, status);
  } else if (record->Type().is_set() && record->TargetNodeId().is_set()) {
    added = node->ReferencesAddReference(record->Type()->NodeId(), record->TargetNodeId(), isInverse, status);
  } else if (record->TypeId().is_set() && record->TargetNodeId().is_set()) {
    added = node->ReferencesAddReference(record->TypeId(), record->TargetNodeId(), isInverse, status);
  } else if (record->TypeId().is_set() && record->TargetNode().is_set()) {
    added = node->ReferencesAddReference(record->TypeId(), record->TargetNode()->NodeId(), isInverse, status);
  } else {
    return TRAVO_REPORT(name, BadInvalidArgument);
  }
  if (status.IsBad()) return status;
  if (!added.is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
  return Status_t();
}

Status_t NodesetNodeFactory_t::AddInverseReference(const IntrusivePtr_t<INode_t>& node,
                                                   const IntrusivePtr_t<XmlNodesetRecord_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::AddInverseReference";
  if (!node.is_set() || !record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  if (!record->TargetNode().is_set()) {
    // A target outside the address space (another server, a document not loaded) has
    // nowhere to hold the inverse; the reference itself stands, by NodeId.
    if (record->TargetNodeId().is_set()) TraceUnresolvedTarget(*record->TargetNodeId());
    return Status_t();
  }
  IntrusivePtr_t<XmlNodesetRecord_t> inverse(new (std::nothrow) SafeRefCount_t<XmlNodesetRecord_t>());
  if (!inverse.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  inverse->Type() = record->Type();
  inverse->TypeId() = record->TypeId();
  inverse->TargetNode() = node;
  inverse->IsForward() = !record->IsForward();
  return AddReference(record->TargetNode(), inverse);
}

Status_t NodesetNodeFactory_t::AddReferenceAndInverse(const IntrusivePtr_t<INode_t>& node,
                                                      const IntrusivePtr_t<XmlNodesetRecord_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::AddReferenceAndInverse";
  if (!node.is_set() || !record.is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  const IntrusivePtr_t<IReferenceTypeNode_t>& type = record->Type();
  if (type.is_set() && type->IsAbstract()) return TRAVO_REPORT(name, BadReferenceNotAllowed);
  // A symmetric reference reads the same from both ends, so it is held once: at the
  // source when written forward, at the target when written inverse.
  bool hasInverse = type.is_set() && !type->Symmetric();
  if (record->IsForward()) {
    if (AddReference(node, record).IsBad()) return TRAVO_REPORT(name, BadInvalidArgument);
    if (!hasInverse) return Status_t();
    return AddInverseReference(node, record);
  }
  if (hasInverse && AddReference(node, record).IsBad()) return TRAVO_REPORT(name, BadInvalidArgument);
  return AddInverseReference(node, record);
}

Status_t NodesetNodeFactory_t::RemoveReference(const IntrusivePtr_t<XmlReference_t>& reference)
{
  const char* name = "travo::NodesetNodeFactory_t::RemoveReference";
  if (!reference.is_set() || !reference->Reference().is_set() || !reference->SourceNode().is_set()) {
    return TRAVO_REPORT(name, BadInvalidArgument);
  }
  IntrusivePtr_t<IReference_t> found;
  if (FindReference(*reference->SourceNode(), *reference->Reference(), found).IsBad() || !found.is_set()) {
    return TRAVO_REPORT(name, BadUnexpectedError);
  }
  return reference->SourceNode()->ReferencesRemoveReference(found);
}

Status_t NodesetNodeFactory_t::RemoveInverseReference(const IntrusivePtr_t<INode_t>& node,
                                                      const IntrusivePtr_t<IReference_t>& reference)
{
  const char* name = "travo::NodesetNodeFactory_t::RemoveInverseReference";
  if (!node.is_set() || !reference.is_set() || addressSpace_ == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<INode_t> target = reference->TargetNode(*addressSpace_);
  IntrusivePtr_t<const NodeId_t> type = reference->ReferenceTypeId();
  IntrusivePtr_t<const NodeId_t> self = node->NodeId();
  if (!type.is_set() || !self.is_set()) return TRAVO_REPORT(name, BadInternalError);
  // A target that is gone, and a symmetric reference, hold no inverse to remove.
  if (!target.is_set()) return Status_t();
  IntrusivePtr_t<IReference_t> inverse;
  if (GetReference(*target, *type, *self, !reference->IsInverse(), inverse).IsBad()) {
    return TRAVO_REPORT(name, BadUnexpectedError);
  }
  if (!inverse.is_set()) return Status_t();
  return target->ReferencesRemoveReference(inverse);
}

Status_t NodesetNodeFactory_t::ResolveReferenceType(const IntrusivePtr_t<const NodeId_t>& typeId,
                                                    XmlNodesetRecord_t& record)
{
  const char* name = "travo::NodesetNodeFactory_t::ResolveReferenceType";
  if (!typeId.is_set() || addressSpace_ == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  record.TypeId().reset();
  Status_t status;
  record.Type() = addressSpace_->FindReferenceTypeNode(*typeId, status);
  // Without its type node a reference has no known direction rules (symmetry,
  // abstractness), so it cannot be added consistently at both ends.
  if (status == BadNodeIdUnknown) return TRAVO_REPORT(name, BadReferenceTypeIdInvalid);
  if (status.IsBad() || !record.Type().is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
  return Status_t();
}

Status_t NodesetNodeFactory_t::ResolveTarget(const IntrusivePtr_t<const NodeId_t>& targetId,
                                             XmlNodesetRecord_t& record)
{
  const char* name = "travo::NodesetNodeFactory_t::ResolveTarget";
  if (!targetId.is_set() || addressSpace_ == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  record.TargetNodeId().reset();
  Status_t status;
  record.TargetNode() = addressSpace_->FindNode(*targetId, status);
  if (status == BadNodeIdUnknown) {
    record.TargetNodeId() = targetId;
    return Status_t();
  }
  if (status.IsBad() || !record.TargetNode().is_set()) return TRAVO_REPORT(name, BadUnexpectedError);
  return Status_t();
}

Status_t NodesetNodeFactory_t::DeleteNode(const IntrusivePtr_t<XmlNodeRef_t>& record)
{
  const char* name = "travo::NodesetNodeFactory_t::DeleteNode";
  if (!record.is_set() || !record->Node().is_set() || addressSpace_ == nullptr) {
    return TRAVO_REPORT(name, BadInvalidArgument);
  }
  Status_t status;
  IntrusivePtr_t<INode_t> node = addressSpace_->FindNode(*record->Node(), status);
  if (status.IsBad() || !node.is_set()) return TRAVO_REPORT(name, BadNodeIdUnknown);
  if (record->DeleteReverseReferences()) {
    IntrusivePtr_t<const IIterator_t<IReference_t>> references = node->ReferencesIterator(status);
    if (status.IsBad() || !references.is_set()) return TRAVO_REPORT(name, BadInternalError);
    for (IntrusivePtr_t<IReference_t> reference = references->First(); reference.is_set();
         reference = references->Next()) {
      status = RemoveInverseReference(node, reference);
      if (status.IsBad()) return status;
    }
  }
  return addressSpace_->RemoveNode(*record->Node());
}

}  // namespace travo
