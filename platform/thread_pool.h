#ifndef TRAVO_PLATFORM_THREAD_POOL_H
#define TRAVO_PLATFORM_THREAD_POOL_H

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/i_thread_pool.h"
#include "platform/platform_thread.h"
#include "platform/safe_intrusive_embedded_queue.h"
#include "platform/thread_pool_parker.h"
#include "platform/thread_pool_worker.h"
#include "runtime/allocatable.h"
#include "runtime/array.h"

namespace travo {

class ThreadPoolGuest_t;

// A fixed set of workers, and a relief thread that watches them. Work is served on the
// thread that already runs: what a worker's run makes ready stays with that worker (its
// next slot, run the moment the current run returns, and its ring), and what a thread
// that stands in for a worker schedules (ThreadPoolGuest_t: the network thread) stays
// with that thread unless a worker spins, idle, to take it. Another thread is brought in
// only for work that would otherwise queue behind a busy one: what other threads
// schedule, a guest's second notice of a turn, a worker's ring beyond its own reach (the
// next slot and one more). A worker that has been brought in and runs out of work spins
// for about a wake-up's cost, taking from the shared queue and the others' rings, before
// it parks, so while work keeps coming it takes it without being woken. A parked worker
// is woken only while nobody spins, and not while one worker is awake for every two
// processors (the other half is for the network thread and the system's network work).
//
// The pool's promises, each with what keeps it:
// - Queued work never waits while every worker is parked. A worker counts itself parked
//   (idle list, idle_) before it leaves the spinning count and before its last look at
//   the queues; a Schedule queues before it reads spinning_ and idle_. So the Schedule
//   sees a spinner, whose last look then finds the work, or the worker parked, and wakes
//   it.
// - Work queued behind workers that are all stuck in their runs still runs. Past the
//   awake limit nobody is woken for it; the relief, which looks every kWatchMilliseconds
//   while any run goes on, then wakes a parked worker for it beyond the limit.
// - What a run made ready never waits for that run to end while it stays. A worker whose
//   run lasts a whole watch period has everything it holds moved to the shared queue by
//   the relief, which wakes a worker for it beyond the limit.
// - A blocked run never stops network input. A guest run that lasts a watch period gives
//   up what it holds the same way, and its listener is told (IStuckGuestListener_t): the
//   network loop's relief thread then serves the sockets until the run returns.
// - Which thread may sleep when. A worker parks only after a spin of kSpinMicroseconds
//   found nothing (at once on one processor, where a spin would only hold back the
//   thread that makes the work). The network thread beside the pool polls as long
//   before it sleeps while any worker is awake, and sleeps at once while all are parked,
//   so a lone request costs no spin (NetworkLoop_t::SpinBeside). The relief parks
//   between looks while runs go on, and without a time-out once kQuietWatches looks in a
//   row saw none; a run that holds work behind it, or a guest run, wakes it. An idle pool
//   so has every thread asleep.
// - Terminate returns only after every Schedule and guest run under way has ended, and
//   none of them runs anything after it; it sleeps on a condition while it waits. A
//   Schedule from a worker needs no fence of its own (the workers are joined before
//   the queues are let go), nor one that a guest holds (it reaches the pool only
//   inside a guest run or a hand-over, each fenced).
//
// Lock order: whatever the scheduler holds (nothing, for the actors), then the relief
// lock, then the shared queue's lock or the idle lock (never both). No lock is held
// while a runnable runs, and taking work from a worker or a guest locks nothing.
class ThreadPool_t : public IThreadPool_t, public Allocatable_t {
public:
  // How long a worker out of work goes on looking before it parks: about what a wake-up
  // costs here, so that a worker sleeps only when work really stops coming.
  static constexpr uint32_t kSpinMicroseconds = 40;
  // How often the relief looks while runs go on: what a stuck run made ready waits about
  // this long, and a busy pool pays one wake-up per period for it.
  static constexpr uint32_t kWatchMilliseconds = 1;
  // Looks in a row that saw no run before the relief parks without a time-out.
  static constexpr uint32_t kQuietWatches = 8;

  ThreadPool_t();
  // Stops and joins workers that Terminate did not; must not run on a worker.
  ~ThreadPool_t() override;
  ThreadPool_t(const ThreadPool_t&) = delete;
  ThreadPool_t& operator=(const ThreadPool_t&) = delete;

  // Returns once every worker has entered its loop. A thread the system refuses stops
  // the ones already started and yields the refusal's status.
  Status_t Initialise(uint32_t count);

  Status_t Schedule(IntrusivePtr_t<IRunnable_t> runnable) override;
  Status_t Operate() override;
  // Joins the workers, then lets go of whatever is still queued: a queued actor may
  // hold what holds the pool, and nothing will run it any more.
  Status_t Terminate() override;

  int32_t RunningWorkers() const { return running_.load(); }
  // Parked workers woken so far: what the pool paid in wake-ups for its work.
  uint64_t WakeUps() const { return wakeUps_.load(std::memory_order_relaxed); }
  // Workers spinning, or woken and on their way to work.
  int32_t SpinningWorkers() const { return spinning_.load(); }
  // Workers parked or about to park, with no work in sight.
  int32_t ParkedWorkers() const { return idle_.load(); }
  // How long a worker out of work spins: 0 on one processor.
  uint32_t SpinMicroseconds() const { return spinMicroseconds_; }
  // Workers not parked: running or spinning. From any thread, also while Terminate runs.
  int32_t AwakeWorkers() const { return running_.load() - idle_.load(); }
  // Times the relief came out of its park, and whether it now rests without a time-out.
  uint64_t ReliefWakeUps() const { return reliefWakeUps_.load(std::memory_order_relaxed); }
  bool ReliefRests() const { return reliefResting_.load(); }
  // Runs the relief found stuck with work behind them.
  uint64_t Rescues() const { return rescues_.load(std::memory_order_relaxed); }
  // Of those, workers' runs whose held work the relief moved to the shared queue.
  uint64_t RunsRelieved() const { return runsRelieved_.load(std::memory_order_relaxed); }
  // Looks the relief has made, each counted as it ends; ReliefWakeUps counts the ends of
  // the parks between them.
  uint64_t ReliefLooks() const { return reliefLooks_.load(std::memory_order_relaxed); }
  // Everything scheduled and not yet taken; exact only while nothing runs.
  uint32_t QueuedRunnables();

private:
  friend class ThreadPoolGuest_t;

  static void WorkerMain(void* worker);
  void WorkerLoop(ThreadPoolWorker_t& worker);
  IRunnable_t* FindWork(ThreadPoolWorker_t& worker);
  IRunnable_t* TakeLocal(ThreadPoolWorker_t& worker);
  IRunnable_t* TakeShared();
  IRunnable_t* TakeFromOthers(ThreadPoolWorker_t& worker);
  IRunnable_t* Spin(ThreadPoolWorker_t& worker);
  void Found(ThreadPoolWorker_t& worker);
  IRunnable_t* Park(ThreadPoolWorker_t& worker);
  void RunOne(ThreadPoolWorker_t& worker, IRunnable_t* runnable);
  void ScheduleOnWorker(ThreadPoolWorker_t& worker, IRunnable_t* runnable);
  void AddShared(IRunnable_t* runnable);
  // Wakes a parked worker for queued work unless one spins, or the awake limit is
  // reached (beyond: unless pastLimit, for work the relief found stuck).
  void WakeForWork(bool pastLimit = false);

  // A guest run, fenced like a Schedule so that Terminate waits for it, and watched by
  // the relief; false (and nothing to end) once the pool no longer runs.
  bool BeginGuestRun(ThreadPoolGuest_t& guest);
  void EndGuestRun(ThreadPoolGuest_t& guest);
  // A Schedule or a guest's hand-over, fenced the same way without a watch.
  bool BeginOutsideCall();
  void EndOutsideCall();

  static void ReliefMain(void* pool);
  void ReliefLoop();
  // Under the relief lock: one look at every run; whether any run went on since the last.
  bool Look();
  // Under the relief lock: whether a worker's run now holds work in its next slot (what
  // a run made ready last is there until the run returns), or a guest runs.
  bool AnythingToWatch() const;
  void Rescue(ThreadPoolWorker_t& stuck);
  // The relief rests: the run that now holds work behind it wakes it.
  void WakeRelief();

  void StopThreads();
  void ReleaseQueued();

  IntrusivePtr_t<SafeIntrusiveEmbeddedQueue_t<IRunnable_t>> shared_;
  std::atomic<bool> stop_;
  std::atomic<int32_t> running_;
  Array_t<ThreadPoolWorker_t> workers_;
  std::atomic<bool> initialised_;
  // Schedule calls and guest runs between their test of initialised_ and their end;
  // Terminate sleeps on outsideDone_ until none is left.
  std::atomic<int32_t> outside_;
  std::mutex outsideMutex_;
  std::condition_variable outsideDone_;
  // The shared queue's count, readable without its lock by workers looking for work.
  std::atomic<uint32_t> sharedCount_;
  std::atomic<int32_t> spinning_;  // workers in the Spinning state, or woken into it
  std::atomic<int32_t> idle_;      // workers in the idle list
  int32_t awakeLimit_;             // awake workers beyond which nobody is woken
  uint32_t spinMicroseconds_;      // 0 on one processor
  std::atomic<uint64_t> wakeUps_;
  std::mutex idleMutex_;           // guards the idle list and each worker's idle flag
  Array_t<uint32_t> idleList_;     // parked workers, most recent last
  uint32_t idleCount_;

  PlatformThread_t relief_;
  ThreadPoolParker_t reliefParker_;
  std::mutex reliefMutex_;  // guards the watch marks and the watched guests
  std::atomic<bool> reliefResting_;
  std::atomic<uint64_t> reliefWakeUps_;
  std::atomic<uint64_t> rescues_;
  std::atomic<uint64_t> runsRelieved_;
  std::atomic<uint64_t> reliefLooks_;
  Array_t<uint64_t> watchedRuns_;  // each worker's runs begun and ended at the last look
  ThreadPoolGuest_t* guests_;      // guest runs under way, linked through the guests
  uint64_t guestRuns_;             // guest runs begun so far
  uint64_t watchedGuestRuns_;      // and at the last look

  std::mutex startMutex_;
  std::condition_variable workerEntered_;
};

}  // namespace travo

#endif
