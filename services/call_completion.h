#ifndef TRAVO_SERVICES_CALL_COMPLETION_H
#define TRAVO_SERVICES_CALL_COMPLETION_H

#include <cstdint>

#include "addressspace/i_callback_call_method_completed.h"
#include "runtime/allocatable.h"
#include "services/call_completed_event.h"
#include "services/post_once_completion.h"

namespace travo {

// Handed to a method handler for one entry of a Call: the handler's result comes back
// to the Call job as a CallCompletedEvent_t.
class CallCompletion_t : public ICallbackCallMethodCompleted_t,
                         public Allocatable_t,
                         private PostOnceCompletion_t<CallCompletedEvent_t> {
public:
  CallCompletion_t() {}
  ~CallCompletion_t() override {}

  // index: the entry's place in MethodsToCall.
  Status_t Initialise(uint32_t index, const IntrusivePtr_t<IActiveObject_t>& job)
  {
    return Prepare(index, job, "travo::CallCompletion_t::Initialise");
  }

  Status_t CallMethodCompleted(const IntrusivePtr_t<CallMethodResult_t>& result,
                               const IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return CallMethodCompleted(result);
  }
  Status_t CallMethodCompleted(const IntrusivePtr_t<CallMethodResult_t>& result) override
  {
    PostOnce([&result](CallCompletedEvent_t& event) { event.Result() = result; });
    return Status_t();
  }
};

}  // namespace travo

#endif
