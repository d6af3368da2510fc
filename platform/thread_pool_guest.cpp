#include "platform/thread_pool_guest.h"

#include "platform/thread_pool.h"

namespace travo {
namespace {

thread_local ThreadPoolGuest_t* tGuest = nullptr;
thread_local bool tFavoured = false;

}  // namespace

ThreadPoolGuest_t::ThreadPoolGuest_t()
  : head_(0), count_(0), holding_(true), handedOn_(false), running_(false), outer_(tGuest)
{
  for (IRunnable_t*& slot : held_) slot = nullptr;
  tGuest = this;
}

ThreadPoolGuest_t::~ThreadPoolGuest_t()
{
  Taken_t taken;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    handedOn_ = true;
    TakeAll(taken);
  }
  HandOn(taken);
  tGuest = outer_;
}

ThreadPoolGuest_t* ThreadPoolGuest_t::Current() { return tGuest; }

ThreadPoolGuest_t::Favour_t::Favour_t(bool favours) : outer_(tFavoured) { tFavoured = outer_ || favours; }

ThreadPoolGuest_t::Favour_t::~Favour_t() { tFavoured = outer_; }

bool ThreadPoolGuest_t::Hold(ThreadPool_t& pool, IRunnable_t* runnable)
{
  if (tGuest != this) return false;
  std::lock_guard<std::mutex> guard(mutex_);
  if (handedOn_ || (pool_.is_set() && pool_.get() != &pool)) return false;
  if (running_) {
    if (count_ >= kCapacity) return false;
  } else if (!holding_ || count_ >= kEntries || !(pool.EveryWorkerIdle() || (tFavoured && pool.NobodyLooks()))) {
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

void ThreadPoolGuest_t::TakeAll(Taken_t& taken)
{
  taken.pool.swap(pool_);
  while (count_ > 0) taken.runnables[taken.count++] = TakeOldest();
}

void ThreadPoolGuest_t::RunHeld(uint32_t maxRuns)
{
  // Kept until the end: the last run may let go of the pool's last other holder.
  IntrusivePtr_t<ThreadPool_t> pool;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (count_ == 0) return;
    pool = pool_;
  }
  if (!pool->BeginOutsideRun()) {
    Taken_t taken;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      TakeAll(taken);
    }
    HandOn(taken);
    return;
  }
  running_ = true;
  for (uint32_t runs = 0; runs < maxRuns; ++runs) {
    IRunnable_t* runnable = nullptr;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      if (count_ == 0) break;
      runnable = TakeOldest();
    }
    runnable->Run();
    runnable->Release();
  }
  running_ = false;
  Taken_t taken;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    TakeAll(taken);
  }
  HandOn(taken);
  pool->EndOutsideRun();
}

void ThreadPoolGuest_t::StopHolding()
{
  std::lock_guard<std::mutex> guard(mutex_);
  holding_ = false;
}

void ThreadPoolGuest_t::HandOnHeld()
{
  Taken_t taken;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    handedOn_ = true;
    TakeAll(taken);
  }
  HandOn(taken);
}

uint32_t ThreadPoolGuest_t::HeldCount()
{
  std::lock_guard<std::mutex> guard(mutex_);
  return count_;
}

// Inside the pool's outside-run fence only, so that nothing is added behind
// Terminate's final release; once the pool no longer runs, what was held is let go.
void ThreadPoolGuest_t::HandOn(Taken_t& taken)
{
  if (taken.count == 0) return;
  if (!taken.pool->BeginOutsideRun()) {
    for (uint32_t i = 0; i < taken.count; ++i) taken.runnables[i]->Release();
    return;
  }
  for (uint32_t i = 0; i < taken.count; ++i) taken.pool->AddShared(taken.runnables[i]);
  taken.pool->WakeOneIfNoneLooks();
  taken.pool->EndOutsideRun();
}

}  // namespace travo
