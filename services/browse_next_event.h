#ifndef TRAVO_SERVICES_BROWSE_NEXT_EVENT_H
#define TRAVO_SERVICES_BROWSE_NEXT_EVENT_H

#include "services/continuation_point_event_of.h"
#include "types/browse_messages.h"

namespace travo {

// A BrowseNext request from the session to the view director and on to its job, with the
// session's continuation point store, which the job reads and fills.
class BrowseNextEvent_t
  : public ContinuationPointEventOf_t<BrowseNextEvent_t, ActorEventId_t::BrowseNext, &ActorEventHandler_t::OnBrowseNext,
                                      BrowseNextRequest_t> {
public:
  BrowseNextEvent_t() {}
  ~BrowseNextEvent_t() override {}
};

}  // namespace travo

#endif
