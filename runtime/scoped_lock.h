#ifndef TRAVO_RUNTIME_SCOPED_LOCK_H
#define TRAVO_RUNTIME_SCOPED_LOCK_H

#include "platform/lock.h"

namespace travo {

// Holds the owner's lock for the life of a block, so every way out releases it.
class ScopedLock_t {
public:
  explicit ScopedLock_t(Lock_t* lock) : lock_(lock) { lock_->Lock(); }
  explicit ScopedLock_t(Lock_t& lock) : lock_(&lock) { lock_->Lock(); }
  ~ScopedLock_t() { lock_->Unlock(); }
  ScopedLock_t(const ScopedLock_t&) = delete;
  ScopedLock_t& operator=(const ScopedLock_t&) = delete;

private:
  Lock_t* lock_;
};

}  // namespace travo

#endif
