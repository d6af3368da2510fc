/*
 * Pairs an alias name with the NodeId it stands for; XmlNodesetIO_t::ReadAliases fills such a
 * record and appends it to its alias list. The non-const accessors return the pointer member
 * itself, so a parser can write into it directly, while the setters answer with a status.
 */
#ifndef TRAVO_NODESET_XML_ALIAS_H
#define TRAVO_NODESET_XML_ALIAS_H

#include "nodeset/record_field.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/node_id.h"
#include "types/string.h"

namespace travo {

// One Alias element: a short name that node elements use in place of a NodeId.
class XmlAlias_t : public IRefCount_t, public Allocatable_t {
public:
  XmlAlias_t() {}
  ~XmlAlias_t() override {}
  XmlAlias_t(const XmlAlias_t&) = delete;
  XmlAlias_t& operator=(const XmlAlias_t&) = delete;

  IntrusivePtr_t<const NodeId_t>& NodeId() { return nodeId_; }
  IntrusivePtr_t<const NodeId_t> NodeId() const { return nodeId_; }
  Status_t NodeId(const IntrusivePtr_t<const NodeId_t>& value)
  {
    return AssignRecordField(nodeId_, value, "travo::XmlAlias_t::NodeId");
  }

  IntrusivePtr_t<String_t>& Alias() { return alias_; }
  IntrusivePtr_t<String_t> Alias() const { return alias_; }
  Status_t Alias(const IntrusivePtr_t<String_t>& value)
  {
    return AssignRecordField(alias_, value, "travo::XmlAlias_t::Alias");
  }

private:
  // The NodeId is const, so it cannot be changed through this record, though the pointer can be
  // redirected.
  IntrusivePtr_t<const NodeId_t> nodeId_;
  IntrusivePtr_t<String_t> alias_;
};

}  // namespace travo

#endif
