/*
 * Replaces the clock with explicit calls. Create stores each timer it makes in timers, in order of
 * creation, and Fire runs the callback on the caller's stack, whatever the interval. Deletion
 * flags a timer instead of erasing it, so positions in timers and the raw pointers in deletions
 * stay valid.
 */
#ifndef TRAVO_TESTS_TRANSPORT_SUPPORT_MANUAL_TIMER_PROVIDER_H
#define TRAVO_TESTS_TRANSPORT_SUPPORT_MANUAL_TIMER_PROVIDER_H

#include <cstdint>
#include <vector>

#include "platform/i_timer_provider.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"

namespace travo_test {

// Timers that fall due only when the test says so.
class ManualTimerProvider_t : public travo::ITimerProvider_t {
public:
  class Timer_t : public travo::ITimer_t {
  public:
    uint32_t interval = 0;
    bool periodic = false;
    bool deleted = false;
    int restarts = 0;
    travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t> callback;
  };

  travo::Status_t CreateOneShotTimer(uint32_t interval,
                                     const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>& callback,
                                     travo::IntrusivePtr_t<travo::ITimer_t>& timer) override
  {
    return Create(interval, false, callback, timer);
  }
  travo::Status_t CreatePeriodicTimer(uint32_t interval,
                                      const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>& callback,
                                      travo::IntrusivePtr_t<travo::ITimer_t>& timer) override
  {
    return Create(interval, true, callback, timer);
  }
  travo::Status_t DeleteTimer(travo::ITimer_t& timer) override
  {
    // The cast requires a timer made by this provider.
    Timer_t& ours = static_cast<Timer_t&>(timer);
    // A second deletion adds no entry, nor does deleting a one-shot timer that has already fired.
    if (!ours.deleted) deletions.push_back(&ours);
    ours.deleted = true;
    ours.callback.reset();
    return travo::Status_t();
  }
  void ModifyTimer(travo::ITimer_t& timer, uint32_t interval) override { static_cast<Timer_t&>(timer).interval = interval; }
  void RestartTimer(travo::ITimer_t& timer) override { ++static_cast<Timer_t&>(timer).restarts; }
  travo::Status_t Operate() override { return travo::Status_t(); }
  travo::Status_t Terminate() override
  {
    // Only the callbacks go. Live still lists these timers if they were not deleted, but Fire
    // returns false for them.
    for (auto& timer : timers) timer->callback.reset();
    return travo::Status_t();
  }

  // Makes the timer fall due; false when it was deleted.
  bool Fire(Timer_t& timer)
  {
    if (timer.deleted || !timer.callback.is_set()) return false;
    // This reference keeps the callback alive if TimerElapsed deletes the timer, which resets
    // timer.callback.
    travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t> callback = timer.callback;
    // Set before the callback runs, so a nested Fire on the same one-shot timer returns false.
    if (!timer.periodic) timer.deleted = true;
    callback->TimerElapsed();
    if (!timer.periodic) timer.callback.reset();
    return true;
  }
  // The timers that have not been deleted.
  std::vector<Timer_t*> Live()
  {
    std::vector<Timer_t*> live;
    for (auto& timer : timers) {
      if (!timer->deleted) live.push_back(timer.get());
    }
    return live;
  }
  Timer_t* Last() { return timers.empty() ? nullptr : timers.back().get(); }

  std::vector<travo::IntrusivePtr_t<Timer_t>> timers;
  // The timers in the order they were deleted.
  std::vector<Timer_t*> deletions;
  // Answered instead of a timer while not Good.
  uint32_t refuse = travo::Good;

private:
  travo::Status_t Create(uint32_t interval, bool periodic,
                         const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>& callback,
                         travo::IntrusivePtr_t<travo::ITimer_t>& timer)
  {
    // A refusal leaves timers and the caller's pointer untouched.
    if (refuse != travo::Good) return travo::Status_t(refuse);
    travo::IntrusivePtr_t<Timer_t> made(new travo::SafeRefCount_t<Timer_t>(), true);
    made->interval = interval;
    made->periodic = periodic;
    made->callback = callback;
    // SecureChannelTest takes index 0 as the channel's timer and 1 + i as that of token i, so the
    // order of creation matters.
    timers.push_back(made);
    timer = travo::IntrusivePtr_t<travo::ITimer_t>(made.get());
    return travo::Status_t();
  }
};

}  // namespace travo_test

#endif
