/*
 * Names one node to delete and carries the flag for its reverse references.
 * XmlNodesetIO_t::ProcessNodesToDelete fills it and passes it to the node factory.
 */
#ifndef TRAVO_NODESET_XML_NODE_REF_H
#define TRAVO_NODESET_XML_NODE_REF_H

#include "nodeset/record_field.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/node_id.h"

namespace travo {

// One Node of a NodesToDelete block.
class XmlNodeRef_t : public IRefCount_t, public Allocatable_t {
public:
  // The flag starts as true because its attribute may be absent: the reader then writes nothing
  // and true stands.
  XmlNodeRef_t() : deleteReverseReferences_(true) {}
  ~XmlNodeRef_t() override {}
  XmlNodeRef_t(const XmlNodeRef_t&) = delete;
  XmlNodeRef_t& operator=(const XmlNodeRef_t&) = delete;

  IntrusivePtr_t<const NodeId_t>& Node() { return node_; }
  IntrusivePtr_t<const NodeId_t> Node() const { return node_; }
  Status_t Node(const IntrusivePtr_t<const NodeId_t>& value)
  {
    return AssignRecordField(node_, value, "travo::XmlNodeRef_t::Node");
  }

  bool& DeleteReverseReferences() { return deleteReverseReferences_; }
  bool DeleteReverseReferences() const { return deleteReverseReferences_; }

private:
  IntrusivePtr_t<const NodeId_t> node_;
  bool deleteReverseReferences_;
};

}  // namespace travo

#endif
