#ifndef TRAVO_CORE_TIMER_EVENT_ADAPTER_H
#define TRAVO_CORE_TIMER_EVENT_ADAPTER_H

#include <new>

#include "core/i_active_object.h"
#include "core/post_event.h"
#include "platform/i_callback_timer_elapsed.h"
#include "platform/i_timer.h"
#include "platform/i_timer_provider.h"
#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"

namespace travo {

// Turns a platform timer into events E (without payload) posted to one actor. After
// each posted event the adapter is disarmed until its owner arms it again, so however
// slow the actor is, at most one of its events waits in the queue.
//
// TimerElapsed runs on the timer thread inside the provider's lock and takes the
// adapter's lock, then (posting) the actor's: provider, adapter, actor. Start,
// Restart and Stop call the provider without holding the adapter's lock.
//
// The adapter holds its target, and the provider holds the adapter while it keeps
// the timer: the owner calls Stop when it closes, which ends both.
template <typename E>
class TimerEventAdapter_t : public ICallbackTimerElapsed_t, public Allocatable_t {
public:
  TimerEventAdapter_t() : armed_(false), started_(false) { lock_.Initialise(); }
  ~TimerEventAdapter_t() override {}
  TimerEventAdapter_t(const TimerEventAdapter_t&) = delete;
  TimerEventAdapter_t& operator=(const TimerEventAdapter_t&) = delete;

  // Once per adapter: a second Start is BadInvalidState and creates no timer.
  Status_t Start(ITimerProvider_t* provider, bool periodic, uint32_t period, IActiveObject_t* target)
  {
    if (started_) return Status_t(BadInvalidState);
    started_ = true;
    provider_ = provider;
    {
      ScopedLock_t guard(lock_);
      target_ = target;
      armed_ = true;
    }
    if (!provider_.is_set()) return TRAVO_REPORT("travo::TimerEventAdapter_t<E>::Start", BadInvalidArgument);
    IntrusivePtr_t<ICallbackTimerElapsed_t> callback(this);
    if (periodic) return provider_->CreatePeriodicTimer(period, callback, timer_);
    return provider_->CreateOneShotTimer(period, callback, timer_);
  }

  Status_t TimerElapsed() override
  {
    ScopedLock_t guard(lock_);
    if (!target_.is_set() || !armed_) return Status_t();
    ScopedPtr_t<E> event(new (std::nothrow) E());
    if (!event.is_set()) return TRAVO_REPORT("travo::TimerEventAdapter_t<E>::TimerElapsed", BadOutOfMemory);
    PostEvent(target_.get(), event);
    armed_ = false;
    return Status_t();
  }

  // The countdown starts again from the full period; armed is left as it is.
  void Restart()
  {
    if (provider_.is_set() && timer_.is_set()) provider_->RestartTimer(*timer_);
  }

  // A new period for the running timer; nothing before Start or after Stop.
  void ModifyTimer(uint32_t period)
  {
    if (provider_.is_set() && timer_.is_set()) provider_->ModifyTimer(*timer_, period);
  }

  void SetArmed(bool armed)
  {
    ScopedLock_t guard(lock_);
    armed_ = armed;
  }

  // Deletes the timer and lets go of the provider and the target; nothing is posted
  // afterwards.
  void Stop()
  {
    if (provider_.is_set()) {
      if (timer_.is_set()) provider_->DeleteTimer(*timer_);
      timer_.reset();
      provider_.reset();
    }
    IntrusivePtr_t<IActiveObject_t> target;  // let go after the lock: it may be the last holder
    ScopedLock_t guard(lock_);
    target.swap(target_);
    armed_ = false;
  }

private:
  IntrusivePtr_t<ITimerProvider_t> provider_;
  IntrusivePtr_t<IActiveObject_t> target_;
  IntrusivePtr_t<ITimer_t> timer_;
  bool armed_;
  bool started_;
  Lock_t lock_;
};

}  // namespace travo

#endif
