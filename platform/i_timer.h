#ifndef TRAVO_PLATFORM_I_TIMER_H
#define TRAVO_PLATFORM_I_TIMER_H

#include "runtime/ref_count.h"

namespace travo {

// An opaque handle to a timer. Only the provider that made it may be given it back.
class ITimer_t : public IRefCount_t {
public:
  ~ITimer_t() override {}
};

}  // namespace travo

#endif
