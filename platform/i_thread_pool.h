#ifndef TRAVO_PLATFORM_I_THREAD_POOL_H
#define TRAVO_PLATFORM_I_THREAD_POOL_H

#include "platform/i_runnable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// Where all work of the core runs: runnables are taken first in, first out and run
// by a fixed set of workers.
class IThreadPool_t : public IRefCount_t {
public:
  ~IThreadPool_t() override {}
  // Queues the runnable; a pool that is not running drops it and still answers Good.
  // Taken by value: a caller that hands its reference over spares the count a rise and
  // a fall.
  virtual Status_t Schedule(IntrusivePtr_t<IRunnable_t> runnable) = 0;
  // For ports whose pool is stepped by a host loop; this pool drives itself.
  virtual Status_t Operate() = 0;
  virtual Status_t Terminate() = 0;
};

}  // namespace travo

#endif
