/*
 * Holds a name and the texts that belong to it behind two pointers that are unset until written.
 * The non-const accessors expose the pointers for direct filling; the setters go through
 * AssignRecordField and answer with a status.
 */
#ifndef TRAVO_NODESET_XML_NAMED_TEXT_H
#define TRAVO_NODESET_XML_NAMED_TEXT_H

#include "nodeset/record_field.h"
#include "types/localizable_text_stored.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/string.h"

namespace travo {

// One Field of a Translation element: a name and its texts, one per locale.
class XmlNamedText_t : public IRefCount_t, public Allocatable_t {
public:
  XmlNamedText_t() {}
  ~XmlNamedText_t() override {}
  XmlNamedText_t(const XmlNamedText_t&) = delete;
  XmlNamedText_t& operator=(const XmlNamedText_t&) = delete;

  IntrusivePtr_t<LocalizableTextStored_t>& Texts() { return texts_; }
  IntrusivePtr_t<LocalizableTextStored_t> Texts() const { return texts_; }
  // Replaces the whole set of texts, the one that Texts returns; it does not add a text to the set
  // already there.
  Status_t Text(const IntrusivePtr_t<LocalizableTextStored_t>& value)
  {
    return AssignRecordField(texts_, value, "travo::XmlNamedText_t::Text");
  }

  IntrusivePtr_t<String_t>& Name() { return name_; }
  IntrusivePtr_t<String_t> Name() const { return name_; }
  Status_t Name(const IntrusivePtr_t<String_t>& value)
  {
    return AssignRecordField(name_, value, "travo::XmlNamedText_t::Name");
  }

private:
  IntrusivePtr_t<LocalizableTextStored_t> texts_;
  IntrusivePtr_t<String_t> name_;
};

}  // namespace travo

#endif
