#ifndef TRAVO_TYPES_OPTIONAL_FIELD_H
#define TRAVO_TYPES_OPTIONAL_FIELD_H

#include <new>

#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

// Optional members of composite values are counted holders; an empty holder is an
// absent member. Two absent members are equal, one absent and one present are not.
template <typename T>
bool OptionalFieldsEqual(const IntrusivePtr_t<T>& left, const IntrusivePtr_t<T>& right)
{
  if (!left.is_set() || !right.is_set()) return left.is_set() == right.is_set();
  return *left == *right;
}

// "Greater" of composite values asks every member to be greater; two absent members
// do not stop that test, one absent member fails it.
template <typename T>
bool OptionalFieldGreater(const IntrusivePtr_t<T>& left, const IntrusivePtr_t<T>& right)
{
  if (!left.is_set() && !right.is_set()) return true;
  if (!left.is_set() || !right.is_set()) return false;
  return *left > *right;
}

// A new object of the field's class copied from the source's, or an absent field for
// an absent source. The copy goes to a holder of the caller's, never into the source's
// object, so copies never share field objects and the source may be the target.
template <typename T>
Status_t CopyOptionalField(const IntrusivePtr_t<T>& source, IntrusivePtr_t<T>& destination,
                           const char* functionName)
{
  if (!source.is_set()) {
    destination.reset();
    return Status_t();
  }
  IntrusivePtr_t<T> copy(new (std::nothrow) SafeRefCount_t<T>(), true);
  if (!copy.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  Status_t status = copy->CopyFrom(*source);
  if (status.IsBad()) return status;
  destination.swap(copy);
  return status;
}

}  // namespace travo

#endif
