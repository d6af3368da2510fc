#ifndef TRAVO_RUNTIME_SAFE_INTRUSIVE_QUEUE_H
#define TRAVO_RUNTIME_SAFE_INTRUSIVE_QUEUE_H

#include <cstdint>

#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/status.h"

namespace travo {

// A first-in first-out queue of shared objects that several actors use at once: every
// operation takes the queue's own lock, and a take removes one whole item, so an item
// goes to exactly one taker. Shared itself: created as SafeRefCount_t and held by
// counted pointers.
template <typename T>
class SafeIntrusiveQueue_t : public IRefCount_t, public Allocatable_t {
public:
  SafeIntrusiveQueue_t() {}
  explicit SafeIntrusiveQueue_t(uint32_t capacity) : items_(capacity) {}
  ~SafeIntrusiveQueue_t() override {}
  SafeIntrusiveQueue_t(const SafeIntrusiveQueue_t&) = delete;
  SafeIntrusiveQueue_t& operator=(const SafeIntrusiveQueue_t&) = delete;

  // Before any other operation.
  Status_t Initialise() { return lock_.Initialise(); }

  // BadOutOfRange at the capacity, BadOutOfMemory when no element can be had.
  Status_t AddToTail(const IntrusivePtr_t<T>& item)
  {
    ScopedLock_t guard(lock_);
    return items_.AddToTail(item);
  }

  // The oldest item, removed; empty when the queue is empty.
  IntrusivePtr_t<T> TakeFirst()
  {
    ScopedLock_t guard(lock_);
    IntrusivePtr_t<T> item = items_.GetFirst();
    if (item.is_set()) items_.DeleteFirst();
    return item;
  }

  uint32_t Count()
  {
    ScopedLock_t guard(lock_);
    return items_.Count();
  }

private:
  IntrusiveList_t<T> items_;
  Lock_t lock_;
};

}  // namespace travo

#endif
