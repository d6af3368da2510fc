#ifndef TRAVO_NODESET_XML_URI_RECORD_H
#define TRAVO_NODESET_XML_URI_RECORD_H

#include "nodeset/record_field.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/string.h"

namespace travo {

// One Uri of a NamespaceUris or ServerUris element; the two records differ only in
// their name. The importer itself keeps the URIs as plain strings.
template <typename Tag>
class XmlUriRecord_t : public IRefCount_t, public Allocatable_t {
public:
  XmlUriRecord_t() {}
  ~XmlUriRecord_t() override {}
  XmlUriRecord_t(const XmlUriRecord_t&) = delete;
  XmlUriRecord_t& operator=(const XmlUriRecord_t&) = delete;

  IntrusivePtr_t<String_t>& Uri() { return uri_; }
  IntrusivePtr_t<String_t> Uri() const { return uri_; }
  Status_t Uri(const IntrusivePtr_t<String_t>& value) { return AssignRecordField(uri_, value, Tag::kUriSetterName); }

private:
  IntrusivePtr_t<String_t> uri_;
};

struct NamespaceUrisTag_t {
  static constexpr const char* kUriSetterName = "travo::XmlNamespaceUris_t::Uri";
};
struct ServerUrisTag_t {
  static constexpr const char* kUriSetterName = "travo::XmlServerUris_t::Uri";
};

typedef XmlUriRecord_t<NamespaceUrisTag_t> XmlNamespaceUris_t;
typedef XmlUriRecord_t<ServerUrisTag_t> XmlServerUris_t;

}  // namespace travo

#endif
