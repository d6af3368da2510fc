#ifndef TRAVO_TRANSPORT_MESSAGE_RECEIVED_EVENT_H
#define TRAVO_TRANSPORT_MESSAGE_RECEIVED_EVENT_H

#include "core/actor_event.h"
#include "encoding/i_buffer.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

// One whole received message (header included, read position 0) on its way to a
// channel, or one finished chunk on its way from a channel to its connection.
class MessageReceivedEvent_t
    : public ActorEventOf_t<MessageReceivedEvent_t, ActorEventId_t::MessageReceived,
                            &ActorEventHandler_t::OnMessageChunk> {
public:
  MessageReceivedEvent_t() {}
  explicit MessageReceivedEvent_t(const IntrusivePtr_t<IBuffer_t>& buffer) : buffer_(buffer) {}
  IntrusivePtr_t<IBuffer_t>& Buffer() { return buffer_; }

private:
  IntrusivePtr_t<IBuffer_t> buffer_;
};

}  // namespace travo

#endif
