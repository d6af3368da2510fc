#ifndef TRAVO_PLATFORM_THREAD_POOL_H
#define TRAVO_PLATFORM_THREAD_POOL_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/i_thread_pool.h"
#include "platform/safe_intrusive_embedded_queue.h"
#include "platform/thread_pool_worker.h"
#include "runtime/allocatable.h"
#include "runtime/array.h"

namespace travo {

// A fixed set of workers. What a worker's own run makes ready stays with that worker:
// the first runnable in its next slot, which it runs the moment the current one
// returns, the rest in its ring, from which idle workers take. So one actor chain (a
// connection's request passing from actor to actor) stays on one core; its next slot
// is taken over only from a worker stuck in one long run. What other threads schedule
// goes to one shared queue, first in, first out, unless the thread stands in for a
// worker (ThreadPoolGuest_t). A worker out of work looks a while (one worker at a time
// for every three that may be awake, longer while looks keep finding work), then
// parks; a parked worker is woken only for work that would otherwise wait, and not
// while one worker is awake for every two processors: the other half is for the
// network thread and the system's network work, and more workers would only take
// turns with it on the same cores, handing work and locks between them. In case those
// awake are stuck in long runs, a worker that parks while others are awake looks again
// every few milliseconds (one such watcher at a time) and takes work only when one of
// them has stayed in one run meanwhile; the limit wakes one when no watcher is parked.
// An idle pool sleeps without a timeout.
//
// Lock order: whatever the scheduler holds (nothing, for the actors), then the shared
// queue's lock or the idle list's lock (never both). No lock is held while a runnable
// runs, and taking work from a worker locks nothing.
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
  // Parked workers woken so far: what the pool paid in wake-ups for its work.
  uint64_t WakeUps() const { return wakeUps_.load(std::memory_order_relaxed); }
  // Workers parked or about to park, with no work in sight.
  int32_t ParkedWorkers() const { return idle_.load(); }
  // Everything scheduled and not yet taken; exact only while nothing runs.
  uint32_t QueuedRunnables();

private:
  friend class ThreadPoolGuest_t;

  static void WorkerMain(void* worker);
  void WorkerLoop(ThreadPoolWorker_t& worker);
  IRunnable_t* FindWork(ThreadPoolWorker_t& worker);
  IRunnable_t* TakeLocal(ThreadPoolWorker_t& worker);
  IRunnable_t* TakeShared();
  IRunnable_t* TakeFromOthers(ThreadPoolWorker_t& worker, bool includingStalled);
  IRunnable_t* LookWhileIdle(ThreadPoolWorker_t& worker);
  IRunnable_t* Park(ThreadPoolWorker_t& worker, bool taking, bool& woken, bool& watching);
  // Whether a worker has been in one run since the watcher last looked.
  bool AWorkerIsStuck();
  // Each worker's runs begun and ended, as they stand now.
  void NoteRuns(Array_t<uint64_t>& runs) const;
  void RunOne(ThreadPoolWorker_t& worker, IRunnable_t* runnable);
  void ScheduleOnWorker(ThreadPoolWorker_t& worker, IRunnable_t* runnable);
  void AddShared(IRunnable_t* runnable);
  void WakeOneIfNoneLooks();
  // Whether work queued now would cost a wake-up: nobody looks, a worker is parked, and
  // either fewer are awake than the limit or no parked worker will look by itself.
  bool WouldWakeForWork() const;
  // A guest's run or hand-over, fenced like a Schedule so that Terminate waits for it;
  // false (and nothing to end) once the pool no longer runs.
  bool BeginOutsideRun();
  void EndOutsideRun();
  void StopWorkers();
  void ReleaseQueued();

  IntrusivePtr_t<SafeIntrusiveEmbeddedQueue_t<IRunnable_t>> shared_;
  std::atomic<bool> stop_;
  std::atomic<int32_t> running_;
  Array_t<ThreadPoolWorker_t> workers_;
  std::atomic<bool> initialised_;
  std::atomic<int32_t> scheduling_;  // Schedule calls and guest runs between their test and their end
  // The shared queue's count, readable without its lock by workers looking for work.
  std::atomic<uint32_t> sharedCount_;
  std::atomic<int32_t> looking_;  // workers out of work that still look before parking
  std::atomic<uint32_t> lookRounds_;  // how long the next look lasts
  std::atomic<int32_t> idle_;     // workers in the idle list
  int32_t awakeLimit_;            // awake workers beyond which nobody is woken
  int32_t mostLookers_;           // workers that may look for work at once
  std::atomic<int32_t> watchers_; // idle workers that look again by themselves after a while: 0 or 1
  std::atomic<uint64_t> wakeUps_;
  std::mutex idleMutex_;          // guards the idle list and each worker's idle flag
  Array_t<uint32_t> idleList_;    // parked workers, most recent last
  uint32_t idleCount_;
  // Each worker's runs begun and ended when the first looker began its look.
  Array_t<uint64_t> observedRuns_;
  // Each worker's runs begun and ended when the watcher last looked.
  Array_t<uint64_t> watchedRuns_;
  std::mutex startMutex_;
  std::condition_variable workerEntered_;
};

}  // namespace travo

#endif
