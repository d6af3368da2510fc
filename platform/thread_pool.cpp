#include "platform/thread_pool.h"

#include <new>
#include <thread>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"

namespace travo {
namespace {
// The pool whose worker this thread is, if any.
thread_local const ThreadPool_t* tWorkerOf = nullptr;

// How long a worker that ran out of work keeps looking before it sleeps: events that
// hop from actor to actor come back within microseconds, far sooner than a sleeping
// worker can be woken.
constexpr int kSpinTurns = 2000;

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}
}  // namespace

ThreadPool_t::ThreadPool_t()
  : stop_(false), running_(0), initialised_(false), idleWorkers_(0), spinning_(0), queued_(0), scheduling_(0)
{
}

ThreadPool_t::~ThreadPool_t() { StopWorkers(); }

Status_t ThreadPool_t::Initialise(uint32_t count)
{
  if (queue_.is_set()) return TRAVO_REPORT("travo::ThreadPool_t::Initialise", BadInvalidState);
  if (count > static_cast<uint32_t>(INT32_MAX)) return TRAVO_REPORT("travo::ThreadPool_t::Initialise", BadInvalidArgument);

  IntrusivePtr_t<SafeIntrusiveEmbeddedQueue_t<IRunnable_t>> queue(
      new (std::nothrow) SafeRefCount_t<SafeIntrusiveEmbeddedQueue_t<IRunnable_t>>(), true);
  if (!queue.is_set()) return TRAVO_REPORT("travo::ThreadPool_t::Initialise", BadOutOfMemory);
  Status_t status = queue->Initialise();
  if (status.IsBad()) return status;
  status = workers_.Initialise(static_cast<int32_t>(count));
  if (status.IsBad()) return status;
  queue_ = queue;
  stop_ = false;

  for (uint32_t i = 0; i < count; ++i) {
    status = workers_[i].Start(&ThreadPool_t::WorkerMain, this);
    if (status.IsBad()) {
      StopWorkers();
      queue_.reset();
      return status;
    }
  }

  {
    std::unique_lock<std::mutex> guard(mutex_);
    workerEntered_.wait(guard, [this, count] { return running_.load() >= static_cast<int32_t>(count); });
  }
  initialised_ = true;
  return Status_t();
}

Status_t ThreadPool_t::Schedule(const IntrusivePtr_t<IRunnable_t>& runnable)
{
  // Terminate waits until no Schedule is between its test and its add, so nothing is
  // added behind the final release of the queue.
  scheduling_.fetch_add(1);
  if (!initialised_.load()) {
    scheduling_.fetch_sub(1);
    return Status_t();
  }
  queue_->AddToTail(runnable);
  uint32_t queued = queued_.fetch_add(1) + 1;
  scheduling_.fetch_sub(1);
  // Workers that are still looking (spinning) find the work themselves, and so does
  // a worker that queues it from its own run (an actor rescheduling itself, an event
  // to the next actor); only more work than that wakes a sleeping worker.
  uint32_t lookingSoon = static_cast<uint32_t>(spinning_.load()) + (tWorkerOf == this ? 1u : 0u);
  if (idleWorkers_.load() > 0 && queued > lookingSoon) {
    // Taking the mutex orders the notification after any worker's test of the queue.
    { std::lock_guard<std::mutex> guard(mutex_); }
    wakeUp_.notify_one();
  }
  return Status_t();
}

Status_t ThreadPool_t::Operate() { return TRAVO_REPORT("travo::ThreadPool_t::Operate", BadNothingToDo); }

Status_t ThreadPool_t::Terminate()
{
  initialised_ = false;
  while (scheduling_.load() != 0) std::this_thread::yield();
  StopWorkers();
  if (queue_.is_set()) queue_->Clear();
  queued_ = 0;
  return Status_t();
}

uint32_t ThreadPool_t::QueuedRunnables() { return queue_.is_set() ? queue_->Count() : 0; }

void ThreadPool_t::WorkerMain(void* pool) { static_cast<ThreadPool_t*>(pool)->WorkerLoop(); }

void ThreadPool_t::WorkerLoop()
{
  tWorkerOf = this;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    running_.fetch_add(1);
  }
  workerEntered_.notify_all();

  while (!stop_.load()) {
    spinning_.fetch_add(1);
    for (int turn = 0; turn < kSpinTurns && queued_.load(std::memory_order_relaxed) == 0 && !stop_.load(); ++turn)
      CpuRelax();
    {
      std::unique_lock<std::mutex> guard(mutex_);
      // Counted idle before the queue is tested: a Schedule either sees this worker
      // idle and wakes it, or has queued before the test and the worker does not sleep.
      idleWorkers_.fetch_add(1);
      spinning_.fetch_sub(1);
      wakeUp_.wait(guard, [this] { return stop_.load() || queued_.load() > 0; });
      idleWorkers_.fetch_sub(1);
    }
    IntrusivePtr_t<IRunnable_t> runnable;
    for (TakeNext(runnable); runnable.is_set(); TakeNext(runnable)) {
      runnable->Run();
      runnable.reset();
      // A stopping pool leaves the rest queued rather than running it to the end.
      if (stop_.load()) break;
    }
  }
  running_.fetch_sub(1);
  tWorkerOf = nullptr;
}

// A worker claims a runnable on the count before it takes the queue's lock, so that
// workers that see work at the same moment do not all pile onto the lock. The count
// grows only after an add, so a claimed runnable is in the queue.
void ThreadPool_t::TakeNext(IntrusivePtr_t<IRunnable_t>& runnable)
{
  runnable.reset();
  uint32_t queued = queued_.load();
  while (queued > 0 && !queued_.compare_exchange_weak(queued, queued - 1)) {
  }
  if (queued == 0) return;
  queue_->RemoveHead(runnable);
}

void ThreadPool_t::StopWorkers()
{
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stop_ = true;
  }
  wakeUp_.notify_all();
  for (int32_t i = 0; i < workers_.Size(); ++i) workers_[i].Join();
  workers_.Initialise(0);
}

}  // namespace travo
