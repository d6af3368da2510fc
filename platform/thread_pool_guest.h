#ifndef TRAVO_PLATFORM_THREAD_POOL_GUEST_H
#define TRAVO_PLATFORM_THREAD_POOL_GUEST_H

#include <cstdint>

#include "platform/i_runnable.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

class ThreadPool_t;

// Lets a thread that is not one of the pool's workers (the network thread) stand in for
// one for a bounded while. While a guest exists on a thread, a runnable that thread
// schedules when no worker is awake to take it at once is held here instead of waking
// a parked worker; RunHeld then runs it on this thread, with what its runs make ready.
// A lone request is so served on the thread that heard of it, with no wake-up and no
// hand-over between cores. Whatever is held beyond the bound goes to the pool.
//
// The pool's contracts hold: a held runnable runs once, on this thread or a worker, and
// none runs once the pool's Terminate has returned (a guest run keeps Terminate waiting
// until it ends, so Terminate must not be called from a run). A guest ends on the thread
// that made it; guests on one thread nest, and the innermost holds.
class ThreadPoolGuest_t {
public:
  // What the guest takes from outside its runs: one, so that several at once still go
  // to workers in parallel. What its runs make ready it keeps up to kCapacity, as a
  // worker keeps what its runs make ready; beyond that a worker is woken for it.
  static constexpr uint32_t kEntries = 1;
  static constexpr uint32_t kCapacity = 4;

  ThreadPoolGuest_t();
  // Hands on what is still held.
  ~ThreadPoolGuest_t();
  ThreadPoolGuest_t(const ThreadPoolGuest_t&) = delete;
  ThreadPoolGuest_t& operator=(const ThreadPoolGuest_t&) = delete;

  // Runs at most maxRuns of what is held, oldest first, with what those runs make
  // ready, then hands the rest to the pool (which wakes a worker for it).
  void RunHeld(uint32_t maxRuns);
  // Held and not yet run; for tests.
  uint32_t HeldCount() const { return count_; }

private:
  friend class ThreadPool_t;

  // The innermost guest of the calling thread, if any.
  static ThreadPoolGuest_t* Current();
  // From the pool's Schedule on this thread; false leaves the reference with the caller.
  bool Hold(ThreadPool_t& pool, IRunnable_t* runnable);
  IRunnable_t* TakeOldest();
  void HandOn();
  void ReleaseHeld();

  IntrusivePtr_t<ThreadPool_t> pool_;  // the pool of what is held, while anything is
  IRunnable_t* held_[kCapacity];       // each holds one reference
  uint32_t head_;
  uint32_t count_;
  bool running_;
  ThreadPoolGuest_t* outer_;  // the thread's guest before this one
};

}  // namespace travo

#endif
