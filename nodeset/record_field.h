#ifndef TRAVO_NODESET_RECORD_FIELD_H
#define TRAVO_NODESET_RECORD_FIELD_H

#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

// The validating setters of the NodeSet records: a field takes a reference to a given
// object and refuses an empty holder, keeping what it held. Nothing else is checked.
template <typename T>
Status_t AssignRecordField(IntrusivePtr_t<T>& field, const IntrusivePtr_t<T>& value, const char* setterName)
{
  if (!value.is_set()) return TRAVO_REPORT(setterName, BadInvalidArgument);
  field = value;
  return Status_t();
}

}  // namespace travo

#endif
