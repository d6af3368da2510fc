#include "services/operation_limit.h"

#include "core/server_configuration.h"

namespace travo {

namespace {

// Without a configured limit, each operation is allowed this share of the message size
// limit: a result and its bookkeeping take a few hundred bytes, so a request then costs
// the server about as much memory as one message of the largest size.
constexpr uint32_t kBytesPerOperation = 256;

}  // namespace

bool ExceedsOperationLimit(ServerConfiguration_t& configuration, uint32_t count, uint32_t configuredLimit)
{
  if (configuredLimit != 0 || configuration.GetEnforceOperationLimits()) return count > configuredLimit;
  uint32_t derived = configuration.GetMaxMessageSize() / kBytesPerOperation;
  return count > (derived == 0 ? 1u : derived);
}

}  // namespace travo
