#ifndef TRAVO_PLATFORM_I_TIMER_PROVIDER_H
#define TRAVO_PLATFORM_I_TIMER_PROVIDER_H

#include <cstdint>

#include "platform/i_callback_timer_elapsed.h"
#include "platform/i_timer.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// One-shot and periodic timers counted in whole ticks of a fixed grid. Intervals
// are in milliseconds and are rounded up to a whole number of ticks, at least one.
class ITimerProvider_t : public IRefCount_t {
public:
  ~ITimerProvider_t() override {}
  virtual Status_t CreateOneShotTimer(uint32_t interval, const IntrusivePtr_t<ICallbackTimerElapsed_t>& callback,
                                      IntrusivePtr_t<ITimer_t>& timer) = 0;
  virtual Status_t CreatePeriodicTimer(uint32_t interval, const IntrusivePtr_t<ICallbackTimerElapsed_t>& callback,
                                       IntrusivePtr_t<ITimer_t>& timer) = 0;
  // The timer calls back no more; the handle stays a valid object until released.
  virtual Status_t DeleteTimer(ITimer_t& timer) = 0;
  // A new interval; the countdown starts again from it.
  virtual void ModifyTimer(ITimer_t& timer, uint32_t interval) = 0;
  // The countdown starts again from the full period.
  virtual void RestartTimer(ITimer_t& timer) = 0;
  // For ports whose timers are driven by the host loop; this provider has its own thread.
  virtual Status_t Operate() = 0;
  virtual Status_t Terminate() = 0;
};

}  // namespace travo

#endif
