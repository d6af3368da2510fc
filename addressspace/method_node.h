/*
 * Declares the node that stores a method's executable flag and its call handler, on top of the
 * shared node implementation. Both fields are guarded by the lock inherited from the node, so they
 * are reached through its read and write helpers.
 */
#ifndef TRAVO_ADDRESSSPACE_METHOD_NODE_H
#define TRAVO_ADDRESSSPACE_METHOD_NODE_H

#include "addressspace/i_method_node.h"
#include "addressspace/i_node_method_handler.h"
#include "addressspace/node_of_class.h"

namespace travo {

// The in-memory Method node; the application's handler carries out the calls.
class MethodNode_t : public NodeOfClass_t<MethodNode_t, IMethodNode_t> {
public:
  // A new node is not executable and has no handler: BeginMethodCall answers BadNotImplemented
  // until SetMethodHandler installs one.
  MethodNode_t() : executable_(false) {}
  ~MethodNode_t() override {}

  Status_t Executable(bool executable) override;
  bool Executable() const override;
  Status_t UserExecutable(bool executable, const IUserPermissions_t& userPermissions) override;
  bool UserExecutable(const IUserPermissions_t& userPermissions) const override;
  Status_t SetMethodHandler(const IntrusivePtr_t<INodeMethodHandler_t>& handler) override;
  Status_t BeginMethodCall(const IntrusivePtr_t<const NodeId_t>& sessionId, uint32_t jobId,
                           const IUserPermissions_t& userPermissions, uint32_t timeoutHint,
                           const IntrusivePtr_t<IObjectNode_t>& objectNode,
                           const IntrusivePtr_t<const CallMethodRequest_t>& request,
                           const IntrusivePtr_t<CallMethodResult_t>& result,
                           const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion) override;

private:
  // Empty when none is installed. It is no attribute, so replacing it notifies nobody.
  IntrusivePtr_t<INodeMethodHandler_t> handler_;
  // Applies to all users; each user's own right is kept by the permissions object.
  bool executable_;
};

}  // namespace travo

#endif
