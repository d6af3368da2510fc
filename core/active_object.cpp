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

// The run has the taking side of the mailbox from its first step to its last, so it
// takes and looks at what it took without a lock. Stop deletes what is queued itself
// only while no run has that side; otherwise the run does it as it ends. The object is
// kept alive throughout by the reference the pool runs it with.
void ActiveObject_t::Run()
{
  uint32_t state = state_.fetch_or(kTaking);
  if ((state & kTaking) != 0) {
    // Stop is dropping what is queued, and nothing will be accepted any more.
    state_.fetch_and(~kScheduled);
    return;
  }
  if ((state & kAccepting) == 0) {
    DropAndLetGo(kTaking | kScheduled);
    return;
  }
  ScopedPtr_t<EventQueueItem_t> event;
  events_.TakeOldest(event);
  moreTaken_ = events_.HasTaken();
  if (event.is_set()) {
    Status_t status = ProcessEvent(*event);
    if (status.IsBad()) HandleError(status);
    // Gone before the object can run again, so the next handler never overlaps with
    // the destruction of this event's payload.
    event.reset();
  }

  // Stopped meanwhile (a job stops itself in its last handler): the Stop has left what
  // is queued to this run.
  if ((state_.load() & kAccepting) == 0) {
    DropAndLetGo(kTaking | kScheduled);
    return;
  }
  // With more to do it stays scheduled: nobody else puts it on the pool meanwhile. A
  // Stop that comes before the taking side is let go leaves the queue to this run; one
  // that comes after finds the side free and drops what is queued itself.
  const bool more = moreTaken_ || events_.HasPosted();
  state = state_.fetch_and(more ? ~kTaking : ~(kTaking | kScheduled));
  if ((state & kAccepting) == 0) {
    if (more) state_.fetch_and(~kScheduled);
    DropQueued();
    return;
  }
  if (more) {
    ScheduleAgain();
    return;
  }
  if (events_.HasPosted()) ScheduleIfIdle();
}

void ActiveObject_t::Start()
{
  state_.fetch_or(kStarted);
  // Before Start nothing ran: the taken side is empty, and whatever was queued is posted.
  if (events_.HasPosted()) ScheduleIfIdle();
}

void ActiveObject_t::Stop()
{
  // The self reference goes last: it may be the last to hold this object. Only the
  // Stop that ends the acceptance has it.
  IntrusivePtr_t<IActiveObject_t> self;
  if ((state_.fetch_and(~kAccepting) & kAccepting) != 0) self.swap(self_);
  DropQueued();
}

// Once the object no longer accepts, only whoever has the taking side drops what is
// queued.
void ActiveObject_t::DropQueued()
{
  if (TakeTakingSide()) DropAndLetGo(kTaking);
}

bool ActiveObject_t::TakeTakingSide()
{
  uint32_t state = state_.load();
  do {
    if ((state & kTaking) != 0) return false;
  } while (!state_.compare_exchange_weak(state, state | kTaking));
  return true;
}

// With the taking side had: drops what is queued, lets go of the given bits (the taking
// side among them), and looks again, so that what a post added while the side was had
// is dropped by one of the two. Deleted after the side is let go: what the events carry
// may hold the last reference to this object.
void ActiveObject_t::DropAndLetGo(uint32_t bits)
{
  IntrusiveQueue_t<EventQueueItem_t> dropped;
  do {
    events_.TakeAll(dropped);
    state_.fetch_and(~bits);
    bits = kTaking;
  } while (events_.HasPosted() && TakeTakingSide());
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

}  // namespace travo
