#ifndef TRAVO_SERVICES_RESPONSE_EVENT_H
#define TRAVO_SERVICES_RESPONSE_EVENT_H

#include "core/actor_event.h"
#include "runtime/intrusive_ptr.h"
#include "types/response_message.h"

namespace travo {

// The answer to one request, on its way to the actor that sends it to the client. The
// response carries the request id and session id of its request, by which the channel
// pairs and logs it.
class ResponseEvent_t
  : public ActorEventOf_t<ResponseEvent_t, ActorEventId_t::Response, &ActorEventHandler_t::OnSendResponse> {
public:
  ResponseEvent_t() {}
  ~ResponseEvent_t() override {}

  IntrusivePtr_t<ResponseMessage_t>& GetResponse() { return response_; }
  const IntrusivePtr_t<ResponseMessage_t>& GetResponse() const { return response_; }
  // False for an answer the channel queued to itself without owing it (its table of owed
  // answers was full): the answer stands for no request the channel took.
  bool IsOwed() const { return owed_; }
  void SetOwed(bool owed) { owed_ = owed; }

private:
  IntrusivePtr_t<ResponseMessage_t> response_;
  bool owed_ = true;
};

}  // namespace travo

#endif
