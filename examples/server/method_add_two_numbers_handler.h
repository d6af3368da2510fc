#ifndef TRAVO_EXAMPLES_SERVER_METHOD_ADD_TWO_NUMBERS_HANDLER_H
#define TRAVO_EXAMPLES_SERVER_METHOD_ADD_TWO_NUMBERS_HANDLER_H

#include <cstdint>

#include "addressspace/i_node_method_handler.h"
#include "runtime/allocatable.h"

// Adds the two UInt32 input arguments of a call (wrapping modulo 2^32) and returns the
// sum as the one output argument. The call completes before CallMethodBegin returns, on
// the calling worker; no state, so calls may run at once.
class MethodAddTwoNumbersHandler_t : public travo::INodeMethodHandler_t, public travo::Allocatable_t {
public:
  MethodAddTwoNumbersHandler_t() {}
  ~MethodAddTwoNumbersHandler_t() override {}

  // Needs the method node, the request and the completion. The sum goes into the result
  // object the caller hands in (a new one when it hands in none) and that object is
  // passed to the completion.
  travo::Status_t CallMethodBegin(
      const travo::IntrusivePtr_t<const travo::NodeId_t>& sessionId, uint32_t jobId,
      const travo::IUserPermissions_t& userPermissions, uint32_t timeoutHint,
      const travo::IntrusivePtr_t<travo::IObjectNode_t>& objectNode,
      const travo::IntrusivePtr_t<travo::IMethodNode_t>& methodNode,
      const travo::IntrusivePtr_t<const travo::CallMethodRequest_t>& request,
      const travo::IntrusivePtr_t<travo::CallMethodResult_t>& result,
      const travo::IntrusivePtr_t<travo::ICallbackCallMethodCompleted_t>& completion) override;
};

#endif
