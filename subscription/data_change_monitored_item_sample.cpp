#include <cstdint>
#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_variable_node.h"
#include "helpers/address_space_utilities.h"
#include "platform/clock.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "subscription/data_change_monitored_item.h"
#include "subscription/sample_read_completion.h"
#include "types/access_level.h"
#include "types/date_time.h"
#include "types/node_class.h"

namespace travo {

namespace {

constexpr uint8_t kCurrentRead = 0x01;
// InfoType DataValue and Overflow, which the notification queue sets on a code.
constexpr uint32_t kOverflowBits = 0x480;

// The sampling interval as the read's time-out hint.
uint32_t TimeoutHintOf(uint64_t samplingInterval)
{
  return samplingInterval > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(samplingInterval);
}

}  // namespace

Status_t DataChangeMonitoredItem_t::Sample()
{
  Status_t status;
  {
    ScopedLock_t guard(ItemLock());
    ++samplingDepth_;
    status = SampleLocked();
    // Memory that ran out says nothing of the value; any other failure does. The failure
    // is still returned, for the sampling cycle's trace.
    if (status.IsBad() && !status.IsOutOfMemory()) {
      Status_t queued = ProcessFailedSample(status);
      if (queued.IsOutOfMemory()) status = queued;
    }
    --samplingDepth_;
  }
  Status_t triggered = RunDeferredTriggers();
  return status.IsBad() ? status : triggered;
}

Status_t DataChangeMonitoredItem_t::ProcessFailedSample(Status_t failure)
{
  const IntrusivePtr_t<QueuedDataValue_t>& last = queue_.Last();
  DataValue_t* lastValue = last.is_set() ? last->Value() : nullptr;
  // The queue may have marked the last entry's code with its overflow bits.
  if (lastValue != nullptr && !lastValue->Value().is_set() && lastValue->StatusCode().is_set() &&
      (lastValue->StatusCode()->Value().Value() & ~kOverflowBits) == failure.Value()) {
    return Status_t();
  }
  IntrusivePtr_t<DataValue_t> value(new (std::nothrow) SafeRefCount_t<DataValue_t>());
  if (!value.is_set()) return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::ProcessFailedSample", BadOutOfMemory);
  value->StatusCode().reset(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
  if (!value->StatusCode().is_set()) {
    return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::ProcessFailedSample", BadOutOfMemory);
  }
  *value->StatusCode() = failure;
  return ProcessSample(value);
}

Status_t DataChangeMonitoredItem_t::SampleLocked()
{
  if (monitoringMode_ == kDisabled) return Status_t();
  // The read still out brings this interval's value: a second one could overtake it.
  if (readPending_) return Status_t();
  if (!node_.is_set() || !configuration_.is_set()) {
    return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Sample", BadUnexpectedError);
  }

  // A node taken out of the address space may have been put back under the same id:
  // the item follows the node that holds the id now.
  if (node_->IsRemoved()) {
    IntrusivePtr_t<IAddressSpace_t> addressSpace = configuration_->GetAddressSpace();
    if (!addressSpace.is_set() || !nodeId_.is_set()) {
      return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Sample", BadUnexpectedError);
    }
    Status_t lookup;
    IntrusivePtr_t<INode_t> found = addressSpace->FindNode(*nodeId_, lookup);
    if (lookup.IsBad()) return lookup;
    if (!found.is_set()) return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Sample", BadNodeIdUnknown);
    node_ = found;
  }

  const IUserPermissions_t* user = UserPermissions();
  IVariableNode_t* variable = nullptr;
  bool synchronous = true;
  if (attributeId_ == kValueAttribute && node_->NodeClass().Value() == NodeClass_t::Variable) {
    variable = RuntimeCast<IVariableNode_t*>(node_.get());
    if (variable == nullptr) return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Sample", BadTypeMismatch);
    if ((variable->AccessLevel().Value() & kCurrentRead) == 0) {
      return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Sample", BadNotReadable);
    }
    if (user == nullptr) return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Sample", BadUnexpectedError);
    if ((variable->UserAccessLevel(*user).Value() & kCurrentRead) == 0) {
      return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Sample", BadUserAccessDenied);
    }
    synchronous = variable->CanReadValueSynchronously();
  }

  uint32_t timeoutHint = TimeoutHintOf(samplingInterval_);
  TimestampsToReturn_t timestamps(timestampsToReturn_);
  if (synchronous) {
    IntrusivePtr_t<DataValue_t> value(new (std::nothrow) SafeRefCount_t<DataValue_t>());
    if (!value.is_set()) return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Sample", BadOutOfMemory);
    if (user == nullptr || !localeIds_.is_set() || !indexRange_.is_set()) {
      return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Sample", BadUnexpectedError);
    }
    Status_t status = AddressSpaceUtilities_t::ReadNodeAttributeSynchronously(
        *node_, attributeId_, *user, *localeIds_, 0, timeoutHint, timestamps, *indexRange_, *value);
    if (status.IsBad()) return status;
    if (!value->Value().is_set() && !value->StatusCode().is_set()) {
      return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Sample", BadNotReadable);
    }
    return ProcessSample(value);
  }

  IntrusivePtr_t<SampleReadCompletion_t> completion(new (std::nothrow) SafeRefCount_t<SampleReadCompletion_t>());
  if (!completion.is_set()) return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::Sample", BadOutOfMemory);
  completion->Initialise(IntrusivePtr_t<DataChangeMonitoredItem_t>(this), readNumber_ + 1);
  // Marked before the read starts: a source that completes at once, on this thread,
  // finds the mark and clears it.
  readPending_ = true;
  ++readNumber_;
  Status_t status =
      variable->BeginReadValue(0, timestamps, IntrusivePtr_t<const ArrayUA_t<String_t>>(localeIds_),
                               IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(indexRange_), 0, timeoutHint, completion);
  if (status.IsBad()) readPending_ = false;
  return status;
}

Status_t DataChangeMonitoredItem_t::CompleteRead(uint32_t read, const IntrusivePtr_t<DataValue_t>& value)
{
  Status_t status;
  {
    ScopedLock_t guard(ItemLock());
    // A read that outlived its item has nobody left to report to; one that is not the
    // outstanding read brings an older value than the one on its way.
    if (closed_ || !readPending_ || read != readNumber_) return Status_t();
    readPending_ = false;
    ++samplingDepth_;
    if (value.is_set()) {
      status = ProcessSample(value);
    } else {
      status = TRAVO_REPORT("travo::DataChangeMonitoredItem_t::CompleteRead", BadNoData);
    }
    Status_t applied = ApplyDeferredModeLocked();
    if (status.IsGood()) status = applied;
    --samplingDepth_;
  }
  Status_t triggered = RunDeferredTriggers();
  return status.IsBad() ? status : triggered;
}

Status_t DataChangeMonitoredItem_t::ProcessSample(const IntrusivePtr_t<DataValue_t>& value)
{
  if (!value.is_set()) return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::ProcessSample", BadUnexpectedError);
  DataValue_t& sample = *value;
  if (timestampsToReturn_ == TimestampsToReturn_t::Server || timestampsToReturn_ == TimestampsToReturn_t::Both) {
    IntrusivePtr_t<DateTime_t> now(new (std::nothrow) SafeRefCount_t<DateTime_t>());
    if (!now.is_set()) return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::ProcessSample", BadOutOfMemory);
    *now = PlatformGetSystemTime();
    sample.ServerTimestamp() = now;
  }
  if (timestampsToReturn_ == TimestampsToReturn_t::Server || timestampsToReturn_ == TimestampsToReturn_t::Neither) {
    sample.SourceTimestamp().reset();
    sample.SourcePicoseconds().reset();
  }
  if (!sample.StatusCode().is_set()) {
    sample.StatusCode().reset(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
    if (!sample.StatusCode().is_set())
      return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::ProcessSample", BadOutOfMemory);
    *sample.StatusCode() = Good;
  }

  const IntrusivePtr_t<QueuedDataValue_t>& last = queue_.Last();
  DataValue_t* lastValue = last.is_set() ? last->Value() : nullptr;
  if (lastValue != nullptr) {
    if (!filter_.PassesFilter(sample, *lastValue, euRange_)) return Status_t();
    queue_.ForgetLast();
  }

  IntrusivePtr_t<QueuedDataValue_t> entry(new (std::nothrow) SafeRefCount_t<QueuedDataValue_t>());
  if (!entry.is_set()) return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::ProcessSample", BadOutOfMemory);
  Status_t status = entry->Initialise();
  if (status.IsBad()) return status;
  if (!entry->Notification().is_set()) {
    return TRAVO_REPORT("travo::DataChangeMonitoredItem_t::ProcessSample", BadUnexpectedError);
  }
  entry->Notification()->ClientHandle() = clientHandle_;
  entry->Notification()->Value() = value;

  if (triggeredItems_.Count() > 0) triggersDue_ = true;
  if (monitoringMode_ == kReporting && !inReportQueue_) {
    status = JoinReportQueueLocked("travo::DataChangeMonitoredItem_t::ProcessSample");
    if (status.IsBad()) return status;
  }
  return queue_.Append(entry, queueSize_, discardOldest_);
}

Status_t DataChangeMonitoredItem_t::RunDeferredTriggers()
{
  // The links are copied under the lock and triggered without it: two items that
  // trigger each other, sampled on two threads, must never wait for each other.
  IntrusiveList_t<MonitoredItem_t> linked;
  {
    ScopedLock_t guard(ItemLock());
    if (samplingDepth_ > 0 || !triggersDue_) return Status_t();
    triggersDue_ = false;
    Status_t status = linked.AddFrom(triggeredItems_, false);
    if (status.IsBad()) return status;
  }
  Status_t first;
  linked.ResetCurrent();
  for (IntrusivePtr_t<MonitoredItem_t> item = linked.GetNext(); item.is_set(); item = linked.GetNext()) {
    Status_t status = item->Trigger();
    if (status.IsBad() && first.IsGood()) first = status;
  }
  return first;
}

}  // namespace travo
