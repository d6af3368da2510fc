/*
 * Holds the URI, version and publication date of one model. XmlNodesetIO_t::ReadModel fills it
 * from the element's attributes through the non-const accessors; an absent attribute leaves its
 * member as constructed.
 */
#ifndef TRAVO_NODESET_XML_MODEL_H
#define TRAVO_NODESET_XML_MODEL_H

#include "nodeset/record_field.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/date_time.h"
#include "types/string.h"

namespace travo {

// One Model (or RequiredModel) element of a NodeSet header.
class XmlModel_t : public IRefCount_t, public Allocatable_t {
public:
  typedef IntrusiveList_t<XmlModel_t> ModelList_t;

  XmlModel_t() {}
  ~XmlModel_t() override {}
  XmlModel_t(const XmlModel_t&) = delete;
  XmlModel_t& operator=(const XmlModel_t&) = delete;

  IntrusivePtr_t<String_t>& ModelUri() { return modelUri_; }
  IntrusivePtr_t<String_t> ModelUri() const { return modelUri_; }
  Status_t ModelUri(const IntrusivePtr_t<String_t>& value)
  {
    return AssignRecordField(modelUri_, value, "travo::XmlModel_t::ModelUri");
  }

  IntrusivePtr_t<String_t>& Version() { return version_; }
  IntrusivePtr_t<String_t> Version() const { return version_; }
  Status_t Version(const IntrusivePtr_t<String_t>& value)
  {
    return AssignRecordField(version_, value, "travo::XmlModel_t::Version");
  }

  // The date is held by value, so unlike the pointer members it has no unset state to test for.
  // Its setter copies and passes on the status of CopyFrom.
  DateTime_t& PublicationDate() { return publicationDate_; }
  const DateTime_t& PublicationDate() const { return publicationDate_; }
  Status_t PublicationDate(const DateTime_t& value) { return publicationDate_.CopyFrom(value); }

  // The importer keeps required models in a list of its own and leaves this unset.
  IntrusivePtr_t<ModelList_t>& RequiredModels() { return requiredModels_; }
  IntrusivePtr_t<ModelList_t> RequiredModels() const { return requiredModels_; }
  Status_t RequiredModels(const IntrusivePtr_t<ModelList_t>& value)
  {
    return AssignRecordField(requiredModels_, value, "travo::XmlModel_t::RequiredModels");
  }

private:
  // May stay unset: ReadModel keeps a model without a URI but then has nothing to add to the URIs
  // that go into the namespace merge.
  IntrusivePtr_t<String_t> modelUri_;
  IntrusivePtr_t<String_t> version_;
  DateTime_t publicationDate_;
  IntrusivePtr_t<ModelList_t> requiredModels_;
};

}  // namespace travo

#endif
