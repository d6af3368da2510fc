/*
 * Implements a method node's two executable flags and passes calls on to the installed handler.
 * The node's own flag is a plain attribute, while the per-user flag lives in the permissions
 * object and counts only when the node's own flag is true. A call takes a copy of the handler and
 * returns whatever status the handler gives.
 */
#include "addressspace/method_node.h"

#include "addressspace/attribute_ids.h"
#include "core/i_user_permissions.h"

namespace travo {

Status_t MethodNode_t::Executable(bool executable)
{
  return WriteAttribute(executable_, executable, kAttributeExecutable);
}

bool MethodNode_t::Executable() const { return ReadAttribute(executable_, kAttributeExecutable); }

Status_t MethodNode_t::UserExecutable(bool executable, const IUserPermissions_t& userPermissions)
{
  Status_t status;
  {
    ScopedLock_t lock(NodeLock());
    status = userPermissions.SetMethodNodeUserExecutable(*this, executable);
  }
  // Sent after the lock's scope has ended and only on success, so listeners hear of no change that
  // was refused.
  if (status.IsGood()) NotifyAttributeChanged(kAttributeUserExecutable);
  return status;
}

bool MethodNode_t::UserExecutable(const IUserPermissions_t& userPermissions) const
{
  // The node's own flag overrides the user's: when it is false, the permissions object is not
  // asked at all.
  if (!ReadAttribute(executable_, kAttributeUserExecutable)) return false;
  bool executable = false;
  // Fails closed: a user whose rights cannot be had may not call.
  if (userPermissions.GetMethodNodeUserExecutable(*this, executable).IsBad()) return false;
  return executable;
}

Status_t MethodNode_t::SetMethodHandler(const IntrusivePtr_t<INodeMethodHandler_t>& handler)
{
  return WriteField(handler_, handler);
}

Status_t MethodNode_t::BeginMethodCall(const IntrusivePtr_t<const NodeId_t>& sessionId, uint32_t jobId,
                                       const IUserPermissions_t& userPermissions, uint32_t timeoutHint,
                                       const IntrusivePtr_t<IObjectNode_t>& objectNode,
                                       const IntrusivePtr_t<const CallMethodRequest_t>& request,
                                       const IntrusivePtr_t<CallMethodResult_t>& result,
                                       const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion)
{
  // A counted copy taken under the lock, so the handler may be replaced meanwhile; it
  // runs with the lock released.
  IntrusivePtr_t<INodeMethodHandler_t> handler = ReadField(handler_);
  if (!handler.is_set()) return TRAVO_REPORT("travo::MethodNode_t::BeginMethodCall", BadNotImplemented);
  // Hands over a counted pointer to this node, so a handler that keeps it also keeps the node
  // alive until the call completes.
  return handler->CallMethodBegin(sessionId, jobId, userPermissions, timeoutHint, objectNode,
                                  IntrusivePtr_t<IMethodNode_t>(this), request, result, completion);
}

}  // namespace travo
