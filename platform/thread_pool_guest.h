#ifndef TRAVO_PLATFORM_THREAD_POOL_GUEST_H
#define TRAVO_PLATFORM_THREAD_POOL_GUEST_H

#include <atomic>
#include <cstdint>

#include "platform/i_runnable.h"
#include "platform/i_stuck_guest_listener.h"
#include "platform/thread_pool_ring.h"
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
// Holding and taking lock nothing: the held runnables are in a ring that only this
// thread adds to, and that a Surrender may empty from any thread.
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
  uint32_t HeldCount() const { return held_.Size(); }

private:
  friend class ThreadPool_t;

  // What was taken out, to be given to the pool or let go of: a runnable's release may
  // schedule, which comes back to Hold.
  struct Taken_t {
    IRunnable_t* runnables[kCapacity];
    uint32_t count = 0;
  };

  // The innermost guest of the calling thread, if any.
  static ThreadPoolGuest_t* Current();
  // From the pool's Schedule on this thread; false leaves the reference with the caller.
  bool Hold(ThreadPool_t& pool, IRunnable_t* runnable);
  void TakeSome(Taken_t& taken);
  // pastLimit: a worker is woken for it even beyond the pool's awake limit.
  void GiveToPool(Taken_t& taken, bool pastLimit);
  // What is held goes to the pool now: Surrender, or the owner once it has seen it.
  void GiveUpHeld(bool pastLimit);

  // The owning thread adds; it and Surrender take. Surrender marks surrendered_ with a
  // read-modify-write, and Hold reads the mark with one after it adds: whichever comes
  // second in that order sees what the other did, so nothing stays behind a surrender.
  RunnableRing_t<kCapacity> held_;
  std::atomic<uint32_t> surrendered_;  // 0, or 1 once it holds nothing more
  // The pool of what is held, from the first Hold on: pool_ for any thread, counted in
  // poolHolder_ (the owning thread's) until the guest ends, so that a Surrender, which
  // comes while the guest exists, may use it.
  std::atomic<ThreadPool_t*> pool_;
  IntrusivePtr_t<ThreadPool_t> poolHolder_;
  // The owning thread's only.
  bool holding_;  // takes one from outside its runs
  bool tookOne_;  // and has taken it
  bool running_;
  ThreadPoolGuest_t* outer_;  // the thread's guest before this one
  IStuckGuestListener_t* stuck_;
  // The pool's relief lock guards these three, while the guest's run is watched.
  ThreadPoolGuest_t* nextWatched_;
  bool seenByRelief_;  // a look has seen this run already: at the next it is stuck
  bool relieved_;      // and it has been given up
};

}  // namespace travo

#endif
