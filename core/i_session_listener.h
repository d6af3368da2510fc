#ifndef TRAVO_CORE_I_SESSION_LISTENER_H
#define TRAVO_CORE_I_SESSION_LISTENER_H

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"

namespace travo {

class NodeId_t;

// Told of each session's life. Called on the session's worker with the configuration's
// lock held, so a listener must return quickly; it may read the configuration again
// (the lock is re-entrant).
class ISessionListener_t : public IRefCount_t {
public:
  ~ISessionListener_t() override {}
  virtual void SessionCreated(IntrusivePtr_t<const NodeId_t> sessionId) = 0;
  virtual void SessionActivated(IntrusivePtr_t<const NodeId_t> sessionId) = 0;
  virtual void SessionClosed(IntrusivePtr_t<const NodeId_t> sessionId) = 0;
};

}  // namespace travo

#endif
