#ifndef TRAVO_CORE_NEW_TCP_CONNECTION_EVENT_H
#define TRAVO_CORE_NEW_TCP_CONNECTION_EVENT_H

#include "core/actor_event.h"
#include "platform/i_tcp_connection_platform.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

// The network thread accepted a TCP connection: the connection director decides
// whether it is served.
class NewTcpConnectionEvent_t
    : public ActorEventOf_t<NewTcpConnectionEvent_t, ActorEventId_t::NewTcpConnection,
                            &ActorEventHandler_t::OnNewTcpConnection> {
public:
  NewTcpConnectionEvent_t() {}
  explicit NewTcpConnectionEvent_t(const IntrusivePtr_t<ITcpConnectionPlatform_t>& connection)
    : connection_(connection)
  {
  }
  ~NewTcpConnectionEvent_t() override {}

  IntrusivePtr_t<ITcpConnectionPlatform_t>& Connection() { return connection_; }

private:
  IntrusivePtr_t<ITcpConnectionPlatform_t> connection_;
};

}  // namespace travo

#endif
