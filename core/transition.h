#ifndef TRAVO_CORE_TRANSITION_H
#define TRAVO_CORE_TRANSITION_H

#include <new>

#include "core/state.h"
#include "runtime/scoped_ptr.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

// Moves machine M into a new state S: the current state's Exit, the Action, the new
// state's Enter, then the exchange. The first bad step ends it with the machine still
// in its old state (whose Exit may have run). A handler builds the transition on the
// stack and returns what Execute returns; its own state is gone by then.
template <typename M, typename S>
class Transition_t {
public:
  explicit Transition_t(M* machine) : machine_(machine) {}
  virtual Status_t Action() { return Status_t(); }
  virtual ~Transition_t() {}
  Transition_t(const Transition_t&) = delete;
  Transition_t& operator=(const Transition_t&) = delete;

  Status_t Execute()
  {
    ScopedPtr_t<State_t<M>> next(new (std::nothrow) S(machine_));
    if (!next.is_set()) return TRAVO_REPORT("travo::Transition_t<M,S>::Execute", BadOutOfMemory);
    Status_t status = machine_->current_->Exit();
    if (status.IsBad()) return status;
    status = Action();
    if (status.IsBad()) return status;
    status = next->Enter();
    if (status.IsBad()) return status;
    machine_->current_.swap(next);
    return Status_t();
  }

protected:
  M* Machine() const { return machine_; }

private:
  M* machine_;
};

}  // namespace travo

#endif
