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
// the last runnable in its next slot, which it runs the moment the current one returns,
// the rest in its ring. So one actor chain (a connection's request passing from actor
// to actor) stays on one core. Other workers take from a ring only what lies beyond its
// owner's reach (the next slot and one more, which the owner runs sooner than another
// core could be brought in), so two awake workers never take turns with one chain. What
// other threads schedule goes to one shared queue, first in, first out, unless the
// thread stands in for a worker (ThreadPoolGuest_t).
//
// A worker out of work looks a while (one worker at a time for every three that may be
// awake, longer while looks keep finding work), then parks; a parked worker is woken
// only for work that would otherwise wait, and not while one worker is awake for every
// two processors: the other half is for the network thread and the system's network
// work, and more workers would only take turns with it on the same cores. While some
// worker is awake, one parked worker watches: it wakes every kWatchMilliseconds, takes
// over everything a worker holds that has stayed in one run for a whole period (a slow
// reader, a method handler), and then queued work past the awake limit too. A worker
// whose run makes work ready while nobody watches summons a watcher, and the watcher
// parks without a time-out once the others have been idle for a few periods, so an idle
// pool sleeps. WorkerState_t gives each worker's state and the rules of its changes.
//
// Lock order: whatever the scheduler holds (nothing, for the actors), then the shared
// queue's lock or the idle list's lock (never both). No lock is held while a runnable
// runs, and taking work from a worker locks nothing.
class ThreadPool_t : public IThreadPool_t, public Allocatable_t {
public:
  // How often the watcher looks at the others: work a stuck run made ready waits about
  // this long, and a busy pool pays one wake-up per period for it.
  static constexpr uint32_t kWatchMilliseconds = 1;
  // Watch periods with every other worker idle before the watcher sleeps for good: a
  // pause between requests does not cost a summons.
  static constexpr uint32_t kQuietWatchPeriods = 8;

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
  // Workers that watch the others: 0 or 1.
  int32_t Watchers() const { return watchers_.load(); }
  // Everything scheduled and not yet taken; exact only while nothing runs.
  uint32_t QueuedRunnables();

private:
  friend class ThreadPoolGuest_t;

  static void WorkerMain(void* worker);
  void WorkerLoop(ThreadPoolWorker_t& worker);
  IRunnable_t* FindWork(ThreadPoolWorker_t& worker);
  IRunnable_t* TakeLocal(ThreadPoolWorker_t& worker);
  IRunnable_t* TakeShared(ThreadPoolWorker_t& worker);
  IRunnable_t* TakeFromOthers(ThreadPoolWorker_t& worker);
  IRunnable_t* LookWhileIdle(ThreadPoolWorker_t& worker);
  IRunnable_t* TakeOver(ThreadPoolWorker_t& worker, ThreadPoolWorker_t& stuck);
  // The watcher's look after a period; null when every other worker got on.
  IRunnable_t* Watch(ThreadPoolWorker_t& worker);
  // Queued work that a Schedule left to the watcher's look, taken while fewer than the
  // awake limit of the others are awake. countedIdle: the watcher is in the idle count.
  IRunnable_t* TakeLeftToTheWatcher(bool countedIdle, ThreadPoolWorker_t& worker);
  // woken: a waker ended the park for work (rather than its time-out, or work found
  // first).
  IRunnable_t* Park(ThreadPoolWorker_t& worker, bool& woken);
  // Under the idle lock: whether the worker parking now watches.
  void ChooseWatch(ThreadPoolWorker_t& worker);
  // Brings in a parked worker to watch, as none does.
  void SummonWatcher();
  // Each worker's runs begun and ended, as they stand now: the watcher's mark.
  void NoteWatchedRuns();
  void RunOne(ThreadPoolWorker_t& worker, IRunnable_t* runnable);
  void ScheduleOnWorker(ThreadPoolWorker_t& worker, IRunnable_t* runnable);
  void AddShared(IRunnable_t* runnable);
  void WakeOneIfNoneLooks();
  // Whether work queued now would cost a wake-up: nobody looks, a worker is parked, and
  // either fewer are awake than the limit or no parked worker will look by itself.
  bool WouldWakeForWork() const;
  // No worker looks for work: what is queued now waits for a wake-up or a run's end.
  bool NobodyLooks() const { return looking_.load() == 0; }
  // Every worker is parked (or watching): nothing else is being served at this moment.
  bool EveryWorkerIdle() const
  {
    const int32_t idle = idle_.load();
    return idle > 0 && idle == workers_.Size();
  }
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
  std::atomic<int32_t> watchers_; // workers in the Watching state: 0 or 1
  std::atomic<uint64_t> wakeUps_;
  std::mutex idleMutex_;          // guards the idle list and each worker's idle flag
  Array_t<uint32_t> idleList_;    // parked workers, most recent last
  uint32_t idleCount_;
  // Each worker's runs begun and ended when the watcher last looked; written by the
  // watcher, or under the idle lock by whoever makes a worker the watcher.
  Array_t<uint64_t> watchedRuns_;
  int64_t watchedAt_;  // when they were noted, in steady clock ticks
  std::mutex startMutex_;
  std::condition_variable workerEntered_;
};

}  // namespace travo

#endif
