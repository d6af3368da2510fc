#ifndef TRAVO_SESSION_SUBSCRIPTION_COUNTS_H
#define TRAVO_SESSION_SUBSCRIPTION_COUNTS_H

#include <cstdint>

#include "core/i_server_configuration.h"

namespace travo {

// The keep-alive and lifetime counts a subscription runs with, revised from what its
// client asked for at creation or modification.
struct SubscriptionCounts_t {
  uint32_t maxKeepAliveCount;
  uint32_t lifetimeCount;
};

// Each count within the server's bounds, and the lifetime at least three keep-alive
// periods, so that a client always has time to answer a keep-alive before its
// subscription ends; that floor wins over the lifetime bound.
inline SubscriptionCounts_t ReviseSubscriptionCounts(IServerConfiguration_t& configuration,
                                                     uint32_t requestedMaxKeepAliveCount,
                                                     uint32_t requestedLifetimeCount)
{
  SubscriptionCounts_t counts;
  counts.maxKeepAliveCount = requestedMaxKeepAliveCount;
  if (counts.maxKeepAliveCount > configuration.GetMaxKeepAliveCount()) {
    counts.maxKeepAliveCount = configuration.GetMaxKeepAliveCount();
  } else if (counts.maxKeepAliveCount < configuration.GetMinKeepAliveCount()) {
    counts.maxKeepAliveCount = configuration.GetMinKeepAliveCount();
  }
  counts.lifetimeCount = requestedLifetimeCount;
  if (counts.lifetimeCount > configuration.GetMaxLifetimeCount()) {
    counts.lifetimeCount = configuration.GetMaxLifetimeCount();
  }
  uint64_t leastLifetime = 3ull * counts.maxKeepAliveCount;
  if (leastLifetime > UINT32_MAX) leastLifetime = UINT32_MAX;
  if (counts.lifetimeCount < leastLifetime) counts.lifetimeCount = static_cast<uint32_t>(leastLifetime);
  return counts;
}

}  // namespace travo

#endif
