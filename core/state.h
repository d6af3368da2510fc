#ifndef TRAVO_CORE_STATE_H
#define TRAVO_CORE_STATE_H

#include "core/actor_event_handler.h"
#include "runtime/allocatable.h"
#include "runtime/status.h"

namespace travo {

// A state of machine M: the handlers of the events it accepts, plus Enter and Exit.
// States keep no data beyond their machine; what must outlive a transition lives in
// the machine or the actor.
template <typename M>
class State_t : public ActorEventHandler_t, public Allocatable_t {
public:
  explicit State_t(M* machine) : machine_(machine) {}
  ~State_t() override {}
  State_t(const State_t&) = delete;
  State_t& operator=(const State_t&) = delete;

  virtual Status_t Enter() { return Status_t(); }
  virtual Status_t Exit() { return Status_t(); }

  M* Machine() const { return machine_; }

private:
  M* machine_;
};

}  // namespace travo

#endif
