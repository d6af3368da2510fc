#include "platform/thread_pool.h"

#include <new>
#include <thread>

#include "platform/thread_pool_guest.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"

namespace travo {
namespace {

// The worker whose thread this is, if any.
thread_local ThreadPoolWorker_t* tWorker = nullptr;

// A worker out of work looks this many rounds before it parks (about 10 us at the
// least): long enough to catch the next request of a busy connection, short enough
// that an idle server does not burn a core. A look that finds work makes the next one
// longer, one that finds none shorter, so the patience follows how often work comes
// and falls back to the least once traffic stops.
constexpr uint32_t kLeastLookRounds = 10;
constexpr uint32_t kMostLookRounds = 80;
constexpr uint32_t kPausesPerRound = 16;
// What a worker takes itself the moment its run returns and soon after: the next slot
// and one more (a job's notice to its director beside its answer). A wake-up costs
// more than that wait; beyond it another worker should come for the rest.
constexpr uint32_t kOwnerReach = 2;
// After this many runs in a row from the next slot the ring gets a turn, so that two
// runnables that keep making each other ready cannot hold back the rest.
constexpr uint32_t kNextStreakLimit = 32;
// A worker busy with its own runnables still takes from the shared queue this often,
// so that what the network and timer threads queue is not held back by a long chain.
constexpr uint32_t kSharedTurn = 61;
// How long the watcher, a parked worker while others are awake, sleeps before it looks
// whether one of those is stuck in a run, so that work the awake limit left queued is
// taken even then.
constexpr uint32_t kWatchMilliseconds = 4;

uint32_t HeldBy(const ThreadPoolWorker_t& worker)
{
  return worker.ring.Size() + (worker.next.load(std::memory_order_relaxed) != nullptr ? 1u : 0u);
}

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

ThreadPool_t::ThreadPool_t()
  : stop_(false),
    running_(0),
    initialised_(false),
    scheduling_(0),
    sharedCount_(0),
    looking_(0),
    lookRounds_(kLeastLookRounds),
    idle_(0),
    awakeLimit_(1),
    mostLookers_(1),
    watchers_(0),
    wakeUps_(0),
    idleCount_(0)
{
}

ThreadPool_t::~ThreadPool_t()
{
  StopWorkers();
  ReleaseQueued();
}

Status_t ThreadPool_t::Initialise(uint32_t count)
{
  if (shared_.is_set()) return TRAVO_REPORT("travo::ThreadPool_t::Initialise", BadInvalidState);
  if (count > static_cast<uint32_t>(INT32_MAX)) return TRAVO_REPORT("travo::ThreadPool_t::Initialise", BadInvalidArgument);

  IntrusivePtr_t<SafeIntrusiveEmbeddedQueue_t<IRunnable_t>> shared(
      new (std::nothrow) SafeRefCount_t<SafeIntrusiveEmbeddedQueue_t<IRunnable_t>>(), true);
  if (!shared.is_set()) return TRAVO_REPORT("travo::ThreadPool_t::Initialise", BadOutOfMemory);
  Status_t status = shared->Initialise();
  if (status.IsGood()) status = workers_.Initialise(static_cast<int32_t>(count));
  if (status.IsGood()) status = idleList_.Initialise(static_cast<int32_t>(count));
  if (status.IsGood()) status = observedRuns_.Initialise(static_cast<int32_t>(count));
  if (status.IsGood()) status = watchedRuns_.Initialise(static_cast<int32_t>(count));
  if (status.IsBad()) {
    workers_.Initialise(0);
    return status;
  }
  shared_ = shared;
  stop_ = false;
  // One worker awake for every two processors, rounded up: the network thread and the
  // system's own network work (each send runs the receiver's side of loopback, and
  // wakes it) keep the rest busy under load, and on a server whose clients share its
  // cores those are the clients'. More awake workers take turns with that work and
  // spin where it would run: 16 connections on 8 shared cores did 113k Reads/s with
  // 7 awake and 136k with 4.
  const uint32_t processors = PlatformThread_t::UsableProcessors();
  awakeLimit_ = static_cast<int32_t>((processors + 1) / 2);
  // One looker for every three workers that may be awake: on a few cores one is enough,
  // and on more, requests that come together would otherwise each cost a wake-up.
  mostLookers_ = (awakeLimit_ + 2) / 3;

  for (uint32_t i = 0; i < count; ++i) {
    workers_[i].pool = this;
    workers_[i].index = i;
    status = workers_[i].thread.Start(&ThreadPool_t::WorkerMain, &workers_[i]);
    if (status.IsBad()) {
      StopWorkers();
      shared_.reset();
      return status;
    }
  }

  {
    std::unique_lock<std::mutex> guard(startMutex_);
    workerEntered_.wait(guard, [this, count] { return running_.load() >= static_cast<int32_t>(count); });
  }
  initialised_ = true;
  return Status_t();
}

Status_t ThreadPool_t::Schedule(const IntrusivePtr_t<IRunnable_t>& runnable)
{
  // Terminate waits until no Schedule is between its test and its add, so nothing is
  // added behind the final release of the queues.
  scheduling_.fetch_add(1);
  if (!initialised_.load() || !runnable.is_set()) {
    scheduling_.fetch_sub(1);
    return Status_t();
  }
  IRunnable_t* added = IntrusivePtr_t<IRunnable_t>(runnable).detach();
  ThreadPoolWorker_t* worker = tWorker;
  if (worker != nullptr && worker->pool == this) {
    ScheduleOnWorker(*worker, added);
  } else {
    ThreadPoolGuest_t* guest = ThreadPoolGuest_t::Current();
    if (guest == nullptr || !guest->Hold(*this, added)) {
      AddShared(added);
      WakeOneIfNoneLooks();
    }
  }
  scheduling_.fetch_sub(1);
  return Status_t();
}

// What a run makes ready is run by the same worker right after, with no wake-up and
// no hand-over between cores. A runnable that reschedules itself queues behind what
// waits, which keeps one busy actor from holding its worker.
void ThreadPool_t::ScheduleOnWorker(ThreadPoolWorker_t& worker, IRunnable_t* runnable)
{
  IRunnable_t* toRing = runnable;
  if (runnable != worker.current) {
    toRing = worker.next.exchange(runnable, std::memory_order_acq_rel);
    if (toRing == nullptr) return;
  }
  if (!worker.ring.Push(toRing)) AddShared(toRing);
  if (HeldBy(worker) > kOwnerReach) WakeOneIfNoneLooks();
}

void ThreadPool_t::AddShared(IRunnable_t* runnable)
{
  IntrusivePtr_t<IRunnable_t> queued(runnable, false);
  shared_->AddToTail(queued);
  sharedCount_.fetch_add(1);
}

// A worker that looks will find the work itself; otherwise one parked worker is woken.
void ThreadPool_t::WakeOneIfNoneLooks()
{
  if (!WouldWakeForWork()) return;
  uint32_t index = 0;
  {
    std::lock_guard<std::mutex> guard(idleMutex_);
    if (idleCount_ == 0) return;
    index = idleList_[--idleCount_];
    workers_[index].idle = false;
    idle_.fetch_sub(1);
  }
  wakeUps_.fetch_add(1, std::memory_order_relaxed);
  workers_[index].parker.Unpark();
}

bool ThreadPool_t::WouldWakeForWork() const
{
  const int32_t idle = idle_.load();
  if (looking_.load() > 0 || idle == 0) return false;
  return workers_.Size() - idle < awakeLimit_ || watchers_.load() == 0;
}

bool ThreadPool_t::BeginOutsideRun()
{
  scheduling_.fetch_add(1);
  if (initialised_.load()) return true;
  scheduling_.fetch_sub(1);
  return false;
}

void ThreadPool_t::EndOutsideRun() { scheduling_.fetch_sub(1); }

Status_t ThreadPool_t::Operate() { return TRAVO_REPORT("travo::ThreadPool_t::Operate", BadNothingToDo); }

Status_t ThreadPool_t::Terminate()
{
  initialised_ = false;
  while (scheduling_.load() != 0) std::this_thread::yield();
  StopWorkers();
  ReleaseQueued();
  return Status_t();
}

uint32_t ThreadPool_t::QueuedRunnables()
{
  uint32_t queued = shared_.is_set() ? shared_->Count() : 0;
  for (int32_t i = 0; i < workers_.Size(); ++i) {
    queued += workers_[i].ring.Size() + (workers_[i].next.load() != nullptr ? 1u : 0u);
  }
  return queued;
}

void ThreadPool_t::WorkerMain(void* worker)
{
  ThreadPoolWorker_t* self = static_cast<ThreadPoolWorker_t*>(worker);
  self->pool->WorkerLoop(*self);
}

void ThreadPool_t::WorkerLoop(ThreadPoolWorker_t& worker)
{
  tWorker = &worker;
  {
    std::lock_guard<std::mutex> guard(startMutex_);
    running_.fetch_add(1);
  }
  workerEntered_.notify_all();

  bool woken = false;
  // Counted among the watchers: from a park with a time-out until the worker finds work,
  // is woken, or parks without one; back from a park that ran out it parks again at
  // once rather than look, so that watching costs no spinning.
  bool watching = false;
  while (!stop_.load()) {
    IRunnable_t* runnable = nullptr;
    // The watcher back from its time-out takes nothing while every awake worker gets on:
    // they take what waits themselves, and taking it here would move their chains to
    // this worker and put one more awake thread on cores that are already full.
    const bool taking = !watching || AWorkerIsStuck();
    if (taking) runnable = FindWork(worker);
    if (runnable == nullptr && !watching) runnable = LookWhileIdle(worker);
    if (runnable == nullptr) runnable = Park(worker, taking, woken, watching);
    if (runnable == nullptr) continue;
    if (watching) {
      watchers_.fetch_sub(1);
      watching = false;
    }
    // A worker woken for work that found some hands the waking on while more waits,
    // so that a burst brings in as many workers as it needs.
    if (woken && sharedCount_.load() > 0) WakeOneIfNoneLooks();
    woken = false;
    RunOne(worker, runnable);
  }
  running_.fetch_sub(1);
  tWorker = nullptr;
}

// runs is odd while the worker is in a run.
void ThreadPool_t::RunOne(ThreadPoolWorker_t& worker, IRunnable_t* runnable)
{
  worker.runs.store(worker.runs.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  worker.current = runnable;
  runnable->Run();
  worker.current = nullptr;
  runnable->Release();
  worker.runs.store(worker.runs.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void ThreadPool_t::NoteRuns(Array_t<uint64_t>& runs) const
{
  for (int32_t i = 0; i < workers_.Size(); ++i) runs[i] = workers_[i].runs.load(std::memory_order_relaxed);
}

// Only the watcher calls this, and there is one at a time, handed on under the idle
// lock, so watchedRuns_ needs no lock of its own.
bool ThreadPool_t::AWorkerIsStuck()
{
  bool stuck = false;
  for (int32_t i = 0; i < workers_.Size(); ++i) {
    const uint64_t runs = workers_[i].runs.load(std::memory_order_relaxed);
    if (runs == watchedRuns_[i] && (runs & 1u) != 0) stuck = true;
    watchedRuns_[i] = runs;
  }
  return stuck;
}

IRunnable_t* ThreadPool_t::FindWork(ThreadPoolWorker_t& worker)
{
  IRunnable_t* runnable = nullptr;
  if (++worker.turns % kSharedTurn == 0) runnable = TakeShared();
  if (runnable == nullptr) runnable = TakeLocal(worker);
  if (runnable == nullptr) runnable = TakeShared();
  if (runnable == nullptr) runnable = TakeFromOthers(worker, false);
  return runnable;
}

IRunnable_t* ThreadPool_t::TakeLocal(ThreadPoolWorker_t& worker)
{
  if (worker.nextStreak < kNextStreakLimit && worker.next.load(std::memory_order_relaxed) != nullptr) {
    IRunnable_t* runnable = worker.next.exchange(nullptr, std::memory_order_acq_rel);
    if (runnable != nullptr) {
      ++worker.nextStreak;
      return runnable;
    }
  }
  worker.nextStreak = 0;
  IRunnable_t* runnable = worker.ring.Take();
  if (runnable == nullptr && worker.next.load(std::memory_order_relaxed) != nullptr) {
    runnable = worker.next.exchange(nullptr, std::memory_order_acq_rel);
  }
  return runnable;
}

// A worker claims a runnable on the count before it takes the queue's lock, so that
// workers that see work at the same moment do not all pile onto the lock. The count
// grows only after an add, so a claimed runnable is in the queue.
IRunnable_t* ThreadPool_t::TakeShared()
{
  uint32_t queued = sharedCount_.load();
  while (queued > 0 && !sharedCount_.compare_exchange_weak(queued, queued - 1)) {
  }
  if (queued == 0) return nullptr;
  IntrusivePtr_t<IRunnable_t> runnable;
  shared_->RemoveHead(runnable);
  return runnable.detach();
}

// Takes from the other workers' rings, and with includingStalled also the next slot of
// a worker that has been in one run since the look began: the next slot carries a
// chain's next step, which stays with its worker, and its cores' caches, otherwise.
IRunnable_t* ThreadPool_t::TakeFromOthers(ThreadPoolWorker_t& worker, bool includingStalled)
{
  uint32_t count = static_cast<uint32_t>(workers_.Size());
  for (uint32_t step = 1; step < count; ++step) {
    uint32_t index = (worker.index + step) % count;
    ThreadPoolWorker_t& other = workers_[index];
    const bool stalled = includingStalled && other.runs.load(std::memory_order_relaxed) == observedRuns_[index];
    IRunnable_t* runnable = other.ring.Take();
    if (runnable == nullptr && stalled && other.next.load(std::memory_order_relaxed) != nullptr) {
      runnable = other.next.exchange(nullptr, std::memory_order_acq_rel);
    }
    if (runnable != nullptr) return runnable;
  }
  return nullptr;
}

// A worker out of work keeps looking for a short while before it parks, while fewer
// than mostLookers_ look: work that comes meanwhile needs no wake-up. The first of them
// (the one that began while nobody looked; there is one such at a time) sets the next
// look's patience and takes over what a worker made ready before it got stuck in a
// long run, so that the patience and observedRuns_ have one writer.
IRunnable_t* ThreadPool_t::LookWhileIdle(ThreadPoolWorker_t& worker)
{
  int32_t lookers = looking_.load();
  do {
    if (lookers >= mostLookers_) return nullptr;
  } while (!looking_.compare_exchange_weak(lookers, lookers + 1));
  const bool first = lookers == 0;
  if (first) NoteRuns(observedRuns_);
  const uint32_t rounds = lookRounds_.load(std::memory_order_relaxed);
  IRunnable_t* runnable = nullptr;
  for (uint32_t round = 0; round < rounds && runnable == nullptr && !stop_.load(); ++round) {
    for (uint32_t pause = 0; pause < kPausesPerRound; ++pause) CpuRelax();
    runnable = TakeShared();
    if (runnable == nullptr) runnable = TakeFromOthers(worker, first && round + 1 == rounds);
  }
  if (first) {
    uint32_t next = runnable != nullptr ? rounds * 2 : rounds / 2;
    next = next < kLeastLookRounds ? kLeastLookRounds : next > kMostLookRounds ? kMostLookRounds : next;
    lookRounds_.store(next, std::memory_order_relaxed);
  }
  looking_.fetch_sub(1);
  if (runnable != nullptr) {
    // Found: if more waits, someone else should look now.
    if (sharedCount_.load() > 0) WakeOneIfNoneLooks();
    return runnable;
  }
  // A Schedule that saw this worker looking woke nobody: look once more after the end.
  runnable = TakeShared();
  if (runnable == nullptr) runnable = TakeFromOthers(worker, false);
  return runnable;
}

// woken: whether a waker ended the park (rather than its time-out, or work found
// first). watching: whether the worker is counted among the watchers.
// taking: whether the worker may take work before it sleeps (a watcher that found
// nobody stuck leaves it to the awake workers).
IRunnable_t* ThreadPool_t::Park(ThreadPoolWorker_t& worker, bool taking, bool& woken, bool& watching)
{
  {
    std::lock_guard<std::mutex> guard(idleMutex_);
    worker.idle = true;
    idleList_[idleCount_++] = worker.index;
    // One watcher is enough to notice a stuck worker; the rest sleep until woken.
    // Counted a watcher before idle, so that a waker that sees it idle sees it watching.
    const bool watch = idle_.load() + 1 < workers_.Size() && (watching || watchers_.load() == 0);
    if (watch != watching) {
      if (watch) {
        watchers_.fetch_add(1);
        NoteRuns(watchedRuns_);
      } else {
        watchers_.fetch_sub(1);
      }
      watching = watch;
    }
    idle_.fetch_add(1);
  }
  // Counted idle before this last look: a Schedule either sees this worker idle and
  // wakes it, or queued before the look and the look finds it. A watcher that does not
  // take was counted idle all along but for the moment it looked for a stuck worker.
  IRunnable_t* runnable = stop_.load() || !taking ? nullptr : TakeShared();
  if (runnable == nullptr && taking && !stop_.load()) runnable = TakeFromOthers(worker, false);
  if (runnable == nullptr && !stop_.load()) worker.parker.Park(watching ? kWatchMilliseconds : 0);
  std::lock_guard<std::mutex> guard(idleMutex_);
  woken = !worker.idle;
  if (woken && watching) {
    watchers_.fetch_sub(1);
    watching = false;
  }
  if (worker.idle) {
    // Not taken by a waker: leave the list. A wake-up given meanwhile stays with the
    // parker and only makes its next park return at once.
    for (uint32_t i = 0; i < idleCount_; ++i) {
      if (idleList_[i] == worker.index) {
        idleList_[i] = idleList_[--idleCount_];
        break;
      }
    }
    worker.idle = false;
    idle_.fetch_sub(1);
  }
  return runnable;
}

void ThreadPool_t::StopWorkers()
{
  stop_ = true;
  for (int32_t i = 0; i < workers_.Size(); ++i) workers_[i].parker.Unpark();
  for (int32_t i = 0; i < workers_.Size(); ++i) workers_[i].thread.Join();
}

// Only once no worker runs: nothing else takes from the queues then.
void ThreadPool_t::ReleaseQueued()
{
  for (int32_t i = 0; i < workers_.Size(); ++i) {
    IRunnable_t* runnable = workers_[i].next.exchange(nullptr);
    if (runnable != nullptr) runnable->Release();
    for (runnable = workers_[i].ring.Take(); runnable != nullptr; runnable = workers_[i].ring.Take()) {
      runnable->Release();
    }
  }
  workers_.Initialise(0);
  idleCount_ = 0;
  idle_ = 0;
  watchers_ = 0;
  if (shared_.is_set()) shared_->Clear();
  sharedCount_ = 0;
}

}  // namespace travo
