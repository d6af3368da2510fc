/*
 * Answers reads of a computed variable on the spot and refuses writes. The asynchronous read is
 * built on the synchronous one: it makes a data value, has ReadValueAttribute fill it through the
 * subclass's Read, and hands it to the completion before it returns. No state is kept here, so a
 * read depends only on its arguments and on what Read computes.
 */
#include "serverobject/server_variable_value.h"

#include <new>

#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "addressspace/i_variable_node.h"
#include "platform/clock.h"
#include "runtime/array_ref.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/string.h"

namespace travo {

bool ServerVariableValue_t::CanReadSynchronously(const IVariableNode_t&) { return true; }

// True although writes are refused: the refusal is known at once, so there is nothing to wait for.
bool ServerVariableValue_t::CanWriteSynchronously(const IVariableNode_t&) { return true; }

Status_t ServerVariableValue_t::ReadValueAttribute(const IVariableNode_t&, uint32_t, bool setSourceTimestamp,
                                                   const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                                                   const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t,
                                                   uint32_t, IntrusivePtr_t<DataValue_t>& result,
                                                   IntrusivePtr_t<DiagnosticInfo_t>&)
{
  // A data value brought by the caller is filled in place; a new one is made only where there is
  // none.
  if (!result.is_set()) {
    result = IntrusivePtr_t<DataValue_t>(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
    if (!result.is_set()) return TRAVO_REPORT("travo::ServerVariableValue_t::ReadValueAttribute", BadOutOfMemory);
  }
  if (setSourceTimestamp) {
    // Taken before the value, so the source timestamp is never later than the value.
    IntrusivePtr_t<DateTime_t> now(new (std::nothrow) SafeRefCount_t<DateTime_t>(), true);
    if (!now.is_set()) return TRAVO_REPORT("travo::ServerVariableValue_t::ReadValueAttribute", BadOutOfMemory);
    now->Value(PlatformGetSystemTime());
    // Set before Read runs, so a Read that fails can leave a timestamp behind in the result; the
    // returned status decides whether the result counts.
    result->SourceTimestamp() = now;
  }
  return Read(result);
}

Status_t ServerVariableValue_t::ReadValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>& node, uint32_t maxAge, bool setSourceTimestamp,
    const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId, uint32_t timeoutHint,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  IntrusivePtr_t<DataValue_t> dataValue(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
  if (!dataValue.is_set()) {
    return TRAVO_REPORT("travo::ServerVariableValue_t::ReadValueAttributeBegin", BadOutOfMemory);
  }
  // ReadValueAttribute takes the node by reference, so an unset pointer has to be stopped before
  // the call.
  if (!node.is_set()) return TRAVO_REPORT("travo::ServerVariableValue_t::ReadValueAttributeBegin", BadUnexpectedError);
  if (!completion.is_set()) {
    return TRAVO_REPORT("travo::ServerVariableValue_t::ReadValueAttributeBegin", BadInvalidArgument);
  }
  IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
  Status_t status = ReadValueAttribute(*node, maxAge, setSourceTimestamp, localeIds, indexRange, jobId, timeoutHint,
                                       dataValue, diagnosticInfo);
  // On failure the completion is not called; the caller learns of it from the returned status
  // alone.
  if (status.IsBad()) return status;
  // The completion's own status becomes the result of this call.
  return completion->ReadValueAttributeCompleted(dataValue);
}

Status_t ServerVariableValue_t::WriteValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
    const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&)
{
  // The completion is not called: the refusal is told by the return value only, so a caller must
  // not wait for a callback.
  return TRAVO_REPORT("travo::ServerVariableValue_t::WriteValueAttributeBegin", BadNotWritable);
}

Status_t ServerVariableValue_t::WriteValueAttribute(IVariableNode_t&,
                                                    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                                    const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
                                                    IntrusivePtr_t<DiagnosticInfo_t>&)
{
  return TRAVO_REPORT("travo::ServerVariableValue_t::WriteValueAttribute", BadNotWritable);
}

}  // namespace travo
