#ifndef TRAVO_PLATFORM_SAFE_INTRUSIVE_EMBEDDED_QUEUE_H
#define TRAVO_PLATFORM_SAFE_INTRUSIVE_EMBEDDED_QUEUE_H

#include <cstdint>

#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/status.h"

namespace travo {

// A locked FIFO of objects that carry their own link (T derives from
// IIntrusiveEmbeddedQueueSupport_t<T>). The head holds the first object and each
// object's link the next one, so the queue holds exactly one reference per item.
template <typename T>
class SafeIntrusiveEmbeddedQueue_t : public IRefCount_t, public Allocatable_t {
public:
  SafeIntrusiveEmbeddedQueue_t() : tail_(nullptr), count_(0) {}
  // Taken apart one item at a time: letting the head go would release the chain
  // recursively, one stack frame per queued item.
  ~SafeIntrusiveEmbeddedQueue_t() override { Clear(); }
  SafeIntrusiveEmbeddedQueue_t(const SafeIntrusiveEmbeddedQueue_t&) = delete;
  SafeIntrusiveEmbeddedQueue_t& operator=(const SafeIntrusiveEmbeddedQueue_t&) = delete;

  Status_t Initialise() { return lock_.Initialise(); }

  void AddToTail(const IntrusivePtr_t<T>& item)
  {
    ScopedLock_t guard(lock_);
    if (!item.is_set()) return;
    item->NextLink().reset();
    if (!head_.is_set()) {
      head_ = item;
      tail_ = item.get();
      count_ = 1;
      return;
    }
    tail_->SetNext(item);
    tail_ = tail_->NextLink().get();
    ++count_;
  }

  void RemoveHead(IntrusivePtr_t<T>& out)
  {
    ScopedLock_t guard(lock_);
    if (!head_.is_set()) {
      out.reset();
      return;
    }
    out = head_;
    head_ = out->NextLink();
    out->NextLink().reset();
    if (--count_ == 0) tail_ = nullptr;
  }

  uint32_t Count()
  {
    ScopedLock_t guard(lock_);
    return count_;
  }

  // Releases every queued item, oldest first.
  void Clear()
  {
    IntrusivePtr_t<T> item;
    for (RemoveHead(item); item.is_set(); RemoveHead(item)) {
    }
  }

private:
  IntrusivePtr_t<T> head_;
  T* tail_;
  uint32_t count_;
  Lock_t lock_;
};

}  // namespace travo

#endif
