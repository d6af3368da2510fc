#include "platform/thread_pool_guest.h"

#include "platform/thread_pool.h"

namespace travo {
namespace {

thread_local ThreadPoolGuest_t* tGuest = nullptr;

}  // namespace

ThreadPoolGuest_t::ThreadPoolGuest_t() : head_(0), count_(0), running_(false), outer_(tGuest)
{
  for (IRunnable_t*& slot : held_) slot = nullptr;
  tGuest = this;
}

ThreadPoolGuest_t::~ThreadPoolGuest_t()
{
  if (count_ > 0) {
    IntrusivePtr_t<ThreadPool_t> pool(pool_);
    if (pool->BeginOutsideRun()) {
      HandOn();
      pool->EndOutsideRun();
    } else {
      ReleaseHeld();
    }
  }
  tGuest = outer_;
}

ThreadPoolGuest_t* ThreadPoolGuest_t::Current() { return tGuest; }

bool ThreadPoolGuest_t::Hold(ThreadPool_t& pool, IRunnable_t* runnable)
{
  if (tGuest != this || (pool_.is_set() && pool_.get() != &pool)) return false;
  if (running_) {
    if (count_ >= kCapacity) return false;
  } else if (count_ >= kEntries || !pool.WouldWakeForWork()) {
    return false;
  }
  if (!pool_.is_set()) pool_ = IntrusivePtr_t<ThreadPool_t>(&pool);
  held_[(head_ + count_) % kCapacity] = runnable;
  ++count_;
  return true;
}

IRunnable_t* ThreadPoolGuest_t::TakeOldest()
{
  IRunnable_t* runnable = held_[head_];
  held_[head_] = nullptr;
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return runnable;
}

void ThreadPoolGuest_t::RunHeld(uint32_t maxRuns)
{
  if (count_ == 0) return;
  // Kept until the end: the last run may let go of the pool's last other holder.
  IntrusivePtr_t<ThreadPool_t> pool(pool_);
  if (!pool->BeginOutsideRun()) {
    ReleaseHeld();
    return;
  }
  running_ = true;
  for (uint32_t runs = 0; runs < maxRuns && count_ > 0; ++runs) {
    IRunnable_t* runnable = TakeOldest();
    runnable->Run();
    runnable->Release();
  }
  running_ = false;
  HandOn();
  pool->EndOutsideRun();
}

// Inside the pool's outside-run fence only, so that nothing is added behind
// Terminate's final release.
void ThreadPoolGuest_t::HandOn()
{
  if (count_ == 0) {
    pool_.reset();
    return;
  }
  while (count_ > 0) pool_->AddShared(TakeOldest());
  pool_->WakeOneIfNoneLooks();
  pool_.reset();
}

void ThreadPoolGuest_t::ReleaseHeld()
{
  while (count_ > 0) TakeOldest()->Release();
  pool_.reset();
}

}  // namespace travo
