#ifndef TRAVO_SESSION_COMPLETE_METHOD_CALL_H
#define TRAVO_SESSION_COMPLETE_METHOD_CALL_H

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "session/get_monitored_items_event.h"

namespace travo {

// Ends a GetMonitoredItems call that no subscription can answer: a fresh result with
// the status goes to the caller's completion, whose status is returned. The caller
// has checked that there is a completion.
inline Status_t CompleteMethodCall(GetMonitoredItemsEvent_t& event, Status_t status, const char* reporter)
{
  IntrusivePtr_t<CallMethodResult_t> result(new (std::nothrow) SafeRefCount_t<CallMethodResult_t>());
  if (!result.is_set()) return TRAVO_REPORT(reporter, BadOutOfMemory);
  result->StatusCode() = status;
  event.Result() = result;
  return event.Completion()->CallMethodCompleted(result);
}

}  // namespace travo

#endif
