#ifndef TRAVO_TESTS_PLATFORM_SUPPORT_THREADS_H
#define TRAVO_TESTS_PLATFORM_SUPPORT_THREADS_H

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>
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

// Their numbers in the kernel's process view.
inline std::vector<int32_t> ThreadIds()
{
  std::vector<int32_t> ids;
  ::DIR* dir = ::opendir("/proc/self/task");
  if (dir == nullptr) return ids;
  for (::dirent* entry = ::readdir(dir); entry != nullptr; entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') ids.push_back(static_cast<int32_t>(std::atoi(entry->d_name)));
  }
  ::closedir(dir);
  return ids;
}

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

// The calling thread's number in the kernel's process view.
inline int32_t ThisThreadId() { return static_cast<int32_t>(syscall(SYS_gettid)); }

// A thread's state as the kernel shows it: 'R' running or ready to run, 'S' asleep
// (waiting for a futex, a socket, a timer), and so on; '?' when it cannot be read.
inline char ThreadState(int32_t tid)
{
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return '?';
  char text[512] = {};
  const size_t length = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  // The state follows the name, which is in brackets and may hold anything.
  const std::string line(text, length);
  const size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// Of `samples` looks at a thread a moment apart, how many found it awake (not asleep):
// a thread that spins where it should sleep is awake in nearly all of them whatever the
// load on the machine, one that sleeps in nearly none.
inline int32_t AwakeLooks(int32_t tid, int32_t samples)
{
  int32_t awake = 0;
  for (int32_t i = 0; i < samples; ++i) {
    if (ThreadState(tid) != 'S') ++awake;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return awake;
}

// Waits until the thread sleeps (or the hang guard runs out).
inline bool WaitUntilAsleep(int32_t tid)
{
  auto giveUp = std::chrono::steady_clock::now() + kHangGuard;
  while (ThreadState(tid) != 'S') {
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

}  // namespace travo_test

#endif
