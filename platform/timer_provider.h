#ifndef TRAVO_PLATFORM_TIMER_PROVIDER_H
#define TRAVO_PLATFORM_TIMER_PROVIDER_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/i_timer_provider.h"
#include "platform/lock.h"
#include "platform/platform_thread.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"

namespace travo {

// One thread counts a fixed grid of ticks; each tick decrements every live timer
// once and calls the callbacks of those that reach zero, on this thread and under the
// provider's lock. The lock is re-entrant, so a callback may create, delete, modify or
// restart timers, its own included. A restart takes no lock at all: connections,
// channels and sessions restart their time-outs on every message, from every worker.
//
// Lock order: the provider's lock, then whatever a callback takes (a timer adapter's,
// an actor's). Code holding such a lock must not call the provider.
class TimerProvider_t : public ITimerProvider_t, public Allocatable_t {
public:
  class PlatformTimer_t : public ITimer_t, public Allocatable_t {
  public:
    PlatformTimer_t() : period_(1), remaining_(1), tick_(1), oneShot_(false), deleted_(false) {}
    ~PlatformTimer_t() override {}

    // The interval in whole ticks, rounded up; restarts the countdown.
    virtual void SetInterval(uint32_t interval);
    virtual void Restart();
    // Gives back the reference on the callback; the provider does so whenever the
    // timer leaves its list.
    void ReleaseCallback();

    uint32_t Period() const { return period_.load(std::memory_order_relaxed); }
    bool IsDeleted() const { return deleted_; }
    bool HasCallback() const { return callback_.is_set(); }

  private:
    friend class TimerProvider_t;
    // Atomic: a restart comes from the owner's worker without the provider's lock, while
    // the tick walk counts down under it.
    std::atomic<uint32_t> period_;
    std::atomic<uint32_t> remaining_;
    uint32_t tick_;
    bool oneShot_;
    bool deleted_;
    IntrusivePtr_t<ICallbackTimerElapsed_t> callback_;
  };

  // What the tick loop does after waking at now (microseconds of the monotonic clock).
  struct TickTurn_t {
    int64_t sleep;     // until the next wake-up
    int64_t deadline;  // the next point of the grid
    bool walk;         // whether this wake-up counts as a tick
  };

  TimerProvider_t();
  // Joins the timer thread when Terminate did not.
  ~TimerProvider_t() override;
  TimerProvider_t(const TimerProvider_t&) = delete;
  TimerProvider_t& operator=(const TimerProvider_t&) = delete;

  // A tick of 0 is refused: the grid divides by it and sleeps by it.
  Status_t Initialise(uint32_t tick);

  Status_t CreateOneShotTimer(uint32_t interval, const IntrusivePtr_t<ICallbackTimerElapsed_t>& callback,
                              IntrusivePtr_t<ITimer_t>& timer) override;
  Status_t CreatePeriodicTimer(uint32_t interval, const IntrusivePtr_t<ICallbackTimerElapsed_t>& callback,
                               IntrusivePtr_t<ITimer_t>& timer) override;
  Status_t DeleteTimer(ITimer_t& timer) override;
  void ModifyTimer(ITimer_t& timer, uint32_t interval) override;
  void RestartTimer(ITimer_t& timer) override;
  Status_t Operate() override;
  // Removes every timer, releasing its callback, and joins the timer thread.
  Status_t Terminate() override;

  // One tick of the grid; the timer thread runs it once per tick.
  void Walk();
  uint32_t TimerCount();

  // The period in ticks of an interval in milliseconds: rounded up, at least one.
  static uint32_t IntervalToTicks(uint32_t interval, uint32_t tick);
  // Keeps the wake-ups on the grid laid at the start while the thread is at most 10 s
  // late; later than that (a suspended machine) the grid restarts from the wake-up.
  // Ticks missed while late are not replayed.
  static TickTurn_t PlanTurn(int64_t deadline, int64_t now, int64_t tick);

private:
  static void ThreadMain(void* provider);
  void TickLoop();
  Status_t CreateTimer(bool oneShot, uint32_t interval, const IntrusivePtr_t<ICallbackTimerElapsed_t>& callback,
                       IntrusivePtr_t<ITimer_t>& timer, const char* functionName);
  bool RemoveOneDeletedTimer();
  void StopThread();

  Lock_t lock_;
  IntrusiveList_t<PlatformTimer_t> timers_;
  uint32_t tick_;
  std::atomic<bool> stop_;
  PlatformThread_t thread_;
  bool walking_;  // guarded by lock_
  // Lets Terminate cut the current sleep short instead of waiting out the tick.
  std::mutex sleepMutex_;
  std::condition_variable sleepSignal_;
};

}  // namespace travo

#endif
