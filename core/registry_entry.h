#ifndef TRAVO_CORE_REGISTRY_ENTRY_H
#define TRAVO_CORE_REGISTRY_ENTRY_H

#include <atomic>

#include "runtime/intrusive_ptr.h"

namespace travo {

// One service in the configuration's registry (the thread pool, the timer provider, a
// director): the object, counted, and its address, which readers take without a lock.
// The core fills the registry before any actor runs and empties it once none runs, and
// nothing else changes it, so what a reader finds stays alive at least as long as the
// reader's run: it may use the object lent, uncounted, or count it for longer.
template <typename T>
class RegistryEntry_t {
public:
  RegistryEntry_t() : lent_(nullptr) {}
  RegistryEntry_t(const RegistryEntry_t&) = delete;
  RegistryEntry_t& operator=(const RegistryEntry_t&) = delete;

  // Under the configuration's lock: value goes in, and the previous object comes out in
  // value, to be let go of once the lock is released.
  void Swap(IntrusivePtr_t<T>& value)
  {
    held_.swap(value);
    lent_.store(held_.get(), std::memory_order_release);
  }
  T* Lent() const { return lent_.load(std::memory_order_acquire); }
  IntrusivePtr_t<T> Counted() const { return IntrusivePtr_t<T>(Lent()); }

private:
  IntrusivePtr_t<T> held_;
  std::atomic<T*> lent_;
};

}  // namespace travo

#endif
