/*
 * Keeps the state that monitored items share and moves an item between its modes, the report queue
 * and its end. Initialise readies the lock and joins the server-wide count; Abandon or CloseLocked
 * leaves it. An item joins the report queue on a mode change, on a Trigger from a linked item or
 * from ProcessSample, and inReportQueue_ guards against joining twice. The suffix Locked has two
 * meanings: HasNotificationsLocked and ReadLocked take the lock themselves, while the other
 * functions so named expect the caller to hold it.
 */
#include "subscription/monitored_item.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "runtime/utilities.h"
#include "types/monitoring_mode.h"

namespace travo {

MonitoredItem_t::MonitoredItem_t()
  : monitoringMode_(kSampling),
    timestampsToReturn_(TimestampsToReturn_t::Both),
    clientHandle_(0),
    samplingInterval_(1000),
    queueSize_(0),
    discardOldest_(false),
    attributeId_(kValueAttribute),
    monitoredItemId_(0),
    closed_(false),
    inReportQueue_(false),
    readPending_(false),
    readNumber_(0),
    deferredMode_(kNoDeferredMode),
    counted_(false),
    subscriptionId_(0)
{
}

// Does not lower the server-wide count; Abandon or CloseLocked must have done so before.
MonitoredItem_t::~MonitoredItem_t() {}

// Leaves the node, attribute, sampling interval, queue size and mode at the constructor's values.
Status_t MonitoredItem_t::Initialise(uint32_t monitoredItemId, uint32_t subscriptionId,
                                     const IntrusivePtr_t<SubscriptionRecord_t>& reportQueue,
                                     const IntrusivePtr_t<IRefCount_t>& userPermissions,
                                     const IntrusivePtr_t<ArrayUA_t<String_t>>& localeIds,
                                     const TimestampsToReturn_t& timestampsToReturn,
                                     const MonItemCreateRequest_t& request, uint64_t,
                                     const IntrusivePtr_t<ServerConfiguration_t>& configuration, bool)
{
  Status_t status = lock_.Initialise();
  if (status.IsBad()) return status;
  ScopedLock_t guard(lock_);
  userPermissions_ = userPermissions;
  localeIds_ = localeIds;
  reportQueue_ = reportQueue;
  configuration_ = configuration;
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::MonitoredItem_t::Initialise", BadUnexpectedError);
  configuration_->IncrementMonitoredItemCount();
  // Set at once, so that Abandon can undo the increment if a later step fails.
  counted_ = true;

  const MonParameters_t& parameters = request.RequestedParameters();
  clientHandle_ = parameters.ClientHandle().Value();
  discardOldest_ = parameters.DiscardOldest().Value();
  timestampsToReturn_ = timestampsToReturn.Value();
  monitoredItemId_ = monitoredItemId;
  subscriptionId_ = subscriptionId;

  IntrusivePtr_t<ArrayRef_t<IndexRange_t>> ranges(new (std::nothrow) SafeRefCount_t<ArrayRef_t<IndexRange_t>>());
  if (!ranges.is_set()) return TRAVO_REPORT("travo::MonitoredItem_t::Initialise", BadOutOfMemory);
  // A range that does not parse has been reported where it was read.
  status = Utilities_t::ValidateIndexRange(request.ItemToMonitor().IndexRange(), *ranges);
  if (status.IsBad()) return status;
  indexRange_ = ranges;
  return Status_t();
}

// Unlike CloseLocked it tells no listener and keeps configuration_. closed_ makes CompleteRead
// drop a read that comes in late.
void MonitoredItem_t::Abandon()
{
  ScopedLock_t guard(lock_);
  if (counted_ && configuration_.is_set()) configuration_->DecrementMonitoredItemCount();
  counted_ = false;
  ClearNotifications();
  triggeredItems_.DeleteAll();
  reportQueue_.reset();
  closed_ = true;
}

void MonitoredItem_t::CloseLocked()
{
  // A closed item has no configuration, so a second call stops here and the count drops once.
  if (!configuration_.is_set()) {
    Trace(2, "Null pointer was unexpected");
    return;
  }
  IntrusivePtr_t<IMonitoredItemListener_t> listener = configuration_->GetMonitoredItemListener();
  // Must come before node_ is reset, as the listener is given the node.
  if (listener.is_set() && node_.is_set()) listener->MonitoredItemDeleted(*node_, monitoredItemId_);
  if (counted_) configuration_->DecrementMonitoredItemCount();
  counted_ = false;
  reportQueue_.reset();
  node_.reset();
  nodeId_.reset();
  userPermissions_.reset();
  localeIds_.reset();
  triggeredItems_.DeleteAll();
  ClearNotifications();
  configuration_.reset();
  closed_ = true;
}

// The flag is taken back when the append fails, so that a later sample or trigger can try again.
Status_t MonitoredItem_t::JoinReportQueueLocked(const char* functionName)
{
  if (!reportQueue_.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  inReportQueue_ = true;
  Status_t status = reportQueue_->AddToTail(IntrusivePtr_t<MonitoredItem_t>(this));
  if (status.IsBad()) inReportQueue_ = false;
  return status;
}

// The result is written only for a mode out of range; otherwise the caller's initial value stands.
Status_t MonitoredItem_t::SetMonitoringMode(int32_t mode, StatusCode_t& result)
{
  ScopedLock_t guard(lock_);
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::MonitoredItem_t::SetMonitoringMode", BadUnexpectedError);
  if (mode < kDisabled || mode > kReporting) {
    result = BadMonitoringModeInvalid;
    NotifyModeChanged(configuration_->GetMonitoredItemListener());
    return Status_t();
  }
  // The outstanding read was started for the mode in force and its sample belongs to
  // it; the new mode takes over when the read is in, instead of being lost.
  if (readPending_) {
    // A later request replaces one still waiting: Reporting, then Disabled, leaves only Disabled.
    deferredMode_ = mode;
    return Status_t();
  }
  return ApplyModeLocked(mode);
}

// CompleteRead calls this after processing the sample, with readPending_ already cleared. A change
// to Disabled then throws the queued sample away, while one from Sampling to Reporting sends it
// off.
Status_t MonitoredItem_t::ApplyDeferredModeLocked()
{
  if (deferredMode_ == kNoDeferredMode || !configuration_.is_set()) return Status_t();
  int32_t mode = deferredMode_;
  deferredMode_ = kNoDeferredMode;
  return ApplyModeLocked(mode);
}

Status_t MonitoredItem_t::ApplyModeLocked(int32_t mode)
{
  IntrusivePtr_t<IMonitoredItemListener_t> listener = configuration_->GetMonitoredItemListener();
  Status_t status;
  if (mode != monitoringMode_) {
    monitoringMode_ = mode;
    if (mode == kDisabled) {
      ClearNotifications();
    } else if (mode == kReporting && HasNotifications() && !inReportQueue_) {
      // Samples queued in Sampling mode may not have joined the report queue; without this they
      // would wait for the next one that passes the filter.
      status = JoinReportQueueLocked("travo::MonitoredItem_t::SetMonitoringMode");
    }
  }
  NotifyModeChanged(listener);
  return status;
}

Status_t MonitoredItem_t::Trigger()
{
  ScopedLock_t guard(lock_);
  // A Reporting item needs no trigger, since ProcessSample lets it join by itself.
  if (monitoringMode_ != kSampling || inReportQueue_ || !HasNotifications()) return Status_t();
  return JoinReportQueueLocked("travo::MonitoredItem_t::Trigger");
}

Status_t MonitoredItem_t::AddTriggeredItem(const IntrusivePtr_t<MonitoredItem_t>& item)
{
  if (!item.is_set()) return TRAVO_REPORT("travo::MonitoredItem_t::AddTriggeredItem", BadInvalidArgument);
  ScopedLock_t guard(lock_);
  // One entry per link: a second one would survive the link's removal.
  triggeredItems_.ResetCurrent();
  for (IntrusivePtr_t<MonitoredItem_t> linked = triggeredItems_.GetNext(); linked.is_set();
       linked = triggeredItems_.GetNext()) {
    if (linked.get() == item.get()) return Status_t();
  }
  return triggeredItems_.AddToTail(item);
}

Status_t MonitoredItem_t::RemoveTriggeredItem(uint32_t monitoredItemId)
{
  // Declared outside the lock's scope because IsClosed below takes the other item's lock, which
  // must not happen while this one is held.
  IntrusivePtr_t<MonitoredItem_t> removed;
  {
    ScopedLock_t guard(lock_);
    triggeredItems_.ResetCurrent();
    for (IntrusivePtr_t<MonitoredItem_t> linked = triggeredItems_.GetNext(); linked.is_set();
         linked = triggeredItems_.GetNext()) {
      // The linked item's id is fixed at its creation, so it is read without its lock.
      if (linked->monitoredItemId_ == monitoredItemId) {
        removed = linked;
        triggeredItems_.DeleteCurrent();
        break;
      }
    }
  }
  if (!removed.is_set()) return TRAVO_REPORT("travo::MonitoredItem_t::RemoveTriggeredItem", BadMonitoredItemIdInvalid);
  // The link is gone all the same; the code only tells that its item had closed.
  if (removed->IsClosed()) return Status_t(BadMonitoredItemIdInvalid);
  return Status_t();
}

// Changes the flag, not the queue. Whoever takes the item out must clear it, or the item cannot
// join again.
void MonitoredItem_t::SetInReportQueue(bool inReportQueue)
{
  ScopedLock_t guard(lock_);
  inReportQueue_ = inReportQueue;
}

bool MonitoredItem_t::HasNotificationsLocked()
{
  ScopedLock_t guard(lock_);
  return HasNotifications();
}

// The field comes by reference so that it is read under the lock; passed by value, it would be
// copied before the lock is taken.
template <typename T>
T MonitoredItem_t::ReadLocked(const T& field)
{
  ScopedLock_t guard(lock_);
  return field;
}

uint32_t MonitoredItem_t::MonitoredItemId()
{
  return ReadLocked(monitoredItemId_);
}
uint32_t MonitoredItem_t::SubscriptionId()
{
  return ReadLocked(subscriptionId_);
}
uint32_t MonitoredItem_t::ClientHandle()
{
  return ReadLocked(clientHandle_);
}
uint64_t MonitoredItem_t::SamplingInterval()
{
  return ReadLocked(samplingInterval_);
}
uint32_t MonitoredItem_t::QueueSize()
{
  return ReadLocked(queueSize_);
}
bool MonitoredItem_t::DiscardOldest()
{
  return ReadLocked(discardOldest_);
}
// The mode in force, not one waiting in deferredMode_.
int32_t MonitoredItem_t::MonitoringMode()
{
  return ReadLocked(monitoringMode_);
}
int32_t MonitoredItem_t::TimestampsToReturn()
{
  return ReadLocked(timestampsToReturn_);
}
uint32_t MonitoredItem_t::AttributeId()
{
  return ReadLocked(attributeId_);
}
bool MonitoredItem_t::IsClosed()
{
  return ReadLocked(closed_);
}
bool MonitoredItem_t::InReportQueue()
{
  return ReadLocked(inReportQueue_);
}
bool MonitoredItem_t::ReadPending()
{
  return ReadLocked(readPending_);
}

// Counts under the lock directly, since ReadLocked would copy the whole list.
uint32_t MonitoredItem_t::TriggeredItemCount()
{
  ScopedLock_t guard(lock_);
  return triggeredItems_.Count();
}

}  // namespace travo
