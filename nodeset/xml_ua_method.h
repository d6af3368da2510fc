#ifndef TRAVO_NODESET_XML_UA_METHOD_H
#define TRAVO_NODESET_XML_UA_METHOD_H

#include "nodeset/record_field.h"
#include "nodeset/xml_ua_instance.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/node_id.h"

namespace travo {

// A UAMethod element.
class XmlUAMethod_t : public XmlUAInstance_t {
public:
  XmlUAMethod_t() : executable_(true), userExecutable_(true) {}
  ~XmlUAMethod_t() override {}
  XmlUAMethod_t(const XmlUAMethod_t&) = delete;
  XmlUAMethod_t& operator=(const XmlUAMethod_t&) = delete;

  bool& Executable() { return executable_; }
  bool Executable() const { return executable_; }

  bool& UserExecutable() { return userExecutable_; }
  bool UserExecutable() const { return userExecutable_; }

  IntrusivePtr_t<const NodeId_t>& MethodDeclarationId() { return methodDeclarationId_; }
  IntrusivePtr_t<const NodeId_t> MethodDeclarationId() const { return methodDeclarationId_; }
  Status_t MethodDeclarationId(const IntrusivePtr_t<const NodeId_t>& value)
  {
    return AssignRecordField(methodDeclarationId_, value, "travo::XmlUAMethod_t::MethodDeclarationId");
  }

private:
  bool executable_;
  bool userExecutable_;
  IntrusivePtr_t<const NodeId_t> methodDeclarationId_;
};

}  // namespace travo

#endif
