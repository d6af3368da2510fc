#ifndef TRAVO_PLATFORM_THREAD_POOL_WORKER_H
#define TRAVO_PLATFORM_THREAD_POOL_WORKER_H

#include <atomic>
#include <cstdint>

#include "platform/i_runnable.h"
#include "platform/platform_thread.h"
#include "platform/thread_pool_parker.h"
#include "platform/thread_pool_ring.h"
#include "runtime/allocatable.h"

namespace travo {

class ThreadPool_t;

// What a worker is doing, as far as finding queued work goes. The rule of each change:
//   Running  -> Looking   out of work, while fewer than the pool's most lookers look.
//   Running, Looking -> Parked or Watching
//                         out of work: counted idle first, then one more look for what a
//                         Schedule that counted it awake left to it, then asleep. Watching
//                         when others are awake and nobody watches yet, Parked otherwise.
//   Parked   -> Running   a waker took it off the idle list for work.
//   Parked   -> Watching  a worker made work ready while nobody watched, and summoned it.
//   Watching -> Watching  back from a watch period: takes over what a worker holds that
//                         has stayed in one run since the last period, with queued work
//                         past the awake limit, then sleeps another period. Out of its
//                         park it counts as awake, so while fewer than the limit of the
//                         others are awake it takes queued work, as a wake-up would.
//   Watching -> Running   it took work, or a waker took it off the idle list for work.
//   Watching -> Parked    every other worker has stayed idle for a few watch periods:
//                         nothing can get stuck. Its last look takes queued work, since a
//                         Schedule that counted a watcher left that work to the others.
// A Schedule that finds the awake below the limit, or nobody watching, wakes a parked
// worker; at the limit it leaves the work to the awake, and the watcher takes it once one
// of them is stuck. With the last look of every worker that parks, queued work never
// waits while every worker sleeps.
enum class WorkerState_t : uint8_t { Running, Looking, Parked, Watching };

// One worker of the pool and the runnables it holds. The next slot and the ring are
// shared with the other workers; the rest belongs to the worker's own thread, except
// `idle` and `summoned`, which the pool's idle lock guards.
struct ThreadPoolWorker_t : public Allocatable_t {
  ThreadPoolWorker_t()
    : pool(nullptr), index(0), next(nullptr), runs(0), robbedBy(-1), current(nullptr), nextStreak(0), turns(0), quietWatches(0),
      state(WorkerState_t::Running), idle(false), summoned(false)
  {
  }

  ThreadPool_t* pool;
  uint32_t index;
  PlatformThread_t thread;
  ThreadPoolRing_t ring;
  // What the current run made ready last, holding one reference: run next by this
  // worker, taken by another only when this one stays in its run too long.
  std::atomic<IRunnable_t*> next;
  // Counts runs begun and ended, odd while in one, so that a look from outside can tell
  // a stalled run.
  std::atomic<uint64_t> runs;
  // The watcher that took over what this worker held while it was stuck, until this one
  // takes work that is new to the pool: it takes nothing back from that one meanwhile.
  std::atomic<int32_t> robbedBy;
  ThreadPoolParker_t parker;
  IRunnable_t* current;  // the runnable this worker is running, if any
  uint32_t nextStreak;   // runs in a row taken from the next slot
  uint32_t turns;        // looks for work, for the shared queue's turn
  uint32_t quietWatches; // watch periods in a row with every other worker idle
  WorkerState_t state;
  bool idle;
  bool summoned;  // taken off the idle list to watch rather than for work
};

}  // namespace travo

#endif
