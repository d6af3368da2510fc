#ifndef TRAVO_SERVICES_READ_EVENT_H
#define TRAVO_SERVICES_READ_EVENT_H

#include "services/service_request_event.h"
#include "types/read_messages.h"

namespace travo {

// A Read request on its way from the session to the attribute director and on to its job.
class ReadEvent_t : public ServiceRequestEventOf_t<ReadEvent_t, ActorEventId_t::Read,
                                                   &ActorEventHandler_t::OnReadRequest, ReadRequest_t> {
public:
  ReadEvent_t() {}
  ~ReadEvent_t() override {}
};

}  // namespace travo

#endif
