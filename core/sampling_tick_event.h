#ifndef TRAVO_CORE_SAMPLING_TICK_EVENT_H
#define TRAVO_CORE_SAMPLING_TICK_EVENT_H

#include "core/actor_event.h"

namespace travo {

// The sampling timer of a subscription ticked.
// Posted by a timer adapter; it carries nothing.
class SamplingTickEvent_t
    : public ActorEventOf_t<SamplingTickEvent_t, ActorEventId_t::SamplingTick, &ActorEventHandler_t::OnSamplingTimer> {
public:
  SamplingTickEvent_t() {}
  ~SamplingTickEvent_t() override {}
};

}  // namespace travo

#endif
