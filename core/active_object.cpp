#include "core/active_object.h"

#include "core/actor_event.h"

namespace travo {

ActiveObject_t::ActiveObject_t() : state_(0), moreTaken_(false) {}

ActiveObject_t::~ActiveObject_t() {}

void ActiveObject_t::Post(IActiveObject_t*, ScopedPtr_t<ActorEvent_t>& event) { Post(event); }

void ActiveObject_t::Post(ScopedPtr_t<ActorEvent_t>& event)
{
  ScopedPtr_t<EventQueueItem_t> item;
  ScopedPtrTransfer(event, item);
  if (!item.is_set() || (state_.load() & kAccepting) == 0) return;
  events_.Add(item);
  // A Stop between the test above and the add has dropped what it found: whoever
  // sees the object no longer accepting drops what came after. Last: the dropped
  // events may hold the last reference to this very object.
  if ((state_.load() & kAccepting) == 0) {
    DropQueued();
    return;
  }
  ScheduleIfIdle();
}

// Seen idle, started and accepting: the one post (or Start, or finishing run) that
// turns scheduled on puts the object on the pool. Posts and runs each add or take
// first and read the word after, so one of them always sees the other.
void ActiveObject_t::ScheduleIfIdle()
{
  uint32_t state = state_.load();
  while ((state & (kAccepting | kStarted | kScheduled)) == (kAccepting | kStarted)) {
    if (state_.compare_exchange_weak(state, state | kScheduled)) {
      ScheduleAgain();
      return;
    }
  }
}

// A pool that no longer runs drops the object, which then stays marked scheduled
// and keeps its events until Stop or destruction.
void ActiveObject_t::ScheduleAgain()
{
  if (threadPool_.is_set()) threadPool_->Schedule(IntrusivePtr_t<IRunnable_t>(this));
}

void ActiveObject_t::Run()
{
  ScopedPtr_t<EventQueueItem_t> event;
  bool moreTaken = false;
  {
    std::lock_guard<std::mutex> guard(takeLock_);
    if ((state_.load() & kAccepting) != 0) {
      events_.TakeOldest(event);
      moreTaken = events_.HasTaken();
    }
  }
  moreTaken_ = moreTaken;
  if (event.is_set()) {
    Status_t status = ProcessEvent(*event);
    if (status.IsBad()) HandleError(status);
    // Gone before the object can run again, so the next handler never overlaps with
    // the destruction of this event's payload.
    event.reset();
  }

  // Still scheduled: nobody else puts the object on the pool meanwhile.
  if ((moreTaken || events_.HasPosted()) && (state_.load() & kAccepting) != 0) {
    ScheduleAgain();
    return;
  }
  state_.fetch_and(~kScheduled);
  if (events_.HasPosted()) ScheduleIfIdle();
}

void ActiveObject_t::Start()
{
  state_.fetch_or(kStarted);
  bool queued = events_.HasPosted();
  if (!queued) {
    std::lock_guard<std::mutex> guard(takeLock_);
    queued = events_.HasTaken();
  }
  if (queued) ScheduleIfIdle();
}

void ActiveObject_t::Stop()
{
  // The self reference goes last: it may be the last to hold this object. Only the
  // Stop that ends the acceptance has it.
  IntrusivePtr_t<IActiveObject_t> self;
  if ((state_.fetch_and(~kAccepting) & kAccepting) != 0) self.swap(self_);
  DropQueued();
}

void ActiveObject_t::DropQueued()
{
  // Deleted after the take lock is let go: what they carry may hold the last
  // reference to this object.
  IntrusiveQueue_t<EventQueueItem_t> dropped;
  std::lock_guard<std::mutex> guard(takeLock_);
  events_.TakeAll(dropped);
}

Status_t ActiveObject_t::Initialise(IntrusivePtr_t<IThreadPool_t> threadPool,
                                    IntrusivePtr_t<ITimerProvider_t> timerProvider)
{
  // Taken over, not copied: the pool and the timer provider are shared by every actor.
  threadPool_ = static_cast<IntrusivePtr_t<IThreadPool_t>&&>(threadPool);
  timerProvider_ = static_cast<IntrusivePtr_t<ITimerProvider_t>&&>(timerProvider);
  self_ = this;
  state_.fetch_or(kAccepting);
  return Status_t();
}

uint32_t ActiveObject_t::QueuedEventCount()
{
  std::lock_guard<std::mutex> guard(takeLock_);
  return events_.Count();
}

}  // namespace travo
