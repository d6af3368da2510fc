#ifndef TRAVO_CORE_PUBLISH_TICK_EVENT_H
#define TRAVO_CORE_PUBLISH_TICK_EVENT_H

#include "core/actor_event.h"

namespace travo {

// The publishing timer of a subscription ticked.
// Posted by a timer adapter; it carries nothing.
class PublishTickEvent_t
    : public ActorEventOf_t<PublishTickEvent_t, ActorEventId_t::PublishTick, &ActorEventHandler_t::OnPublishingTimer> {
public:
  PublishTickEvent_t() {}
  ~PublishTickEvent_t() override {}
};

}  // namespace travo

#endif
