/*
 * Keeps one value with its status and source time in memory and serves reads and writes of it
 * under a single lock. Initialise must succeed first, since it supplies the value and prepares the
 * lock. Reads build a new DataValue_t around the shared value object; writes replace that object
 * instead of changing it, which is what lets reads share it without a deep copy.
 */
#include "examples/server/sync_reader_writer.h"

#include <new>

#include "platform/clock.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "types/data_value.h"

using travo::IntrusivePtr_t;
using travo::Status_t;

// The lock is initialised last and is not taken here, so no other thread may use the object until
// this returns Good.
Status_t SyncReaderWriter_t::Initialise(IntrusivePtr_t<travo::BaseDataType_t> initialValue)
{
  if (!initialValue.is_set()) return travo::BadInvalidArgument;
  Status_t result = initialValue->CopyTo(value);
  if (result.IsBad()) return result;
  timestamp.Value(travo::PlatformGetSystemTime());
  status = travo::Good;
  return lock.Initialise();
}

// Always true, which matches the Begin form below that answers BadNotSupported without touching
// its completion.
bool SyncReaderWriter_t::CanReadSynchronously(const travo::IVariableNode_t&) { return true; }

Status_t SyncReaderWriter_t::ReadValueAttributeBegin(
    const IntrusivePtr_t<travo::IVariableNode_t>&, uint32_t, bool,
    const IntrusivePtr_t<const travo::ArrayUA_t<travo::String_t>>&,
    const IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>&, uint32_t, uint32_t,
    const IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t>&)
{
  return travo::BadNotSupported;
}

Status_t SyncReaderWriter_t::ReadValueAttribute(const travo::IVariableNode_t&, uint32_t, bool setSourceTimestamp,
                                                const IntrusivePtr_t<const travo::ArrayUA_t<travo::String_t>>&,
                                                const IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>&,
                                                uint32_t, uint32_t, IntrusivePtr_t<travo::DataValue_t>& result,
                                                IntrusivePtr_t<travo::DiagnosticInfo_t>&)
{
  // Held until return, so value, status and timestamp come from the same write.
  travo::ScopedLock_t guard(lock);
  result.reset(new (std::nothrow) travo::SafeRefCount_t<travo::DataValue_t>());
  if (!result.is_set()) return travo::BadOutOfMemory;
  // Status and time are copied into new objects, because a later write assigns to the kept ones in
  // place.
  result->StatusCode().reset(new (std::nothrow) travo::SafeRefCount_t<travo::StatusCode_t>());
  if (!result->StatusCode().is_set()) return travo::BadOutOfMemory;
  *result->StatusCode() = status;
  // Without the flag the result carries no source timestamp.
  if (setSourceTimestamp) {
    result->SourceTimestamp().reset(new (std::nothrow) travo::SafeRefCount_t<travo::DateTime_t>());
    if (!result->SourceTimestamp().is_set()) return travo::BadOutOfMemory;
    *result->SourceTimestamp() = timestamp;
  }
  // Shares the pointer; changing the object in place anywhere would alter results already handed
  // out.
  result->Value() = value;
  return Status_t();
}

bool SyncReaderWriter_t::CanWriteSynchronously(const travo::IVariableNode_t&) { return true; }

Status_t SyncReaderWriter_t::WriteValueAttributeBegin(
    const IntrusivePtr_t<travo::IVariableNode_t>&, const IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>&,
    const IntrusivePtr_t<const travo::DataValue_t>&, uint32_t, uint32_t,
    const IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t>&)
{
  return travo::BadNotSupported;
}

Status_t SyncReaderWriter_t::WriteValueAttribute(travo::IVariableNode_t&,
                                                 const IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>&,
                                                 const IntrusivePtr_t<const travo::DataValue_t>& written, uint32_t,
                                                 uint32_t, IntrusivePtr_t<travo::DiagnosticInfo_t>&)
{
  if (!written.is_set()) return travo::BadInvalidArgument;
  travo::ScopedLock_t guard(lock);
  IntrusivePtr_t<const travo::BaseDataType_t> newValue = written->Value();
  if (newValue.is_set()) {
    // Into a new object: a data value handed out by an earlier read keeps its value.
    IntrusivePtr_t<travo::BaseDataType_t> copy;
    Status_t result = newValue->CopyTo(copy);
    // Nothing has been changed yet, so a failed copy leaves the old value, status and time
    // together.
    if (result.IsBad()) return result;
    value = copy;
  }
  IntrusivePtr_t<const travo::StatusCode_t> newStatus = written->StatusCode();
  // A part the writer leaves out keeps its old content: writing only a value after a bad status
  // leaves that bad status in force.
  if (newStatus.is_set()) status = *newStatus;
  IntrusivePtr_t<const travo::DateTime_t> newTimestamp = written->SourceTimestamp();
  if (newTimestamp.is_set()) timestamp = *newTimestamp;
  return Status_t();
}
