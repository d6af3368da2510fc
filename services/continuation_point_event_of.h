#ifndef TRAVO_SERVICES_CONTINUATION_POINT_EVENT_OF_H
#define TRAVO_SERVICES_CONTINUATION_POINT_EVENT_OF_H

#include "runtime/intrusive_ptr.h"
#include "services/i_continuation_point_store.h"
#include "services/service_request_event.h"

namespace travo {

// The shape of the request events whose job reads and fills the session's continuation
// point store: the request, its answer's address, and the store, which the session
// attaches and every copy of the event holds a reference to.
template <typename E, ActorEventId_t Id, Status_t (ActorEventHandler_t::*Handler)(E&), typename R>
class ContinuationPointEventOf_t : public ServiceRequestEventOf_t<E, Id, Handler, R> {
public:
  ContinuationPointEventOf_t() {}
  ~ContinuationPointEventOf_t() override {}

  IntrusivePtr_t<IContinuationPointStore_t>& ContinuationPointStore() { return store_; }
  const IntrusivePtr_t<IContinuationPointStore_t>& ContinuationPointStore() const { return store_; }

  void CopyPayloadFrom(const ContinuationPointEventOf_t& other)
  {
    ServiceRequestEventOf_t<E, Id, Handler, R>::CopyPayloadFrom(other);
    store_ = other.store_;
  }
  void TakePayloadFrom(ContinuationPointEventOf_t& other)
  {
    ServiceRequestEventOf_t<E, Id, Handler, R>::TakePayloadFrom(other);
    store_ = static_cast<IntrusivePtr_t<IContinuationPointStore_t>&&>(other.store_);
  }

private:
  IntrusivePtr_t<IContinuationPointStore_t> store_;
};

}  // namespace travo

#endif
