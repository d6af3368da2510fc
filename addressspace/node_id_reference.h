#ifndef TRAVO_ADDRESSSPACE_NODE_ID_REFERENCE_H
#define TRAVO_ADDRESSSPACE_NODE_ID_REFERENCE_H

#include "addressspace/reference_base.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// A reference that holds its type and target by NodeId and looks the nodes up in the
// address space whenever asked, so it keeps no node alive: a target that has left the
// address space is simply no longer found.
class NodeIdReference_t : public ReferenceBase_t {
public:
  NodeIdReference_t() {}
  ~NodeIdReference_t() override {}

  // isInverse true makes an inverse reference. Both NodeIds are required.
  Status_t Initialise(const IntrusivePtr_t<const NodeId_t>& referenceTypeId,
                      const IntrusivePtr_t<const NodeId_t>& targetId, bool isInverse);

  IntrusivePtr_t<const NodeId_t> ReferenceTypeId() const override { return referenceTypeId_; }
  const NodeId_t* LentReferenceTypeId() const override { return referenceTypeId_.get(); }
  IntrusivePtr_t<IReferenceTypeNode_t> ReferenceTypeNode(IAddressSpace_t& addressSpace,
                                                         const IUserPermissions_t& userPermissions,
                                                         bool secureChannel, Status_t& status) override;
  IntrusivePtr_t<IReferenceTypeNode_t> ReferenceTypeNode(IAddressSpace_t& addressSpace) override;
  IntrusivePtr_t<IReferenceTypeNode_t> ReferenceTypeNode() override;
  IntrusivePtr_t<const IReferenceTypeNode_t> ReferenceTypeNode(const IAddressSpace_t& addressSpace) const override;
  IntrusivePtr_t<const IReferenceTypeNode_t> ReferenceTypeNode() const override;

  IntrusivePtr_t<const NodeId_t> TargetNodeId() const override { return targetId_; }
  const NodeId_t* LentTargetNodeId() const override { return targetId_.get(); }
  IntrusivePtr_t<INode_t> TargetNode(IAddressSpace_t& addressSpace, const IUserPermissions_t& userPermissions,
                                     bool secureChannel, Status_t& status) override;
  IntrusivePtr_t<INode_t> TargetNode(IAddressSpace_t& addressSpace) override;
  IntrusivePtr_t<INode_t> TargetNode() override;
  IntrusivePtr_t<const INode_t> TargetNode(const IAddressSpace_t& addressSpace) const override;
  IntrusivePtr_t<const INode_t> TargetNode() const override;

private:
  IntrusivePtr_t<const NodeId_t> referenceTypeId_;
  IntrusivePtr_t<const NodeId_t> targetId_;
};

}  // namespace travo

#endif
