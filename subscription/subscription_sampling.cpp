/*
 * Sorts a subscription's monitored items into groups by sampling interval, so that a tick can
 * sample them group by group. The add and remove methods look up the group by interval, create it
 * for its first item and drop it with its last. The lookup and the tick walk the same list with
 * the list's own cursor, so neither may run inside the other's loop.
 */
#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "subscription/sampling_group.h"
#include "subscription/subscription.h"

namespace travo {

Status_t Subscription_t::SampleAllGroups()
{
  Status_t status;
  samplingGroups_.ResetCurrent();
  for (uint32_t i = 0, count = samplingGroups_.Count(); i < count; ++i) {
    IntrusivePtr_t<SamplingGroup_t> group = samplingGroups_.GetNext();
    if (!group.is_set()) continue;
    status = group->SampleMonitoredItems();
    if (status.IsBad()) break;
  }
  // Runs after a failed group too, so an error does not skip the end of the tick.
  SamplingTickDone();
  return status;
}

IntrusivePtr_t<Subscription_t::SamplingGroup_t> Subscription_t::FindSamplingGroup(uint64_t samplingInterval)
{
  samplingGroups_.ResetCurrent();
  for (uint32_t i = 0, count = samplingGroups_.Count(); i < count; ++i) {
    IntrusivePtr_t<SamplingGroup_t> group = samplingGroups_.GetNext();
    if (group.is_set() && group->samplingInterval == samplingInterval) return group;
  }
  return IntrusivePtr_t<SamplingGroup_t>();
}

Status_t Subscription_t::AddItemToSamplingGroup(const IntrusivePtr_t<MonitoredItem_t>& item)
{
  if (!item.is_set()) return TRAVO_REPORT("travo::Subscription_t::AddItemToSamplingGroup", BadUnexpectedError);
  uint64_t interval = item->SamplingInterval();
  IntrusivePtr_t<SamplingGroup_t> group = FindSamplingGroup(interval);
  // Items with intervals 100, 100 and 250 end up in two groups: the second 100 joins here, the 250
  // gets a new group below.
  if (group.is_set()) return group->items.AddToTail(item);

  group.reset(new (std::nothrow) SafeRefCount_t<SamplingGroup_t>());
  if (!group.is_set()) return TRAVO_REPORT("travo::Subscription_t::AddItemToSamplingGroup", BadOutOfMemory);
  if (!configuration_.is_set())
    return TRAVO_REPORT("travo::Subscription_t::AddItemToSamplingGroup", BadUnexpectedError);
  group->Initialise(interval, configuration_->GetTimerResolution());
  Status_t status = samplingGroups_.AddToTail(group);
  if (status.IsBad()) return status;
  status = group->items.AddToTail(item);
  // A group that could not take its first item must not stay behind empty.
  if (status.IsBad()) samplingGroups_.DeleteLast();
  return status;
}

void Subscription_t::RemoveItemFromSamplingGroup(const IntrusivePtr_t<MonitoredItem_t>& item)
{
  if (!item.is_set()) {
    Trace(2, "Null pointer was unexpected");
    return;
  }
  // The group is found by the item's present interval, so an item must be removed before that
  // interval changes.
  IntrusivePtr_t<SamplingGroup_t> group = FindSamplingGroup(item->SamplingInterval());
  if (!group.is_set()) return;
  if (!group->items.Remove(item.get()).is_set()) return;
  if (group->items.Count() == 0) samplingGroups_.Remove(group.get());
}

}  // namespace travo
