#ifndef TRAVO_CORE_ACTOR_START_GUARD_H
#define TRAVO_CORE_ACTOR_START_GUARD_H

#include "core/active_object.h"

namespace travo {

// Starts the object when the concrete Initialise returns, on every path: events
// posted meanwhile wait in the queue until the initial state has been entered.
class ActorStartGuard_t {
public:
  explicit ActorStartGuard_t(ActiveObject_t* object) : object_(object) {}
  ~ActorStartGuard_t()
  {
    if (object_ != nullptr) object_->Start();
  }
  ActorStartGuard_t(const ActorStartGuard_t&) = delete;
  ActorStartGuard_t& operator=(const ActorStartGuard_t&) = delete;

private:
  ActiveObject_t* object_;
};

}  // namespace travo

#endif
