#ifndef TRAVO_HELPERS_SYNCHRONOUS_METHOD_HANDLER_H
#define TRAVO_HELPERS_SYNCHRONOUS_METHOD_HANDLER_H

#include <cstdint>

#include "addressspace/i_node_method_handler.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

class BaseDataType_t;
template <typename T>
class ArrayUA_t;

// The base of an application's method that answers at once: the application gives Call,
// from the input arguments to the output arguments, and the base completes the call on
// the worker that asks. Several workers may call at once: the application guards its
// own state.
class SynchronousMethodHandler_t : public INodeMethodHandler_t, public Allocatable_t {
public:
  SynchronousMethodHandler_t() {}
  ~SynchronousMethodHandler_t() override {}
  SynchronousMethodHandler_t(const SynchronousMethodHandler_t&) = delete;
  SynchronousMethodHandler_t& operator=(const SynchronousMethodHandler_t&) = delete;

  // The inputs have been held to the method's InputArguments by the call service; the
  // outputs start empty. A bad status is the call's result, and no output is answered.
  virtual Status_t Call(const ArrayUA_t<BaseDataType_t>& inputs, ArrayUA_t<BaseDataType_t>& outputs) = 0;

  // Call, then the completion with the result, Good and the outputs; a call without a
  // request, result or completion is BadInvalidArgument.
  Status_t CallMethodBegin(const IntrusivePtr_t<const NodeId_t>& sessionId, uint32_t jobId,
                           const IUserPermissions_t& userPermissions, uint32_t timeoutHint,
                           const IntrusivePtr_t<IObjectNode_t>& objectNode,
                           const IntrusivePtr_t<IMethodNode_t>& methodNode,
                           const IntrusivePtr_t<const CallMethodRequest_t>& request,
                           const IntrusivePtr_t<CallMethodResult_t>& result,
                           const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion) override;
};

}  // namespace travo

#endif
