#ifndef TRAVO_SESSION_ACTIVATION_DEADLINE_H
#define TRAVO_SESSION_ACTIVATION_DEADLINE_H

#include <cstdint>

#include "transport/handshake_deadline.h"

namespace travo {

// A client activates its session with the request that follows CreateSession's answer:
// the last step of the handshake, one round trip after those the transport bounds with
// kMaxHandshakeMilliseconds, so the same bound serves it. A session not activated by
// then belongs to a client that is gone or never meant to use it, and would hold a
// session slot for a whole session time-out. It is a deadline: refused activations do
// not extend it, or a stranger could keep the session unactivated for good.
constexpr uint32_t kMaxActivationMilliseconds = kMaxHandshakeMilliseconds;

// The time a new session has for its first activation: never longer than its own
// time-out.
constexpr uint32_t ActivationDeadline(uint32_t sessionTimeout)
{
  return sessionTimeout < kMaxActivationMilliseconds ? sessionTimeout : kMaxActivationMilliseconds;
}

}  // namespace travo

#endif
