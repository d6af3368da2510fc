#ifndef TRAVO_TYPES_SERVICE_FAULT_H
#define TRAVO_TYPES_SERVICE_FAULT_H

#include <cstdint>
#include <tuple>

#include "types/service_message_of.h"

namespace travo {

// The answer to a request that failed as a whole: only a header, whose ServiceResult
// carries the status.
class ServiceFault_t : public ResponseOf_t<ServiceFault_t> {
public:
  static constexpr uint32_t kTypeId = 395;
  static constexpr uint32_t kEncodingId = 397;
  TRAVO_MESSAGE_NAMES(ServiceFault_t)

  static constexpr auto Fields() { return std::make_tuple(); }
};

}  // namespace travo

#endif
