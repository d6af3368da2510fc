#include "platform/timer_provider.h"

#include <time.h>

#include <chrono>
#include <new>

#include "runtime/assert.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"

namespace travo {
namespace {

constexpr int64_t kMaxReplannedLateness = 10 * 1000 * 1000;  // microseconds

int64_t MonotonicMicroseconds()
{
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace

void TimerProvider_t::PlatformTimer_t::SetInterval(uint32_t interval)
{
  period_.store(IntervalToTicks(interval, tick_), std::memory_order_relaxed);
  Restart();
}

void TimerProvider_t::PlatformTimer_t::Restart()
{
  remaining_.store(period_.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void TimerProvider_t::PlatformTimer_t::ReleaseCallback() { callback_.reset(); }

TimerProvider_t::TimerProvider_t() : tick_(0), stop_(false), walking_(false) {}

TimerProvider_t::~TimerProvider_t()
{
  // The timer thread stands on this object until it ends: letting the provider go
  // from a callback, without Terminate, is a programming error.
  TRAVO_ASSERT(!thread_.IsCurrentThread());
  StopThread();
}

uint32_t TimerProvider_t::IntervalToTicks(uint32_t interval, uint32_t tick)
{
  TRAVO_ASSERT(tick > 0);
  if (interval < tick) interval = tick;
  uint32_t ticks = interval / tick;
  if (interval % tick != 0) ++ticks;
  return ticks;
}

TimerProvider_t::TickTurn_t TimerProvider_t::PlanTurn(int64_t deadline, int64_t now, int64_t tick)
{
  TickTurn_t turn;
  if (now > deadline) {
    int64_t lateness = now - deadline;
    turn.sleep = lateness <= kMaxReplannedLateness ? tick - lateness % tick : tick;
    turn.deadline = now + turn.sleep;
    turn.walk = true;
  } else if (now < deadline) {
    turn.sleep = deadline - now;
    turn.deadline = deadline;
    turn.walk = false;
  } else {
    turn.sleep = tick;
    turn.deadline = now + tick;
    turn.walk = true;
  }
  return turn;
}

Status_t TimerProvider_t::Initialise(uint32_t tick)
{
  if (tick == 0) return TRAVO_REPORT("travo::TimerProvider_t::Initialise", BadInvalidArgument);
  if (tick_ != 0) return TRAVO_REPORT("travo::TimerProvider_t::Initialise", BadInvalidState);
  Status_t status = lock_.Initialise();
  if (status.IsBad()) return status;
  stop_ = false;
  tick_ = tick;
  status = thread_.Start(&TimerProvider_t::ThreadMain, this);
  if (status.IsBad()) tick_ = 0;
  return status;
}

Status_t TimerProvider_t::CreateOneShotTimer(uint32_t interval, const IntrusivePtr_t<ICallbackTimerElapsed_t>& callback,
                                             IntrusivePtr_t<ITimer_t>& timer)
{
  return CreateTimer(true, interval, callback, timer, "travo::TimerProvider_t::CreateOneShotTimer");
}

Status_t TimerProvider_t::CreatePeriodicTimer(uint32_t interval, const IntrusivePtr_t<ICallbackTimerElapsed_t>& callback,
                                              IntrusivePtr_t<ITimer_t>& timer)
{
  return CreateTimer(false, interval, callback, timer, "travo::TimerProvider_t::CreatePeriodicTimer");
}

Status_t TimerProvider_t::CreateTimer(bool oneShot, uint32_t interval,
                                      const IntrusivePtr_t<ICallbackTimerElapsed_t>& callback,
                                      IntrusivePtr_t<ITimer_t>& timer, const char* functionName)
{
  ScopedLock_t guard(lock_);
  if (!callback.is_set()) return TRAVO_REPORT(functionName, BadInvalidArgument);
  // Before Initialise there is no tick to count in; after Terminate nothing would
  // ever remove the timer, and its callback would keep whatever holds the provider.
  if (tick_ == 0 || stop_.load()) return TRAVO_REPORT(functionName, BadInvalidState);

  IntrusivePtr_t<PlatformTimer_t> created(new (std::nothrow) SafeRefCount_t<PlatformTimer_t>(), true);
  if (!created.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  created->oneShot_ = oneShot;
  created->tick_ = tick_;
  created->callback_ = callback;
  created->SetInterval(interval);
  Status_t status = timers_.AddToTail(created);
  if (status.IsBad()) {
    created->ReleaseCallback();
    return status;
  }
  timer = created;
  return Status_t();
}

Status_t TimerProvider_t::DeleteTimer(ITimer_t& timer)
{
  ScopedLock_t guard(lock_);
  static_cast<PlatformTimer_t&>(timer).deleted_ = true;
  return Status_t();
}

void TimerProvider_t::ModifyTimer(ITimer_t& timer, uint32_t interval)
{
  ScopedLock_t guard(lock_);
  static_cast<PlatformTimer_t&>(timer).SetInterval(interval);
}

// The caller holds the timer, so it outlives the call whatever the walk does meanwhile.
void TimerProvider_t::RestartTimer(ITimer_t& timer) { static_cast<PlatformTimer_t&>(timer).Restart(); }

Status_t TimerProvider_t::Operate() { return Status_t(); }

Status_t TimerProvider_t::Terminate()
{
  {
    ScopedLock_t guard(lock_);
    // From here on no timer is created, also not by the destructors that releasing
    // the callbacks below may run.
    stop_ = true;
    if (walking_) {
      // Called from a callback: the walk still stands on the list, so the timers are
      // only marked; the walk removes them and the thread ends after it.
      for (IntrusivePtr_t<PlatformTimer_t> timer = timers_.GetFirst(); timer.is_set(); timer = timers_.GetNext())
        timer->deleted_ = true;
      return Status_t();
    }
    while (timers_.Count() > 0) {
      IntrusivePtr_t<PlatformTimer_t> timer = timers_.GetFirst();
      timers_.DeleteFirst();
      timer->ReleaseCallback();
    }
  }
  StopThread();
  return Status_t();
}

void TimerProvider_t::StopThread()
{
  {
    std::lock_guard<std::mutex> guard(sleepMutex_);
    stop_ = true;
  }
  sleepSignal_.notify_all();
  if (thread_.IsJoinable() && !thread_.IsCurrentThread()) thread_.Join();
}

uint32_t TimerProvider_t::TimerCount()
{
  ScopedLock_t guard(lock_);
  return timers_.Count();
}

void TimerProvider_t::Walk()
{
  ScopedLock_t guard(lock_);
  walking_ = true;
  // Elements leave the list only after this loop, and timers that callbacks create
  // are appended behind the tail, so the loop reaches them in this same walk. The
  // loop follows the elements, not the list's cursor, which creating a timer moves.
  timers_.ResetCurrent();
  for (IntrusiveList_t<PlatformTimer_t>::Element* element = timers_.AdvanceCurrent(); element != nullptr;
       element = element->Next()) {
    PlatformTimer_t& timer = *element->Item();
    if (timer.deleted_) continue;
    // A restart that lands between the read and the write wins: the count starts again.
    uint32_t left = timer.remaining_.load(std::memory_order_relaxed);
    do {
      TRAVO_ASSERT(left > 0);
    } while (!timer.remaining_.compare_exchange_weak(left, left - 1, std::memory_order_relaxed));
    if (left != 1) continue;
    TRAVO_ASSERT(timer.callback_.is_set());
    IntrusivePtr_t<ICallbackTimerElapsed_t> callback = timer.callback_;
    callback->TimerElapsed();
    if (timer.oneShot_) {
      timer.deleted_ = true;
    } else {
      timer.Restart();
    }
  }
  walking_ = false;
  while (RemoveOneDeletedTimer()) {
  }
}

// The timer leaves the list before its callback is let go: releasing the callback may
// end objects whose destructors reach this provider again.
bool TimerProvider_t::RemoveOneDeletedTimer()
{
  timers_.ResetCurrent();
  for (IntrusiveList_t<PlatformTimer_t>::Element* element = timers_.AdvanceCurrent(); element != nullptr;
       element = timers_.AdvanceCurrent()) {
    if (!element->Item()->deleted_) continue;
    IntrusivePtr_t<PlatformTimer_t> timer = element->Item();
    timers_.DeleteCurrent();
    timer->ReleaseCallback();
    return true;
  }
  return false;
}

void TimerProvider_t::ThreadMain(void* provider) { static_cast<TimerProvider_t*>(provider)->TickLoop(); }

void TimerProvider_t::TickLoop()
{
  const int64_t tick = static_cast<int64_t>(tick_) * 1000;
  int64_t deadline = MonotonicMicroseconds() + tick;
  int64_t sleep = tick;
  while (!stop_.load()) {
    if (sleep > tick) sleep = tick;
    {
      std::unique_lock<std::mutex> guard(sleepMutex_);
      sleepSignal_.wait_for(guard, std::chrono::microseconds(sleep), [this] { return stop_.load(); });
    }
    if (stop_.load()) break;
    TickTurn_t turn = PlanTurn(deadline, MonotonicMicroseconds(), tick);
    sleep = turn.sleep;
    deadline = turn.deadline;
    if (turn.walk) Walk();
  }
}

}  // namespace travo
