/*
 * Runs a method call to its end inside CallMethodBegin: the request's inputs go to the
 * application's Call, which fills the result's output arguments. Success is reported through the
 * completion, whose status is then returned; a failure is reported by the returned status alone,
 * and the completion is not called.
 */
#include "helpers/synchronous_method_handler.h"

#include "addressspace/i_callback_call_method_completed.h"
#include "runtime/trace.h"
#include "types/method_structures.h"

namespace travo {

Status_t SynchronousMethodHandler_t::CallMethodBegin(const IntrusivePtr_t<const NodeId_t>&, uint32_t,
                                                     const IUserPermissions_t&, uint32_t,
                                                     const IntrusivePtr_t<IObjectNode_t>&,
                                                     const IntrusivePtr_t<IMethodNode_t>&,
                                                     const IntrusivePtr_t<const CallMethodRequest_t>& request,
                                                     const IntrusivePtr_t<CallMethodResult_t>& result,
                                                     const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion)
{
  if (!request.is_set() || !result.is_set() || !completion.is_set()) {
    return TRAVO_REPORT("travo::SynchronousMethodHandler_t::CallMethodBegin", BadInvalidArgument);
  }
  // A reference into the result, so Call writes its outputs straight into the object that the
  // completion receives.
  ArrayUA_t<BaseDataType_t>& outputs = result->OutputArguments();
  Status_t status = outputs.Clear();
  if (status.IsGood()) status = Call(request->InputArguments(), outputs);
  if (status.IsBad()) {
    // Outputs made before the failure are no answer.
    outputs.Clear();
    return status;
  }
  // Set only after Call has succeeded; on failure the result's status code stays as it came.
  result->StatusCode() = Good;
  return completion->CallMethodCompleted(result);
}

}  // namespace travo
