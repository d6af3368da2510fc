#ifndef TRAVO_TYPES_CALL_MESSAGES_H
#define TRAVO_TYPES_CALL_MESSAGES_H

#include <cstdint>
#include <tuple>

#include "types/array_ua.h"
#include "types/method_structures.h"
#include "types/service_message_of.h"

namespace travo {

class CallRequest_t : public RequestOf_t<CallRequest_t> {
public:
  static constexpr uint32_t kTypeId = 710;
  static constexpr uint32_t kEncodingId = 712;
  TRAVO_MESSAGE_NAMES(CallRequest_t)

  ArrayUA_t<CallMethodRequest_t>& MethodsToCall() { return methodsToCall_; }
  const ArrayUA_t<CallMethodRequest_t>& MethodsToCall() const { return methodsToCall_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&CallRequest_t::methodsToCall_));
  }

private:
  ArrayUA_t<CallMethodRequest_t> methodsToCall_;
};

class CallResponse_t : public ResultsResponseOf_t<CallResponse_t, CallMethodResult_t> {
public:
  static constexpr uint32_t kTypeId = 713;
  static constexpr uint32_t kEncodingId = 715;
  TRAVO_MESSAGE_NAMES(CallResponse_t)
};

}  // namespace travo

#endif
