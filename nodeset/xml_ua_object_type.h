/*
 * Gives object types a class of their own while adding no fields: the abstract flag comes from
 * XmlUAType_t, the rest from XmlUANode_t.
 */
#ifndef TRAVO_NODESET_XML_UA_OBJECT_TYPE_H
#define TRAVO_NODESET_XML_UA_OBJECT_TYPE_H

#include "nodeset/xml_ua_type.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// A UAObjectType element.
class XmlUAObjectType_t : public XmlUAType_t {
public:
  XmlUAObjectType_t() {}
  ~XmlUAObjectType_t() override {}
  XmlUAObjectType_t(const XmlUAObjectType_t&) = delete;
  XmlUAObjectType_t& operator=(const XmlUAObjectType_t&) = delete;
};

}  // namespace travo

#endif
