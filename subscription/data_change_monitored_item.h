#ifndef TRAVO_SUBSCRIPTION_DATA_CHANGE_MONITORED_ITEM_H
#define TRAVO_SUBSCRIPTION_DATA_CHANGE_MONITORED_ITEM_H

#include <cstdint>

#include "addressspace/i_variable_node.h"
#include "runtime/allocatable.h"
#include "subscription/monitored_item.h"
#include "subscription/notification_queue.h"
#include "types/data_change_filter.h"
#include "types/data_value.h"
#include "types/engineering_unit_structures.h"
#include "types/extensible_parameter.h"

namespace travo {

// The monitored item of every CreateMonitoredItems element: it samples one attribute
// of one node at its sampling interval, lets its data-change filter decide whether a
// sample is a change, and queues each change as a notification. Values that the data
// source delivers later come back through a completion made for each read, on the
// source's thread; one read is out at a time.
class DataChangeMonitoredItem_t : public MonitoredItem_t, public Allocatable_t {
public:
  // The configuration values a revision reads, fetched once per creation or change.
  struct Limits_t {
    uint32_t timerResolution;
    uint32_t minSupportedSampleRate;
    uint32_t maxQueueSize;
  };

  DataChangeMonitoredItem_t();
  ~DataChangeMonitoredItem_t() override;

  // Refusals of the element land in the result's StatusCode with a Good return; a bad
  // return means the address space is missing.
  Status_t Initialise(uint32_t monitoredItemId, uint32_t subscriptionId,
                      const IntrusivePtr_t<SubscriptionRecord_t>& reportQueue,
                      const IntrusivePtr_t<IRefCount_t>& userPermissions,
                      const IntrusivePtr_t<ArrayUA_t<String_t>>& localeIds,
                      const TimestampsToReturn_t& timestampsToReturn, const MonItemCreateRequest_t& request,
                      uint64_t publishingInterval, const IntrusivePtr_t<ServerConfiguration_t>& configuration,
                      bool secureChannel, MonItemCreateResult_t& result);

  Status_t SetQueueSize(uint32_t size, bool discardOldest) override;
  bool HasNotifications() override;
  void ClearNotifications() override;
  void NotifyModeChanged(const IntrusivePtr_t<IMonitoredItemListener_t>& listener) override;
  Status_t CollectNotifications(IntrusiveList_t<Structure_t>& target, uint32_t maximum) override;
  Status_t Modify(const MonParameters_t& parameters, const TimestampsToReturn_t& timestampsToReturn,
                  uint64_t publishingInterval, MonItemModifyResult_t& result) override;
  void Close() override;
  Status_t Sample() override;

  // The end of the asynchronous read of that number. Only the outstanding read counts:
  // a completion of an earlier one, repeated or late, would put an older value after a
  // newer one and is dropped.
  Status_t CompleteRead(uint32_t read, const IntrusivePtr_t<DataValue_t>& value);

  // The interval an item samples at: the request (NaN or negative: the publishing
  // interval; 0: the fastest supported rate), at least that rate and the variable's
  // MinimumSamplingInterval, rounded up to whole timer ticks.
  static Status_t ReviseSamplingInterval(double requested, uint64_t publishingInterval, const Limits_t& limits,
                                         const INode_t& node, uint32_t attributeId, uint64_t& interval);
  static uint32_t ReviseQueueSize(uint32_t requested, uint32_t maximum);
  static Limits_t ReadLimits(ServerConfiguration_t& configuration);

  // For inspection: the filter in force, the range a percent deadband uses, and the
  // queued entries.
  DataChangeFilter_t Filter();
  Range_t EURange();
  uint32_t QueuedCount();
  IntrusivePtr_t<QueuedDataValue_t> QueuedAt(uint32_t index);

private:
  // The filter of a request: a data-change filter, none (the default), or another kind,
  // which is answered with otherKind.
  Status_t TakeFilter(const ExtensibleParameter_t& filter, Status_t otherKind);
  // Whether the filter fits the node and the configuration's percent-deadband rules;
  // a percent deadband also takes the node's EURange.
  Status_t ValidateFilter();
  Status_t SampleLocked();
  Status_t ProcessSample(const IntrusivePtr_t<DataValue_t>& value);
  // A sample that failed reaches the client as a value of that status, once for each
  // run of equal failures.
  Status_t ProcessFailedSample(Status_t failure);
  // Every sample comes through here: the triggers that queued samples set off run
  // only when the outermost call has let go of the lock.
  Status_t RunDeferredTriggers();

  NotificationQueue_t queue_;
  DataChangeFilter_t filter_;
  Range_t euRange_;
  // Nested sampling calls on the one thread that holds the lock.
  uint32_t samplingDepth_;
  bool triggersDue_;
};

}  // namespace travo

#endif
