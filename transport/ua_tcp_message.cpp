/*
 * Translates between raw bytes and checked values for the connection layer, keeping no state
 * between calls. A received message goes through ReadHeader, which takes 8 bytes off the buffer
 * and classifies them. A Hello then goes through ReadHello, which expects the read position
 * directly behind that header. The two writers fill a local array of fixed size and hand it over
 * in a single Write. A bad status can leave output parameters partly filled, so callers must look
 * at the status first.
 */
#include "transport/ua_tcp_message.h"

#include <cstring>

#include "encoding/i_buffer.h"
#include "runtime/trace.h"

namespace travo {

namespace {

// Compares exactly three bytes, so the letters need no terminator and can point straight into a
// header.
bool Is(const uint8_t* letters, const char* text) { return std::memcmp(letters, text, 3) == 0; }

// Shifting byte by byte makes the result independent of the host's byte order and of alignment:
// 8192 (0x2000) is stored as 00 20 00 00.
void PutUInt32(uint8_t* at, uint32_t value)
{
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value >> 16);
  at[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t GetUInt32(const uint8_t* at)
{
  // Each byte is widened before its shift; left as a promoted int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

// Fills all 8 header bytes. The size is that of the whole message, header included, and 'F' marks
// a final chunk, since these messages are sent in one piece.
void PutHeader(uint8_t* at, const char* type, uint32_t size)
{
  std::memcpy(at, type, 3);
  at[3] = 'F';
  PutUInt32(at + 4, size);
}

}  // namespace

TcpMessageType_t UaTcpMessage_t::TypeOf(const uint8_t* letters)
{
  if (Is(letters, "HEL")) return TcpMessageType_t::Hello;
  if (Is(letters, "MSG")) return TcpMessageType_t::Message;
  if (Is(letters, "OPN")) return TcpMessageType_t::OpenSecureChannel;
  if (Is(letters, "CLO")) return TcpMessageType_t::CloseSecureChannel;
  return TcpMessageType_t::Invalid;
}

Status_t UaTcpMessage_t::ReadHeader(IBuffer_t& buffer, uint32_t maxBufferSize, bool checkNegotiated,
                                    uint32_t negotiatedReceiveBufferSize, TcpMessageHeader_t& header)
{
  uint8_t bytes[kHeaderSize];
  if (buffer.Read(bytes, kHeaderSize, true).IsBad()) {
    return TRAVO_REPORT("travo::UaTcpMessage_t::ReadHeader", BadDecodingError);
  }
  // Set before the size checks, so a header refused for its size carries Invalid and not a value
  // left from earlier use.
  header.type = TcpMessageType_t::Invalid;
  header.chunkType = bytes[3];
  header.messageSize = GetUInt32(bytes + 4);
  if (header.messageSize > maxBufferSize) {
    return TRAVO_REPORT("travo::UaTcpMessage_t::ReadHeader", BadTcpMessageTooLarge);
  }
  // With maxBufferSize 65536 and a negotiated size of 8192, a message of 10000 bytes passes the
  // first limit and is refused here.
  if (checkNegotiated && header.messageSize > negotiatedReceiveBufferSize) {
    return TRAVO_REPORT("travo::UaTcpMessage_t::ReadHeader", BadTcpMessageTooLarge);
  }
  // Smaller than its own header: no body length can be formed from it.
  if (header.messageSize < kHeaderSize) return TRAVO_REPORT("travo::UaTcpMessage_t::ReadHeader", BadDecodingError);
  header.type = TypeOf(bytes);
  if (header.type == TcpMessageType_t::Invalid) {
    return TRAVO_REPORT("travo::UaTcpMessage_t::ReadHeader", BadTcpMessageTypeInvalid);
  }
  return Status_t();
}

Status_t UaTcpMessage_t::ReadHello(IBuffer_t& buffer, uint32_t maxBufferSize, uint32_t& receiveBufferSize,
                                   PeerLimits_t& peer)
{
  // ProtocolVersion, ReceiveBufferSize, SendBufferSize, MaxMessageSize, MaxChunkCount,
  // EndpointUrl length.
  uint8_t fields[kHelloFixedSize - kHeaderSize];
  if (buffer.Read(fields, sizeof(fields), true).IsBad()) {
    return TRAVO_REPORT("travo::UaTcpMessage_t::ReadHello", BadDecodingError);
  }
  // Offsets count from behind the header, so offset 8 is byte 16 of the message. The names cross
  // over because what the client sends is what this side receives.
  receiveBufferSize = GetUInt32(fields + 8);
  peer.sendBufferSize = GetUInt32(fields + 4);
  peer.maxMessageSize = GetUInt32(fields + 12);
  peer.maxChunkCount = GetUInt32(fields + 16);
  // Tests the client's own figures before they are lowered: with maxBufferSize 4096, a declared
  // 8192 passes and then becomes 4096.
  if (receiveBufferSize < kMinBufferSize || peer.sendBufferSize < kMinBufferSize) {
    return TRAVO_REPORT("travo::UaTcpMessage_t::ReadHello", BadTcpInternalError);
  }
  if (receiveBufferSize > maxBufferSize) receiveBufferSize = maxBufferSize;
  if (peer.sendBufferSize > maxBufferSize) peer.sendBufferSize = maxBufferSize;
  // Unsigned, so the null string's -1 is refused with the over-long ones.
  uint32_t urlLength = GetUInt32(fields + 20);
  if (urlLength > kMaxEndpointUrlLength) {
    return TRAVO_REPORT("travo::UaTcpMessage_t::ReadHello", BadTcpEndpointUrlInvalid);
  }
  return Status_t();
}

Status_t UaTcpMessage_t::WriteAcknowledge(IBuffer_t& buffer, uint32_t receiveBufferSize, uint32_t sendBufferSize,
                                          uint32_t maxMessageSize, uint32_t maxChunkCount)
{
  uint8_t bytes[kAcknowledgeSize];
  PutHeader(bytes, "ACK", kAcknowledgeSize);
  // Protocol version 0, followed by four more 4-byte fields: 8 + 5 * 4 gives the 28 bytes of
  // kAcknowledgeSize.
  PutUInt32(bytes + 8, 0);
  PutUInt32(bytes + 12, receiveBufferSize);
  PutUInt32(bytes + 16, sendBufferSize);
  PutUInt32(bytes + 20, maxMessageSize);
  PutUInt32(bytes + 24, maxChunkCount);
  if (buffer.Write(bytes, kAcknowledgeSize).IsBad()) {
    return TRAVO_REPORT("travo::UaTcpMessage_t::WriteAcknowledge", BadTcpMessageTooLarge);
  }
  return Status_t();
}

Status_t UaTcpMessage_t::WriteError(IBuffer_t& buffer, Status_t error)
{
  uint8_t bytes[kErrorSize];
  PutHeader(bytes, "ERR", kErrorSize);
  PutUInt32(bytes + 8, error.Value());
  PutUInt32(bytes + 12, 0);
  if (buffer.Write(bytes, kErrorSize).IsBad()) {
    return TRAVO_REPORT("travo::UaTcpMessage_t::WriteError", BadTcpMessageTooLarge);
  }
  return Status_t();
}

}  // namespace travo
