#ifndef TRAVO_SUBSCRIPTION_MONITORED_ITEM_H
#define TRAVO_SUBSCRIPTION_MONITORED_ITEM_H

#include <cstdint>

#include "addressspace/i_node.h"
#include "core/i_monitored_item_listener.h"
#include "core/i_user_permissions.h"
#include "core/server_configuration.h"
#include "platform/lock.h"
#include "runtime/array_ref.h"
#include "runtime/index_range.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "subscription/subscription_record.h"
#include "types/array_ua.h"
#include "types/monitored_item_structures.h"
#include "types/status_code.h"
#include "types/string.h"
#include "types/structure.h"
#include "types/timestamps_to_return.h"

namespace travo {

// What every monitored item of a subscription has: its identity, mode, sampling and
// queue parameters, the node and attribute it watches, its triggering links and its
// lock; and the operations through which the subscription's services, its sampling
// ticks and its publish cycle drive it. The concrete item holds the notifications.
//
// Every operation takes the item's lock: the subscription actor and the data source's
// completion thread reach the same item. The lock is re-entrant, since a data source
// may complete a read from within the call that started it. An item never takes
// another item's lock while it holds its own.
class MonitoredItem_t : public virtual IRefCount_t {
public:
  enum Mode_t : int32_t { kDisabled = 0, kSampling = 1, kReporting = 2 };
  static constexpr uint32_t kValueAttribute = 13;
  static constexpr uint32_t kEventNotifierAttribute = 12;

  MonitoredItem_t();
  ~MonitoredItem_t() override;
  MonitoredItem_t(const MonitoredItem_t&) = delete;
  MonitoredItem_t& operator=(const MonitoredItem_t&) = delete;

  // Cuts the notification queue to size entries by the discard policy.
  virtual Status_t SetQueueSize(uint32_t size, bool discardOldest) = 0;
  // Whether a notification waits; the caller holds the lock.
  virtual bool HasNotifications() = 0;
  // Empties the notification queue and forgets the value queued last.
  virtual void ClearNotifications() = 0;
  virtual void NotifyModeChanged(const IntrusivePtr_t<IMonitoredItemListener_t>& listener) = 0;
  // Moves queued notifications, oldest first, to the list until it holds maximum
  // entries (0: no limit) or the queue is empty.
  virtual Status_t CollectNotifications(IntrusiveList_t<Structure_t>& target, uint32_t maximum) = 0;
  // New parameters; refusals land in the result, a bad return means the item has lost
  // its configuration.
  virtual Status_t Modify(const MonParameters_t& parameters, const TimestampsToReturn_t& timestampsToReturn,
                          uint64_t publishingInterval, MonItemModifyResult_t& result) = 0;
  // Detaches the item for good: it tells the listener, leaves the server-wide count
  // and drops everything it holds.
  virtual void Close() = 0;
  // One sampling read.
  virtual Status_t Sample() = 0;

  // The part of creation every item shares; the concrete item's own Initialise calls
  // it first. It raises the server-wide count of monitored items.
  Status_t Initialise(uint32_t monitoredItemId, uint32_t subscriptionId,
                      const IntrusivePtr_t<SubscriptionRecord_t>& reportQueue,
                      const IntrusivePtr_t<IRefCount_t>& userPermissions,
                      const IntrusivePtr_t<ArrayUA_t<String_t>>& localeIds,
                      const TimestampsToReturn_t& timestampsToReturn, const MonItemCreateRequest_t& request,
                      uint64_t publishingInterval, const IntrusivePtr_t<ServerConfiguration_t>& configuration,
                      bool secureChannel);
  // The end of an item whose creation did not go through: it leaves the server-wide
  // count if it had joined it and ignores whatever still reaches it.
  void Abandon();

  // A mode outside 0..2 sets BadMonitoringModeInvalid in the result and changes nothing.
  // While an asynchronous sample read is out, the new mode waits for its completion.
  Status_t SetMonitoringMode(int32_t mode, StatusCode_t& result);
  // From a linked item that queued a sample: a Sampling item with notifications joins
  // the report queue.
  Status_t Trigger();
  // A link that exists already is kept once.
  Status_t AddTriggeredItem(const IntrusivePtr_t<MonitoredItem_t>& item);
  // Good when a link to that id was removed and its item is still open.
  Status_t RemoveTriggeredItem(uint32_t monitoredItemId);
  void SetInReportQueue(bool inReportQueue);
  bool HasNotificationsLocked();

  uint32_t MonitoredItemId();
  uint32_t SubscriptionId();
  uint32_t ClientHandle();
  uint64_t SamplingInterval();
  uint32_t QueueSize();
  bool DiscardOldest();
  int32_t MonitoringMode();
  int32_t TimestampsToReturn();
  uint32_t AttributeId();
  bool IsClosed();
  bool InReportQueue();
  bool ReadPending();
  uint32_t TriggeredItemCount();

protected:
  Lock_t& ItemLock() { return lock_; }
  // The session's user, whom the item reads for; the request held it by its count only.
  const IUserPermissions_t* UserPermissions() const
  {
    return static_cast<const IUserPermissions_t*>(userPermissions_.get());
  }
  // The shared part of Close, under the lock: tells the listener, leaves the count and
  // lets go of everything.
  void CloseLocked();
  // Joins the report queue; the caller holds the lock and has checked InReportQueue.
  Status_t JoinReportQueueLocked(const char* functionName);
  // The mode a SetMonitoringMode left waiting for the outstanding read, once it is in.
  Status_t ApplyDeferredModeLocked();

  IntrusivePtr_t<SubscriptionRecord_t> reportQueue_;
  int32_t monitoringMode_;
  int32_t timestampsToReturn_;
  uint32_t clientHandle_;
  uint64_t samplingInterval_;
  uint32_t queueSize_;
  bool discardOldest_;
  IntrusivePtr_t<const NodeId_t> nodeId_;
  uint32_t attributeId_;
  uint32_t monitoredItemId_;
  IntrusivePtr_t<ArrayRef_t<IndexRange_t>> indexRange_;
  IntrusiveList_t<MonitoredItem_t> triggeredItems_;
  IntrusivePtr_t<IRefCount_t> userPermissions_;
  IntrusivePtr_t<ArrayUA_t<String_t>> localeIds_;
  IntrusivePtr_t<ServerConfiguration_t> configuration_;
  IntrusivePtr_t<INode_t> node_;
  bool closed_;
  bool inReportQueue_;
  bool readPending_;
  // Which asynchronous read is the outstanding one, and the mode waiting for it.
  uint32_t readNumber_;
  int32_t deferredMode_;
  bool counted_;
  uint32_t subscriptionId_;

private:
  static constexpr int32_t kNoDeferredMode = -1;

  Status_t ApplyModeLocked(int32_t mode);
  template <typename T>
  T ReadLocked(const T& field);

  Lock_t lock_;
};

}  // namespace travo

#endif
