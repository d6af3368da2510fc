#ifndef TRAVO_PLATFORM_ASYNC_OPERATION_H
#define TRAVO_PLATFORM_ASYNC_OPERATION_H

#include <condition_variable>
#include <mutex>

#include "runtime/allocatable.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// Lets one thread wait until another reports the end of an operation. Counted only
// in a derived or SafeRefCount_t form.
class AsyncOperation_t : public Allocatable_t, public IRefCount_t {
public:
  AsyncOperation_t() : result_(), completed_(false) {}
  ~AsyncOperation_t() override {}
  AsyncOperation_t(const AsyncOperation_t&) = delete;
  AsyncOperation_t& operator=(const AsyncOperation_t&) = delete;

  // Makes the object ready for the next operation.
  Status_t Begin();
  virtual void Complete(Status_t status);
  // A completion that came before the wait is not missed: it is remembered until Begin.
  Status_t Wait();

private:
  Status_t result_;
  std::mutex mutex_;
  std::condition_variable completedSignal_;
  bool completed_;
};

}  // namespace travo

#endif
