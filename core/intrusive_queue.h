#ifndef TRAVO_CORE_INTRUSIVE_QUEUE_H
#define TRAVO_CORE_INTRUSIVE_QUEUE_H

#include <cstdint>

#include "runtime/scoped_ptr.h"

namespace travo {

// A FIFO of items that own their successor (T derives from IntrusiveQueueLink_t<T>).
// No lock: its owner guards it.
template <typename T>
class IntrusiveQueue_t {
public:
  IntrusiveQueue_t() : tail_(nullptr), count_(0) {}
  // Items go one at a time: letting the head go would delete the chain recursively,
  // one stack frame per queued item.
  ~IntrusiveQueue_t() { Clear(); }
  IntrusiveQueue_t(const IntrusiveQueue_t&) = delete;
  IntrusiveQueue_t& operator=(const IntrusiveQueue_t&) = delete;

  // Takes the item; the holder is empty afterwards.
  void AddToTail(ScopedPtr_t<T>& item)
  {
    if (!item.is_set()) return;
    {
      ScopedPtr_t<T> empty;
      item->SetNext(empty);
    }
    T* added = item.get();
    if (!head_.is_set()) {
      ScopedPtrTransfer(item, head_);
      count_ = 1;
    } else {
      tail_->SetNext(item);
      ++count_;
    }
    tail_ = added;
  }

  // Whatever out held is deleted first; out stays empty when the queue is.
  void RemoveHead(ScopedPtr_t<T>& out)
  {
    out.reset();
    if (!head_.is_set()) return;
    ScopedPtrTransfer(head_, out);
    out->SetNext(head_);
    if (--count_ == 0) tail_ = nullptr;
  }

  uint32_t Count() const { return count_; }

  // Moves other's items behind this queue's; other is empty afterwards.
  void Append(IntrusiveQueue_t& other)
  {
    if (other.count_ == 0) return;
    if (count_ == 0) {
      Swap(other);
      return;
    }
    T* tail = other.tail_;
    tail_->SetNext(other.head_);
    tail_ = tail;
    count_ += other.count_;
    other.tail_ = nullptr;
    other.count_ = 0;
  }

  void Swap(IntrusiveQueue_t& other)
  {
    head_.swap(other.head_);
    T* tail = tail_;
    tail_ = other.tail_;
    other.tail_ = tail;
    uint32_t count = count_;
    count_ = other.count_;
    other.count_ = count;
  }

  void Clear()
  {
    ScopedPtr_t<T> item;
    for (RemoveHead(item); item.is_set(); RemoveHead(item)) {
    }
  }

private:
  ScopedPtr_t<T> head_;
  T* tail_;
  uint32_t count_;
};

}  // namespace travo

#endif
