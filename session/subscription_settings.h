#ifndef TRAVO_SESSION_SUBSCRIPTION_SETTINGS_H
#define TRAVO_SESSION_SUBSCRIPTION_SETTINGS_H

#include <cstdint>

#include "core/i_active_object.h"
#include "core/server_configuration.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_intrusive_queue.h"
#include "session/pending_publish_request.h"
#include "types/node_id.h"

namespace travo {


// Everything a new subscription actor starts with, as its session revised it.
struct SubscriptionSettings_t {
  SubscriptionSettings_t()
    : subscriptionId(0),
      publishingInterval(0),
      lifetimeCount(0),
      maxKeepAliveCount(0),
      maxNotificationsPerPublish(0),
      publishingEnabled(false),
      priority(0)
  {
  }

  // The session: every event and response of the subscription goes there.
  IntrusivePtr_t<IActiveObject_t> owner;
  IntrusivePtr_t<ServerConfiguration_t> configuration;
  IntrusivePtr_t<const NodeId_t> sessionId;
  // Shared with the session and its other subscriptions.
  IntrusivePtr_t<SafeIntrusiveQueue_t<PendingPublishRequest_t>> publishRequests;
  uint32_t subscriptionId;
  // Milliseconds, a whole multiple of the timer resolution.
  uint64_t publishingInterval;
  uint32_t lifetimeCount;
  uint32_t maxKeepAliveCount;
  uint32_t maxNotificationsPerPublish;
  bool publishingEnabled;
  uint8_t priority;
};

}  // namespace travo

#endif
