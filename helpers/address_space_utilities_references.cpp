// Making references between nodes and taking a node out of its neighbours' references.
#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_iterator.h"
#include "addressspace/i_node.h"
#include "addressspace/i_reference.h"
#include "addressspace/i_reference_type_node.h"
#include "helpers/address_space_utilities.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/node_id_numeric.h"

namespace travo {

namespace {

// The reference type node that the identifier names. An existing node of another class
// would leave the caller with nothing to make the reference of, and the caller asked for
// a reference: that is refused rather than passed over.
IntrusivePtr_t<IReferenceTypeNode_t> FindReferenceType(IAddressSpace_t& addressSpace, uint32_t referenceTypeId,
                                                       const char* functionName, Status_t& status)
{
  NodeIdNumeric_t typeId(0, referenceTypeId);
  status = Good;
  IntrusivePtr_t<IReferenceTypeNode_t> type = addressSpace.FindReferenceTypeNode(typeId, status);
  if (status.IsGood() && !type.is_set()) status = TRAVO_REPORT(functionName, BadReferenceTypeIdInvalid);
  return type;
}

// Whether two references name the same reference type: the same type node, or equal
// type NodeIds (a NodeId reference knows its type only by NodeId).
bool SameReferenceType(const IReference_t& a, const IReference_t& b)
{
  IntrusivePtr_t<const IReferenceTypeNode_t> typeA = a.ReferenceTypeNode();
  IntrusivePtr_t<const IReferenceTypeNode_t> typeB = b.ReferenceTypeNode();
  if (typeA.is_set() && typeB.is_set() && typeA.get() == typeB.get()) return true;
  IntrusivePtr_t<const NodeId_t> idA = a.ReferenceTypeId();
  IntrusivePtr_t<const NodeId_t> idB = b.ReferenceTypeId();
  return idA.is_set() && idB.is_set() && (idA.get() == idB.get() || *idA == *idB);
}

// Whether a reference of a neighbour leads back to the node.
bool PointsBack(const IReference_t& reference, const INode_t& node, const NodeId_t& nodeId)
{
  IntrusivePtr_t<const INode_t> target = reference.TargetNode();
  if (target.get() == &node) return true;
  IntrusivePtr_t<const NodeId_t> targetId = reference.TargetNodeId();
  return targetId.is_set() && *targetId == nodeId;
}

}  // namespace

Status_t AddressSpaceUtilities_t::CreateReference(IAddressSpace_t& addressSpace, IntrusivePtr_t<INode_t> source,
                                                  IntrusivePtr_t<INode_t> target, uint32_t referenceTypeId,
                                                  const IntrusivePtr_t<const NodeId_t>& view)
{
  static const char* const kName = "travo::AddressSpaceUtilities_t::CreateReference";
  if (!source.is_set() || !target.is_set()) return TRAVO_REPORT(kName, BadInvalidArgument);
  Status_t status;
  IntrusivePtr_t<IReferenceTypeNode_t> type = FindReferenceType(addressSpace, referenceTypeId, kName, status);
  if (status.IsBad()) return status;

  IntrusivePtr_t<IReference_t> forward = source->ReferencesAddReference(type, target, false, status);
  if (status.IsBad() || !forward.is_set()) return status;
  if (view.is_set()) {
    status = forward->AddView(view);
    if (status.IsBad()) return status;
  }

  IntrusivePtr_t<IReference_t> inverse = target->ReferencesAddReference(type, source, true, status);
  if (status.IsBad() || !inverse.is_set()) {
    // A node that cannot change (a compact one) keeps no references of its own; the
    // forward half is all such a target can have.
    if (status == BadNotSupported) return Status_t();
    return status;
  }
  if (view.is_set()) return inverse->AddView(view);
  return Status_t();
}

Status_t AddressSpaceUtilities_t::CreateReference(IAddressSpace_t& addressSpace, IntrusivePtr_t<INode_t> source,
                                                  IntrusivePtr_t<INode_t> target, uint32_t referenceTypeId)
{
  return CreateReference(addressSpace, source, target, referenceTypeId, IntrusivePtr_t<const NodeId_t>());
}

Status_t AddressSpaceUtilities_t::CreateSlowReference(IAddressSpace_t& addressSpace,
                                                      IntrusivePtr_t<const NodeId_t> source,
                                                      IntrusivePtr_t<const NodeId_t> target, uint32_t referenceTypeId,
                                                      const IntrusivePtr_t<const NodeId_t>& view)
{
  static const char* const kName = "travo::AddressSpaceUtilities_t::CreateSlowReference";
  if (!source.is_set() || !target.is_set()) return TRAVO_REPORT(kName, BadInvalidArgument);
  Status_t status;
  IntrusivePtr_t<IReferenceTypeNode_t> type = FindReferenceType(addressSpace, referenceTypeId, kName, status);
  if (status.IsBad()) return status;

  IntrusivePtr_t<INode_t> targetNode = addressSpace.FindNode(*target, status);
  if (status.IsBad() || !targetNode.is_set()) return status;
  IntrusivePtr_t<INode_t> sourceNode = addressSpace.FindNode(*source, status);
  if (status.IsBad() || !sourceNode.is_set()) return status;

  IntrusivePtr_t<IReference_t> forward =
      sourceNode->ReferencesAddReference(type->NodeId(), targetNode->NodeId(), false, status);
  if (status.IsBad() || !forward.is_set()) return status;
  if (view.is_set()) {
    status = forward->AddView(view);
    if (status.IsBad()) return status;
  }

  IntrusivePtr_t<IReference_t> inverse =
      targetNode->ReferencesAddReference(type->NodeId(), sourceNode->NodeId(), true, status);
  if (status.IsBad() || !inverse.is_set()) return status;
  if (view.is_set()) return inverse->AddView(view);
  return Status_t();
}

Status_t AddressSpaceUtilities_t::CreateSlowReference(IAddressSpace_t& addressSpace,
                                                      IntrusivePtr_t<const NodeId_t> source,
                                                      IntrusivePtr_t<const NodeId_t> target, uint32_t referenceTypeId)
{
  return CreateSlowReference(addressSpace, source, target, referenceTypeId, IntrusivePtr_t<const NodeId_t>());
}

Status_t AddressSpaceUtilities_t::CreateHasTypeDefintion(IAddressSpace_t& addressSpace, IntrusivePtr_t<INode_t> node,
                                                         uint32_t typeDefinitionId)
{
  static const char* const kName = "travo::AddressSpaceUtilities_t::CreateHasTypeDefintion";
  if (!node.is_set()) return TRAVO_REPORT(kName, BadInvalidArgument);
  NodeIdNumeric_t typeDefinitionNodeId(0, typeDefinitionId);
  Status_t status;
  IntrusivePtr_t<INode_t> typeDefinition = addressSpace.FindNode(typeDefinitionNodeId, status);
  if (status.IsBad() && status != BadNodeIdUnknown) return status;
  if (typeDefinition.is_set()) return CreateReference(addressSpace, node, typeDefinition, kHasTypeDefinition);

  // A type the address space does not hold is named by its NodeId, and only the node
  // knows of the reference.
  IntrusivePtr_t<IReferenceTypeNode_t> type = FindReferenceType(addressSpace, kHasTypeDefinition, kName, status);
  if (status.IsBad()) return status;
  IntrusivePtr_t<NodeIdNumeric_t> target(new (std::nothrow) SafeRefCount_t<NodeIdNumeric_t>(), true);
  if (!target.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  target->Initialise(0, typeDefinitionId);
  node->ReferencesAddReference(type->NodeId(), IntrusivePtr_t<const NodeId_t>(target), false, status);
  return status;
}

Status_t AddressSpaceUtilities_t::RemoveAllInverseReferences(IntrusivePtr_t<INode_t> node)
{
  static const char* const kName = "travo::AddressSpaceUtilities_t::RemoveAllInverseReferences";
  if (!node.is_set()) return TRAVO_REPORT(kName, BadInvalidArgument);
  IntrusivePtr_t<const NodeId_t> nodeId = node->NodeId();
  if (!nodeId.is_set()) return TRAVO_REPORT(kName, BadInvalidArgument);

  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node->ReferencesIterator(status);
  if (status.IsBad() || !references.is_set()) return TRAVO_REPORT(kName, BadInternalError);

  Status_t result;
  for (IntrusivePtr_t<IReference_t> reference = references->First(); reference.is_set();
       reference = references->Next()) {
    // Only a reference that holds its target can be followed without the address space.
    IntrusivePtr_t<INode_t> target = reference->TargetNode();
    if (!target.is_set()) continue;
    IntrusivePtr_t<IIterator_t<IReference_t>> back = target->ReferencesMutableIterator(status);
    if (status.IsBad() || !back.is_set()) return TRAVO_REPORT(kName, BadInternalError);

    // The target's first reference back to the node answers for this reference: it is
    // removed when it is of the same type. A failed removal lets the next one try.
    for (IntrusivePtr_t<IReference_t> candidate = back->First(); candidate.is_set(); candidate = back->Next()) {
      if (!PointsBack(*candidate, *node, *nodeId)) continue;
      Status_t removal;
      if (SameReferenceType(*candidate, *reference)) {
        removal = back->RemoveCurrent();
        if (removal.IsBad()) result = removal;
      }
      if (removal.IsGood()) break;
    }
  }
  return result;
}

}  // namespace travo
