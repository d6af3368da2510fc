#ifndef TRAVO_NODESET_XML_REFERENCE_H
#define TRAVO_NODESET_XML_REFERENCE_H

#include "addressspace/i_node.h"
#include "nodeset/record_field.h"
#include "nodeset/xml_nodeset_record.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// One Reference of a ReferencesToAdd or ReferencesToDelete block, with its source node.
class XmlReference_t : public IRefCount_t, public Allocatable_t {
public:
  XmlReference_t() {}
  ~XmlReference_t() override {}
  XmlReference_t(const XmlReference_t&) = delete;
  XmlReference_t& operator=(const XmlReference_t&) = delete;

  IntrusivePtr_t<INode_t>& SourceNode() { return sourceNode_; }
  IntrusivePtr_t<INode_t> SourceNode() const { return sourceNode_; }
  Status_t SourceNode(const IntrusivePtr_t<INode_t>& value)
  {
    return AssignRecordField(sourceNode_, value, "travo::XmlReference_t::SourceNode");
  }

  IntrusivePtr_t<XmlNodesetRecord_t>& Reference() { return reference_; }
  IntrusivePtr_t<XmlNodesetRecord_t> Reference() const { return reference_; }
  Status_t Reference(const IntrusivePtr_t<XmlNodesetRecord_t>& value)
  {
    return AssignRecordField(reference_, value, "travo::XmlReference_t::Reference");
  }

private:
  IntrusivePtr_t<INode_t> sourceNode_;
  IntrusivePtr_t<XmlNodesetRecord_t> reference_;
};

}  // namespace travo

#endif
