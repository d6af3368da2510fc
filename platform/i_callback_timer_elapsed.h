#ifndef TRAVO_PLATFORM_I_CALLBACK_TIMER_ELAPSED_H
#define TRAVO_PLATFORM_I_CALLBACK_TIMER_ELAPSED_H

#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// Called on the timer thread, inside the provider's lock, when a timer falls due.
// It should do no more than post an event: every other timer waits meanwhile.
class ICallbackTimerElapsed_t : public IRefCount_t {
public:
  ~ICallbackTimerElapsed_t() override {}
  // The provider ignores the result.
  virtual Status_t TimerElapsed() = 0;
};

}  // namespace travo

#endif
