#ifndef TRAVO_CORE_ACTIVE_OBJECT_H
#define TRAVO_CORE_ACTIVE_OBJECT_H

#include <atomic>
#include <cstdint>

#include "core/event_mailbox.h"
#include "core/event_queue_item.h"
#include "core/i_active_object.h"
#include "platform/i_thread_pool.h"
#include "platform/i_timer_provider.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

// An event queue that puts its object on the thread pool when it has work and runs
// one event per run. The events of one object run one at a time, in the order their
// posts took effect, never on two workers at once; different objects run in parallel.
// Nothing here locks: a post puts the event into the mailbox with one exchange, and the
// first post that finds the object idle schedules it, decided on one atomic word. The
// same word says who has the taking side of the mailbox: the run under way, or else
// whoever drops what is queued (Stop, or a post that came after it).
class ActiveObject_t : public IActiveObject_t {
public:
  ActiveObject_t();
  ~ActiveObject_t() override;
  ActiveObject_t(const ActiveObject_t&) = delete;
  ActiveObject_t& operator=(const ActiveObject_t&) = delete;

  void Run() override;
  // The sender is not used.
  void Post(IActiveObject_t* sender, ScopedPtr_t<ActorEvent_t>& event) override;
  // Queues the event while the object accepts events (from Initialise until Stop);
  // otherwise deletes it unprocessed.
  void Post(ScopedPtr_t<ActorEvent_t>& event) final;

  virtual Status_t ProcessEvent(EventQueueItem_t& event) = 0;
  virtual void HandleError(Status_t status) = 0;
  // Stops accepting events and deletes the queued ones; one being processed on a
  // worker meanwhile finishes, and those queued behind it are deleted by that run as
  // it ends.
  virtual void Stop();
  // Binds the object: from now on it accepts events, and its self reference keeps
  // it alive until Stop.
  virtual Status_t Initialise(IntrusivePtr_t<IThreadPool_t> threadPool, IntrusivePtr_t<ITimerProvider_t> timerProvider);
  // Lets queued and later events be scheduled; once, at the end of the concrete
  // Initialise (ActorStartGuard_t).
  void Start();

  void SetNext(const IntrusivePtr_t<IRunnable_t>& next) override { runQueueLink_ = next; }
  IntrusivePtr_t<IRunnable_t>& NextLink() override { return runQueueLink_; }

  // Set by Initialise and kept until destruction.
  IntrusivePtr_t<ITimerProvider_t> TimerProvider() const { return timerProvider_; }
  // Exact while no run is under way, and for a handler of this object's own.
  uint32_t QueuedEventCount() const { return events_.Count(); }

protected:
  // For a handler, during its event: more events wait, so the object runs again soon.
  bool EventsWaiting() const { return moreTaken_ || events_.HasPosted(); }

private:
  // The state word: the object accepts events (from Initialise until Stop), is
  // started, is in the pool's queue or running, and the taking side of the mailbox is
  // had (by a run, or by whoever drops what is queued).
  static constexpr uint32_t kAccepting = 1;
  static constexpr uint32_t kStarted = 2;
  static constexpr uint32_t kScheduled = 4;
  static constexpr uint32_t kTaking = 8;

  void ScheduleIfIdle();
  void ScheduleAgain();
  void DropQueued();
  bool TakeTakingSide();
  void DropAndLetGo(uint32_t bits);

  // Declared so that destruction releases the timer provider, the self reference,
  // the queued events, the run-queue link and the pool, in that order.
  IntrusivePtr_t<IThreadPool_t> threadPool_;
  IntrusivePtr_t<IRunnable_t> runQueueLink_;
  EventMailbox_t events_;
  std::atomic<uint32_t> state_;
  bool moreTaken_;  // by the run at hand, for EventsWaiting
  IntrusivePtr_t<IActiveObject_t> self_;
  IntrusivePtr_t<ITimerProvider_t> timerProvider_;
};

}  // namespace travo

#endif
