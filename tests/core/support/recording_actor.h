/*
 * Provides an actor that logs the sequenced events it handles, and a helper to post them.
 * ProcessEvent passes an event to the machine, whose state hands it back to the actor's Handle;
 * there it is recorded, the test's action runs, and the result carried by the event becomes the
 * handler's status. The hooks are stored without a lock, so set them before events can arrive.
 */
#ifndef TRAVO_TESTS_CORE_SUPPORT_RECORDING_ACTOR_H
#define TRAVO_TESTS_CORE_SUPPORT_RECORDING_ACTOR_H

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "core/actor.h"
#include "core/actor_start_guard.h"
#include "core/post_event.h"
#include "core/state.h"
#include "core/state_machine_base.h"
#include "tests/core/support/fakes.h"

namespace travo_test {

// An actor that records the events it handles, in the shape every actor has: a
// nested machine with a nested initial state.
class RecordingActor_t : public travo::Actor_t {
public:
  struct Handled_t {
    int poster;
    int sequence;
  };

  class StateMachine_t : public travo::StateMachineBase_t<StateMachine_t> {
  public:
    class Listening_t : public travo::State_t<StateMachine_t> {
    public:
      explicit Listening_t(StateMachine_t* machine) : State_t(machine) {}
      travo::Status_t OnTimeout(travo::ConnectionTimeoutEvent_t& event) override
      {
        // The cast is unchecked. Every time-out event sent to this actor must be a
        // SequencedEvent_t, or Handle would read fields that are not there.
        return Machine()->actor->Handle(static_cast<SequencedEvent_t&>(event));
      }
    };

    travo::Status_t Initialise()
    {
      return EnterInitialState<Listening_t>("travo_test::RecordingActor_t::StateMachine_t::Initialise");
    }
    RecordingActor_t* actor = nullptr;
  };

  RecordingActor_t() { ++live; }
  ~RecordingActor_t() override { --live; }

  travo::Status_t Initialise(travo::IntrusivePtr_t<travo::IActorRegistry_t> configuration) override
  {
    // As a local the guard ends on every return, the early one for a failed base Initialise
    // included, and on the good path only after the machine has entered its state.
    travo::ActorStartGuard_t guard(this);
    travo::Status_t status = Actor_t::Initialise(configuration);
    if (status.IsBad()) return status;
    if (onInitialise_) onInitialise_();
    // Must be set before events are handled, since the state reaches the actor through it.
    machine_.actor = this;
    return machine_.Initialise();
  }
  travo::Status_t ProcessEvent(travo::EventQueueItem_t& event) override { return machine_.ProcessEvent(event); }
  void Terminate() override
  {
    ++terminations_;
    // Runs before Stop, so the hook sees the actor before this call has stopped it.
    if (onTerminate_) onTerminate_();
    Stop();
  }

  // Runs inside every handler, after the event is recorded.
  void SetAction(std::function<void(const SequencedEvent_t&)> action) { action_ = std::move(action); }
  void SetOnTerminate(std::function<void()> onTerminate) { onTerminate_ = std::move(onTerminate); }
  // Runs inside Initialise, bound but before the machine has its state and before Start.
  void SetOnInitialise(std::function<void()> onInitialise) { onInitialise_ = std::move(onInitialise); }

  std::vector<Handled_t> Handled()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return handled_;
  }
  int Terminations() const { return terminations_; }
  int MaxConcurrentHandlers() const { return maxConcurrent_.load(); }

  static std::atomic<int> live;

private:
  travo::Status_t Handle(const SequencedEvent_t& event)
  {
    int inside = ++inside_;
    int seen = maxConcurrent_.load();
    // Raises the maximum without a lock. If two handlers overlap, inside is 2 and seen may be 1,
    // so the exchange is tried; when it fails, seen is reloaded, and the loop ends once seen is at
    // least 2.
    while (inside > seen && !maxConcurrent_.compare_exchange_weak(seen, inside)) {
    }
    {
      std::lock_guard<std::mutex> guard(mutex_);
      handled_.push_back(Handled_t{event.poster, event.sequence});
    }
    // Called with the mutex released, so the action may itself call Handled().
    if (action_) action_(event);
    // Left until after the action, so that time spent in it counts as being inside the handler.
    --inside_;
    return travo::Status_t(event.result);
  }

  StateMachine_t machine_;
  std::mutex mutex_;
  std::vector<Handled_t> handled_;
  std::function<void(const SequencedEvent_t&)> action_;
  std::function<void()> onTerminate_;
  std::function<void()> onInitialise_;
  std::atomic<int> inside_{0};
  std::atomic<int> maxConcurrent_{0};
  std::atomic<int> terminations_{0};
};

// Posts one sequenced event through the non-actor path.
inline void PostSequenced(travo::IActiveObject_t* target, int poster, int sequence, uint32_t result = travo::Good)
{
  travo::ScopedPtr_t<SequencedEvent_t> event(new SequencedEvent_t(poster, sequence, result));
  travo::PostEvent(target, event);
}

}  // namespace travo_test

#endif
