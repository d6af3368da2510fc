#ifndef TRAVO_SERVICES_WRITE_EVENT_H
#define TRAVO_SERVICES_WRITE_EVENT_H

#include "services/service_request_event.h"
#include "types/write_messages.h"

namespace travo {

// A Write request on its way from the session to the attribute director and on to its job.
class WriteEvent_t : public ServiceRequestEventOf_t<WriteEvent_t, ActorEventId_t::Write,
                                                    &ActorEventHandler_t::OnWriteRequest, WriteRequest_t> {
public:
  WriteEvent_t() {}
  ~WriteEvent_t() override {}
};

}  // namespace travo

#endif
