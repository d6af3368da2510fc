/*
 * Answers from the nodes the reference itself holds, so the address space parameters go unused and
 * the plain getters just return the stored pointers. The overloads that take permissions pass the
 * same pointers through Reachable, which also gets the caller's status. Before Initialise has
 * succeeded, the pointers and the NodeIds are empty.
 */
#include "addressspace/node_reference.h"

#include "addressspace/i_reference_type_node.h"
#include "runtime/trace.h"
#include "types/node_id.h"

namespace travo {

Status_t NodeReference_t::Initialise(const IntrusivePtr_t<IReferenceTypeNode_t>& referenceType,
                                     const IntrusivePtr_t<INode_t>& target, bool isInverse)
{
  if (!referenceType.is_set() || !target.is_set()) {
    return TRAVO_REPORT("travo::NodeReference_t::Initialise", BadInvalidArgument);
  }
  referenceType_ = referenceType;
  // Kept beside the node because LentReferenceTypeId returns a raw pointer: this member owns the
  // NodeId it points to, where a pointer taken from the temporary that NodeId() returns could
  // dangle.
  referenceTypeId_ = referenceType->NodeId();
  target_ = target;
  targetId_ = target->NodeId();
  return InitialiseBase(isInverse);
}

IntrusivePtr_t<const NodeId_t> NodeReference_t::ReferenceTypeId() const
{
  // The node is asked for its NodeId here, not the stored copy, so an uninitialised reference has
  // to be caught before the call.
  if (!referenceType_.is_set()) return IntrusivePtr_t<const NodeId_t>();
  return referenceType_->NodeId();
}

IntrusivePtr_t<IReferenceTypeNode_t> NodeReference_t::ReferenceTypeNode(IAddressSpace_t&,
                                                                        const IUserPermissions_t& userPermissions,
                                                                        bool secureChannel, Status_t& status)
{
  return Reachable(referenceType_, userPermissions, secureChannel, status);
}

IntrusivePtr_t<IReferenceTypeNode_t> NodeReference_t::ReferenceTypeNode(IAddressSpace_t&) { return referenceType_; }

IntrusivePtr_t<IReferenceTypeNode_t> NodeReference_t::ReferenceTypeNode() { return referenceType_; }

IntrusivePtr_t<const IReferenceTypeNode_t> NodeReference_t::ReferenceTypeNode(const IAddressSpace_t&) const
{
  return referenceType_;
}

IntrusivePtr_t<const IReferenceTypeNode_t> NodeReference_t::ReferenceTypeNode() const { return referenceType_; }

IntrusivePtr_t<const NodeId_t> NodeReference_t::TargetNodeId() const
{
  // As in ReferenceTypeId, there is no node to ask before Initialise has succeeded.
  if (!target_.is_set()) return IntrusivePtr_t<const NodeId_t>();
  return target_->NodeId();
}

IntrusivePtr_t<INode_t> NodeReference_t::TargetNode(IAddressSpace_t&, const IUserPermissions_t& userPermissions,
                                                    bool secureChannel, Status_t& status)
{
  return Reachable(target_, userPermissions, secureChannel, status);
}

IntrusivePtr_t<INode_t> NodeReference_t::TargetNode(IAddressSpace_t&) { return target_; }

IntrusivePtr_t<INode_t> NodeReference_t::TargetNode() { return target_; }

IntrusivePtr_t<const INode_t> NodeReference_t::TargetNode(const IAddressSpace_t&) const { return target_; }

IntrusivePtr_t<const INode_t> NodeReference_t::TargetNode() const { return target_; }

}  // namespace travo
