#include "subscription/data_change_monitored_item.h"

#include <new>

#include "addressspace/i_address_space.h"
#include "helpers/address_space_utilities.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "types/monitoring_mode.h"
#include "types/node_class.h"

namespace travo {

namespace {

// First samples that fail for what the request asks: the client has to ask otherwise.
// Any other failure is the value's state now, which may pass (a source still waiting
// for its first value): the item is made and its first notification carries it.
bool RefusesItem(Status_t status)
{
  static const uint32_t kRefusals[] = {BadNodeIdUnknown,    BadAttributeIdInvalid, BadIndexRangeInvalid,
                                       BadIndexRangeNoData, BadNotReadable,        BadUserAccessDenied,
                                       BadTypeMismatch,     BadNotSupported,       BadOutOfMemory,
                                       BadUnexpectedError,  BadInternalError};
  for (uint32_t refusal : kRefusals) {
    if (status == refusal) return true;
  }
  return false;
}

}  // namespace

DataChangeMonitoredItem_t::DataChangeMonitoredItem_t() : samplingDepth_(0), triggersDue_(false)
{
  filter_.Trigger() = DataChangeFilter_t::kTriggerStatusValue;
  filter_.DeadbandType() = DataChangeFilter_t::kDeadbandNone;
  filter_.DeadbandValue() = 0.0;
}

DataChangeMonitoredItem_t::~DataChangeMonitoredItem_t() {}

DataChangeMonitoredItem_t::Limits_t DataChangeMonitoredItem_t::ReadLimits(ServerConfiguration_t& configuration)
{
  Limits_t limits;
  limits.timerResolution = configuration.GetTimerResolution();
  limits.minSupportedSampleRate = configuration.GetMinSupportedSampleRate();
  limits.maxQueueSize = configuration.GetMaxMonitoredItemQueueSize();
  return limits;
}

uint32_t DataChangeMonitoredItem_t::ReviseQueueSize(uint32_t requested, uint32_t maximum)
{
  if (requested > maximum) return maximum;
  if (requested == 0) return 1;
  return requested;
}

Status_t DataChangeMonitoredItem_t::Initialise(
    uint32_t monitoredItemId, uint32_t subscriptionId, const IntrusivePtr_t<SubscriptionRecord_t>& reportQueue,
    const IntrusivePtr_t<IRefCount_t>& userPermissions, const IntrusivePtr_t<ArrayUA_t<String_t>>& localeIds,
    const TimestampsToReturn_t& timestampsToReturn, const MonItemCreateRequest_t& request, uint64_t publishingInterval,
    const IntrusivePtr_t<ServerConfiguration_t>& configuration, bool secureChannel, MonItemCreateResult_t& result)
{
  Status_t status =
      MonitoredItem_t::Initialise(monitoredItemId, subscriptionId, reportQueue, userPermissions, localeIds,
                                  timestampsToReturn, request, publishingInterval, configuration, secureChannel);
  if (status.IsBad()) {
    result.StatusCode() = status;
    return Status_t();
  }

  IntrusivePtr_t<IMonitoredItemListener_t> listener;
  {
    ScopedLock_t guard(ItemLock());
    Limits_t limits = ReadLimits(*configuration_);
    listener = configuration_->GetMonitoredItemListener();
    monitoringMode_ = request.MonitoringMode().Value();
    IntrusivePtr_t<IAddressSpace_t> addressSpace = configuration_->GetAddressSpace();
    if (!addressSpace.is_set()) return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Initialise", BadUnexpectedError);
    if (monitoringMode_ < kDisabled || monitoringMode_ > kReporting) {
      result.StatusCode() = TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Initialise", BadMonitoringModeInvalid);
      return Status_t();
    }

    const ReadValueId_t& item = request.ItemToMonitor();
    nodeId_ = item.NodeId();
    const IUserPermissions_t* user = UserPermissions();
    if (!nodeId_.is_set() || user == nullptr) {
      result.StatusCode() = TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Initialise", BadNodeIdUnknown);
      return Status_t();
    }
    Status_t lookup;
    node_ = addressSpace->FindNodeForUser(*nodeId_, *user, secureChannel, lookup);
    if (!node_.is_set()) {
      result.StatusCode() = BadNodeIdUnknown;
      return Status_t();
    }

    attributeId_ = item.AttributeId().Value();
    if (!AddressSpaceUtilities_t::IsAttributeValidForNodeClass(attributeId_, node_->NodeClass())) {
      result.StatusCode() = TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Initialise", BadAttributeIdInvalid);
      return Status_t();
    }
    // Items on the EventNotifier watch events, which are not sampled here: one made
    // would never report.
    if (attributeId_ == kEventNotifierAttribute) {
      result.StatusCode() = TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Initialise", BadFilterNotAllowed);
      return Status_t();
    }

    const MonParameters_t& parameters = request.RequestedParameters();
    status = ReviseSamplingInterval(parameters.SamplingInterval().Value(), publishingInterval, limits, *node_,
                                    attributeId_, samplingInterval_);
    if (status.IsBad()) {
      result.StatusCode() = status;
      return Status_t();
    }
    queueSize_ = ReviseQueueSize(parameters.QueueSize().Value(), limits.maxQueueSize);

    status = TakeFilter(parameters.Filter(), Status_t(BadFilterNotAllowed));
    if (status.IsGood()) status = ValidateFilter();
    if (status.IsBad()) {
      result.StatusCode() = status;
      return Status_t();
    }
  }

  // Outside the lock: the first sample may set off triggers, which run unlocked.
  int32_t mode = MonitoringMode();
  if (mode == kSampling || mode == kReporting) {
    status = Sample();
    if (status.IsBad() && RefusesItem(status)) {
      // A range the value cannot serve is a range that selects nothing of it.
      result.StatusCode() = status == BadIndexRangeInvalid ? Status_t(BadIndexRangeNoData) : status;
      return Status_t();
    }
  }

  ScopedLock_t guard(ItemLock());
  if (listener.is_set()) {
    listener->MonitoredItemCreated(*node_, monitoredItemId_, samplingInterval_,
                                   TimestampsToReturn_t(timestampsToReturn_), MonitoringMode_t(monitoringMode_));
  }
  result.StatusCode() = Good;
  result.MonitoredItemId() = monitoredItemId_;
  result.RevisedSamplingInterval() = double(samplingInterval_);
  result.RevisedQueueSize() = queueSize_;
  return Status_t();
}

Status_t DataChangeMonitoredItem_t::Modify(const MonParameters_t& parameters,
                                           const TimestampsToReturn_t& timestampsToReturn, uint64_t publishingInterval,
                                           MonItemModifyResult_t& result)
{
  ScopedLock_t guard(ItemLock());
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Modify", BadUnexpectedError);
  Limits_t limits = ReadLimits(*configuration_);
  IntrusivePtr_t<IMonitoredItemListener_t> listener = configuration_->GetMonitoredItemListener();
  if (!node_.is_set()) {
    result.StatusCode() = TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Modify", BadUnexpectedError);
    return Status_t();
  }

  Status_t status = ReviseSamplingInterval(parameters.SamplingInterval().Value(), publishingInterval, limits, *node_,
                                           attributeId_, samplingInterval_);
  if (status.IsBad()) {
    result.StatusCode() = status;
    return Status_t();
  }
  queueSize_ = ReviseQueueSize(parameters.QueueSize().Value(), limits.maxQueueSize);
  discardOldest_ = parameters.DiscardOldest().Value();
  timestampsToReturn_ = timestampsToReturn.Value();

  status = SetQueueSize(queueSize_, discardOldest_);
  if (status.IsGood()) status = TakeFilter(parameters.Filter(), Status_t(BadMonitoredItemFilterUnsupported));
  if (status.IsGood()) status = ValidateFilter();
  if (status.IsBad()) {
    result.StatusCode() = status;
    return Status_t();
  }

  if (listener.is_set()) {
    listener->MonitoredItemModified(*node_, monitoredItemId_, samplingInterval_,
                                    TimestampsToReturn_t(timestampsToReturn_), MonitoringMode_t(monitoringMode_));
  }
  result.RevisedSamplingInterval() = double(samplingInterval_);
  result.RevisedQueueSize() = queueSize_;
  return Status_t();
}

void DataChangeMonitoredItem_t::Close()
{
  ScopedLock_t guard(ItemLock());
  CloseLocked();
}

Status_t DataChangeMonitoredItem_t::SetQueueSize(uint32_t size, bool discardOldest)
{
  ScopedLock_t guard(ItemLock());
  return queue_.Trim(size, discardOldest);
}

bool DataChangeMonitoredItem_t::HasNotifications()
{
  ScopedLock_t guard(ItemLock());
  return queue_.Count() > 0;
}

void DataChangeMonitoredItem_t::ClearNotifications()
{
  ScopedLock_t guard(ItemLock());
  queue_.Clear();
}

void DataChangeMonitoredItem_t::NotifyModeChanged(const IntrusivePtr_t<IMonitoredItemListener_t>& listener)
{
  ScopedLock_t guard(ItemLock());
  if (!listener.is_set() || !node_.is_set()) return;
  listener->MonitoringModeChanged(*node_, monitoredItemId_, MonitoringMode_t(monitoringMode_));
}

Status_t DataChangeMonitoredItem_t::CollectNotifications(IntrusiveList_t<Structure_t>& target, uint32_t maximum)
{
  while (maximum == 0 || target.Count() < maximum) {
    IntrusivePtr_t<QueuedDataValue_t> entry;
    {
      ScopedLock_t guard(ItemLock());
      entry = queue_.TakeFirst();
    }
    if (!entry.is_set()) return Status_t();
    if (!entry->Notification().is_set()) continue;
    Status_t status = target.AddToTail(IntrusivePtr_t<Structure_t>(entry->Notification()));
    if (status.IsBad()) return status;
  }
  return Status_t();
}

DataChangeFilter_t DataChangeMonitoredItem_t::Filter()
{
  ScopedLock_t guard(ItemLock());
  return filter_;
}

Range_t DataChangeMonitoredItem_t::EURange()
{
  ScopedLock_t guard(ItemLock());
  return Range_t(euRange_.Low().Value(), euRange_.High().Value());
}

uint32_t DataChangeMonitoredItem_t::QueuedCount()
{
  ScopedLock_t guard(ItemLock());
  return queue_.Count();
}

IntrusivePtr_t<QueuedDataValue_t> DataChangeMonitoredItem_t::QueuedAt(uint32_t index)
{
  ScopedLock_t guard(ItemLock());
  return queue_.At(index);
}

}  // namespace travo
