#include "platform/async_operation.h"

namespace travo {

Status_t AsyncOperation_t::Begin()
{
  std::lock_guard<std::mutex> guard(mutex_);
  result_ = Status_t();
  completed_ = false;
  return Status_t();
}

void AsyncOperation_t::Complete(Status_t status)
{
  {
    std::lock_guard<std::mutex> guard(mutex_);
    result_ = status;
    completed_ = true;
  }
  // Every waiter is woken: one left sleeping would never see the flag.
  completedSignal_.notify_all();
}

Status_t AsyncOperation_t::Wait()
{
  std::unique_lock<std::mutex> guard(mutex_);
  completedSignal_.wait(guard, [this] { return completed_; });
  return result_;
}

}  // namespace travo
