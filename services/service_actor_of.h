#ifndef TRAVO_SERVICES_SERVICE_ACTOR_OF_H
#define TRAVO_SERVICES_SERVICE_ACTOR_OF_H

#include "core/actor_start_guard.h"
#include "core/event_queue_item.h"
#include "core/server_configuration.h"
#include "core/state.h"
#include "core/state_machine_base.h"
#include "core/transition.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// The frame of a service actor Derived that runs on a machine of its own, above Base
// (ServiceActor_t for a director, ServiceJob_t for a job). The machine is made with its
// actor and lives inside it, so a state always has an actor to hand its events to.
// Derived's states derive from ActorState_t and reach the actor through Actor().
template <typename Derived, typename Base>
class ServiceActorOf_t : public Base {
public:
  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    explicit StateMachine_t(ServiceActorOf_t& actor) : actor_(actor) {}

    Derived& Actor() const { return static_cast<Derived&>(actor_); }

  private:
    friend class ServiceActorOf_t;
    template <typename Initial>
    Status_t Enter(const char* functionName)
    {
      return this->template EnterInitialState<Initial>(functionName);
    }

    ServiceActorOf_t& actor_;
  };

  class ActorState_t : public State_t<StateMachine_t> {
  public:
    explicit ActorState_t(StateMachine_t* machine) : State_t<StateMachine_t>(machine) {}
    ~ActorState_t() override {}

  protected:
    Derived& Actor() const { return this->Machine()->Actor(); }
  };

  ServiceActorOf_t() : machine_(*this) {}
  ~ServiceActorOf_t() override {}

  Status_t ProcessEvent(EventQueueItem_t& event) override { return machine_.ProcessEvent(event); }

protected:
  // The whole of Derived's Initialise: binds the actor to the configuration and enters
  // its first state Initial. The actor starts on every path, so events posted meanwhile
  // wait until then.
  template <typename Initial>
  Status_t Start(const IntrusivePtr_t<ServerConfiguration_t>& configuration, const char* functionName)
  {
    ActorStartGuard_t start(this);
    Status_t status = this->Bind(configuration);
    if (status.IsBad()) return status;
    return machine_.template Enter<Initial>(functionName);
  }

  template <typename S>
  Status_t MoveTo()
  {
    Transition_t<StateMachine_t, S> transition(&machine_);
    return transition.Execute();
  }

private:
  StateMachine_t machine_;
};

}  // namespace travo

#endif
