#ifndef TRAVO_PLATFORM_THREAD_POOL_GUEST_H
#define TRAVO_PLATFORM_THREAD_POOL_GUEST_H

#include <cstdint>
#include <mutex>

#include "platform/i_runnable.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

class ThreadPool_t;

// Lets a thread that is not one of the pool's workers (the network thread) stand in for
// one for a bounded while. While a guest exists on a thread, a runnable that thread
// schedules when every worker is parked is held here instead of waking one; RunHeld
// then runs it on this thread, with what its runs make ready. A lone request is so
// served on the thread that heard of it, with no wake-up and no hand-over between
// cores. While any worker is awake, other requests are being served: what the thread
// schedules then goes to the pool, where the awake take it in parallel, rather than
// waiting here behind the guest's run (and every other connection's input behind
// that). Whatever is held beyond the bound goes to the pool.
//
// A run may block for as long as it likes, so another thread can take back what the
// guest holds: HandOnHeld gives it to the pool, and from then on the guest holds
// nothing more, so what the rest of its run makes ready goes to the pool too.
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
  // From the owning thread: what it schedules outside the guest's runs goes to the pool
  // from now on; what the runs make ready is still kept.
  void StopHolding();
  // From any thread, while the guest exists: what it holds goes to the pool, and it
  // holds nothing more.
  void HandOnHeld();
  // Held and not yet run.
  uint32_t HeldCount();

  // While one that favours exists on a thread, what the thread schedules is held also
  // while workers are awake, so long as none of them looks for work: for work that would
  // otherwise queue behind busy workers while this thread, which heard of it, has a core.
  class Favour_t {
  public:
    explicit Favour_t(bool favours = true);
    ~Favour_t();
    Favour_t(const Favour_t&) = delete;
    Favour_t& operator=(const Favour_t&) = delete;

  private:
    bool outer_;
  };

private:
  friend class ThreadPool_t;

  // What was taken out under the lock, to be handed on or let go of outside it: a
  // runnable's release may schedule, which comes back to Hold.
  struct Taken_t {
    IntrusivePtr_t<ThreadPool_t> pool;
    IRunnable_t* runnables[kCapacity];
    uint32_t count = 0;
  };

  // The innermost guest of the calling thread, if any.
  static ThreadPoolGuest_t* Current();
  // From the pool's Schedule on this thread; false leaves the reference with the caller.
  bool Hold(ThreadPool_t& pool, IRunnable_t* runnable);
  // Under mutex_.
  IRunnable_t* TakeOldest();
  void TakeAll(Taken_t& taken);
  static void HandOn(Taken_t& taken);

  std::mutex mutex_;                   // guards what is held against HandOnHeld
  IntrusivePtr_t<ThreadPool_t> pool_;  // the pool of what is held, while anything is
  IRunnable_t* held_[kCapacity];       // each holds one reference
  uint32_t head_;
  uint32_t count_;
  bool holding_;   // takes from outside its runs
  bool handedOn_;  // holds nothing more
  bool running_;   // the owning thread only
  ThreadPoolGuest_t* outer_;  // the thread's guest before this one
};

}  // namespace travo

#endif
