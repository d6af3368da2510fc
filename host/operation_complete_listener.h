#ifndef TRAVO_HOST_OPERATION_COMPLETE_LISTENER_H
#define TRAVO_HOST_OPERATION_COMPLETE_LISTENER_H

#include <condition_variable>
#include <mutex>

#include "core/i_operation_complete_listener.h"
#include "runtime/allocatable.h"
#include "runtime/status.h"

namespace travo {

// Carries the end of one core operation to the host's thread, which waits for it. One
// listener serves one operation: the first completion counts, later ones are ignored.
class OperationCompleteListener_t : public IOperationCompleteListener_t, public Allocatable_t {
public:
  OperationCompleteListener_t() : completed_(false) {}
  ~OperationCompleteListener_t() override {}
  OperationCompleteListener_t(const OperationCompleteListener_t&) = delete;
  OperationCompleteListener_t& operator=(const OperationCompleteListener_t&) = delete;

  void OperationComplete(Status_t status) override;
  // Blocks until OperationComplete has been called (it may have been already) and
  // answers the status given there.
  Status_t WaitForCompletion();
  bool IsComplete();

private:
  std::mutex mutex_;
  std::condition_variable completedSignal_;
  bool completed_;
  Status_t status_;
};

}  // namespace travo

#endif
