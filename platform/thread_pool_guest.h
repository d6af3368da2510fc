#ifndef TRAVO_PLATFORM_THREAD_POOL_GUEST_H
#define TRAVO_PLATFORM_THREAD_POOL_GUEST_H

#include <cstdint>
#include <mutex>

#include "platform/i_runnable.h"
#include "platform/i_stuck_guest_listener.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

class ThreadPool_t;

// Lets a thread that is not one of the pool's workers (the network thread) stand in for
// one for a bounded while. While a guest exists on a thread, the first runnable that
// thread schedules is held here instead of going to the pool, unless a worker spins
// there (it takes the runnable at once, with no wake-up, and this thread stays free for
// its own work); RunHeld then runs it on this thread, with what its runs make ready, so
// a request is served on the thread that heard of it, with no wake-up and no hand-over
// between cores. A second one scheduled from outside the runs would wait behind that
// run: it goes to the pool, which brings in a worker for it unless one spins already.
// Once what it holds is done, the guest takes what waits in the pool's shared queue too,
// up to its bound and while no worker spins there, as a free worker would.
//
// A run may block for as long as it likes. The pool's relief watches guest runs: one
// that lasts a whole watch period has what the guest holds given to the pool
// (Surrender), after which the guest holds nothing more, and the guest's listener is
// told, so that the thread's own work is taken over meanwhile.
//
// The pool's contracts hold: a held runnable runs once, on this thread or a worker, and
// none runs once the pool's Terminate has returned (a guest run keeps Terminate waiting
// until it ends, so Terminate must not be called from a run). A guest ends on the thread
// that made it; guests on one thread nest, and the innermost holds.
class ThreadPoolGuest_t {
public:
  // What the guest keeps of what its runs make ready; beyond that it goes to the pool.
  static constexpr uint32_t kCapacity = 8;

  // stuck, if given, is told of a run that stays (see above); it must outlive the guest.
  explicit ThreadPoolGuest_t(IStuckGuestListener_t* stuck = nullptr);
  // Gives the pool what is still held.
  ~ThreadPoolGuest_t();
  ThreadPoolGuest_t(const ThreadPoolGuest_t&) = delete;
  ThreadPoolGuest_t& operator=(const ThreadPoolGuest_t&) = delete;

  // Runs at most maxRuns: what is held, oldest first, with what those runs make ready,
  // then what waits in the pool's shared queue; gives the pool what is left.
  void RunHeld(uint32_t maxRuns);
  // From the owning thread: what it schedules outside the guest's runs goes to the pool
  // from now on; what the runs make ready is still kept.
  void StopHolding();
  // From any thread, while the guest exists: what it holds goes to the pool, and it
  // holds nothing more.
  void Surrender();
  // Held and not yet run.
  uint32_t HeldCount();

private:
  friend class ThreadPool_t;

  // What was taken out under the lock, to be given to the pool or let go of outside it:
  // a runnable's release may schedule, which comes back to Hold.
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
  // pastLimit: a worker is woken for it even beyond the pool's awake limit.
  static void GiveToPool(Taken_t& taken, bool pastLimit);

  std::mutex mutex_;                   // guards what is held against Surrender
  IntrusivePtr_t<ThreadPool_t> pool_;  // the pool of what is held, while anything is
  IRunnable_t* held_[kCapacity];       // each holds one reference
  uint32_t head_;
  uint32_t count_;
  bool holding_;      // takes one from outside its runs
  bool tookOne_;      // and has taken it
  bool surrendered_;  // holds nothing more
  bool running_;      // the owning thread only
  ThreadPoolGuest_t* outer_;  // the thread's guest before this one
  IStuckGuestListener_t* stuck_;
  // The pool's relief lock guards these three, while the guest's run is watched.
  ThreadPoolGuest_t* nextWatched_;
  bool seenByRelief_;  // a look has seen this run already: at the next it is stuck
  bool relieved_;      // and it has been given up
};

}  // namespace travo

#endif
