#ifndef TRAVO_PLATFORM_PLATFORM_THREAD_H
#define TRAVO_PLATFORM_PLATFORM_THREAD_H

#include <pthread.h>

#include <cstdint>

#include "runtime/allocatable.h"
#include "runtime/status.h"

namespace travo {

// One operating-system thread. Starting reports a refusal as a status, where a
// standard thread would throw, which a library built without exceptions cannot catch.
class PlatformThread_t : public Allocatable_t {
public:
  typedef void (*Entry_t)(void* argument);

  PlatformThread_t() : thread_(), joinable_(false) {}
  // A thread still running when its owner goes is a programming error.
  ~PlatformThread_t() override;
  PlatformThread_t(const PlatformThread_t&) = delete;
  PlatformThread_t& operator=(const PlatformThread_t&) = delete;

  // stackSize 0 takes the system's default. BadInvalidState when already started;
  // BadOutOfMemory when the system has no room for another thread.
  Status_t Start(Entry_t entry, void* argument, uint64_t stackSize = 0);
  void Join();
  bool IsJoinable() const { return joinable_; }
  // True on the thread this object started.
  bool IsCurrentThread() const;

  // The processors this process may run on (at least 1): what threads can run at once.
  static uint32_t UsableProcessors();

private:
  pthread_t thread_;
  bool joinable_;
};

}  // namespace travo

#endif
