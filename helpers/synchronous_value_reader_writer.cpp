/*
 * Serves value reads and writes on the calling thread by handing whole values to the application's
 * ReadValue and WriteValue. The two Can queries answer yes for every node, which points a caller
 * to the direct methods; the Begin forms refuse and leave their completion uncalled. A read builds
 * a fresh data value and hands it over only once it is complete, while a write unwraps the value
 * and passes it on.
 */
#include "helpers/synchronous_value_reader_writer.h"

#include <new>

#include "platform/clock.h"
#include "runtime/array_ref.h"
#include "runtime/index_range.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/base_data_type.h"
#include "types/data_value.h"
#include "types/date_time.h"

namespace travo {

namespace {

// An unset pointer and an empty list both stand for the whole value, so only a list with at least
// one range counts as a range.
bool HasRange(const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange)
{
  return indexRange.is_set() && !indexRange->IsEmpty();
}

}  // namespace

bool SynchronousValueReaderWriter_t::CanReadSynchronously(const IVariableNode_t&) { return true; }

Status_t SynchronousValueReaderWriter_t::ReadValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, uint32_t, bool, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&)
{
  return TRAVO_REPORT("travo::SynchronousValueReaderWriter_t::ReadValueAttributeBegin", BadNotSupported);
}

Status_t SynchronousValueReaderWriter_t::ReadValueAttribute(
    const IVariableNode_t& node, uint32_t, bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t, uint32_t,
    IntrusivePtr_t<DataValue_t>& result, IntrusivePtr_t<DiagnosticInfo_t>&)
{
  static const char* const kName = "travo::SynchronousValueReaderWriter_t::ReadValueAttribute";
  if (HasRange(indexRange)) return TRAVO_REPORT(kName, BadNotSupported);
  // Built in a local pointer, so that each early return below leaves result as the caller passed
  // it.
  IntrusivePtr_t<DataValue_t> read(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
  if (!read.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  // The time is taken before ReadValue runs, so a slow ReadValue does not push the timestamp past
  // the start of the read.
  if (setSourceTimestamp) {
    read->SourceTimestamp().reset(new (std::nothrow) SafeRefCount_t<DateTime_t>());
    if (!read->SourceTimestamp().is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
    read->SourceTimestamp()->Value(PlatformGetSystemTime());
  }
  Status_t status = ReadValue(node, read->Value());
  if (status.IsBad()) return status;
  // A Good read without a value would leave the reader nothing to answer.
  if (!read->Value().is_set()) return TRAVO_REPORT(kName, BadInternalError);
  result = read;
  return Status_t();
}

bool SynchronousValueReaderWriter_t::CanWriteSynchronously(const IVariableNode_t&) { return true; }

Status_t SynchronousValueReaderWriter_t::WriteValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
    const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&)
{
  return TRAVO_REPORT("travo::SynchronousValueReaderWriter_t::WriteValueAttributeBegin", BadNotSupported);
}

Status_t SynchronousValueReaderWriter_t::WriteValueAttribute(
    IVariableNode_t& node, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
    const IntrusivePtr_t<const DataValue_t>& value, uint32_t, uint32_t, IntrusivePtr_t<DiagnosticInfo_t>&)
{
  static const char* const kName = "travo::SynchronousValueReaderWriter_t::WriteValueAttribute";
  // The range is tested first: a ranged write without a value is BadNotSupported, not
  // BadTypeMismatch.
  if (HasRange(indexRange)) return TRAVO_REPORT(kName, BadNotSupported);
  if (!value.is_set() || !value->Value().is_set()) return TRAVO_REPORT(kName, BadTypeMismatch);
  // The dereference relies on the check above. WriteValue's status is the answer to the write,
  // unchanged.
  return WriteValue(node, *value->Value());
}

}  // namespace travo
