#ifndef TRAVO_PLATFORM_THREAD_POOL_RING_H
#define TRAVO_PLATFORM_THREAD_POOL_RING_H

#include <atomic>
#include <cstdint>

#include "platform/i_runnable.h"

namespace travo {

// Runnables that one thread has made ready: a worker's, or a guest's. Only that thread
// adds, at the tail; anyone takes, from the head, so an idle worker can take over what
// waits behind a busy one, and the relief what a stuck guest holds. Each slot holds one
// reference to its runnable. Nothing here locks or allocates.
template <uint32_t Capacity>
class RunnableRing_t {
public:
  static constexpr uint32_t kCapacity = Capacity;
  // The counters wrap at 2^32, and a slot is the counter modulo the capacity.
  static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "a power of two");

  RunnableRing_t() : head_(0), tail_(0)
  {
    for (std::atomic<IRunnable_t*>& slot : slots_) slot.store(nullptr, std::memory_order_relaxed);
  }
  RunnableRing_t(const RunnableRing_t&) = delete;
  RunnableRing_t& operator=(const RunnableRing_t&) = delete;

  // The owning worker only. False when full: the reference stays with the caller.
  bool Push(IRunnable_t* runnable)
  {
    uint32_t tail = tail_.load(std::memory_order_relaxed);
    // Acquire: a slot is written again only after its taker has read it.
    if (tail - head_.load(std::memory_order_acquire) >= kCapacity) return false;
    slots_[tail % kCapacity].store(runnable, std::memory_order_relaxed);
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Any thread; null when empty. The caller receives the slot's reference.
  IRunnable_t* Take()
  {
    uint32_t head = head_.load(std::memory_order_acquire);
    for (;;) {
      if (tail_.load(std::memory_order_acquire) == head) return nullptr;
      // Read before the claim: a slot that another taker claimed first may be written
      // again meanwhile, and then the claim below fails and the read is discarded.
      IRunnable_t* runnable = slots_[head % kCapacity].load(std::memory_order_relaxed);
      if (head_.compare_exchange_weak(head, head + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
        return runnable;
      }
    }
  }

  // A moment's view for other threads; exact for the owner when nobody takes.
  uint32_t Size() const
  {
    uint32_t head = head_.load(std::memory_order_acquire);
    return tail_.load(std::memory_order_acquire) - head;
  }

private:
  // Apart, so that takers and the adding worker do not share a cache line. Padding
  // rather than alignment: workers live in a block from the memory hooks.
  std::atomic<uint32_t> head_;
  char apart_[60];
  std::atomic<uint32_t> tail_;
  std::atomic<IRunnable_t*> slots_[kCapacity];
};

using ThreadPoolRing_t = RunnableRing_t<256>;

}  // namespace travo

#endif
