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

// What a worker is doing; its loop is a switch on it, and the pool's counts follow it:
//   Running  -> Spinning  its next slot, its ring, the shared queue and the others' rings
//                         have nothing for it; counted in spinning_.
//   Spinning -> Running   it found work within kSpinMicroseconds (passing the waking on
//                         while more waits in the shared queue).
//   Spinning -> Parked    nothing came: counted idle first, then one last look, then
//                         asleep in its parker.
//   Parked   -> Spinning  a waker took it off the idle list for work, counting it in
//                         spinning_ so that the next Schedule does not wake another for
//                         the same work; or its last look found work.
enum class WorkerState_t : uint8_t { Running, Spinning, Parked };

// One worker of the pool and the runnables it holds. The next slot, the ring and the run
// count are shared with the other threads; the rest belongs to the worker's own thread,
// except `idle`, which the pool's idle lock guards.
struct ThreadPoolWorker_t : public Allocatable_t {
  ThreadPoolWorker_t()
    : pool(nullptr), index(0), next(nullptr), runs(0), current(nullptr), nextStreak(0), turns(0),
      state(WorkerState_t::Spinning), idle(false)
  {
  }

  ThreadPool_t* pool;
  uint32_t index;
  PlatformThread_t thread;
  ThreadPoolRing_t ring;
  // What the current run made ready last, holding one reference: run next by this
  // worker, taken by the relief only when this one stays in its run too long.
  std::atomic<IRunnable_t*> next;
  // Counts runs begun and ended, odd while in one, so that the relief can tell a run
  // that stays.
  std::atomic<uint64_t> runs;
  ThreadPoolParker_t parker;
  IRunnable_t* current;  // the runnable this worker is running, if any
  uint32_t nextStreak;   // runs in a row taken from the next slot
  uint32_t turns;        // looks for work, for the shared queue's turn
  WorkerState_t state;
  bool idle;
};

}  // namespace travo

#endif
