#ifndef TRAVO_NODESET_XML_UA_NODE_H
#define TRAVO_NODESET_XML_UA_NODE_H

#include <cstdint>

#include "nodeset/record_field.h"
#include "types/localizable_text_stored.h"
#include "nodeset/xml_nodeset_record.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/node_id.h"
#include "types/qualified_name.h"
#include "types/string.h"

namespace travo {

// The part that every node element of a NodeSet shares.
class XmlUANode_t : public XmlNodesetRecord_t {
public:
  XmlUANode_t() : writeMask_(0), userWriteMask_(0) {}
  ~XmlUANode_t() override {}
  XmlUANode_t(const XmlUANode_t&) = delete;
  XmlUANode_t& operator=(const XmlUANode_t&) = delete;

  IntrusivePtr_t<const NodeId_t>& NodeId() { return nodeId_; }
  IntrusivePtr_t<const NodeId_t> NodeId() const { return nodeId_; }
  Status_t NodeId(const IntrusivePtr_t<const NodeId_t>& value)
  {
    return AssignRecordField(nodeId_, value, "travo::XmlUANode_t::NodeId");
  }

  IntrusivePtr_t<QualifiedName_t>& BrowseName() { return browseName_; }
  IntrusivePtr_t<QualifiedName_t> BrowseName() const { return browseName_; }
  Status_t BrowseName(const IntrusivePtr_t<QualifiedName_t>& value)
  {
    return AssignRecordField(browseName_, value, "travo::XmlUANode_t::BrowseName");
  }

  uint32_t& WriteMask() { return writeMask_; }
  uint32_t WriteMask() const { return writeMask_; }

  uint32_t& UserWriteMask() { return userWriteMask_; }
  uint32_t UserWriteMask() const { return userWriteMask_; }

  IntrusivePtr_t<String_t>& SymbolicName() { return symbolicName_; }
  IntrusivePtr_t<String_t> SymbolicName() const { return symbolicName_; }
  Status_t SymbolicName(const IntrusivePtr_t<String_t>& value)
  {
    return AssignRecordField(symbolicName_, value, "travo::XmlUANode_t::SymbolicName");
  }

  IntrusivePtr_t<LocalizableTextStored_t>& DisplayName() { return displayName_; }
  IntrusivePtr_t<LocalizableTextStored_t> DisplayName() const { return displayName_; }
  Status_t DisplayName(const IntrusivePtr_t<LocalizableTextStored_t>& value)
  {
    return AssignRecordField(displayName_, value, "travo::XmlUANode_t::DisplayName");
  }

  IntrusivePtr_t<LocalizableTextStored_t>& Description() { return description_; }
  IntrusivePtr_t<LocalizableTextStored_t> Description() const { return description_; }
  Status_t Description(const IntrusivePtr_t<LocalizableTextStored_t>& value)
  {
    return AssignRecordField(description_, value, "travo::XmlUANode_t::Description");
  }

  IntrusiveList_t<const String_t>& Categories() { return categories_; }

  IntrusivePtr_t<String_t>& Documentation() { return documentation_; }
  IntrusivePtr_t<String_t> Documentation() const { return documentation_; }
  Status_t Documentation(const IntrusivePtr_t<String_t>& value)
  {
    return AssignRecordField(documentation_, value, "travo::XmlUANode_t::Documentation");
  }

  IntrusiveList_t<const XmlNodesetRecord_t>& References() { return references_; }

private:
  IntrusivePtr_t<const NodeId_t> nodeId_;
  IntrusivePtr_t<QualifiedName_t> browseName_;
  uint32_t writeMask_;
  uint32_t userWriteMask_;
  IntrusivePtr_t<String_t> symbolicName_;
  IntrusivePtr_t<LocalizableTextStored_t> displayName_;
  IntrusivePtr_t<LocalizableTextStored_t> description_;
  IntrusiveList_t<const String_t> categories_;
  IntrusivePtr_t<String_t> documentation_;
  IntrusiveList_t<const XmlNodesetRecord_t> references_;
};

}  // namespace travo

#endif
