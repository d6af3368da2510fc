/*
 * Turns a sampling interval into a number of timer ticks and samples the group's items each time
 * that many have passed.
 */
#include "subscription/sampling_group.h"

#include "runtime/trace.h"

namespace travo {

void Subscription_t::SamplingGroup_t::Initialise(uint64_t interval, uint32_t timerResolution)
{
  samplingInterval = interval;
  // Rounds down: 250 at a resolution of 100 gives 2 ticks, and 50 gives 0, raised to 1 below.
  uint64_t ticks = timerResolution == 0 ? interval : interval / timerResolution;
  if (ticks == 0) ticks = 1;
  if (ticks > UINT32_MAX) ticks = UINT32_MAX;
  ticksPerSample = static_cast<uint32_t>(ticks);
  countdown = ticksPerSample;
}

Status_t Subscription_t::SamplingGroup_t::SampleMonitoredItems()
{
  if (countdown > 1) {
    --countdown;
    return Status_t();
  }
  // Restarted before the items run, so an early return for lack of memory still leaves a full
  // countdown.
  countdown = ticksPerSample;
  uint32_t count = items.Count();
  items.ResetCurrent();
  for (uint32_t i = 0; i < count; ++i) {
    IntrusivePtr_t<MonitoredItem_t> item = items.GetNext();
    if (!item.is_set()) break;
    Status_t status = item->Sample();
    if (status.IsBad()) {
      Trace(1, "Monitored Item Cycle Failed");
      if (status.IsOutOfMemory()) return status;
    }
  }
  return Status_t();
}

}  // namespace travo
