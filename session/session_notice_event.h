#ifndef TRAVO_SESSION_SESSION_NOTICE_EVENT_H
#define TRAVO_SESSION_SESSION_NOTICE_EVENT_H

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "runtime/intrusive_ptr.h"
#include "types/node_id.h"

namespace travo {

// What the session notices between the session director, the secure channels and the
// sessions carry: the session actor and the two identifiers a channel keeps in its
// record of it. The identifiers are the session's own shared objects; nobody changes
// them.
template <typename E, ActorEventId_t Id, Status_t (ActorEventHandler_t::*Handler)(E&)>
class SessionNoticeEventOf_t : public ActorEventOf_t<E, Id, Handler> {
public:
  SessionNoticeEventOf_t() {}
  ~SessionNoticeEventOf_t() override {}

  IntrusivePtr_t<IActiveObject_t>& Session() { return session_; }
  IntrusivePtr_t<const NodeId_t>& AuthenticationToken() { return authenticationToken_; }
  IntrusivePtr_t<const NodeId_t>& SessionId() { return sessionId_; }

private:
  IntrusivePtr_t<IActiveObject_t> session_;
  IntrusivePtr_t<const NodeId_t> authenticationToken_;
  IntrusivePtr_t<const NodeId_t> sessionId_;
};

}  // namespace travo

#endif
