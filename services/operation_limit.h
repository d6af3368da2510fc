#ifndef TRAVO_SERVICES_OPERATION_LIMIT_H
#define TRAVO_SERVICES_OPERATION_LIMIT_H

#include <cstdint>

namespace travo {

class ServerConfiguration_t;

// Whether a request of count operations is more than the server takes, for a service
// whose configured limit (its MaxNodesPer... setting) is configuredLimit. With
// EnforceOperationLimits the configured limit holds as it stands. Without it a hard cap
// holds all the same, so that no one request makes the server do and keep work without
// bound: the configured limit where one is set (not 0), else one derived from the
// message size limit.
bool ExceedsOperationLimit(ServerConfiguration_t& configuration, uint32_t count, uint32_t configuredLimit);

}  // namespace travo

#endif
