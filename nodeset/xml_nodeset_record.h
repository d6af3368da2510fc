#ifndef TRAVO_NODESET_XML_NODESET_RECORD_H
#define TRAVO_NODESET_XML_NODESET_RECORD_H

#include "addressspace/i_node.h"
#include "addressspace/i_reference_type_node.h"
#include "nodeset/record_field.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/node_id.h"

namespace travo {

// One reference of a node element (its Reference element): the reference type and the
// target, each either resolved to its node or kept as a NodeId, and the direction.
class XmlNodesetRecord_t : public IRefCount_t, public Allocatable_t {
public:
  XmlNodesetRecord_t() : isForward_(true) {}
  ~XmlNodesetRecord_t() override {}
  XmlNodesetRecord_t(const XmlNodesetRecord_t&) = delete;
  XmlNodesetRecord_t& operator=(const XmlNodesetRecord_t&) = delete;

  IntrusivePtr_t<const NodeId_t>& TypeId() { return typeId_; }
  IntrusivePtr_t<const NodeId_t> TypeId() const { return typeId_; }
  Status_t TypeId(const IntrusivePtr_t<const NodeId_t>& value)
  {
    return AssignRecordField(typeId_, value, "travo::XmlNodesetRecord_t::TypeId");
  }

  IntrusivePtr_t<IReferenceTypeNode_t>& Type() { return type_; }
  IntrusivePtr_t<IReferenceTypeNode_t> Type() const { return type_; }
  Status_t Type(const IntrusivePtr_t<IReferenceTypeNode_t>& value)
  {
    return AssignRecordField(type_, value, "travo::XmlNodesetRecord_t::Type");
  }

  IntrusivePtr_t<const NodeId_t>& TargetNodeId() { return targetNodeId_; }
  IntrusivePtr_t<const NodeId_t> TargetNodeId() const { return targetNodeId_; }
  Status_t TargetNodeId(const IntrusivePtr_t<const NodeId_t>& value)
  {
    return AssignRecordField(targetNodeId_, value, "travo::XmlNodesetRecord_t::TargetNodeId");
  }

  IntrusivePtr_t<INode_t>& TargetNode() { return targetNode_; }
  IntrusivePtr_t<INode_t> TargetNode() const { return targetNode_; }
  Status_t TargetNode(const IntrusivePtr_t<INode_t>& value)
  {
    return AssignRecordField(targetNode_, value, "travo::XmlNodesetRecord_t::TargetNode");
  }

  bool& IsForward() { return isForward_; }
  bool IsForward() const { return isForward_; }

private:
  IntrusivePtr_t<const NodeId_t> typeId_;
  IntrusivePtr_t<IReferenceTypeNode_t> type_;
  IntrusivePtr_t<const NodeId_t> targetNodeId_;
  IntrusivePtr_t<INode_t> targetNode_;
  bool isForward_;
};

}  // namespace travo

#endif
