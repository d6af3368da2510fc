#ifndef TRAVO_PLATFORM_THREAD_POOL_H
#define TRAVO_PLATFORM_THREAD_POOL_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/i_thread_pool.h"
#include "platform/platform_thread.h"
#include "platform/safe_intrusive_embedded_queue.h"
#include "runtime/allocatable.h"
#include "runtime/array.h"

namespace travo {

// A fixed set of workers over one first-in-first-out run queue. A worker drains the
// queue before it sleeps again, so a busy pool pays no wake-up per runnable.
//
// Lock order: whatever the scheduler holds (an actor's lock), then the run queue's
// lock or the pool mutex (never both). No lock is held while a runnable runs.
class ThreadPool_t : public IThreadPool_t, public Allocatable_t {
public:
  ThreadPool_t();
  // Stops and joins workers that Terminate did not; must not run on a worker.
  ~ThreadPool_t() override;
  ThreadPool_t(const ThreadPool_t&) = delete;
  ThreadPool_t& operator=(const ThreadPool_t&) = delete;

  // Returns once every worker has entered its loop. A worker the system refuses
  // stops the ones already started and yields the refusal's status.
  Status_t Initialise(uint32_t count);

  Status_t Schedule(const IntrusivePtr_t<IRunnable_t>& runnable) override;
  Status_t Operate() override;
  // Joins the workers, then lets go of whatever is still queued: a queued actor may
  // hold what holds the pool, and nothing will run it any more.
  Status_t Terminate() override;

  int32_t RunningWorkers() const { return running_.load(); }
  uint32_t QueuedRunnables();

private:
  static void WorkerMain(void* pool);
  void WorkerLoop();
  void TakeNext(IntrusivePtr_t<IRunnable_t>& runnable);
  void StopWorkers();

  std::mutex mutex_;
  std::condition_variable wakeUp_;
  IntrusivePtr_t<SafeIntrusiveEmbeddedQueue_t<IRunnable_t>> queue_;
  std::atomic<bool> stop_;
  std::atomic<int32_t> running_;
  Array_t<PlatformThread_t> workers_;
  std::atomic<bool> initialised_;
  std::atomic<int32_t> idleWorkers_;  // workers asleep, or about to test the queue and sleep
  std::atomic<int32_t> spinning_;     // workers out of work but still looking
  std::condition_variable workerEntered_;
  // The run queue's count, readable without its lock by workers looking for work.
  std::atomic<uint32_t> queued_;
  std::atomic<int32_t> scheduling_;  // Schedule calls between their test and their add
};

}  // namespace travo

#endif
