/*
 * A locked list of monitored items: they join at the tail, leave at the head and may be put back
 * at the head. Initialise must succeed before the other methods run, because they take the lock it
 * sets up.
 */
#include "subscription/subscription_record.h"

#include "runtime/scoped_lock.h"
#include "subscription/monitored_item.h"

namespace travo {

SubscriptionRecord_t::SubscriptionRecord_t() {}

SubscriptionRecord_t::~SubscriptionRecord_t() {}

Status_t SubscriptionRecord_t::Initialise()
{
  return lock_.Initialise();
}

Status_t SubscriptionRecord_t::AddToTail(const IntrusivePtr_t<MonitoredItem_t>& item)
{
  if (!item.is_set()) return TRAVO_REPORT("travo::SubscriptionRecord_t::AddToTail", BadInvalidArgument);
  ScopedLock_t guard(lock_);
  return items_.AddToTail(item);
}

Status_t SubscriptionRecord_t::AddToHead(const IntrusivePtr_t<MonitoredItem_t>& item)
{
  if (!item.is_set()) return TRAVO_REPORT("travo::SubscriptionRecord_t::AddToHead", BadInvalidArgument);
  item->SetInReportQueue(true);
  ScopedLock_t guard(lock_);
  return items_.AddToHead(item);
}

IntrusivePtr_t<MonitoredItem_t> SubscriptionRecord_t::RemoveHead()
{
  IntrusivePtr_t<MonitoredItem_t> item;
  {
    ScopedLock_t guard(lock_);
    item = items_.GetFirst();
    // The local pointer already holds a reference, so the item outlives its list entry and can be
    // unmarked below.
    if (item.is_set()) items_.DeleteFirst();
  }
  if (item.is_set()) item->SetInReportQueue(false);
  return item;
}

// The answer can be out of date once the lock is let go, so RemoveHead's result must still be
// tested for empty.
bool SubscriptionRecord_t::HasItems()
{
  ScopedLock_t guard(lock_);
  return items_.Count() > 0;
}

uint32_t SubscriptionRecord_t::Count()
{
  ScopedLock_t guard(lock_);
  return items_.Count();
}

void SubscriptionRecord_t::Clear()
{
  // An item released here takes no lock on its way out, so this may run under ours.
  ScopedLock_t guard(lock_);
  items_.DeleteAll();
}

}  // namespace travo
