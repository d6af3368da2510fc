#ifndef TRAVO_SERVICES_CALL_JOB_H
#define TRAVO_SERVICES_CALL_JOB_H

#include <cstdint>

#include "services/call_completed_event.h"
#include "services/call_request_event.h"
#include "services/operation_job.h"
#include "types/call_messages.h"
#include "types/method_structures.h"

namespace travo {

// Carries out one Call: checks each CallMethodRequest (object, method, arguments, the
// user's right to execute) and hands it to the method's handler with a
// CallCompletion_t. Calls always complete through the completion, so the job answers
// once the last CallCompletedEvent_t is in, or at once when no call was started.
class CallJob_t : public OperationJob_t<CallJob_t, CallRequest_t, CallResponse_t, CallMethodResult_t> {
public:
  CallJob_t() : OperationJob_t(&ServerConfiguration_t::LentMethodServiceDirector) {}
  ~CallJob_t() override {}

private:
  friend class OperationJob_t<CallJob_t, CallRequest_t, CallResponse_t, CallMethodResult_t>;

  class Initial_t : public ActorState_t {
  public:
    explicit Initial_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnCallRequest(CallRequestEvent_t& event) override
    {
      return Actor().HandleRequest(event, "travo::CallJob_t::Initial_t::HandleCallRequest",
                                   "travo::CallJob_t::ProcessRequest");
    }
  };
  class AwaitingCompletion_t : public ActorState_t {
  public:
    explicit AwaitingCompletion_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnCallCompleted(CallCompletedEvent_t& event) override { return Actor().HandleCallCompleted(event); }
  };

  Status_t HandleCallCompleted(CallCompletedEvent_t& event);

  static const ArrayUA_t<CallMethodRequest_t>& Operations(const CallRequest_t& request)
  {
    return request.MethodsToCall();
  }
  static uint32_t MaxOperations(ServerConfiguration_t& configuration)
  {
    return configuration.GetMaxNodesPerMethodCall();
  }
  static IntrusivePtr_t<IServiceListener_t> Listener(ServerConfiguration_t& configuration)
  {
    return configuration.GetCallListener();
  }
  Status_t CheckRequest() { return Status_t(); }
  // The checks of one call, then its start.
  Status_t ProcessOperation(uint32_t index, const CallMethodRequest_t& entry,
                            IntrusivePtr_t<CallMethodResult_t>& result);
  Status_t SettleWith(CallMethodResult_t& result, Status_t status);
};

}  // namespace travo

#endif
