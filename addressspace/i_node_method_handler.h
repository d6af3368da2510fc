#ifndef TRAVO_ADDRESSSPACE_I_NODE_METHOD_HANDLER_H
#define TRAVO_ADDRESSSPACE_I_NODE_METHOD_HANDLER_H

#include <cstdint>

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class CallMethodRequest_t;
class CallMethodResult_t;
class ICallbackCallMethodCompleted_t;
class IMethodNode_t;
class IObjectNode_t;
class IUserPermissions_t;
class NodeId_t;

// The application's implementation of a method. Good means the call is taken over and
// the completion will be called once, now or later; a bad status means it failed at
// once and the completion will not be called.
class INodeMethodHandler_t : public virtual IRefCount_t {
public:
  ~INodeMethodHandler_t() override {}

  virtual Status_t CallMethodBegin(const IntrusivePtr_t<const NodeId_t>& sessionId, uint32_t jobId,
                                   const IUserPermissions_t& userPermissions, uint32_t timeoutHint,
                                   const IntrusivePtr_t<IObjectNode_t>& objectNode,
                                   const IntrusivePtr_t<IMethodNode_t>& methodNode,
                                   const IntrusivePtr_t<const CallMethodRequest_t>& request,
                                   const IntrusivePtr_t<CallMethodResult_t>& result,
                                   const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion) = 0;
};

}  // namespace travo

#endif
