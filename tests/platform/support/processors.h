#ifndef TRAVO_TESTS_PLATFORM_SUPPORT_PROCESSORS_H
#define TRAVO_TESTS_PLATFORM_SUPPORT_PROCESSORS_H

#include <sched.h>

#include <cstdint>

namespace travo_test {

// Holds the calling thread to the first `processors` of the processors it may use, for
// as long as it lives: a pool initialised meanwhile counts that many, and its workers,
// started from this thread, keep the limit. Applied only where the machine has that
// many; the thread's own set comes back at the end of the scope.
class ProcessorLimit_t {
public:
  explicit ProcessorLimit_t(int32_t processors)
  {
    if (sched_getaffinity(0, sizeof(saved_), &saved_) != 0) return;
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < processors; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &some);
        ++taken;
      }
    }
    if (CPU_COUNT(&some) < processors) return;
    applied_ = sched_setaffinity(0, sizeof(some), &some) == 0;
  }
  ~ProcessorLimit_t()
  {
    if (applied_) sched_setaffinity(0, sizeof(saved_), &saved_);
  }
  ProcessorLimit_t(const ProcessorLimit_t&) = delete;
  ProcessorLimit_t& operator=(const ProcessorLimit_t&) = delete;

  bool Applied() const { return applied_; }

private:
  cpu_set_t saved_;
  bool applied_ = false;
};

}  // namespace travo_test

#endif
