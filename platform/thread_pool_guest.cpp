#include "platform/thread_pool_guest.h"

#include "platform/thread_pool.h"

namespace travo {
namespace {

thread_local ThreadPoolGuest_t* tGuest = nullptr;

}  // namespace

ThreadPoolGuest_t::ThreadPoolGuest_t(IStuckGuestListener_t* stuck)
  : head_(0),
    count_(0),
    holding_(true),
    tookOne_(false),
    surrendered_(false),
    running_(false),
    outer_(tGuest),
    stuck_(stuck),
    nextWatched_(nullptr),
    seenByRelief_(false),
    relieved_(false)
{
  for (IRunnable_t*& slot : held_) slot = nullptr;
  tGuest = this;
}

ThreadPoolGuest_t::~ThreadPoolGuest_t()
{
  Surrender();
  tGuest = outer_;
}

ThreadPoolGuest_t* ThreadPoolGuest_t::Current() { return tGuest; }

bool ThreadPoolGuest_t::Hold(ThreadPool_t& pool, IRunnable_t* runnable)
{
  if (tGuest != this) return false;
  std::lock_guard<std::mutex> guard(mutex_);
  if (surrendered_ || count_ >= kCapacity || (pool_.is_set() && pool_.get() != &pool)) return false;
  if (!running_) {
    // A worker that spins takes it at once, with no wake-up, and this thread stays free
    // for its sockets.
    if (!holding_ || tookOne_ || pool.SpinningWorkers() > 0) return false;
    tookOne_ = true;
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
  if (!pool->BeginGuestRun(*this)) {
    Surrender();
    return;
  }
  running_ = true;
  for (uint32_t runs = 0; runs < maxRuns; ++runs) {
    IRunnable_t* runnable = nullptr;
    bool surrendered = false;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      if (count_ > 0) runnable = TakeOldest();
      surrendered = surrendered_;
    }
    // What waits in the pool is left to a worker that spins there: this thread has its
    // sockets to get back to.
    if (runnable == nullptr && !surrendered && pool->SpinningWorkers() == 0) runnable = pool->TakeShared();
    if (runnable == nullptr) break;
    runnable->Run();
    runnable->Release();
  }
  running_ = false;
  Taken_t taken;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    TakeAll(taken);
  }
  GiveToPool(taken, false);
  pool->EndGuestRun(*this);
}

void ThreadPoolGuest_t::StopHolding()
{
  std::lock_guard<std::mutex> guard(mutex_);
  holding_ = false;
}

void ThreadPoolGuest_t::Surrender()
{
  Taken_t taken;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    surrendered_ = true;
    TakeAll(taken);
  }
  // Given up because it is stuck, or because it ends: nobody here runs it any more.
  GiveToPool(taken, true);
}

uint32_t ThreadPoolGuest_t::HeldCount()
{
  std::lock_guard<std::mutex> guard(mutex_);
  return count_;
}

// Inside the pool's fence only, so that nothing is added behind Terminate's final
// release; once the pool no longer runs, what was held is let go.
void ThreadPoolGuest_t::GiveToPool(Taken_t& taken, bool pastLimit)
{
  if (taken.count == 0) return;
  if (!taken.pool->BeginOutsideCall()) {
    for (uint32_t i = 0; i < taken.count; ++i) taken.runnables[i]->Release();
    return;
  }
  for (uint32_t i = 0; i < taken.count; ++i) taken.pool->AddShared(taken.runnables[i]);
  taken.pool->WakeForWork(pastLimit);
  taken.pool->EndOutsideCall();
}

}  // namespace travo
