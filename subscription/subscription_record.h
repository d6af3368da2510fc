#ifndef TRAVO_SUBSCRIPTION_SUBSCRIPTION_RECORD_H
#define TRAVO_SUBSCRIPTION_SUBSCRIPTION_RECORD_H

#include <cstdint>

#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class MonitoredItem_t;

// The report queue of one subscription: the monitored items that hold notifications
// for its next NotificationMessage, in the order they came. Items put themselves here
// from whatever thread delivered their sample, so the list has its own lock.
//
// Lock order: an item's lock may be held while this lock is taken, never the other way
// round. AddToHead therefore marks the item before it takes this lock, and RemoveHead
// unmarks it after letting the lock go.
class SubscriptionRecord_t : public IRefCount_t, public Allocatable_t {
public:
  SubscriptionRecord_t();
  ~SubscriptionRecord_t() override;
  SubscriptionRecord_t(const SubscriptionRecord_t&) = delete;
  SubscriptionRecord_t& operator=(const SubscriptionRecord_t&) = delete;

  Status_t Initialise();
  // The caller has marked the item as queued (under its own lock).
  Status_t AddToTail(const IntrusivePtr_t<MonitoredItem_t>& item);
  // For an item the publish cycle took but could not drain: first again.
  Status_t AddToHead(const IntrusivePtr_t<MonitoredItem_t>& item);
  // The first item, taken out and unmarked; empty when none waits.
  IntrusivePtr_t<MonitoredItem_t> RemoveHead();
  bool HasItems();
  uint32_t Count();
  void Clear();

private:
  IntrusiveList_t<MonitoredItem_t> items_;
  Lock_t lock_;
};

}  // namespace travo

#endif
