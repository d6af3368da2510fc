/*
 * Lets a test see how often a timer callback fired, act inside each call and choose the status it
 * answers.
 */
#ifndef TRAVO_TESTS_PLATFORM_SUPPORT_COUNTING_CALLBACK_H
#define TRAVO_TESTS_PLATFORM_SUPPORT_COUNTING_CALLBACK_H

#include <atomic>
#include <functional>
#include <utility>

#include "platform/i_callback_timer_elapsed.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"

namespace travo_test {

// Counts its calls and runs an optional action in each.
class CountingCallback_t : public travo::ICallbackTimerElapsed_t {
public:
  travo::Status_t TimerElapsed() override
  {
    // Counted before the action runs, so an action that reads Calls() during the first call sees
    // 1.
    ++calls_;
    if (action_) action_();
    return travo::Status_t(result_);
  }
  int Calls() const { return calls_.load(); }
  void SetAction(std::function<void()> action) { action_ = std::move(action); }
  void SetResult(uint32_t result) { result_ = result; }

  static travo::IntrusivePtr_t<CountingCallback_t> Make()
  {
    return travo::IntrusivePtr_t<CountingCallback_t>(new travo::SafeRefCount_t<CountingCallback_t>(), true);
  }

private:
  // Only the count is atomic: set the action and the result before another thread can call
  // TimerElapsed.
  std::atomic<int> calls_{0};
  std::function<void()> action_;
  uint32_t result_ = travo::Good;
};

}  // namespace travo_test

#endif
