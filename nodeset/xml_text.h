#ifndef TRAVO_NODESET_XML_TEXT_H
#define TRAVO_NODESET_XML_TEXT_H

#include "nodeset/record_field.h"
#include "types/localizable_text_stored.h"
#include "nodeset/xml_named_text.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// One Translation element of a variable: the texts of its value in further locales and
// its named fields. The importer leaves the inherited name and texts unset.
class XmlText_t : public XmlNamedText_t {
public:
  XmlText_t() {}
  ~XmlText_t() override {}
  XmlText_t(const XmlText_t&) = delete;
  XmlText_t& operator=(const XmlText_t&) = delete;

  IntrusivePtr_t<LocalizableTextStored_t>& Texts() { return ownTexts_; }
  IntrusivePtr_t<LocalizableTextStored_t> Texts() const { return ownTexts_; }
  Status_t Text(const IntrusivePtr_t<LocalizableTextStored_t>& value)
  {
    return AssignRecordField(ownTexts_, value, "travo::XmlText_t::Text");
  }

  IntrusiveList_t<const XmlNamedText_t>& Fields() { return fields_; }

private:
  IntrusivePtr_t<LocalizableTextStored_t> ownTexts_;
  IntrusiveList_t<const XmlNamedText_t> fields_;
};

}  // namespace travo

#endif
