#ifndef TRAVO_CORE_ACTOR_EVENT_H
#define TRAVO_CORE_ACTOR_EVENT_H

#include "core/actor_event_handler.h"
#include "core/actor_event_id.h"
#include "core/event_queue_item.h"
#include "runtime/allocatable.h"
#include "runtime/scoped_ptr.h"

namespace travo {

// The base of every event: one heap object with one owner at a time (the poster's
// holder, the target's queue, the run that processes it). Payload fields own what
// they carry, so deleting the event releases everything in it.
class ActorEvent_t : public EventQueueItem_t, public Allocatable_t {
public:
  ActorEvent_t() {}
  ~ActorEvent_t() override {}
  ActorEvent_t(const ActorEvent_t&) = delete;
  ActorEvent_t& operator=(const ActorEvent_t&) = delete;

  void SetNext(ScopedPtr_t<EventQueueItem_t>& next) override { next_.swap(next); }
  ScopedPtr_t<EventQueueItem_t>& NextLink() override { return next_; }

private:
  ScopedPtr_t<EventQueueItem_t> next_;  // only while queued: owns the next queued event
};

// The shape of every concrete event class: E names its own number and the handler of
// that number, and dispatch is one call to it.
//   class ReadEvent_t : public ActorEventOf_t<ReadEvent_t, ActorEventId_t::Read,
//                                             &ActorEventHandler_t::OnReadRequest> { payload };
template <typename E, ActorEventId_t Id, Status_t (ActorEventHandler_t::*Handler)(E&)>
class ActorEventOf_t : public ActorEvent_t {
public:
  static constexpr ActorEventId_t kId = Id;

  Status_t Dispatch(ActorEventHandler_t& handler) override { return (handler.*Handler)(static_cast<E&>(*this)); }
};

}  // namespace travo

#endif
