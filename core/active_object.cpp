#include "core/active_object.h"

#include "core/actor_event.h"
#include "runtime/scoped_lock.h"

namespace travo {

ActiveObject_t::ActiveObject_t() : scheduled_(false), started_(false) { lock_.Initialise(); }

ActiveObject_t::~ActiveObject_t() {}

void ActiveObject_t::Post(IActiveObject_t*, ScopedPtr_t<ActorEvent_t>& event) { Post(event); }

void ActiveObject_t::Post(ScopedPtr_t<ActorEvent_t>& event)
{
  // A refused event is deleted after the lock is let go: what it carries may hold the
  // last reference to this very object.
  ScopedPtr_t<EventQueueItem_t> item;
  ScopedPtrTransfer(event, item);
  ScopedLock_t guard(lock_);
  if (!self_.is_set()) return;
  events_.AddToTail(item);
  if (events_.Count() == 1 && !scheduled_ && started_) ScheduleLocked();
}

void ActiveObject_t::Run()
{
  ScopedPtr_t<EventQueueItem_t> event;
  {
    ScopedLock_t guard(lock_);
    events_.RemoveHead(event);
  }
  if (!event.is_set()) return;

  Status_t status = ProcessEvent(*event);
  if (status.IsBad()) HandleError(status);
  // Gone before the object can run again, so the next handler never overlaps with
  // the destruction of this event's payload.
  event.reset();

  ScopedLock_t guard(lock_);
  if (events_.Count() > 0) {
    ScheduleLocked();
  } else {
    scheduled_ = false;
  }
}

void ActiveObject_t::Start()
{
  ScopedLock_t guard(lock_);
  started_ = true;
  if (events_.Count() != 0 && !scheduled_) ScheduleLocked();
}

void ActiveObject_t::ScheduleLocked()
{
  // A pool that no longer runs drops the object, which then stays marked scheduled
  // and keeps its events until Stop or destruction.
  if (threadPool_.is_set()) threadPool_->Schedule(IntrusivePtr_t<IRunnable_t>(this));
  scheduled_ = true;
}

void ActiveObject_t::Stop()
{
  // Both are let go after the lock: the events' payloads, and the self reference,
  // may be the last to hold this object.
  IntrusivePtr_t<IActiveObject_t> self;
  IntrusiveQueue_t<EventQueueItem_t> dropped;
  ScopedLock_t guard(lock_);
  self.swap(self_);
  dropped.Swap(events_);
}

Status_t ActiveObject_t::Initialise(IntrusivePtr_t<IThreadPool_t> threadPool,
                                    IntrusivePtr_t<ITimerProvider_t> timerProvider)
{
  ScopedLock_t guard(lock_);
  threadPool_ = threadPool;
  timerProvider_ = timerProvider;
  self_ = this;
  return Status_t();
}

IntrusivePtr_t<ITimerProvider_t> ActiveObject_t::TimerProvider()
{
  ScopedLock_t guard(lock_);
  return timerProvider_;
}

uint32_t ActiveObject_t::QueuedEventCount()
{
  ScopedLock_t guard(lock_);
  return events_.Count();
}

}  // namespace travo
