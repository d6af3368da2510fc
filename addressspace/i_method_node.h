#ifndef TRAVO_ADDRESSSPACE_I_METHOD_NODE_H
#define TRAVO_ADDRESSSPACE_I_METHOD_NODE_H

#include <cstdint>

#include "addressspace/i_node.h"

namespace travo {

class CallMethodRequest_t;
class CallMethodResult_t;
class ICallbackCallMethodCompleted_t;
class INodeMethodHandler_t;
class IObjectNode_t;

// A node of NodeClass Method. The application implements the method with a handler.
class IMethodNode_t : public virtual INode_t {
public:
  static constexpr uint32_t kNodeClass = 4;
  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  ~IMethodNode_t() override {}

  virtual Status_t Executable(bool executable) = 0;
  virtual bool Executable() const = 0;
  // The user's flag is kept by the permissions object, not by the node.
  virtual Status_t UserExecutable(bool executable, const IUserPermissions_t& userPermissions) = 0;
  virtual bool UserExecutable(const IUserPermissions_t& userPermissions) const = 0;
  // Empty uninstalls.
  virtual Status_t SetMethodHandler(const IntrusivePtr_t<INodeMethodHandler_t>& handler) = 0;
  // Hands the call to the handler; BadNotImplemented without one. Good means the
  // handler took the call and completes it through the completion.
  virtual Status_t BeginMethodCall(const IntrusivePtr_t<const NodeId_t>& sessionId, uint32_t jobId,
                                   const IUserPermissions_t& userPermissions, uint32_t timeoutHint,
                                   const IntrusivePtr_t<IObjectNode_t>& objectNode,
                                   const IntrusivePtr_t<const CallMethodRequest_t>& request,
                                   const IntrusivePtr_t<CallMethodResult_t>& result,
                                   const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion) = 0;
};

}  // namespace travo

#endif
