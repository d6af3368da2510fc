#ifndef TRAVO_ADDRESSSPACE_I_REFERENCE_H
#define TRAVO_ADDRESSSPACE_I_REFERENCE_H

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class IAddressSpace_t;
class INode_t;
class IReferenceTypeNode_t;
class IUserPermissions_t;
class NodeId_t;

// One reference from the node that holds it to a target, of a reference type, in one
// direction. Type, target and direction never change once the reference is made; only
// its view list does.
//
// The node getters come in four forms. With an address space they look the node up
// (an empty result when it is missing); without one they answer only for references
// that hold the nodes themselves. The checked forms also refuse, with BadNodeIdUnknown,
// a node that is hidden, that needs an encrypted channel the request did not come
// over, or that the user may not see, so a client cannot tell it from a missing one.
class IReference_t : public IRefCount_t {
public:
  ~IReference_t() override {}

  virtual IntrusivePtr_t<const NodeId_t> ReferenceTypeId() const = 0;
  // The same NodeId lent without a count, for a look while the reference is held or
  // lent: the references of the address space keep their type's NodeId for their whole
  // life. Null from a reference that keeps none (ReferenceTypeIdOf, in
  // reference_node_ids.h, then asks ReferenceTypeId).
  virtual const NodeId_t* LentReferenceTypeId() const { return nullptr; }
  virtual IntrusivePtr_t<IReferenceTypeNode_t> ReferenceTypeNode(IAddressSpace_t& addressSpace,
                                                                 const IUserPermissions_t& userPermissions,
                                                                 bool secureChannel, Status_t& status) = 0;
  virtual IntrusivePtr_t<IReferenceTypeNode_t> ReferenceTypeNode(IAddressSpace_t& addressSpace) = 0;
  virtual IntrusivePtr_t<IReferenceTypeNode_t> ReferenceTypeNode() = 0;
  virtual IntrusivePtr_t<const IReferenceTypeNode_t> ReferenceTypeNode(const IAddressSpace_t& addressSpace) const = 0;
  virtual IntrusivePtr_t<const IReferenceTypeNode_t> ReferenceTypeNode() const = 0;

  virtual IntrusivePtr_t<const NodeId_t> TargetNodeId() const = 0;
  // Likewise the target's NodeId (TargetNodeIdOf).
  virtual const NodeId_t* LentTargetNodeId() const { return nullptr; }
  virtual IntrusivePtr_t<INode_t> TargetNode(IAddressSpace_t& addressSpace, const IUserPermissions_t& userPermissions,
                                             bool secureChannel, Status_t& status) = 0;
  virtual IntrusivePtr_t<INode_t> TargetNode(IAddressSpace_t& addressSpace) = 0;
  virtual IntrusivePtr_t<INode_t> TargetNode() = 0;
  virtual IntrusivePtr_t<const INode_t> TargetNode(const IAddressSpace_t& addressSpace) const = 0;
  virtual IntrusivePtr_t<const INode_t> TargetNode() const = 0;

  // True for an inverse reference, false for a forward one.
  virtual bool IsInverse() const = 0;
  bool IsForward() const { return !IsInverse(); }

  // A reference that lists no views belongs to no view.
  virtual bool IsInView(const NodeId_t& view) const = 0;
  // The list shares the caller's NodeId object; a view may be listed twice.
  virtual Status_t AddView(const IntrusivePtr_t<const NodeId_t>& view) = 0;
  // Removes by object identity: only the NodeId object that was added (or another
  // holder of that same object) takes a view out.
  virtual Status_t RemoveView(const NodeId_t& view) = 0;
};

}  // namespace travo

#endif
