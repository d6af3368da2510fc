#ifndef TRAVO_TRANSPORT_OPEN_CHANNEL_EVENT_H
#define TRAVO_TRANSPORT_OPEN_CHANNEL_EVENT_H

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "encoding/i_buffer.h"
#include "runtime/intrusive_ptr.h"
#include "transport/outgoing_stream.h"
#include "transport/peer_limits.h"

namespace travo {

// The first OpenSecureChannel of a connection without a channel, to the director;
// the director passes it on to an existing channel that the client reconnects. The
// limits are what the connection's client allows the server to send; the stream is where
// the channel writes its chunks (without one it posts them to the connection).
class OpenChannelEvent_t
    : public ActorEventOf_t<OpenChannelEvent_t, ActorEventId_t::OpenChannel, &ActorEventHandler_t::OnOpenChannel> {
public:
  OpenChannelEvent_t() {}
  OpenChannelEvent_t(const IntrusivePtr_t<IActiveObject_t>& connection, const IntrusivePtr_t<IBuffer_t>& buffer,
                     const PeerLimits_t& limits,
                     const IntrusivePtr_t<OutgoingStream_t>& stream = IntrusivePtr_t<OutgoingStream_t>())
    : connection_(connection), buffer_(buffer), limits_(limits), stream_(stream)
  {
  }
  IntrusivePtr_t<IActiveObject_t>& Connection() { return connection_; }
  IntrusivePtr_t<IBuffer_t>& Buffer() { return buffer_; }
  PeerLimits_t& Limits() { return limits_; }
  IntrusivePtr_t<OutgoingStream_t>& Stream() { return stream_; }

private:
  IntrusivePtr_t<IActiveObject_t> connection_;
  IntrusivePtr_t<IBuffer_t> buffer_;
  PeerLimits_t limits_;
  IntrusivePtr_t<OutgoingStream_t> stream_;
};

}  // namespace travo

#endif
