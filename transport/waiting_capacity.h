#ifndef TRAVO_TRANSPORT_WAITING_CAPACITY_H
#define TRAVO_TRANSPORT_WAITING_CAPACITY_H

#include <cstdint>

namespace travo {

// Connections that may wait for their Hello outside the connection limit, per place of
// it: sockets cost little, and a pool larger than any crowd the limit is meant for
// leaves room for a real client. The network loop needs a socket for each.
constexpr uint32_t kWaitingPerPlace = 16;

inline uint32_t WaitingCapacity(uint32_t limit)
{
  const uint64_t capacity = uint64_t(limit) * kWaitingPerPlace;
  return capacity > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(capacity);
}

}  // namespace travo

#endif
