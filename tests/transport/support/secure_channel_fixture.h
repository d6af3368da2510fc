#ifndef TRAVO_TESTS_TRANSPORT_SUPPORT_SECURE_CHANNEL_FIXTURE_H
#define TRAVO_TESTS_TRANSPORT_SUPPORT_SECURE_CHANNEL_FIXTURE_H

#include <cstdint>
#include <vector>

#include "core/post_event.h"
#include "runtime/scoped_ptr.h"
#include "services/response_event.h"
#include "session/session_activated_event.h"
#include "session/session_closed_event.h"
#include "session/session_created_event.h"
#include "tests/transport/support/transport_test_support.h"
#include "transport/channel_closed_event.h"
#include "transport/channel_send_event.h"
#include "transport/close_channel_event.h"
#include "transport/message_received_event.h"
#include "transport/open_channel_event.h"
#include "transport/secure_channel.h"
#include "transport/session_assigned_event.h"
#include "transport/session_removed_event.h"
#include "types/service_fault.h"

namespace travo_test {

// One secure channel with id 77 on a stand-in connection, as the channel director
// makes it; the registry's directors are stand-ins too.
class SecureChannelTest : public TransportTest {
protected:
  static constexpr uint32_t kChannelId = 77;

  void SetUp() override
  {
    TransportTest::SetUp();
    connection_ = Make<CapturingActor_t>();
    channel_ = Make<travo::SecureChannel_t>();
    ASSERT_EQ(travo::Good,
              channel_->Initialise(config_, travo::IntrusivePtr_t<travo::IActiveObject_t>(connection_.get()), kChannelId,
                                   travo::PeerLimits_t{sendBufferSize_, peerMaxMessageSize_, peerMaxChunkCount_})
                  .Value());
  }
  void TearDown() override
  {
    channel_->Terminate();
    connection_->Clear();
    for (auto& session : sessions_) session->Clear();
    channel_.reset();
    TransportTest::TearDown();
  }

  // A message as the connection hands it over.
  void Receive(const Bytes_t& message)
  {
    travo::ScopedPtr_t<travo::MessageReceivedEvent_t> event(new travo::MessageReceivedEvent_t(BufferOf(message)));
    travo::PostEvent(channel_.get(), event);
    Run();
  }
  template <typename E>
  void Post(E* created)
  {
    travo::ScopedPtr_t<E> event(created);
    travo::PostEvent(channel_.get(), event);
    Run();
  }
  // Opens the channel; the token the client then uses.
  uint32_t OpenChannel(uint32_t sequenceNumber = 1, uint32_t requestedLifetime = 3600000)
  {
    OpenChunk_t open;
    open.sequenceNumber = sequenceNumber;
    Receive(OpenMessage(open, OpenRequestBody(0, 1, requestedLifetime)));
    std::vector<ResponseChunk_t> chunks = Chunks();
    if (chunks.size() != 1) {
      ADD_FAILURE() << "the opening was not answered";
      return 0;
    }
    connection_->Clear();
    return ParseOpenResponse(chunks[0].body).tokenId;
  }
  // The channel's own timer: the handshake deadline, then the inactivity timer.
  ManualTimerProvider_t::Timer_t& ChannelTimer() { return *timers_->timers.at(0); }
  // The timers of the tokens, in the order they were issued.
  ManualTimerProvider_t::Timer_t& TokenTimer(size_t i) { return *timers_->timers.at(1 + i); }
  // The chunks the channel handed to its connection, in order.
  std::vector<ResponseChunk_t> Chunks()
  {
    std::vector<ResponseChunk_t> chunks;
    for (size_t i = 0; i < connection_->Count(); ++i) {
      travo::MessageReceivedEvent_t* event = connection_->At<travo::MessageReceivedEvent_t>(i);
      if (event != nullptr) chunks.push_back(ParseChunk(UnreadBytes(*event->Buffer())));
    }
    return chunks;
  }
  // The status the channel asked its connection to send, Good when none.
  uint32_t ErrorSent()
  {
    travo::ChannelSendEvent_t* event = connection_->Last<travo::ChannelSendEvent_t>();
    return event == nullptr ? travo::Good : event->GetStatus().Value();
  }
  bool Closed() { return channelDirector_->CountOf(54) > 0; }
  // Records a session the way the session director tells the channel.
  template <typename E>
  CapturingActor_t& RecordSession(uint32_t token, uint8_t guidFill = 0x10)
  {
    sessions_.push_back(Make<CapturingActor_t>());
    E* event = new E();
    event->Session() = travo::IntrusivePtr_t<travo::IActiveObject_t>(sessions_.back().get());
    event->AuthenticationToken() = NumericNodeId(0, token);
    event->SessionId() = GuidNodeId(guidFill);
    Post(event);
    return *sessions_.back();
  }
  void CloseSession(CapturingActor_t& session, uint32_t token, uint8_t guidFill = 0x10)
  {
    travo::SessionClosedEvent_t* event = new travo::SessionClosedEvent_t();
    event->Session() = travo::IntrusivePtr_t<travo::IActiveObject_t>(&session);
    event->AuthenticationToken() = NumericNodeId(0, token);
    event->SessionId() = GuidNodeId(guidFill);
    Post(event);
  }
  // An answer to request requestId, as a director or a session posts it.
  void Answer(uint32_t requestId, travo::IntrusivePtr_t<const travo::NodeId_t> sessionId =
                                        travo::IntrusivePtr_t<const travo::NodeId_t>())
  {
    travo::IntrusivePtr_t<travo::ServiceFault_t> fault = Make<travo::ServiceFault_t>();
    fault->GetRequestId() = requestId;
    fault->GetSessionId() = sessionId;
    travo::ResponseEvent_t* event = new travo::ResponseEvent_t();
    event->GetResponse() = travo::IntrusivePtr_t<travo::ResponseMessage_t>(fault.get());
    Post(event);
  }

  // What the client's Hello allowed.
  uint32_t sendBufferSize_ = 8192;
  uint32_t peerMaxMessageSize_ = 0;
  uint32_t peerMaxChunkCount_ = 0;
  travo::IntrusivePtr_t<CapturingActor_t> connection_;
  travo::IntrusivePtr_t<travo::SecureChannel_t> channel_;
  std::vector<travo::IntrusivePtr_t<CapturingActor_t>> sessions_;
};

}  // namespace travo_test

#endif
