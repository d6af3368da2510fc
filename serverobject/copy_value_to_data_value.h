#ifndef TRAVO_SERVEROBJECT_COPY_VALUE_TO_DATA_VALUE_H
#define TRAVO_SERVEROBJECT_COPY_VALUE_TO_DATA_VALUE_H

#include <new>

#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "types/data_value.h"
#include "types/status_code.h"

namespace travo {

// A copy of the value, and a Good status code, into the data value. What was stored
// before a failure stays stored.
template <typename T>
Status_t CopyValueToDataValue(const T& value, IntrusivePtr_t<DataValue_t>& dataValue)
{
  if (!dataValue.is_set()) return TRAVO_REPORT("travo::CopyValueToDataValue<T>", BadUnexpectedError);
  IntrusivePtr_t<T> copy(new (std::nothrow) SafeRefCount_t<T>(), true);
  if (!copy.is_set()) return TRAVO_REPORT("travo::CopyValueToDataValue<T>", BadOutOfMemory);
  Status_t status = copy->CopyFrom(value);
  if (status.IsBad()) return status;
  dataValue->Value() = copy;
  IntrusivePtr_t<StatusCode_t> good(new (std::nothrow) SafeRefCount_t<StatusCode_t>(), true);
  if (!good.is_set()) return TRAVO_REPORT("travo::CopyValueToDataValue<T>", BadOutOfMemory);
  *good = Good;
  dataValue->StatusCode() = good;
  return Status_t();
}

}  // namespace travo

#endif
