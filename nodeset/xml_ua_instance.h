#ifndef TRAVO_NODESET_XML_UA_INSTANCE_H
#define TRAVO_NODESET_XML_UA_INSTANCE_H

#include "nodeset/record_field.h"
#include "nodeset/xml_ua_node.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/node_id.h"

namespace travo {

// The instance node elements: objects, variables, methods and views.
class XmlUAInstance_t : public XmlUANode_t {
public:
  XmlUAInstance_t() {}
  ~XmlUAInstance_t() override {}
  XmlUAInstance_t(const XmlUAInstance_t&) = delete;
  XmlUAInstance_t& operator=(const XmlUAInstance_t&) = delete;

  IntrusivePtr_t<const NodeId_t>& ParentNodeId() { return parentNodeId_; }
  IntrusivePtr_t<const NodeId_t> ParentNodeId() const { return parentNodeId_; }
  Status_t ParentNodeId(const IntrusivePtr_t<const NodeId_t>& value)
  {
    return AssignRecordField(parentNodeId_, value, "travo::XmlUAInstance_t::ParentNodeId");
  }

private:
  IntrusivePtr_t<const NodeId_t> parentNodeId_;
};

}  // namespace travo

#endif
