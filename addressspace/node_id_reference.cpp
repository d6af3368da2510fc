/*
 * Keeps the NodeIds of a reference's type and target and turns them into nodes by asking the given
 * address space on each call, with no caching. The overloads that take permissions do the plain
 * lookup first and pass its result through Reachable. Those without an address space have nothing
 * to search and answer an empty pointer. Until Initialise has succeeded the NodeIds are unset and
 * the lookups answer empty too.
 */
#include "addressspace/node_id_reference.h"

#include "addressspace/i_address_space.h"
#include "runtime/trace.h"
#include "types/node_id.h"

namespace travo {

Status_t NodeIdReference_t::Initialise(const IntrusivePtr_t<const NodeId_t>& referenceTypeId,
                                       const IntrusivePtr_t<const NodeId_t>& targetId, bool isInverse)
{
  // Checked before either member is assigned, so a refused call leaves the reference as it was.
  if (!referenceTypeId.is_set() || !targetId.is_set()) {
    return TRAVO_REPORT("travo::NodeIdReference_t::Initialise", BadInvalidArgument);
  }
  referenceTypeId_ = referenceTypeId;
  targetId_ = targetId;
  return InitialiseBase(isInverse);
}

IntrusivePtr_t<IReferenceTypeNode_t> NodeIdReference_t::ReferenceTypeNode(IAddressSpace_t& addressSpace,
                                                                          const IUserPermissions_t& userPermissions,
                                                                          bool secureChannel, Status_t& status)
{
  // The plain overload keeps the lookup's status to itself, so a failed lookup reaches Reachable
  // as whatever pointer it returned, and the caller's status comes from Reachable.
  return Reachable(ReferenceTypeNode(addressSpace), userPermissions, secureChannel, status);
}

IntrusivePtr_t<IReferenceTypeNode_t> NodeIdReference_t::ReferenceTypeNode(IAddressSpace_t& addressSpace)
{
  if (!referenceTypeId_.is_set()) return IntrusivePtr_t<IReferenceTypeNode_t>();
  // Needed for the call but not handed on: the caller learns the outcome from the pointer alone.
  Status_t status;
  return addressSpace.FindReferenceTypeNode(*referenceTypeId_, status);
}

IntrusivePtr_t<IReferenceTypeNode_t> NodeIdReference_t::ReferenceTypeNode()
{
  return IntrusivePtr_t<IReferenceTypeNode_t>();
}

IntrusivePtr_t<const IReferenceTypeNode_t> NodeIdReference_t::ReferenceTypeNode(
    const IAddressSpace_t& addressSpace) const
{
  if (!referenceTypeId_.is_set()) return IntrusivePtr_t<const IReferenceTypeNode_t>();
  Status_t status;
  return addressSpace.FindReferenceTypeNode(*referenceTypeId_, status);
}

IntrusivePtr_t<const IReferenceTypeNode_t> NodeIdReference_t::ReferenceTypeNode() const
{
  return IntrusivePtr_t<const IReferenceTypeNode_t>();
}

IntrusivePtr_t<INode_t> NodeIdReference_t::TargetNode(IAddressSpace_t& addressSpace,
                                                      const IUserPermissions_t& userPermissions, bool secureChannel,
                                                      Status_t& status)
{
  return Reachable(TargetNode(addressSpace), userPermissions, secureChannel, status);
}

IntrusivePtr_t<INode_t> NodeIdReference_t::TargetNode(IAddressSpace_t& addressSpace)
{
  if (!targetId_.is_set()) return IntrusivePtr_t<INode_t>();
  Status_t status;
  return addressSpace.FindNode(*targetId_, status);
}

IntrusivePtr_t<INode_t> NodeIdReference_t::TargetNode() { return IntrusivePtr_t<INode_t>(); }

IntrusivePtr_t<const INode_t> NodeIdReference_t::TargetNode(const IAddressSpace_t& addressSpace) const
{
  // An unset NodeId must be caught here, because the lookup dereferences it.
  if (!targetId_.is_set()) return IntrusivePtr_t<const INode_t>();
  Status_t status;
  return addressSpace.FindNode(*targetId_, status);
}

IntrusivePtr_t<const INode_t> NodeIdReference_t::TargetNode() const { return IntrusivePtr_t<const INode_t>(); }

}  // namespace travo
