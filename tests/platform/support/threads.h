#ifndef TRAVO_TESTS_PLATFORM_SUPPORT_THREADS_H
#define TRAVO_TESTS_PLATFORM_SUPPORT_THREADS_H

#include <dirent.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace travo_test {

// Generous: only there so that a broken build fails instead of hanging.
constexpr std::chrono::seconds kHangGuard(60);

// Counts down to zero; Wait returns false only when the hang guard ran out, WaitFor
// when its own bound did. The notice is given under the lock: a waiter that returns
// may destroy the latch, which must not happen while CountDown still uses it.
class Latch_t {
public:
  explicit Latch_t(int64_t count) : count_(count) {}
  void CountDown()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (count_ > 0) --count_;
    signal_.notify_all();
  }
  bool Wait() { return WaitFor(kHangGuard); }
  template <typename Duration>
  bool WaitFor(Duration bound)
  {
    std::unique_lock<std::mutex> guard(mutex_);
    return signal_.wait_for(guard, bound, [this] { return count_ == 0; });
  }
  int64_t Remaining()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return count_;
  }

private:
  std::mutex mutex_;
  std::condition_variable signal_;
  int64_t count_;
};

// The entries of a directory of the kernel's process view, such as /proc/self/task.
inline int32_t CountEntries(const char* path)
{
  int32_t count = 0;
  ::DIR* dir = ::opendir(path);
  if (dir == nullptr) return -1;
  for (::dirent* entry = ::readdir(dir); entry != nullptr; entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  ::closedir(dir);
  return count;
}

// The threads of this process, as the kernel lists them.
inline int32_t CountThreads() { return CountEntries("/proc/self/task"); }

// A joined thread leaves the kernel's list a moment after the join returns, so the
// count is read until it settles at expected (or the hang guard runs out).
inline int32_t WaitForThreadCount(int32_t expected)
{
  auto giveUp = std::chrono::steady_clock::now() + kHangGuard;
  int32_t count = CountThreads();
  while (count != expected && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    count = CountThreads();
  }
  return count;
}

}  // namespace travo_test

#endif
