#ifndef TRAVO_SERVICES_SERVICE_REQUEST_EVENT_H
#define TRAVO_SERVICES_SERVICE_REQUEST_EVENT_H

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

// The shape of every event that carries a request to the service that answers it: the
// actor that receives the response and the decoded request. Whoever forwards a request
// (the session to a director, a director to its job) posts a new event, so no two
// actors ever share an event; one that forwards the event it is running takes its
// payload over, which spares the shared objects a count up and down at every hop.
template <typename E, ActorEventId_t Id, Status_t (ActorEventHandler_t::*Handler)(E&), typename R>
class ServiceRequestEventOf_t : public ActorEventOf_t<E, Id, Handler> {
public:
  typedef R Request_t;

  ServiceRequestEventOf_t() {}
  ~ServiceRequestEventOf_t() override {}

  IntrusivePtr_t<IActiveObject_t>& ReplyTo() { return replyTo_; }
  const IntrusivePtr_t<IActiveObject_t>& ReplyTo() const { return replyTo_; }
  IntrusivePtr_t<R>& Request() { return request_; }
  const IntrusivePtr_t<R>& Request() const { return request_; }

  // Each member of the copy holds its own reference.
  void CopyPayloadFrom(const ServiceRequestEventOf_t& other)
  {
    replyTo_ = other.replyTo_;
    request_ = other.request_;
  }
  // The other event is left empty.
  void TakePayloadFrom(ServiceRequestEventOf_t& other)
  {
    replyTo_ = static_cast<IntrusivePtr_t<IActiveObject_t>&&>(other.replyTo_);
    request_ = static_cast<IntrusivePtr_t<R>&&>(other.request_);
  }

private:
  IntrusivePtr_t<IActiveObject_t> replyTo_;
  IntrusivePtr_t<R> request_;
};

}  // namespace travo

#endif
