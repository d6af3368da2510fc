/*
 * Extends the type element state with a symmetric flag and an inverse name, which is a counted
 * pointer to localizable texts and stays empty until one is assigned.
 */
#ifndef TRAVO_NODESET_XML_UA_REFERENCE_TYPE_H
#define TRAVO_NODESET_XML_UA_REFERENCE_TYPE_H

#include "nodeset/record_field.h"
#include "types/localizable_text_stored.h"
#include "nodeset/xml_ua_type.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// A UAReferenceType element.
class XmlUAReferenceType_t : public XmlUAType_t {
public:
  XmlUAReferenceType_t() : symmetric_(false) {}
  ~XmlUAReferenceType_t() override {}
  XmlUAReferenceType_t(const XmlUAReferenceType_t&) = delete;
  XmlUAReferenceType_t& operator=(const XmlUAReferenceType_t&) = delete;

  bool& Symmetric() { return symmetric_; }
  bool Symmetric() const { return symmetric_; }

  IntrusivePtr_t<LocalizableTextStored_t>& InverseName() { return inverseName_; }
  IntrusivePtr_t<LocalizableTextStored_t> InverseName() const { return inverseName_; }
  // Reports the result of the assignment as a status; writing through the reference overload goes
  // around AssignRecordField and yields none.
  Status_t InverseName(const IntrusivePtr_t<LocalizableTextStored_t>& value)
  {
    return AssignRecordField(inverseName_, value, "travo::XmlUAReferenceType_t::InverseName");
  }

private:
  bool symmetric_;
  IntrusivePtr_t<LocalizableTextStored_t> inverseName_;
};

}  // namespace travo

#endif
