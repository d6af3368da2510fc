#ifndef TRAVO_PLATFORM_THREAD_POOL_PARKER_H
#define TRAVO_PLATFORM_THREAD_POOL_PARKER_H

#include <atomic>
#include <cstdint>

namespace travo {

// Where one worker sleeps: a wake-up given before the worker parks is kept, so none is
// ever lost, and waking a worker that is not asleep costs no system call.
class ThreadPoolParker_t {
public:
  ThreadPoolParker_t() : state_(kEmpty) {}
  ThreadPoolParker_t(const ThreadPoolParker_t&) = delete;
  ThreadPoolParker_t& operator=(const ThreadPoolParker_t&) = delete;

  // Returns once woken, or after timeoutMs when it is not 0; spurious returns are
  // possible, so callers test what they wait for again.
  void Park(uint32_t timeoutMs);
  void Unpark();

private:
  static constexpr int32_t kParked = -1;
  static constexpr int32_t kEmpty = 0;
  static constexpr int32_t kNotified = 1;

  std::atomic<int32_t> state_;
};

}  // namespace travo

#endif
