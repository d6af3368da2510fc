/*
 * Builds OPC UA binary messages byte by byte for the transport tests, takes the answers apart
 * again, and sets up the fixture those tests share. The builders are layered: the Put functions
 * append little-endian fields, a body is wrapped by OpenMessage or SymmetricMessage, and Message
 * puts the 8-byte header in front. The parsers go the other way, from SplitMessages through
 * ParseChunk to the response headers, reading numbers through U32. A parser that meets short input
 * records a test failure and returns what it has, so the calling test goes on. The fixture
 * installs its manual pool, manual timers and capturing directors in the configuration before a
 * test starts, and empties them before letting the configuration go.
 */
#include "tests/transport/support/transport_test_support.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/server_state.h"
#include "encoding/storage_buffer.h"
#include "encoding/ua_binary_codec.h"
#include "types/expanded_node_id.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"
#include "types/request_header.h"

#ifndef TRAVO_INTEROP_FIXTURES
#error "the build names the fixture folder"
#endif

namespace travo_test {

// A const at namespace scope is private to its source file unless declared extern first, and the
// header's declaration does that for both URIs.
const char* const kNonePolicyUri = "http://opcfoundation.org/UA/SecurityPolicy#None";
const char* const kBasic256PolicyUri = "http://opcfoundation.org/UA/SecurityPolicy#Basic256";

// Lowest byte first whatever the host's own order: 0x01020304 is appended as 04 03 02 01.
void PutU32(Bytes_t& bytes, uint32_t value)
{
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The cast keeps the bit pattern, so -1, the length of a null string or array, goes out as FF FF
// FF FF.
void PutI32(Bytes_t& bytes, int32_t value) { PutU32(bytes, static_cast<uint32_t>(value)); }

// Null and empty differ on the wire: nullptr writes the length -1 and "" writes the length 0,
// neither with bytes after it.
void PutString(Bytes_t& bytes, const char* text)
{
  if (text == nullptr) {
    PutI32(bytes, -1);
    return;
  }
  size_t length = std::strlen(text);
  PutU32(bytes, static_cast<uint32_t>(length));
  bytes.insert(bytes.end(), text, text + length);
}

// The loop does not run for a negative length, so -1 leaves just the length field, and 0 gives an
// empty array rather than a null one.
void PutBytes(Bytes_t& bytes, int32_t length)
{
  PutI32(bytes, length);
  for (int32_t i = 0; i < length; ++i) bytes.push_back(0xAB);
}

// The bytes are widened to uint32_t before shifting, because a plain uint8_t would become an int
// and a high top byte would shift into its sign.
uint32_t U32(const Bytes_t& bytes, size_t offset)
{
  // In a 28-byte message 24 is the last offset that passes. A read beyond it fails the test but
  // still returns 0, so the caller continues.
  if (offset + 4 > bytes.size()) {
    ADD_FAILURE() << "read past the end at " << offset;
    return 0;
  }
  return uint32_t(bytes[offset]) | (uint32_t(bytes[offset + 1]) << 8) | (uint32_t(bytes[offset + 2]) << 16) |
         (uint32_t(bytes[offset + 3]) << 24);
}

// Overwrites in place and never grows the message; at() throws when the field does not lie inside
// it.
void SetU32(Bytes_t& bytes, size_t offset, uint32_t value)
{
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

// The type needs at least three characters. The computed size counts the header too: a rest of 44
// bytes announces 52. Since 0 asks for the computed size, a header announcing 0 cannot be made
// here.
Bytes_t Message(const char* type, char chunk, const Bytes_t& rest, uint32_t announcedSize)
{
  Bytes_t bytes(type, type + 3);
  bytes.push_back(static_cast<uint8_t>(chunk));
  PutU32(bytes, announcedSize != 0 ? announcedSize : static_cast<uint32_t>(8 + rest.size()));
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

// The version goes first on the wire although it is a later parameter. The fixed fields take 24
// bytes, so the default URL of 20 characters makes a message of 8 + 24 + 20 = 52 bytes. A negative
// urlLength writes a null URL.
Bytes_t Hello(uint32_t receiveBufferSize, uint32_t sendBufferSize, int32_t urlLength, uint32_t protocolVersion,
              uint32_t maxMessageSize, uint32_t maxChunkCount)
{
  Bytes_t rest;
  PutU32(rest, protocolVersion);
  PutU32(rest, receiveBufferSize);
  PutU32(rest, sendBufferSize);
  PutU32(rest, maxMessageSize);
  PutU32(rest, maxChunkCount);
  PutI32(rest, urlLength);
  for (int32_t i = 0; i < urlLength; ++i) rest.push_back('u');
  return Message("HEL", 'F', rest);
}

// The sequence number and request id follow the three variable-length security fields, so their
// offset depends on the policy URI and on both lengths.
Bytes_t OpenMessage(const OpenChunk_t& chunk, const Bytes_t& body)
{
  Bytes_t rest;
  PutU32(rest, chunk.channelId);
  PutString(rest, chunk.policyUri);
  PutBytes(rest, chunk.certificateLength);
  PutBytes(rest, chunk.thumbprintLength);
  PutU32(rest, chunk.sequenceNumber);
  PutU32(rest, chunk.requestId);
  rest.insert(rest.end(), body.begin(), body.end());
  return Message("OPN", chunk.chunkType, rest);
}

// Patches the recorded request at fixed distances from its end, so it relies on the nonce staying
// null: that field is the 4 bytes at end - 8, between the mode and the lifetime.
Bytes_t OpenRequestBody(int32_t requestType, int32_t securityMode, uint32_t requestedLifetime, uint32_t requestHandle)
{
  Bytes_t body = Fixture("request_opensecurechannel_issue_none.bin");
  // The peer's request ends with RequestType, SecurityMode, a null nonce, Lifetime;
  // its handle sits after the 4-byte encoding id, the null token and the timestamp.
  size_t end = body.size();
  SetU32(body, end - 16, static_cast<uint32_t>(requestType));
  SetU32(body, end - 12, static_cast<uint32_t>(securityMode));
  SetU32(body, end - 4, requestedLifetime);
  SetU32(body, 4 + 2 + 8, requestHandle);
  return body;
}

// Four numbers stand between the header and the body, so the body starts at 8 + 16 = 24, the
// smallest chunk ParseChunk accepts.
Bytes_t SymmetricMessage(const SymmetricChunk_t& chunk, const Bytes_t& body)
{
  Bytes_t rest;
  PutU32(rest, chunk.channelId);
  PutU32(rest, chunk.tokenId);
  PutU32(rest, chunk.sequenceNumber);
  PutU32(rest, chunk.requestId);
  rest.insert(rest.end(), body.begin(), body.end());
  return Message(chunk.type, chunk.chunkType, rest);
}

// A file that cannot be opened and an empty one are reported alike, and both return no bytes.
Bytes_t Fixture(const std::string& name)
{
  std::ifstream file(std::string(TRAVO_INTEROP_FIXTURES) + "/" + name, std::ios::binary);
  // The extra parentheses around the first iterator keep this a variable; without them the line
  // would declare a function.
  Bytes_t bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.empty()) ADD_FAILURE() << "fixture " << name << " is missing";
  return bytes;
}

// Two bytes carry the encoding id, so bits above 65535 are lost; 0x01BE is written as BE 01. A
// numericToken of 0 means no token and is written as the two-byte null NodeId, which makes the
// body 33 bytes long.
Bytes_t RequestBody(uint32_t encodingId, uint32_t requestHandle, uint32_t numericToken)
{
  Bytes_t body = {0x01, 0x00, static_cast<uint8_t>(encodingId), static_cast<uint8_t>(encodingId >> 8)};
  if (numericToken == 0) {
    body.push_back(0x00);
    body.push_back(0x00);
  } else {
    // The full numeric form takes seven bytes: its tag, namespace 0 in two bytes and the id in
    // four. The request handle then starts at 19 instead of 14.
    body.push_back(0x02);
    body.push_back(0x00);
    body.push_back(0x00);
    PutU32(body, numericToken);
  }
  for (int i = 0; i < 8; ++i) body.push_back(0);  // timestamp
  PutU32(body, requestHandle);
  PutU32(body, 0);     // return diagnostics
  PutI32(body, -1);    // audit entry id
  PutU32(body, 1000);  // timeout hint
  body.push_back(0x00);  // additional header: null NodeId, no body
  body.push_back(0x00);
  body.push_back(0x00);
  return body;
}

// The old header is decoded to find where it ends, since its token and strings can have other
// lengths. What lies behind the read index is then copied unchanged after the new header.
Bytes_t WithHeader(const Bytes_t& request, uint32_t requestHandle, uint32_t numericToken)
{
  travo::IntrusivePtr_t<travo::IBuffer_t> buffer = BufferOf(request);
  travo::UABinaryCodec_t codec;
  travo::ExpandedNodeId_t encodingId;
  travo::RequestHeader_t header;
  if (codec.Decode(*buffer, encodingId).IsBad()) ADD_FAILURE() << "no encoding id";
  // Taken before the header is decoded, because that moves the read index on.
  size_t headerStart = buffer->ReadIndex();
  if (travo::RequestHeader_t::Decode(*buffer, codec, header).IsBad()) ADD_FAILURE() << "no request header";
  // Bytes 2 and 3 hold the id just in the four-byte form, which the check on headerStart confirms.
  Bytes_t result = RequestBody(uint32_t(request[2]) | (uint32_t(request[3]) << 8), requestHandle, numericToken);
  if (headerStart != 4) ADD_FAILURE() << "the encoding id is not in its four-byte form";
  result.insert(result.end(), request.begin() + buffer->ReadIndex(), request.end());
  return result;
}

travo::IntrusivePtr_t<const travo::NodeId_t> NumericNodeId(uint16_t namespaceIndex, uint32_t id)
{
  travo::IntrusivePtr_t<travo::NodeIdNumeric_t> nodeId = Make<travo::NodeIdNumeric_t>();
  nodeId->Initialise(namespaceIndex, id);
  return travo::IntrusivePtr_t<const travo::NodeId_t>(nodeId.get());
}

// The bytes count up from fill and wrap after 255, so each fill gives a different identifier: 0xF8
// runs to 0xFF and goes on from 0x00 to 0x07.
travo::IntrusivePtr_t<const travo::NodeId_t> GuidNodeId(uint8_t fill)
{
  travo::IntrusivePtr_t<travo::NodeIdGuid_t> nodeId = Make<travo::NodeIdGuid_t>();
  uint8_t bytes[16];
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<uint8_t>(fill + i);
  nodeId->NamespaceIndex() = 1;
  nodeId->Identifier().CopyFrom(bytes);
  return travo::IntrusivePtr_t<const travo::NodeId_t>(nodeId.get());
}

// An acknowledge of 28 bytes followed by an Error of 16 is cut at 0 and 28 and ends at 44. After a
// bad size the messages cut so far are still returned.
std::vector<Bytes_t> SplitMessages(const Bytes_t& bytes)
{
  std::vector<Bytes_t> messages;
  size_t at = 0;
  while (at + 8 <= bytes.size()) {
    uint32_t size = U32(bytes, at + 4);
    // A size below 8 has to stop the loop: 0 would leave the position where it is forever.
    if (size < 8 || at + size > bytes.size()) {
      ADD_FAILURE() << "a message announces " << size << " bytes at " << at;
      break;
    }
    messages.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
    at += size;
  }
  if (at != bytes.size()) ADD_FAILURE() << "bytes left after the last message";
  return messages;
}

travo::IntrusivePtr_t<travo::IBuffer_t> BufferOf(const Bytes_t& bytes)
{
  travo::IntrusivePtr_t<travo::StorageBuffer_t> buffer = Make<travo::StorageBuffer_t>();
  buffer->Allocate(static_cast<uint32_t>(bytes.size()));
  // An empty vector may have a null data pointer, so nothing is written for it.
  if (!bytes.empty()) buffer->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return travo::IntrusivePtr_t<travo::IBuffer_t>(buffer.get());
}

// Sized from the unread count, so bytes in front of the buffer's read index are not part of the
// result.
Bytes_t UnreadBytes(travo::IBuffer_t& buffer)
{
  Bytes_t bytes(buffer.UnreadCount());
  if (!bytes.empty()) buffer.Read(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
  return bytes;
}

// A MSG chunk has its body at 24. In an OPN chunk the URI length sits at 12 and the text at 16, so
// a URI of 47 characters puts the sequence number at 71 and the body at 79.
ResponseChunk_t ParseChunk(const Bytes_t& bytes)
{
  ResponseChunk_t chunk;
  if (bytes.size() < 24) {
    ADD_FAILURE() << "a chunk of " << bytes.size() << " bytes";
    return chunk;
  }
  chunk.type.assign(bytes.begin(), bytes.begin() + 3);
  chunk.chunkType = static_cast<char>(bytes[3]);
  chunk.messageSize = U32(bytes, 4);
  chunk.channelId = U32(bytes, 8);
  size_t at = 12;
  if (chunk.type == "OPN") {
    int32_t length = static_cast<int32_t>(U32(bytes, at));
    at += 4;
    // A null URI (-1) and an empty one (0) have no bytes to skip, and both leave policyUri empty.
    if (length > 0) {
      chunk.policyUri.assign(bytes.begin() + at, bytes.begin() + at + length);
      at += length;
    }
    at += 8;  // the two null certificate fields
  } else {
    chunk.tokenId = U32(bytes, at);
    at += 4;
  }
  chunk.sequenceNumber = U32(bytes, at);
  chunk.requestId = U32(bytes, at + 4);
  chunk.body.assign(bytes.begin() + at + 8, bytes.end());
  return chunk;
}

// The fixed offsets hold while the id has the four-byte form in namespace 0 and the diagnostics,
// string table and additional header are empty.
ResponseHeaderFields_t ParseResponseHeader(const Bytes_t& body)
{
  ResponseHeaderFields_t fields;
  if (body.size() < 28 || body[0] != 0x01 || body[1] != 0x00) {
    ADD_FAILURE() << "not a response body";
    return fields;
  }
  fields.encodingId = uint32_t(body[2]) | (uint32_t(body[3]) << 8);
  // timestamp 8, handle 4, result 4, empty diagnostics 1, string table 4, no header 3
  fields.requestHandle = U32(body, 12);
  fields.serviceResult = U32(body, 16);
  fields.end = 4 + 24;
  return fields;
}

// The 8 bytes between the token id and the lifetime are the token's creation time, which is
// skipped. With the header ending at 28, the lifetime is read at 48 and the nonce length at 52.
OpenResponseFields_t ParseOpenResponse(const Bytes_t& body)
{
  OpenResponseFields_t fields;
  fields.header = ParseResponseHeader(body);
  size_t at = fields.header.end;
  if (body.size() < at + 28) {
    ADD_FAILURE() << "a short OpenSecureChannel response";
    return fields;
  }
  fields.serverProtocolVersion = U32(body, at);
  fields.channelId = U32(body, at + 4);
  fields.tokenId = U32(body, at + 8);
  fields.revisedLifetime = static_cast<int32_t>(U32(body, at + 20));
  fields.serverNonceLength = static_cast<int32_t>(U32(body, at + 24));
  return fields;
}

void TransportTest::SetUp()
{
  pool_ = Make<ManualPool_t>();
  timers_ = Make<ManualTimerProvider_t>();
  config_ = Make<travo::ServerConfiguration_t>();
  ASSERT_TRUE(config_->Initialise().IsGood());
  config_->SetThreadPool(travo::IntrusivePtr_t<travo::IThreadPool_t>(pool_.get()));
  config_->SetTimerProvider(travo::IntrusivePtr_t<travo::ITimerProvider_t>(timers_.get()));
  config_->SetServerState(travo::ServerState::Running);
  connectionDirector_ = Make<CapturingActor_t>();
  // With this set, a Hello is acknowledged without the test's help; a test that wants to hold the
  // answer back clears it.
  connectionDirector_->acknowledgesHellos = true;
  channelDirector_ = Make<CapturingActor_t>();
  sessionDirector_ = Make<CapturingActor_t>();
  discoveryDirector_ = Make<CapturingActor_t>();
  config_->SetConnectionDirector(travo::IntrusivePtr_t<travo::IActiveObject_t>(connectionDirector_.get()));
  config_->SetChannelDirector(travo::IntrusivePtr_t<travo::IActiveObject_t>(channelDirector_.get()));
  config_->SetSessionDirector(travo::IntrusivePtr_t<travo::IActiveObject_t>(sessionDirector_.get()));
  config_->SetDiscoveryServiceDirector(travo::IntrusivePtr_t<travo::IActiveObject_t>(discoveryDirector_.get()));
}

void TransportTest::TearDown()
{
  // Events held by the stand-ins name actors that hold the configuration.
  connectionDirector_->Clear();
  channelDirector_->Clear();
  sessionDirector_->Clear();
  discoveryDirector_->Clear();
  pool_->Terminate();
  timers_->Terminate();
  // Comes last because SetUp gave the configuration references to the pool, the timers and the
  // directors, which have been emptied or stopped by now.
  config_->ReleaseAllReferences();
}

travo::IntrusivePtr_t<travo::OutgoingStream_t> MakeStream(travo::ITcpConnectionPlatform_t* platform,
                                                          travo::IActiveObject_t* connection, uint64_t backlog)
{
  travo::IntrusivePtr_t<travo::OutgoingStream_t> stream = Make<travo::OutgoingStream_t>();
  stream->Initialise(travo::IntrusivePtr_t<travo::ITcpConnectionPlatform_t>(platform),
                     travo::IntrusivePtr_t<travo::IActiveObject_t>(connection));
  stream->SetBacklog(backlog);
  return stream;
}

}  // namespace travo_test
