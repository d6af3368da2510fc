#include "host/operation_complete_listener.h"

namespace travo {

void OperationCompleteListener_t::OperationComplete(Status_t status)
{
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (completed_) return;
    completed_ = true;
    status_ = status;
  }
  completedSignal_.notify_all();
}

Status_t OperationCompleteListener_t::WaitForCompletion()
{
  std::unique_lock<std::mutex> guard(mutex_);
  completedSignal_.wait(guard, [this] { return completed_; });
  return status_;
}

bool OperationCompleteListener_t::IsComplete()
{
  std::lock_guard<std::mutex> guard(mutex_);
  return completed_;
}

}  // namespace travo
