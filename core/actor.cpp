#include "core/actor.h"

#include "core/server_state.h"
#include "runtime/trace.h"

namespace travo {

Status_t Actor_t::Initialise(IntrusivePtr_t<IActorRegistry_t> configuration)
{
  configuration_ = static_cast<IntrusivePtr_t<IActorRegistry_t>&&>(configuration);
  if (!configuration_.is_set()) return TRAVO_REPORT("travo::Actor_t::Initialise", BadUnexpectedError);
  return ActiveObject_t::Initialise(configuration_->GetThreadPool(), configuration_->GetTimerProvider());
}

void Actor_t::HandleError(Status_t status)
{
  if (!configuration_.is_set()) {
    Trace(2, "Null pointer was unexpected");
    return;
  }
  // Out of memory in a handler: the server can no longer be trusted to serve.
  if (status == BadOutOfMemory) configuration_->SetServerState(ServerState::Failed);
  IntrusivePtr_t<IServerStateListener_t> listener = configuration_->GetServerStateListener();
  if (!listener.is_set()) {
    Trace(2, "Null pointer was unexpected");
    return;
  }
  listener->UnhandledBadStatus(status);
}

void Actor_t::Stop()
{
  // Each child leaves the list before it is terminated, so a child that reaches back
  // into this actor finds the list consistent.
  while (children_.Count() > 0) {
    IntrusivePtr_t<IActiveObject_t> child = children_.GetFirst();
    children_.DeleteFirst();
    if (child.is_set()) child->Terminate();
  }
  ActiveObject_t::Stop();
}

Status_t Actor_t::AddChild(IntrusivePtr_t<IActiveObject_t> child)
{
  return children_.AddToTail(static_cast<IntrusivePtr_t<IActiveObject_t>&&>(child));
}

void Actor_t::RemoveChild(IActiveObject_t* child) { children_.Remove(child); }

void Actor_t::SendEvent(IActiveObject_t* target, ScopedPtr_t<ActorEvent_t>& event)
{
  if (target == nullptr) {
    event.reset();
    return;
  }
  target->Post(this, event);
}

}  // namespace travo
