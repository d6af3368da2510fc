#include "platform/thread_pool.h"

#include <chrono>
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

uint32_t HeldBy(const ThreadPoolWorker_t& worker)
{
  return worker.ring.Size() + (worker.next.load(std::memory_order_relaxed) != nullptr ? 1u : 0u);
}

// The worker has work new to the pool, and may take from anyone again. Written only when
// set: other workers read the worker's line on every take.
void ForgetRobber(ThreadPoolWorker_t& worker)
{
  if (worker.robbedBy.load(std::memory_order_relaxed) >= 0) worker.robbedBy.store(-1, std::memory_order_relaxed);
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
    idleCount_(0),
    watchedAt_(0)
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
  if (count > static_cast<uint32_t>(INT32_MAX)) {
    return TRAVO_REPORT("travo::ThreadPool_t::Initialise", BadInvalidArgument);
  }

  IntrusivePtr_t<SafeIntrusiveEmbeddedQueue_t<IRunnable_t>> shared(
      new (std::nothrow) SafeRefCount_t<SafeIntrusiveEmbeddedQueue_t<IRunnable_t>>(), true);
  if (!shared.is_set()) return TRAVO_REPORT("travo::ThreadPool_t::Initialise", BadOutOfMemory);
  Status_t status = shared->Initialise();
  if (status.IsGood()) status = workers_.Initialise(static_cast<int32_t>(count));
  if (status.IsGood()) status = idleList_.Initialise(static_cast<int32_t>(count));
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
  if (HeldBy(worker) > kOwnerReach) {
    WakeOneIfNoneLooks();
  } else if (watchers_.load(std::memory_order_relaxed) == 0 && idle_.load(std::memory_order_relaxed) > 0) {
    // Within its own reach; should this run go on for long, the watcher takes it over.
    SummonWatcher();
  }
}

void ThreadPool_t::AddShared(IRunnable_t* runnable)
{
  IntrusivePtr_t<IRunnable_t> queued(runnable, false);
  shared_->AddToTail(queued);
  sharedCount_.fetch_add(1);
}

// A worker that looks will find the work itself; otherwise one parked worker is woken.
void ThreadPool_t::SummonWatcher()
{
  uint32_t index = 0;
  {
    std::lock_guard<std::mutex> guard(idleMutex_);
    if (watchers_.load() != 0 || idleCount_ == 0) return;
    index = idleList_[--idleCount_];
    ThreadPoolWorker_t& watcher = workers_[index];
    watcher.idle = false;
    watcher.summoned = true;
    watchers_.fetch_add(1);
    NoteWatchedRuns();
    idle_.fetch_sub(1);
  }
  workers_[index].parker.Unpark();
}

void ThreadPool_t::WakeOneIfNoneLooks()
{
  if (!WouldWakeForWork()) return;
  uint32_t index = 0;
  {
    std::lock_guard<std::mutex> guard(idleMutex_);
    if (idleCount_ == 0) return;
    // The most recent to park, but not the watcher while another sleeps: the watch
    // would end with the wake-up, and the work woken for could summon it again.
    uint32_t at = idleCount_ - 1;
    if (at > 0 && workers_[idleList_[at]].state == WorkerState_t::Watching) --at;
    index = idleList_[at];
    idleList_[at] = idleList_[--idleCount_];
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
  while (!stop_.load()) {
    IRunnable_t* runnable = nullptr;
    if (worker.state == WorkerState_t::Watching) {
      runnable = Watch(worker);
    } else {
      runnable = FindWork(worker);
      if (runnable == nullptr) runnable = LookWhileIdle(worker);
    }
    if (runnable == nullptr) runnable = Park(worker, woken);
    if (runnable == nullptr) continue;
    if (worker.state == WorkerState_t::Watching) {
      // Leaving the watch for work, while others are awake or stuck: they still need one.
      watchers_.fetch_sub(1);
      SummonWatcher();
    }
    worker.state = WorkerState_t::Running;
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

void ThreadPool_t::NoteWatchedRuns()
{
  watchedAt_ = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int32_t i = 0; i < workers_.Size(); ++i) watchedRuns_[i] = workers_[i].runs.load(std::memory_order_relaxed);
}

// Everything a stuck worker holds moves to the watcher at once, its next slot first, so
// that one worker carries on with the stuck one's chains rather than several taking
// turns with them; the stuck one takes none of it back.
IRunnable_t* ThreadPool_t::TakeOver(ThreadPoolWorker_t& worker, ThreadPoolWorker_t& stuck)
{
  IRunnable_t* runnable = nullptr;
  if (stuck.next.load(std::memory_order_relaxed) != nullptr) {
    runnable = stuck.next.exchange(nullptr, std::memory_order_acq_rel);
  }
  for (IRunnable_t* held = stuck.ring.Take(); held != nullptr; held = stuck.ring.Take()) {
    if (runnable == nullptr) {
      runnable = held;
    } else if (!worker.ring.Push(held)) {
      AddShared(held);
    }
  }
  if (runnable != nullptr) stuck.robbedBy.store(static_cast<int32_t>(worker.index), std::memory_order_relaxed);
  return runnable;
}

// Only the watcher calls this, and there is one at a time, made so under the idle lock,
// so watchedRuns_ needs no lock of its own. A worker that has stayed in one run since
// the last period has everything it holds taken: nothing it made ready waits for the
// run. Past the awake limit nobody was woken for queued work, and the awake may all be
// stuck: then the watcher takes that too. What the others hold they run themselves.
IRunnable_t* ThreadPool_t::Watch(ThreadPoolWorker_t& worker)
{
  // A summoned watcher, or one back early, would take a run that merely goes on as
  // stuck: the marks must be a whole period old.
  const int64_t period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::milliseconds(kWatchMilliseconds)).count();
  const int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
  if (now - watchedAt_ < period) return TakeLeftToTheWatcher(false, worker);
  watchedAt_ = now;
  IRunnable_t* runnable = nullptr;
  bool stuck = false;
  for (int32_t i = 0; i < workers_.Size(); ++i) {
    ThreadPoolWorker_t& other = workers_[i];
    const uint64_t runs = other.runs.load(std::memory_order_relaxed);
    const bool inOneRun = runs == watchedRuns_[i] && (runs & 1u) != 0;
    watchedRuns_[i] = runs;
    if (!inOneRun || &other == &worker) continue;
    stuck = true;
    if (runnable == nullptr) runnable = TakeOver(worker, other);
  }
  if (runnable == nullptr) runnable = stuck ? TakeShared(worker) : TakeLeftToTheWatcher(false, worker);
  return runnable;
}

// Out of its park for a look, the watcher counts as awake, so a Schedule meanwhile may
// have woken nobody though fewer than the limit of the others were awake: that work is
// the watcher's, as the wake-up would have been. The watcher counts itself idle or not
// before it reads the queue, and a Schedule adds before it counts the idle, so one of
// the two sees the other.
IRunnable_t* ThreadPool_t::TakeLeftToTheWatcher(bool countedIdle, ThreadPoolWorker_t& worker)
{
  const int32_t others = workers_.Size() - 1;
  const int32_t othersIdle = idle_.load() - (countedIdle ? 1 : 0);
  if (others - othersIdle >= awakeLimit_) return nullptr;
  return TakeShared(worker);
}

IRunnable_t* ThreadPool_t::FindWork(ThreadPoolWorker_t& worker)
{
  IRunnable_t* runnable = nullptr;
  if (++worker.turns % kSharedTurn == 0) runnable = TakeShared(worker);
  if (runnable == nullptr) runnable = TakeLocal(worker);
  if (runnable == nullptr) runnable = TakeShared(worker);
  if (runnable == nullptr) runnable = TakeFromOthers(worker);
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
IRunnable_t* ThreadPool_t::TakeShared(ThreadPoolWorker_t& worker)
{
  uint32_t queued = sharedCount_.load();
  while (queued > 0 && !sharedCount_.compare_exchange_weak(queued, queued - 1)) {
  }
  if (queued == 0) return nullptr;
  IntrusivePtr_t<IRunnable_t> runnable;
  shared_->RemoveHead(runnable);
  ForgetRobber(worker);
  return runnable.detach();
}

// Takes from the other workers' rings, but not from the watcher that took this worker's
// work over while it was stuck: that one has this worker's chain now, and taking its
// next step back would have the two take turns with the chain on every step.
IRunnable_t* ThreadPool_t::TakeFromOthers(ThreadPoolWorker_t& worker)
{
  uint32_t count = static_cast<uint32_t>(workers_.Size());
  for (uint32_t step = 1; step < count; ++step) {
    const uint32_t index = (worker.index + step) % count;
    if (worker.robbedBy.load(std::memory_order_relaxed) == static_cast<int32_t>(index)) continue;
    IRunnable_t* runnable = workers_[index].ring.Take();
    if (runnable != nullptr) return runnable;
  }
  return nullptr;
}

// A worker out of work keeps looking for a short while before it parks, while fewer
// than mostLookers_ look: work that comes meanwhile needs no wake-up. The first of them
// (the one that began while nobody looked; there is one such at a time) sets the next
// look's patience, so that it has one writer.
IRunnable_t* ThreadPool_t::LookWhileIdle(ThreadPoolWorker_t& worker)
{
  int32_t lookers = looking_.load();
  do {
    if (lookers >= mostLookers_) return nullptr;
  } while (!looking_.compare_exchange_weak(lookers, lookers + 1));
  worker.state = WorkerState_t::Looking;
  const bool first = lookers == 0;
  const uint32_t rounds = lookRounds_.load(std::memory_order_relaxed);
  IRunnable_t* runnable = nullptr;
  for (uint32_t round = 0; round < rounds && runnable == nullptr && !stop_.load(); ++round) {
    for (uint32_t pause = 0; pause < kPausesPerRound; ++pause) CpuRelax();
    runnable = TakeShared(worker);
    if (runnable == nullptr) runnable = TakeFromOthers(worker);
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
  runnable = TakeShared(worker);
  if (runnable == nullptr) runnable = TakeFromOthers(worker);
  return runnable;
}

// One watcher is enough to notice a stuck worker; the rest sleep until woken. A watcher
// counts as one before it counts idle, so that a waker that sees it idle sees it
// watching.
void ThreadPool_t::ChooseWatch(ThreadPoolWorker_t& worker)
{
  const bool othersAwake = idle_.load() + 1 < workers_.Size();
  if (worker.state == WorkerState_t::Watching) {
    worker.quietWatches = othersAwake ? 0 : worker.quietWatches + 1;
    if (worker.quietWatches < kQuietWatchPeriods) return;
    watchers_.fetch_sub(1);
    worker.state = WorkerState_t::Parked;
    return;
  }
  if (othersAwake && watchers_.load() == 0) {
    watchers_.fetch_add(1);
    NoteWatchedRuns();
    worker.quietWatches = 0;
    worker.state = WorkerState_t::Watching;
    return;
  }
  worker.state = WorkerState_t::Parked;
}

IRunnable_t* ThreadPool_t::Park(ThreadPoolWorker_t& worker, bool& woken)
{
  // A watcher that goes on watching leaves what waits to the awake: they take it
  // themselves, and taking it here would move their chains to this worker and put one
  // more awake thread on cores that are already full. Only what a Schedule left to its
  // look while fewer than the limit were awake is its own.
  const bool wasWatching = worker.state == WorkerState_t::Watching;
  {
    std::lock_guard<std::mutex> guard(idleMutex_);
    worker.idle = true;
    idleList_[idleCount_++] = worker.index;
    ChooseWatch(worker);
    idle_.fetch_add(1);
  }
  const bool watching = worker.state == WorkerState_t::Watching;
  // Counted idle before this last look: a Schedule either sees this worker idle and
  // wakes it, or queued before the look and the look finds it. A watcher that stops
  // watching looks too: a Schedule that counted it left the work to workers that may
  // all have parked since.
  IRunnable_t* runnable = nullptr;
  if (!stop_.load() && !(wasWatching && watching)) {
    runnable = TakeShared(worker);
    if (runnable == nullptr) runnable = TakeFromOthers(worker);
  } else if (!stop_.load()) {
    runnable = TakeLeftToTheWatcher(true, worker);
  }
  if (runnable == nullptr && !stop_.load()) worker.parker.Park(watching ? kWatchMilliseconds : 0);
  bool passOn = false;
  {
    std::lock_guard<std::mutex> guard(idleMutex_);
    woken = !worker.idle;
    if (worker.summoned) {
      // Taken off the list to watch, and counted a watcher by the summoner, which found
      // it parked. One that found work in its last look passes the watch on.
      worker.summoned = false;
      woken = false;
      if (runnable == nullptr) {
        worker.state = WorkerState_t::Watching;
        worker.quietWatches = 0;
      } else {
        watchers_.fetch_sub(1);
        passOn = true;
      }
    } else if (woken && worker.state == WorkerState_t::Watching) {
      watchers_.fetch_sub(1);
      worker.state = WorkerState_t::Parked;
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
  }
  if (passOn) SummonWatcher();
  // Woken for work new to the pool.
  if (woken) ForgetRobber(worker);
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
