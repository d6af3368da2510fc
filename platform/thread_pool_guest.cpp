#include "platform/thread_pool_guest.h"

#include "platform/thread_pool.h"

namespace travo {
namespace {

thread_local ThreadPoolGuest_t* tGuest = nullptr;

}  // namespace

ThreadPoolGuest_t::ThreadPoolGuest_t(IStuckGuestListener_t* stuck)
  : surrendered_(0),
    pool_(nullptr),
    holding_(true),
    tookOne_(false),
    running_(false),
    outer_(tGuest),
    stuck_(stuck),
    nextWatched_(nullptr),
    seenByRelief_(false),
    relieved_(false)
{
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
  ThreadPool_t* held = pool_.load(std::memory_order_relaxed);
  if ((held != nullptr && held != &pool) || held_.Size() >= kCapacity) return false;
  if (!running_) {
    // A worker that spins takes it at once, with no wake-up, and this thread stays free
    // for its sockets.
    if (!holding_ || tookOne_ || pool.SpinningWorkers() > 0) return false;
    tookOne_ = true;
  }
  if (held == nullptr) {
    poolHolder_ = IntrusivePtr_t<ThreadPool_t>(&pool);
    pool_.store(&pool, std::memory_order_release);
  }
  held_.Push(runnable);
  // A Surrender that came before this look took what it found, and the guest holds
  // nothing more: what was just added goes the same way, to a worker woken for it
  // beyond the awake limit, since the run that made it is the one that stays.
  if (surrendered_.fetch_add(0, std::memory_order_acq_rel) != 0) GiveUpHeld(true);
  return true;
}

// At most a ring's worth: the owning thread may add while another thread takes.
void ThreadPoolGuest_t::TakeSome(Taken_t& taken)
{
  while (taken.count < kCapacity) {
    IRunnable_t* runnable = held_.Take();
    if (runnable == nullptr) break;
    taken.runnables[taken.count++] = runnable;
  }
}

void ThreadPoolGuest_t::RunHeld(uint32_t maxRuns)
{
  ThreadPool_t* pool = pool_.load(std::memory_order_acquire);
  if (pool == nullptr || held_.Size() == 0) return;
  if (!pool->BeginGuestRun(*this)) {
    Surrender();
    return;
  }
  running_ = true;
  for (uint32_t runs = 0; runs < maxRuns; ++runs) {
    IRunnable_t* runnable = held_.Take();
    // What waits in the pool is left to a worker that spins there: this thread has its
    // sockets to get back to.
    if (runnable == nullptr && surrendered_.load(std::memory_order_relaxed) == 0 && pool->SpinningWorkers() == 0) {
      runnable = pool->TakeShared();
    }
    if (runnable == nullptr) break;
    runnable->Run();
    runnable->Release();
  }
  running_ = false;
  GiveUpHeld(false);
  pool->EndGuestRun(*this);
}

void ThreadPoolGuest_t::StopHolding() { holding_ = false; }

void ThreadPoolGuest_t::Surrender()
{
  surrendered_.fetch_add(1, std::memory_order_acq_rel);
  // Given up because it is stuck, or because it ends: nobody here runs it any more.
  GiveUpHeld(true);
}

void ThreadPoolGuest_t::GiveUpHeld(bool pastLimit)
{
  for (;;) {
    Taken_t taken;
    TakeSome(taken);
    if (taken.count == 0) return;
    GiveToPool(taken, pastLimit);
  }
}

// Inside the pool's fence only, so that nothing is added behind Terminate's final
// release; once the pool no longer runs, what was held is let go.
void ThreadPoolGuest_t::GiveToPool(Taken_t& taken, bool pastLimit)
{
  ThreadPool_t* pool = pool_.load(std::memory_order_acquire);
  if (!pool->BeginOutsideCall()) {
    for (uint32_t i = 0; i < taken.count; ++i) taken.runnables[i]->Release();
    return;
  }
  for (uint32_t i = 0; i < taken.count; ++i) pool->AddShared(taken.runnables[i]);
  pool->WakeForWork(pastLimit);
  pool->EndOutsideCall();
}

}  // namespace travo
