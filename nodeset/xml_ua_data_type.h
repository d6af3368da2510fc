#ifndef TRAVO_NODESET_XML_UA_DATA_TYPE_H
#define TRAVO_NODESET_XML_UA_DATA_TYPE_H

#include "nodeset/record_field.h"
#include "nodeset/xml_data_type_definition.h"
#include "nodeset/xml_ua_type.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// A UADataType element with its structure or enumeration definition.
class XmlUADataType_t : public XmlUAType_t {
public:
  XmlUADataType_t() {}
  ~XmlUADataType_t() override {}
  XmlUADataType_t(const XmlUADataType_t&) = delete;
  XmlUADataType_t& operator=(const XmlUADataType_t&) = delete;

  IntrusivePtr_t<XmlDataTypeDefinition_t>& Definition() { return definition_; }
  IntrusivePtr_t<XmlDataTypeDefinition_t> Definition() const { return definition_; }
  Status_t Definition(const IntrusivePtr_t<XmlDataTypeDefinition_t>& value)
  {
    return AssignRecordField(definition_, value, "travo::XmlUADataType_t::Definition");
  }

private:
  IntrusivePtr_t<XmlDataTypeDefinition_t> definition_;
};

}  // namespace travo

#endif
