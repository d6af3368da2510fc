#ifndef TRAVO_CORE_POST_EVENT_H
#define TRAVO_CORE_POST_EVENT_H

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "runtime/scoped_ptr.h"

namespace travo {

// For posters that are not actors (the core, the platform side of a connection,
// timer adapters). Takes the event: the holder is empty afterwards.
template <typename E>
void PostEvent(IActiveObject_t* target, ScopedPtr_t<E>& event)
{
  ScopedPtr_t<ActorEvent_t> generic;
  ScopedPtrTransfer(event, generic);
  if (target == nullptr) return;
  target->Post(generic);
}

}  // namespace travo

#endif
