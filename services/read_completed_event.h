#ifndef TRAVO_SERVICES_READ_COMPLETED_EVENT_H
#define TRAVO_SERVICES_READ_COMPLETED_EVENT_H

#include "services/operation_completed_event.h"
#include "types/data_value.h"

namespace travo {

// A value that the application delivered later, for one entry of a Read.
class ReadCompletedEvent_t
  : public OperationCompletedEventOf_t<ReadCompletedEvent_t, ActorEventId_t::ReadCompleted,
                                       &ActorEventHandler_t::OnReadCompleted, IntrusivePtr_t<DataValue_t>> {
public:
  explicit ReadCompletedEvent_t(uint32_t index) : OperationCompletedEventOf_t(index) {}
  ~ReadCompletedEvent_t() override {}
};

}  // namespace travo

#endif
