#ifndef TRAVO_SERVICES_BROWSE_NEXT_EVENT_H
#define TRAVO_SERVICES_BROWSE_NEXT_EVENT_H

#include "services/i_continuation_point_store.h"
#include "services/service_request_event.h"
#include "types/browse_messages.h"

namespace travo {

// A BrowseNext request from the session to the view director and on to its job, with the
// session's continuation point store, which the job reads and fills.
class BrowseNextEvent_t : public ServiceRequestEventOf_t<BrowseNextEvent_t, ActorEventId_t::BrowseNext,
                                                         &ActorEventHandler_t::OnBrowseNext, BrowseNextRequest_t> {
public:
  BrowseNextEvent_t() {}
  ~BrowseNextEvent_t() override {}

  IntrusivePtr_t<IContinuationPointStore_t>& ContinuationPointStore() { return store_; }
  const IntrusivePtr_t<IContinuationPointStore_t>& ContinuationPointStore() const { return store_; }

  void CopyPayloadFrom(const BrowseNextEvent_t& other)
  {
    ServiceRequestEventOf_t::CopyPayloadFrom(other);
    store_ = other.store_;
  }

private:
  IntrusivePtr_t<IContinuationPointStore_t> store_;
};

}  // namespace travo

#endif
