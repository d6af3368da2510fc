#ifndef TRAVO_TRANSPORT_OPEN_CHANNEL_EVENT_H
#define TRAVO_TRANSPORT_OPEN_CHANNEL_EVENT_H

#include <cstdint>

#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "encoding/i_buffer.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

// The first OpenSecureChannel of a connection without a channel, to the director;
// the director passes it on to an existing channel that the client reconnects.
class OpenChannelEvent_t
    : public ActorEventOf_t<OpenChannelEvent_t, ActorEventId_t::OpenChannel, &ActorEventHandler_t::OnOpenChannel> {
public:
  OpenChannelEvent_t() : sendBufferSize_(0) {}
  OpenChannelEvent_t(const IntrusivePtr_t<IActiveObject_t>& connection, const IntrusivePtr_t<IBuffer_t>& buffer,
                     uint32_t sendBufferSize)
    : connection_(connection), buffer_(buffer), sendBufferSize_(sendBufferSize)
  {
  }
  IntrusivePtr_t<IActiveObject_t>& Connection() { return connection_; }
  IntrusivePtr_t<IBuffer_t>& Buffer() { return buffer_; }
  uint32_t& SendBufferSize() { return sendBufferSize_; }

private:
  IntrusivePtr_t<IActiveObject_t> connection_;
  IntrusivePtr_t<IBuffer_t> buffer_;
  uint32_t sendBufferSize_;
};

}  // namespace travo

#endif
