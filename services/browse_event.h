#ifndef TRAVO_SERVICES_BROWSE_EVENT_H
#define TRAVO_SERVICES_BROWSE_EVENT_H

#include "services/continuation_point_event_of.h"
#include "types/browse_messages.h"

namespace travo {

// A Browse request from the session to the view director and on to its job, with the
// session's continuation point store, which the job reads and fills.
class BrowseEvent_t : public ContinuationPointEventOf_t<BrowseEvent_t, ActorEventId_t::Browse,
                                                        &ActorEventHandler_t::OnBrowse, BrowseRequest_t> {
public:
  BrowseEvent_t() {}
  ~BrowseEvent_t() override {}
};

}  // namespace travo

#endif
