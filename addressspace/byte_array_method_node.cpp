#include "addressspace/byte_array_method_node.h"

#include "addressspace/byte_array_record_writer.h"
#include "core/i_user_permissions.h"
#include "types/node_id.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "types/boolean.h"

namespace travo {

Status_t ByteArrayMethodNode_t::Initialise(const ByteArrayRecord_t& record)
{
  Status_t status = ByteArrayNode_t::Initialise(record);
  if (status.IsBad()) return status;
  return lock_.Initialise();
}

Status_t ByteArrayMethodNode_t::Executable(bool)
{
  return TRAVO_REPORT("travo::ByteArrayMethodNode_t::Executable", BadNotSupported);
}

bool ByteArrayMethodNode_t::Executable() const { return ClassValueOr<Boolean_t, bool>(kExecutableEntry, false); }

Status_t ByteArrayMethodNode_t::UserExecutable(bool, const IUserPermissions_t&)
{
  return TRAVO_REPORT("travo::ByteArrayMethodNode_t::UserExecutable", BadNotSupported);
}

bool ByteArrayMethodNode_t::UserExecutable(const IUserPermissions_t& userPermissions) const
{
  if (!Executable()) return false;
  bool executable = false;
  // Fails closed: a user whose rights cannot be had may not call.
  if (userPermissions.GetMethodNodeUserExecutable(*this, executable).IsBad()) return false;
  return executable;
}

Status_t ByteArrayMethodNode_t::SetMethodHandler(const IntrusivePtr_t<INodeMethodHandler_t>& handler)
{
  ScopedLock_t lock(lock_);
  handler_ = handler;
  return Status_t();
}

Status_t ByteArrayMethodNode_t::BeginMethodCall(const IntrusivePtr_t<const NodeId_t>& sessionId, uint32_t jobId,
                                                const IUserPermissions_t& userPermissions, uint32_t timeoutHint,
                                                const IntrusivePtr_t<IObjectNode_t>& objectNode,
                                                const IntrusivePtr_t<const CallMethodRequest_t>& request,
                                                const IntrusivePtr_t<CallMethodResult_t>& result,
                                                const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion)
{
  // A counted copy taken under the lock, so the handler may be replaced meanwhile; it
  // runs with the lock released.
  IntrusivePtr_t<INodeMethodHandler_t> handler;
  {
    ScopedLock_t lock(lock_);
    handler = handler_;
  }
  if (!handler.is_set()) return TRAVO_REPORT("travo::ByteArrayMethodNode_t::BeginMethodCall", BadNotImplemented);
  return handler->CallMethodBegin(sessionId, jobId, userPermissions, timeoutHint, objectNode,
                                  IntrusivePtr_t<IMethodNode_t>(this), request, result, completion);
}

Status_t ByteArrayMethodNode_t::CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries)
{
  return record.CheckEntries<Boolean_t>(classEntries);
}

Status_t ByteArrayMethodNode_t::EncodeClassAttributes(const IMethodNode_t& node, ByteArrayRecordWriter_t& writer)
{
  return writer.EncodeAttribute(Boolean_t(node.Executable()));
}

}  // namespace travo
