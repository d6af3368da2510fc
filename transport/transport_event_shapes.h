#ifndef TRAVO_TRANSPORT_TRANSPORT_EVENT_SHAPES_H
#define TRAVO_TRANSPORT_TRANSPORT_EVENT_SHAPES_H

#include <cstdint>

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// The payload shapes that several transport events share; each concrete event is one
// line naming its number and handler.

// Carries the status that a connection sends in its Error message before it closes.
template <typename E, ActorEventId_t Id, Status_t (ActorEventHandler_t::*Handler)(E&)>
class StatusEventOf_t : public ActorEventOf_t<E, Id, Handler> {
public:
  StatusEventOf_t() {}
  explicit StatusEventOf_t(Status_t status) : status_(status) {}
  Status_t& GetStatus() { return status_; }

private:
  Status_t status_;
};

// Names one secure channel by its SecureChannelId.
template <typename E, ActorEventId_t Id, Status_t (ActorEventHandler_t::*Handler)(E&)>
class ChannelIdEventOf_t : public ActorEventOf_t<E, Id, Handler> {
public:
  ChannelIdEventOf_t() : channelId_(0) {}
  explicit ChannelIdEventOf_t(uint32_t channelId) : channelId_(channelId) {}
  uint32_t& ChannelId() { return channelId_; }

private:
  uint32_t channelId_;
};

// Carries one actor (a connection or a channel).
template <typename E, ActorEventId_t Id, Status_t (ActorEventHandler_t::*Handler)(E&)>
class ActorPayloadEventOf_t : public ActorEventOf_t<E, Id, Handler> {
public:
  ActorPayloadEventOf_t() {}
  explicit ActorPayloadEventOf_t(const IntrusivePtr_t<IActiveObject_t>& actor) : actor_(actor) {}

protected:
  IntrusivePtr_t<IActiveObject_t>& Actor() { return actor_; }

private:
  IntrusivePtr_t<IActiveObject_t> actor_;
};

}  // namespace travo

#endif
