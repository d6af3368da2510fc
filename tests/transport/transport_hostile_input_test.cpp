// Damaged client byte streams through a real connection and channel: whatever arrives,
// the server answers with whole messages, at most one Error, and sizes nothing from a
// length it did not check.
#include <gtest/gtest.h>

#include <random>

#include "core/new_tcp_connection_event.h"
#include "core/post_event.h"
#include "tests/support/test_memory.h"
#include "tests/transport/support/transport_test_support.h"
#include "transport/channel_director.h"
#include "transport/connection_director.h"

using travo::IntrusivePtr_t;
using travo_test::Bytes_t;
using travo_test::FakePlatformConnection_t;
using travo_test::Make;

namespace {

class TransportHostileInputTest : public travo_test::TransportTest {
protected:
  void SetUp() override
  {
    TransportTest::SetUp();
    connections_ = Make<travo::ConnectionDirector_t>();
    channels_ = Make<travo::ChannelDirector_t>();
    config_->SetConnectionDirector(IntrusivePtr_t<travo::IActiveObject_t>(connections_.get()));
    config_->SetChannelDirector(IntrusivePtr_t<travo::IActiveObject_t>(channels_.get()));
    ASSERT_EQ(travo::Good, channels_->Initialise(config_).Value());
    ASSERT_EQ(travo::Good, connections_->Initialise(config_).Value());
  }
  void TearDown() override
  {
    channels_->Terminate();
    connections_->Terminate();
    discoveryDirector_->Clear();
    sessionDirector_->Clear();
    channels_.reset();
    connections_.reset();
    TransportTest::TearDown();
  }

  // A whole conversation: hello, opening (its channel id is the director's next),
  // a request in two chunks, one in one, and closing.
  Bytes_t Conversation()
  {
    // The id is predicted before the opening is sent: if the last one was 7, the chunks carry 8.
    // This holds only while no other channel opens in between.
    uint32_t channelId = channels_->LastChannelId() + 1;
    Bytes_t stream = travo_test::Hello(8192, 8192);
    Bytes_t open = travo_test::OpenMessage({}, travo_test::OpenRequestBody());
    stream.insert(stream.end(), open.begin(), open.end());
    Bytes_t request = travo_test::Fixture("request_findservers.bin");
    // One chunk object serves all four messages, so a field not set again carries over: 'F' set
    // for the second also applies to the third and the close.
    travo_test::SymmetricChunk_t chunk;
    chunk.channelId = channelId;
    chunk.chunkType = 'C';
    Bytes_t first = travo_test::SymmetricMessage(chunk, Bytes_t(request.begin(), request.begin() + 20));
    chunk.chunkType = 'F';
    chunk.sequenceNumber = 3;
    Bytes_t last = travo_test::SymmetricMessage(chunk, Bytes_t(request.begin() + 20, request.end()));
    chunk.sequenceNumber = 4;
    Bytes_t whole = travo_test::SymmetricMessage(chunk, travo_test::Fixture("request_createsession.bin"));
    chunk.type = "CLO";
    chunk.sequenceNumber = 5;
    Bytes_t close = travo_test::SymmetricMessage(chunk, Bytes_t());
    for (const Bytes_t* part : {&first, &last, &whole, &close}) stream.insert(stream.end(), part->begin(), part->end());
    return stream;
  }

  IntrusivePtr_t<travo::ConnectionDirector_t> connections_;
  IntrusivePtr_t<travo::ChannelDirector_t> channels_;
};

TEST_F(TransportHostileInputTest, DamagedStreamsGetWholeMessagesAndAtMostOneError)
{
  // The fixed seed gives the same damage on every run, so the round number in a failure is enough
  // to repeat it.
  std::mt19937 random(20240517);
  int refused = 0;
  int opened = 0;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    Bytes_t stream = Conversation();
    // Damage: a few bytes changed, some cut away, sizes made large.
    int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
      // The position is drawn from the current size, as an earlier change may have shortened the
      // stream.
      size_t at = random() % stream.size();
      switch (random() % 4) {
        case 0: stream[at] = static_cast<uint8_t>(random()); break;
        case 1: stream[at] ^= 0x80; break;
        // At least one byte is kept, so the next draw never takes a remainder by zero.
        case 2: stream.resize(at + 1); break;
        default:
          // The values run from 0x7FFFFFF0 to 0x7FFFFFFF, just under the signed 32-bit limit. A
          // position with fewer than four bytes left is skipped: in a stream of 10, position 6
          // fits and 7 does not.
          if (at + 4 <= stream.size()) travo_test::SetU32(stream, at, 0x7FFFFFF0u + (random() % 16));
          break;
      }
    }
    IntrusivePtr_t<FakePlatformConnection_t> platform = Make<FakePlatformConnection_t>();
    // Pieces of 1 to 700 bytes let a read end inside a header as well as inside a body.
    platform->receiveChunk = 1 + static_cast<uint32_t>(random() % 700);
    travo::ScopedPtr_t<travo::NewTcpConnectionEvent_t> event(
        new travo::NewTcpConnectionEvent_t(IntrusivePtr_t<travo::ITcpConnectionPlatform_t>(platform.get())));
    travo::PostEvent(connections_.get(), event);
    Run();
    // Setting up the connection is left out, so the largest request measured below belongs to the
    // handling of this stream.
    travo_test::ResetMemoryStats();
    platform->Feed(stream);
    // The turn limit ends the loop even if the connection keeps asking without taking bytes.
    for (int turn = 0; turn < 10000 && !platform->inbound.empty() && platform->ReportReadable(); ++turn) Run();
    Run();

    int errors = 0;
    for (const Bytes_t& message : travo_test::SplitMessages(platform->sent)) {
      if (message[0] == 'E') {
        ++errors;
        EXPECT_EQ(16u, message.size());
      }
      if (message[0] == 'O') ++opened;
    }
    refused += errors;
    EXPECT_LE(errors, 1);
    // The reverse is not required: an undamaged close also closes the connection, without an
    // error.
    if (errors == 1) {
      EXPECT_EQ(1, platform->closes);
    }
    // A buffer sized from one of the forged lengths would ask for nearly 2 GiB and show up here.
    EXPECT_LE(travo_test::MemoryStats().largestRequest, 64u * 1024u);
    // Whatever is left open is ended before the next round.
    if (platform->HasCore()) {
      platform->Core()->Close();
      Run();
    }
    discoveryDirector_->Clear();
    sessionDirector_->Clear();
  }
  // Channels are not counted, since an opened one can outlive its connection.
  EXPECT_EQ(0u, connections_->ConnectionCount());
  EXPECT_EQ(0u, config_->GetTcpConnectionCount());
  // The damage reaches both the refusals and the channels behind the handshake.
  EXPECT_GT(refused, 50);
  EXPECT_GT(opened, 50);
}

}  // namespace
