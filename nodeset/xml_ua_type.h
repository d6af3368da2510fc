#ifndef TRAVO_NODESET_XML_UA_TYPE_H
#define TRAVO_NODESET_XML_UA_TYPE_H

#include "nodeset/xml_ua_node.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// The type node elements: object, variable, data and reference types.
class XmlUAType_t : public XmlUANode_t {
public:
  XmlUAType_t() : isAbstract_(false) {}
  ~XmlUAType_t() override {}
  XmlUAType_t(const XmlUAType_t&) = delete;
  XmlUAType_t& operator=(const XmlUAType_t&) = delete;

  bool& IsAbstract() { return isAbstract_; }
  bool IsAbstract() const { return isAbstract_; }

private:
  bool isAbstract_;
};

}  // namespace travo

#endif
