#ifndef TRAVO_SUBSCRIPTION_SAMPLING_GROUP_H
#define TRAVO_SUBSCRIPTION_SAMPLING_GROUP_H

#include <cstdint>

#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "subscription/monitored_item.h"
#include "subscription/subscription.h"

namespace travo {

// The monitored items of one sampling interval, which share one countdown of sampling
// ticks: a tick costs one decrement per group, and only a group that falls due walks
// its items.
class Subscription_t::SamplingGroup_t : public IRefCount_t, public Allocatable_t {
public:
  SamplingGroup_t() : samplingInterval(0), ticksPerSample(1), countdown(1) {}
  ~SamplingGroup_t() override {}
  SamplingGroup_t(const SamplingGroup_t&) = delete;
  SamplingGroup_t& operator=(const SamplingGroup_t&) = delete;

  // Sets the interval and the ticks it takes at the timer resolution: at least one
  // tick, so a group faster than the timer samples at every tick.
  void Initialise(uint64_t interval, uint32_t timerResolution);
  // One tick: counts down and, when due, samples every item. A failing item is traced
  // and the others still sampled; only running out of memory stops the round.
  Status_t SampleMonitoredItems();

  uint64_t samplingInterval;
  uint32_t ticksPerSample;
  uint32_t countdown;
  IntrusiveList_t<MonitoredItem_t> items;
};

}  // namespace travo

#endif
