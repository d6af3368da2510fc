#ifndef TRAVO_TESTS_TRANSPORT_SUPPORT_TRANSPORT_TEST_SUPPORT_H
#define TRAVO_TESTS_TRANSPORT_SUPPORT_TRANSPORT_TEST_SUPPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/server_configuration.h"
#include "encoding/i_buffer.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "types/node_id.h"
#include "tests/core/support/fakes.h"
#include "tests/transport/support/capturing_actor.h"
#include "tests/transport/support/fake_platform_connection.h"
#include "tests/transport/support/manual_timer_provider.h"
#include "transport/outgoing_stream.h"

namespace travo_test {

template <typename T>
travo::IntrusivePtr_t<T> Make()
{
  return travo::IntrusivePtr_t<T>(new travo::SafeRefCount_t<T>(), true);
}

// A connection's outgoing stream over the platform, with the backlog given.
travo::IntrusivePtr_t<travo::OutgoingStream_t> MakeStream(travo::ITcpConnectionPlatform_t* platform,
                                                          travo::IActiveObject_t* connection, uint64_t backlog = 1 << 20);

// The policy URI of None, as every peer spells it.
extern const char* const kNonePolicyUri;
extern const char* const kBasic256PolicyUri;

// Little-endian pieces of a message.
void PutU32(Bytes_t& bytes, uint32_t value);
void PutI32(Bytes_t& bytes, int32_t value);
void PutString(Bytes_t& bytes, const char* text);  // null for nullptr
void PutBytes(Bytes_t& bytes, int32_t length);      // -1 null, else that many 0xAB bytes
uint32_t U32(const Bytes_t& bytes, size_t offset);
void SetU32(Bytes_t& bytes, size_t offset, uint32_t value);

// A message whose 8-byte header announces its own length (or the given size).
Bytes_t Message(const char* type, char chunk, const Bytes_t& rest, uint32_t announcedSize = 0);
Bytes_t Hello(uint32_t receiveBufferSize, uint32_t sendBufferSize, int32_t urlLength = 20, uint32_t protocolVersion = 0,
              uint32_t maxMessageSize = 0, uint32_t maxChunkCount = 0);

// The asymmetric OPN chunk around a request body.
struct OpenChunk_t {
  uint32_t channelId = 0;
  const char* policyUri = kNonePolicyUri;
  int32_t certificateLength = -1;
  int32_t thumbprintLength = -1;
  uint32_t sequenceNumber = 1;
  uint32_t requestId = 1;
  char chunkType = 'F';
};
Bytes_t OpenMessage(const OpenChunk_t& chunk, const Bytes_t& body);
// The peer's OpenSecureChannel request with the given fields changed.
Bytes_t OpenRequestBody(int32_t requestType = 0, int32_t securityMode = 1, uint32_t requestedLifetime = 3600000,
                        uint32_t requestHandle = 1);

// A symmetric MSG (or CLO) chunk.
struct SymmetricChunk_t {
  uint32_t channelId = 0;
  uint32_t tokenId = 0;
  uint32_t sequenceNumber = 2;
  uint32_t requestId = 2;
  char chunkType = 'F';
  const char* type = "MSG";
};
Bytes_t SymmetricMessage(const SymmetricChunk_t& chunk, const Bytes_t& body);

// A peer's encoding from tests/interop/fixtures.
Bytes_t Fixture(const std::string& name);
// A request body: the encoding id (four-byte NodeId) and a header with this token.
Bytes_t RequestBody(uint32_t encodingId, uint32_t requestHandle, uint32_t numericToken = 0);

// A peer's request with its header replaced by RequestBody's (same handle and token
// rules); the request's own fields are kept.
Bytes_t WithHeader(const Bytes_t& request, uint32_t requestHandle, uint32_t numericToken);
// NodeIds as the session side makes them.
travo::IntrusivePtr_t<const travo::NodeId_t> NumericNodeId(uint16_t namespaceIndex, uint32_t id);
travo::IntrusivePtr_t<const travo::NodeId_t> GuidNodeId(uint8_t fill);

// The messages in a byte stream, cut by their announced sizes.
std::vector<Bytes_t> SplitMessages(const Bytes_t& bytes);

travo::IntrusivePtr_t<travo::IBuffer_t> BufferOf(const Bytes_t& bytes);
Bytes_t UnreadBytes(travo::IBuffer_t& buffer);

// What the channel wrote in a response chunk: its header fields and the response
// header at the start of its body.
struct ResponseChunk_t {
  std::string type;
  char chunkType = 0;
  uint32_t messageSize = 0;
  uint32_t channelId = 0;
  uint32_t tokenId = 0;  // MSG only
  std::string policyUri;  // OPN only
  uint32_t sequenceNumber = 0;
  uint32_t requestId = 0;
  Bytes_t body;
};
ResponseChunk_t ParseChunk(const Bytes_t& bytes);
struct ResponseHeaderFields_t {
  uint32_t encodingId = 0;
  uint32_t requestHandle = 0;
  uint32_t serviceResult = 0;
  size_t end = 0;  // offset after the response header in the body
};
ResponseHeaderFields_t ParseResponseHeader(const Bytes_t& body);
// The OpenSecureChannel response's fields after its header.
struct OpenResponseFields_t {
  ResponseHeaderFields_t header;
  uint32_t serverProtocolVersion = 0;
  uint32_t channelId = 0;
  uint32_t tokenId = 0;
  int32_t revisedLifetime = 0;
  int32_t serverNonceLength = 0;
};
OpenResponseFields_t ParseOpenResponse(const Bytes_t& body);

// A configuration as the core sets it up, with a manual pool and manual timers, the
// server running, and stand-ins for the directors the transport talks to.
class TransportTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Runs queued actors until none is left.
  void Run() { pool_->RunAll(); }

  travo::IntrusivePtr_t<ManualPool_t> pool_;
  travo::IntrusivePtr_t<ManualTimerProvider_t> timers_;
  travo::IntrusivePtr_t<travo::ServerConfiguration_t> config_;
  travo::IntrusivePtr_t<CapturingActor_t> connectionDirector_;
  travo::IntrusivePtr_t<CapturingActor_t> channelDirector_;
  travo::IntrusivePtr_t<CapturingActor_t> sessionDirector_;
  travo::IntrusivePtr_t<CapturingActor_t> discoveryDirector_;
};

}  // namespace travo_test

#endif
