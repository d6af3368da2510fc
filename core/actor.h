#ifndef TRAVO_CORE_ACTOR_H
#define TRAVO_CORE_ACTOR_H

#include "core/active_object.h"
#include "core/actor_event.h"
#include "core/i_actor_registry.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"

namespace travo {

// An active object bound to the server configuration, which doubles as the registry
// of the pool, the timer provider and the other actors. It keeps the children it
// created, sends a bad status that a handler returned to the server state listener,
// and stops its children with itself.
class Actor_t : public ActiveObject_t, public Allocatable_t {
public:
  Actor_t() {}
  ~Actor_t() override {}

  using ActiveObject_t::Initialise;
  // Binds the actor to the registry's pool and timer provider. An empty
  // configuration is BadUnexpectedError.
  virtual Status_t Initialise(IntrusivePtr_t<IActorRegistry_t> configuration);

  // The actor goes on: the next event runs as usual.
  void HandleError(Status_t status) override;
  // Terminates the children, first to last, and stops accepting events. The
  // configuration stays until destruction: a handler of this actor may still be
  // running on another worker and reading it.
  void Stop() override;

  Status_t AddChild(IntrusivePtr_t<IActiveObject_t> child);
  // Compared by identity; a child that is not listed changes nothing.
  void RemoveChild(IActiveObject_t* child);
  uint32_t ChildCount() const { return children_.Count(); }

  // Posts to the target with this actor as the sender; the holder is empty afterwards.
  void SendEvent(IActiveObject_t* target, ScopedPtr_t<ActorEvent_t>& event);
  template <typename E>
  void SendEvent(IActiveObject_t* target, ScopedPtr_t<E>& event)
  {
    ScopedPtr_t<ActorEvent_t> generic;
    ScopedPtrTransfer(event, generic);
    SendEvent(target, generic);
  }

  IntrusivePtr_t<IActorRegistry_t> Configuration() const { return configuration_; }

private:
  // Changed only by the actor's own handlers and walked by Stop, which runs on the
  // actor's own worker or after the pool has stopped: no lock of its own.
  IntrusiveList_t<IActiveObject_t> children_;
  IntrusivePtr_t<IActorRegistry_t> configuration_;
};

}  // namespace travo

#endif
