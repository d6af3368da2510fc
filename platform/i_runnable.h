#ifndef TRAVO_PLATFORM_I_RUNNABLE_H
#define TRAVO_PLATFORM_I_RUNNABLE_H

#include "platform/i_intrusive_embedded_queue_support.h"
#include "runtime/ref_count.h"

namespace travo {

// A job of the thread pool. It is in at most one run queue at a time, and at most
// once in it: the one embedded link serves every queue it ever enters.
class IRunnable_t : public IRefCount_t, public IIntrusiveEmbeddedQueueSupport_t<IRunnable_t> {
public:
  ~IRunnable_t() override {}
  virtual void Run() = 0;
};

}  // namespace travo

#endif
