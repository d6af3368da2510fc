#ifndef TRAVO_CORE_I_ACTIVE_OBJECT_H
#define TRAVO_CORE_I_ACTIVE_OBJECT_H

#include "platform/i_runnable.h"
#include "runtime/scoped_ptr.h"

namespace travo {

class ActorEvent_t;

// How every actor is held: by the registry, by its parent, by timer adapters and by
// events that name it. Holders can post to it and terminate it, nothing more.
class IActiveObject_t : public IRunnable_t {
public:
  ~IActiveObject_t() override {}
  // Both forms take the event: the caller's holder is empty afterwards, whether the
  // event was queued or, by an actor that accepts no events, deleted.
  virtual void Post(IActiveObject_t* sender, ScopedPtr_t<ActorEvent_t>& event) = 0;
  virtual void Post(ScopedPtr_t<ActorEvent_t>& event) = 0;
  virtual void Terminate() = 0;
};

}  // namespace travo

#endif
