#ifndef TRAVO_PLATFORM_LOCK_H
#define TRAVO_PLATFORM_LOCK_H

#include <mutex>

#include "runtime/status.h"

namespace travo {

// The SDK's mutex, one per object that several threads use. Re-entrant: code that
// holds it calls back into its own object and locks again.
class Lock_t {
public:
  Lock_t() : initialised_(false) {}
  ~Lock_t() {}
  Lock_t(const Lock_t&) = delete;
  Lock_t& operator=(const Lock_t&) = delete;

  Status_t Initialise()
  {
    initialised_ = true;
    return Status_t();
  }
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }
  bool IsInitialised() const { return initialised_; }

private:
  std::recursive_mutex mutex_;
  bool initialised_;
};

}  // namespace travo

#endif
