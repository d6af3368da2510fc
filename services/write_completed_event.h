#ifndef TRAVO_SERVICES_WRITE_COMPLETED_EVENT_H
#define TRAVO_SERVICES_WRITE_COMPLETED_EVENT_H

#include "runtime/status.h"
#include "services/operation_completed_event.h"

namespace travo {

// The status of a Value write that the application finished later, for one entry of a Write.
class WriteCompletedEvent_t : public OperationCompletedEventOf_t<WriteCompletedEvent_t, ActorEventId_t::WriteCompleted,
                                                                 &ActorEventHandler_t::OnWriteCompleted, Status_t> {
public:
  explicit WriteCompletedEvent_t(uint32_t index) : OperationCompletedEventOf_t(index) {}
  ~WriteCompletedEvent_t() override {}
};

}  // namespace travo

#endif
