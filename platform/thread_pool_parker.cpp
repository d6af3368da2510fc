#include "platform/thread_pool_parker.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace travo {
namespace {

static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t), "the futex word is the atomic itself");

void FutexWait(std::atomic<int32_t>& word, int32_t expected, uint32_t timeoutMs)
{
  timespec timeout = {static_cast<time_t>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000000L};
  syscall(SYS_futex, reinterpret_cast<int32_t*>(&word), FUTEX_WAIT_PRIVATE, expected,
          timeoutMs == 0 ? nullptr : &timeout, nullptr, 0);
}

void FutexWakeOne(std::atomic<int32_t>& word)
{
  syscall(SYS_futex, reinterpret_cast<int32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

}  // namespace

void ThreadPoolParker_t::Park(uint32_t timeoutMs)
{
  // Notified -> empty takes a kept wake-up without sleeping; empty -> parked sleeps.
  if (state_.fetch_sub(1, std::memory_order_acquire) == kNotified) return;
  FutexWait(state_, kParked, timeoutMs);
  // Woken, timed out or spurious: either way the worker looks for work again, and a
  // wake-up that arrived meanwhile is taken with it.
  state_.exchange(kEmpty, std::memory_order_acquire);
}

void ThreadPoolParker_t::Unpark()
{
  if (state_.exchange(kNotified, std::memory_order_release) == kParked) FutexWakeOne(state_);
}

}  // namespace travo
