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

// One worker of the pool and the runnables it holds. The next slot and the ring are
// shared with the other workers; the rest belongs to the worker's own thread, except
// `idle`, which the pool's idle lock guards.
struct ThreadPoolWorker_t : public Allocatable_t {
  ThreadPoolWorker_t() : pool(nullptr), index(0), next(nullptr), runs(0), current(nullptr), nextStreak(0), turns(0), idle(false) {}

  ThreadPool_t* pool;
  uint32_t index;
  PlatformThread_t thread;
  ThreadPoolRing_t ring;
  // What the current run made ready first, holding one reference: run next by this
  // worker, taken by another only when this one stays in its run too long.
  std::atomic<IRunnable_t*> next;
  // Counts runs begun and ended, odd while in one, so that a look from outside can tell
  // a stalled run.
  std::atomic<uint64_t> runs;
  ThreadPoolParker_t parker;
  IRunnable_t* current;  // the runnable this worker is running, if any
  uint32_t nextStreak;   // runs in a row taken from the next slot
  uint32_t turns;        // looks for work, for the shared queue's turn
  bool idle;
};

}  // namespace travo

#endif
