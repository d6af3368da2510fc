#ifndef TRAVO_SESSION_SESSION_DIRECTOR_METHOD_HANDLER_H
#define TRAVO_SESSION_SESSION_DIRECTOR_METHOD_HANDLER_H

#include <atomic>
#include <cstdint>

#include "addressspace/i_node_method_handler.h"
#include "runtime/allocatable.h"

namespace travo {

class SessionDirector_t;

// The handler of the Server object's GetMonitoredItems method: it checks the call's
// argument and posts the call to the session director, which routes it to the calling
// session. It runs on whichever actor calls the method. The method node holds the
// handler and the registry holds the director, so the handler only points at the
// director, and the director lets go of it when it ends.
class SessionDirectorMethodHandler_t : public INodeMethodHandler_t, public Allocatable_t {
public:
  SessionDirectorMethodHandler_t() : director_(nullptr) {}
  ~SessionDirectorMethodHandler_t() override {}
  SessionDirectorMethodHandler_t(const SessionDirectorMethodHandler_t&) = delete;
  SessionDirectorMethodHandler_t& operator=(const SessionDirectorMethodHandler_t&) = delete;

  Status_t Initialise(SessionDirector_t* director);
  // From now on every call fails: the director is gone.
  void Detach() { director_.store(nullptr); }

  Status_t CallMethodBegin(const IntrusivePtr_t<const NodeId_t>& sessionId, uint32_t jobId,
                           const IUserPermissions_t& userPermissions, uint32_t timeoutHint,
                           const IntrusivePtr_t<IObjectNode_t>& objectNode,
                           const IntrusivePtr_t<IMethodNode_t>& methodNode,
                           const IntrusivePtr_t<const CallMethodRequest_t>& request,
                           const IntrusivePtr_t<CallMethodResult_t>& result,
                           const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion) override;

private:
  std::atomic<SessionDirector_t*> director_;
};

}  // namespace travo

#endif
