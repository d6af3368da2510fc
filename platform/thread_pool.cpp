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
// Pauses between two looks of a spinning worker: the queues' lines are read about once
// a few hundred nanoseconds, not hammered.
constexpr uint32_t kPausesPerLook = 16;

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
    outside_(0),
    sharedCount_(0),
    spinning_(0),
    idle_(0),
    awakeLimit_(1),
    spinMicroseconds_(0),
    wakeUps_(0),
    idleCount_(0),
    reliefResting_(false),
    reliefWakeUps_(0),
    rescues_(0),
    runsRelieved_(0),
    reliefLooks_(0),
    guests_(nullptr),
    guestRuns_(0),
    watchedGuestRuns_(0)
{
}

ThreadPool_t::~ThreadPool_t()
{
  StopThreads();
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
  spinMicroseconds_ = processors > 1 ? kSpinMicroseconds : 0;

  for (uint32_t i = 0; i < count; ++i) {
    workers_[i].pool = this;
    workers_[i].index = i;
    status = workers_[i].thread.Start(&ThreadPool_t::WorkerMain, &workers_[i]);
    if (status.IsBad()) break;
  }
  if (status.IsGood() && count > 0) status = relief_.Start(&ThreadPool_t::ReliefMain, this);
  if (status.IsBad()) {
    StopThreads();
    shared_.reset();
    return status;
  }

  {
    std::unique_lock<std::mutex> guard(startMutex_);
    workerEntered_.wait(guard, [this, count] { return running_.load() >= static_cast<int32_t>(count); });
  }
  initialised_ = true;
  return Status_t();
}

Status_t ThreadPool_t::Schedule(IntrusivePtr_t<IRunnable_t> runnable)
{
  if (!runnable.is_set() || !initialised_.load()) return Status_t();
  ThreadPoolWorker_t* worker = tWorker;
  if (worker != nullptr && worker->pool == this) {
    ScheduleOnWorker(*worker, runnable.detach());
    return Status_t();
  }
  ThreadPoolGuest_t* guest = ThreadPoolGuest_t::Current();
  if (guest != nullptr && guest->Hold(*this, runnable.get())) {
    runnable.detach();
    return Status_t();
  }
  if (!BeginOutsideCall()) return Status_t();
  AddShared(runnable.detach());
  WakeForWork();
  EndOutsideCall();
  return Status_t();
}

// What a run makes ready is run by the same worker right after, with no wake-up and
// no hand-over between cores. A runnable that reschedules itself queues behind what
// waits, which keeps one busy actor from holding its worker.
void ThreadPool_t::ScheduleOnWorker(ThreadPoolWorker_t& worker, IRunnable_t* runnable)
{
  IRunnable_t* toRing = runnable;
  if (runnable != worker.current) {
    // Sequentially consistent, as the read of the relief's rest below: one of the two
    // sees the other.
    toRing = worker.next.exchange(runnable);
  }
  if (toRing != nullptr && !worker.ring.Push(toRing)) {
    AddShared(toRing);
    WakeForWork();
  } else if (HeldBy(worker) > kOwnerReach) {
    WakeForWork();
  }
  // Held behind this run: should the run stay, the relief must be looking. The relief
  // marks its rest before it looks at the next slots once more.
  if (reliefResting_.load()) WakeRelief();
}

void ThreadPool_t::AddShared(IRunnable_t* runnable)
{
  IntrusivePtr_t<IRunnable_t> queued(runnable, false);
  shared_->AddToTail(queued);
  sharedCount_.fetch_add(1);
}

void ThreadPool_t::WakeForWork(bool pastLimit)
{
  if (spinning_.load() > 0 || idle_.load() == 0) return;
  if (!pastLimit && workers_.Size() - idle_.load() >= awakeLimit_) {
    // Left to the awake; should they all stay in their runs, the relief wakes one.
    if (reliefResting_.load()) WakeRelief();
    return;
  }
  uint32_t index = 0;
  {
    std::lock_guard<std::mutex> guard(idleMutex_);
    if (idleCount_ == 0) return;
    index = idleList_[--idleCount_];
    workers_[index].idle = false;
    // Counted as spinning from now on: the next Schedule leaves its work to this one.
    spinning_.fetch_add(1);
    idle_.fetch_sub(1);
  }
  wakeUps_.fetch_add(1, std::memory_order_relaxed);
  workers_[index].parker.Unpark();
}

bool ThreadPool_t::BeginOutsideCall()
{
  // Terminate waits until no call is between this test and its end, so nothing is
  // added behind the final release of the queues.
  outside_.fetch_add(1);
  if (initialised_.load()) return true;
  EndOutsideCall();
  return false;
}

void ThreadPool_t::EndOutsideCall()
{
  if (outside_.fetch_sub(1) != 1 || initialised_.load()) return;
  // The last one out while Terminate waits: told under the lock, so that Terminate's
  // test and its sleep cannot fall between the two.
  std::lock_guard<std::mutex> guard(outsideMutex_);
  outsideDone_.notify_all();
}

bool ThreadPool_t::BeginGuestRun(ThreadPoolGuest_t& guest)
{
  if (!BeginOutsideCall()) return false;
  bool wake = false;
  {
    std::lock_guard<std::mutex> guard(reliefMutex_);
    guest.seenByRelief_ = false;
    guest.relieved_ = false;
    guest.nextWatched_ = guests_;
    guests_ = &guest;
    ++guestRuns_;
    // Written only under this lock, so no exchange is needed.
    wake = reliefResting_.load();
    if (wake) reliefResting_.store(false);
  }
  if (wake) reliefParker_.Unpark();
  return true;
}

void ThreadPool_t::EndGuestRun(ThreadPoolGuest_t& guest)
{
  {
    std::lock_guard<std::mutex> guard(reliefMutex_);
    for (ThreadPoolGuest_t** at = &guests_; *at != nullptr; at = &(*at)->nextWatched_) {
      if (*at == &guest) {
        *at = guest.nextWatched_;
        break;
      }
    }
    guest.nextWatched_ = nullptr;
  }
  EndOutsideCall();
}

Status_t ThreadPool_t::Operate() { return TRAVO_REPORT("travo::ThreadPool_t::Operate", BadNothingToDo); }

Status_t ThreadPool_t::Terminate()
{
  initialised_ = false;
  {
    std::unique_lock<std::mutex> guard(outsideMutex_);
    outsideDone_.wait(guard, [this] { return outside_.load() == 0; });
  }
  StopThreads();
  ReleaseQueued();
  return Status_t();
}

uint32_t ThreadPool_t::QueuedRunnables()
{
  uint32_t queued = shared_.is_set() ? shared_->Count() : 0;
  for (int32_t i = 0; i < workers_.Size(); ++i) queued += HeldBy(workers_[i]);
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
  // A worker starts as if just woken: it spins, then parks.
  spinning_.fetch_add(1);
  {
    std::lock_guard<std::mutex> guard(startMutex_);
    running_.fetch_add(1);
  }
  workerEntered_.notify_all();

  IRunnable_t* runnable = nullptr;
  while (!stop_.load()) {
    switch (worker.state) {
      case WorkerState_t::Running:
        RunOne(worker, runnable);
        runnable = FindWork(worker);
        if (runnable == nullptr) {
          spinning_.fetch_add(1);
          worker.state = WorkerState_t::Spinning;
        }
        break;
      case WorkerState_t::Spinning:
        runnable = Spin(worker);
        if (runnable != nullptr) {
          Found(worker);
        } else {
          worker.state = WorkerState_t::Parked;
        }
        break;
      case WorkerState_t::Parked:
        runnable = Park(worker);
        worker.state = WorkerState_t::Spinning;
        if (runnable != nullptr) Found(worker);
        break;
    }
  }
  if (worker.state == WorkerState_t::Spinning) spinning_.fetch_sub(1);
  if (runnable != nullptr) runnable->Release();
  running_.fetch_sub(1);
  tWorker = nullptr;
}

// From Spinning to Running. A worker that found work while more waits in the shared
// queue brings in the next one, so that a burst gets as many workers as it needs.
void ThreadPool_t::Found(ThreadPoolWorker_t& worker)
{
  spinning_.fetch_sub(1);
  worker.state = WorkerState_t::Running;
  if (sharedCount_.load() > 0) WakeForWork();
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

IRunnable_t* ThreadPool_t::FindWork(ThreadPoolWorker_t& worker)
{
  IRunnable_t* runnable = nullptr;
  if (++worker.turns % kSharedTurn == 0) runnable = TakeShared();
  if (runnable == nullptr) runnable = TakeLocal(worker);
  if (runnable == nullptr) runnable = TakeShared();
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

// A taker claims a runnable on the count before it takes the queue's lock, so that
// threads that see work at the same moment do not all pile onto the lock. The count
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

// The rings only: a worker's next slot is the next step of the chain it runs, which
// another core would take only to make that chain take turns between two.
IRunnable_t* ThreadPool_t::TakeFromOthers(ThreadPoolWorker_t& worker)
{
  uint32_t count = static_cast<uint32_t>(workers_.Size());
  for (uint32_t step = 1; step < count; ++step) {
    IRunnable_t* runnable = workers_[(worker.index + step) % count].ring.Take();
    if (runnable != nullptr) return runnable;
  }
  return nullptr;
}

IRunnable_t* ThreadPool_t::Spin(ThreadPoolWorker_t& worker)
{
  IRunnable_t* runnable = FindWork(worker);
  if (runnable != nullptr || spinMicroseconds_ == 0) return runnable;
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(spinMicroseconds_);
  while (!stop_.load()) {
    for (uint32_t pause = 0; pause < kPausesPerLook; ++pause) CpuRelax();
    runnable = FindWork(worker);
    if (runnable != nullptr || std::chrono::steady_clock::now() >= until) break;
  }
  return runnable;
}

// Counted idle before the last look, and out of the spinning count only after: a
// Schedule that sees neither a spinner nor this worker parked has queued before the
// look, which then finds its work. Returns counted as spinning again: by the waker that
// took it off the idle list, or here.
IRunnable_t* ThreadPool_t::Park(ThreadPoolWorker_t& worker)
{
  {
    std::lock_guard<std::mutex> guard(idleMutex_);
    worker.idle = true;
    idleList_[idleCount_++] = worker.index;
    idle_.fetch_add(1);
  }
  spinning_.fetch_sub(1);
  IRunnable_t* runnable = stop_.load() ? nullptr : FindWork(worker);
  if (runnable == nullptr && !stop_.load()) worker.parker.Park(0);
  std::lock_guard<std::mutex> guard(idleMutex_);
  if (!worker.idle) return runnable;
  // Not taken by a waker: leave the list. A wake-up given meanwhile stays with the
  // parker and only makes its next park return at once.
  for (uint32_t i = 0; i < idleCount_; ++i) {
    if (idleList_[i] == worker.index) {
      idleList_[i] = idleList_[--idleCount_];
      break;
    }
  }
  worker.idle = false;
  spinning_.fetch_add(1);
  idle_.fetch_sub(1);
  return runnable;
}

void ThreadPool_t::ReliefMain(void* pool) { static_cast<ThreadPool_t*>(pool)->ReliefLoop(); }

// Looks every period while runs go on; rests once kQuietWatches looks in a row saw none.
// Before it rests it marks so, then looks once more: a run that holds work behind it
// either sees the mark and wakes it, or is seen. The marks start from no run, and a rest
// follows only looks that saw no worker in a run, so the first look after a start or a
// rest finds nobody stuck: marking afresh just before it would take the run that woke
// the relief for one that stayed a whole period.
void ThreadPool_t::ReliefLoop()
{
  uint32_t quiet = 0;
  std::unique_lock<std::mutex> lock(reliefMutex_);
  while (!stop_.load()) {
    quiet = Look() ? 0 : quiet + 1;
    uint32_t timeout = kWatchMilliseconds;
    if (quiet >= kQuietWatches) {
      reliefResting_.store(true);
      if (AnythingToWatch()) {
        reliefResting_.store(false);
        quiet = 0;
      } else {
        timeout = 0;
      }
    }
    lock.unlock();
    reliefParker_.Park(timeout);
    reliefWakeUps_.fetch_add(1, std::memory_order_relaxed);
    lock.lock();
    if (timeout == 0) {
      // Woken by a run, or by the stop.
      reliefResting_.store(false);
      quiet = 0;
    }
  }
}

bool ThreadPool_t::Look()
{
  bool active = guestRuns_ != watchedGuestRuns_ || guests_ != nullptr;
  watchedGuestRuns_ = guestRuns_;
  for (ThreadPoolGuest_t* guest = guests_; guest != nullptr; guest = guest->nextWatched_) {
    if (!guest->seenByRelief_) {
      guest->seenByRelief_ = true;
    } else if (!guest->relieved_) {
      guest->relieved_ = true;
      rescues_.fetch_add(1, std::memory_order_relaxed);
      guest->Surrender();
      if (guest->stuck_ != nullptr) guest->stuck_->GuestRunStuck();
    }
  }
  // A worker is stuck when it has stayed in one run since the last look. Queued work
  // that none of the awake can take meanwhile (all in runs that stay, none spinning)
  // gets a worker beyond the awake limit. Work queued while every worker is parked is
  // not this look's business: the parking's last look keeps that from happening.
  int32_t inRuns = 0;
  int32_t stuckInRuns = 0;
  for (int32_t i = 0; i < workers_.Size(); ++i) {
    ThreadPoolWorker_t& worker = workers_[i];
    const uint64_t runs = worker.runs.load();
    const bool inRun = (runs & 1u) != 0;
    const bool stuck = inRun && runs == watchedRuns_[i];
    if (runs != watchedRuns_[i] || inRun) active = true;
    watchedRuns_[i] = runs;
    if (inRun) ++inRuns;
    if (!stuck) continue;
    ++stuckInRuns;
    if (HeldBy(worker) > 0) {
      runsRelieved_.fetch_add(1, std::memory_order_relaxed);
      Rescue(worker);
    }
  }
  if (inRuns > 0 && stuckInRuns == inRuns && spinning_.load() == 0 && sharedCount_.load() > 0) {
    rescues_.fetch_add(1, std::memory_order_relaxed);
    WakeForWork(true);
  }
  reliefLooks_.fetch_add(1, std::memory_order_relaxed);
  return active;
}

bool ThreadPool_t::AnythingToWatch() const
{
  if (guests_ != nullptr) return true;
  for (int32_t i = 0; i < workers_.Size(); ++i) {
    if ((workers_[i].runs.load() & 1u) != 0 && workers_[i].next.load() != nullptr) return true;
  }
  return false;
}

// What the stuck worker holds goes to the shared queue, its next slot first, for a
// worker woken beyond the awake limit: the stuck one counts as awake but may be blocked.
void ThreadPool_t::Rescue(ThreadPoolWorker_t& stuck)
{
  IRunnable_t* runnable = stuck.next.exchange(nullptr, std::memory_order_acq_rel);
  if (runnable != nullptr) AddShared(runnable);
  for (runnable = stuck.ring.Take(); runnable != nullptr; runnable = stuck.ring.Take()) AddShared(runnable);
  rescues_.fetch_add(1, std::memory_order_relaxed);
  WakeForWork(true);
}

void ThreadPool_t::WakeRelief()
{
  bool wake = false;
  {
    std::lock_guard<std::mutex> guard(reliefMutex_);
    wake = reliefResting_.exchange(false);
  }
  if (wake) reliefParker_.Unpark();
}

void ThreadPool_t::StopThreads()
{
  stop_ = true;
  for (int32_t i = 0; i < workers_.Size(); ++i) workers_[i].parker.Unpark();
  reliefParker_.Unpark();
  for (int32_t i = 0; i < workers_.Size(); ++i) workers_[i].thread.Join();
  relief_.Join();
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
  spinning_ = 0;
  if (shared_.is_set()) shared_->Clear();
  sharedCount_ = 0;
}

}  // namespace travo
