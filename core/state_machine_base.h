#ifndef TRAVO_CORE_STATE_MACHINE_BASE_H
#define TRAVO_CORE_STATE_MACHINE_BASE_H

#include <new>

#include "core/event_queue_item.h"
#include "core/state.h"
#include "runtime/assert.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"

namespace travo {

template <typename M, typename S>
class Transition_t;

// The base of every machine T: it owns the current state and dispatches each event
// to it. Touched only by the worker that runs its actor, one event at a time.
template <typename T>
class StateMachineBase_t {
public:
  StateMachineBase_t() {}
  // The current state goes without its Exit.
  virtual ~StateMachineBase_t() {}
  StateMachineBase_t(const StateMachineBase_t&) = delete;
  StateMachineBase_t& operator=(const StateMachineBase_t&) = delete;

  // A machine without a current state is a programming error.
  virtual Status_t ProcessEvent(EventQueueItem_t& event)
  {
    TRAVO_ASSERT(current_.is_set());
    return event.Dispatch(*current_);
  }

  State_t<T>* CurrentState() const { return current_.get(); }

protected:
  // The whole of a machine's Initialise: creates the initial state S, makes it current
  // and enters it. The state stays current also when its Enter fails.
  template <typename S>
  Status_t EnterInitialState(const char* functionName)
  {
    current_.reset(new (std::nothrow) S(static_cast<T*>(this)));
    if (!current_.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
    return current_->Enter();
  }

private:
  template <typename M, typename S>
  friend class Transition_t;

  ScopedPtr_t<State_t<T>> current_;
};

}  // namespace travo

#endif
