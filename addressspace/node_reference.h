#ifndef TRAVO_ADDRESSSPACE_NODE_REFERENCE_H
#define TRAVO_ADDRESSSPACE_NODE_REFERENCE_H

#include "addressspace/reference_base.h"
#include "addressspace/i_reference_type_node.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// A reference that holds its type node and its target node themselves and so keeps both
// alive; the address space is not asked. Two nodes that reference each other this way
// hold each other until one of them drops its references (as removal from the address
// space does).
class NodeReference_t : public ReferenceBase_t {
public:
  NodeReference_t() {}
  ~NodeReference_t() override {}

  // isInverse true makes an inverse reference. Both nodes are required.
  Status_t Initialise(const IntrusivePtr_t<IReferenceTypeNode_t>& referenceType, const IntrusivePtr_t<INode_t>& target,
                      bool isInverse);

  IntrusivePtr_t<const NodeId_t> ReferenceTypeId() const override;
  const NodeId_t* LentReferenceTypeId() const override { return referenceTypeId_.get(); }
  IntrusivePtr_t<IReferenceTypeNode_t> ReferenceTypeNode(IAddressSpace_t& addressSpace,
                                                         const IUserPermissions_t& userPermissions,
                                                         bool secureChannel, Status_t& status) override;
  IntrusivePtr_t<IReferenceTypeNode_t> ReferenceTypeNode(IAddressSpace_t& addressSpace) override;
  IntrusivePtr_t<IReferenceTypeNode_t> ReferenceTypeNode() override;
  IntrusivePtr_t<const IReferenceTypeNode_t> ReferenceTypeNode(const IAddressSpace_t& addressSpace) const override;
  IntrusivePtr_t<const IReferenceTypeNode_t> ReferenceTypeNode() const override;

  IntrusivePtr_t<const NodeId_t> TargetNodeId() const override;
  const NodeId_t* LentTargetNodeId() const override { return targetId_.get(); }
  IntrusivePtr_t<INode_t> TargetNode(IAddressSpace_t& addressSpace, const IUserPermissions_t& userPermissions,
                                     bool secureChannel, Status_t& status) override;
  IntrusivePtr_t<INode_t> TargetNode(IAddressSpace_t& addressSpace) override;
  IntrusivePtr_t<INode_t> TargetNode() override;
  IntrusivePtr_t<const INode_t> TargetNode(const IAddressSpace_t& addressSpace) const override;
  IntrusivePtr_t<const INode_t> TargetNode() const override;

private:
  IntrusivePtr_t<IReferenceTypeNode_t> referenceType_;
  // The NodeIds of the type and target nodes as the reference was made with: a node's
  // NodeId never changes.
  IntrusivePtr_t<const NodeId_t> referenceTypeId_;
  IntrusivePtr_t<const NodeId_t> targetId_;
  IntrusivePtr_t<INode_t> target_;
};

}  // namespace travo

#endif
