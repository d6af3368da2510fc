#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_METHOD_NODE_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_METHOD_NODE_H

#include <cstdint>

#include "addressspace/byte_array_node_of_class.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_node_method_handler.h"
#include "platform/lock.h"

namespace travo {

class ByteArrayRecordWriter_t;

// The Method node of a byte array: Executable is class entry 0 (false when missing).
// Unlike the record, the handler that carries out the calls is set by the application
// after the import, so it is the one field with a lock of its own.
class ByteArrayMethodNode_t : public ByteArrayNodeOfClass_t<ByteArrayMethodNode_t, IMethodNode_t, 1> {
public:
  static constexpr uint32_t kExecutableEntry = 0;

  ByteArrayMethodNode_t() {}
  ~ByteArrayMethodNode_t() override {}

  Status_t Initialise(const ByteArrayRecord_t& record) override;

  Status_t Executable(bool executable) override;
  bool Executable() const override;
  Status_t UserExecutable(bool executable, const IUserPermissions_t& userPermissions) override;
  // Executable and what the user's permissions grant; nothing when they cannot be had.
  bool UserExecutable(const IUserPermissions_t& userPermissions) const override;
  Status_t SetMethodHandler(const IntrusivePtr_t<INodeMethodHandler_t>& handler) override;
  Status_t BeginMethodCall(const IntrusivePtr_t<const NodeId_t>& sessionId, uint32_t jobId,
                           const IUserPermissions_t& userPermissions, uint32_t timeoutHint,
                           const IntrusivePtr_t<IObjectNode_t>& objectNode,
                           const IntrusivePtr_t<const CallMethodRequest_t>& request,
                           const IntrusivePtr_t<CallMethodResult_t>& result,
                           const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion) override;

  // Whether each class entry is absent or decodes; the import's check of a record.
  static Status_t CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries);
  static Status_t EncodeClassAttributes(const IMethodNode_t& node, ByteArrayRecordWriter_t& writer);

private:
  mutable Lock_t lock_;
  IntrusivePtr_t<INodeMethodHandler_t> handler_;
};

}  // namespace travo

#endif
