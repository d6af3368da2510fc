#ifndef TRAVO_SERVICES_CALL_COMPLETED_EVENT_H
#define TRAVO_SERVICES_CALL_COMPLETED_EVENT_H

#include "services/operation_completed_event.h"
#include "types/method_structures.h"

namespace travo {

// The result of a method call that the application's handler finished, for one entry of a Call.
class CallCompletedEvent_t
  : public OperationCompletedEventOf_t<CallCompletedEvent_t, ActorEventId_t::CallCompleted,
                                       &ActorEventHandler_t::OnCallCompleted, IntrusivePtr_t<CallMethodResult_t>> {
public:
  explicit CallCompletedEvent_t(uint32_t index) : OperationCompletedEventOf_t(index) {}
  ~CallCompletedEvent_t() override {}
};

}  // namespace travo

#endif
