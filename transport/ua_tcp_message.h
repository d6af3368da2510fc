#ifndef TRAVO_TRANSPORT_UA_TCP_MESSAGE_H
#define TRAVO_TRANSPORT_UA_TCP_MESSAGE_H

#include <cstdint>

#include "runtime/status.h"
#include "transport/peer_limits.h"

namespace travo {

class IBuffer_t;

// The kind of a received UA TCP message, from the three letters of its header.
// The server never receives Acknowledge or Error: those letters are Invalid.
enum class TcpMessageType_t : uint32_t {
  Hello = 0,
  OpenSecureChannel = 2,
  Message = 3,
  CloseSecureChannel = 4,
  Invalid = 6,
};

// The fixed part of a UA TCP header as read from the wire. The chunk letter is not
// checked here; the connection keeps it to know when an opening has been handed over
// whole.
struct TcpMessageHeader_t {
  TcpMessageType_t type;
  uint32_t messageSize;
  uint8_t chunkType;
};

// The connection layer's own messages: the 8-byte header of every message, the
// Hello it receives and the Acknowledge and Error it sends. Integers little-endian.
class UaTcpMessage_t {
public:
  static constexpr uint32_t kHeaderSize = 8;
  static constexpr uint32_t kHelloFixedSize = 32;
  static constexpr uint32_t kAcknowledgeSize = 28;
  static constexpr uint32_t kErrorSize = 16;
  // A length of 4096 is already refused.
  static constexpr uint32_t kMaxEndpointUrlLength = 4095;
  // The smallest buffers a peer may declare: below them a response falls apart into
  // so many chunks that answering costs the server more than it costs the client.
  static constexpr uint32_t kMinBufferSize = 8192;

  // The three letters of a header (their order of comparison is Hello, Message,
  // OpenSecureChannel, CloseSecureChannel).
  static TcpMessageType_t TypeOf(const uint8_t* letters);

  // Reads the 8 header bytes at the read position. The size is checked before the
  // type, so an oversized message of an unknown type is too large, not invalid:
  // above maxBufferSize, or (when checkNegotiated) above the negotiated receive
  // buffer size, BadTcpMessageTooLarge; a size below the header's own 8 bytes
  // BadDecodingError; any type but the four BadTcpMessageTypeInvalid. The size is
  // given back in every case where it could be read.
  static Status_t ReadHeader(IBuffer_t& buffer, uint32_t maxBufferSize, bool checkNegotiated,
                             uint32_t negotiatedReceiveBufferSize, TcpMessageHeader_t& header);

  // Reads the Hello's fixed fields after the header and negotiates: receive buffer
  // size from the client's SendBufferSize, send buffer size from its
  // ReceiveBufferSize, each lowered to maxBufferSize; the client's MaxMessageSize and
  // MaxChunkCount bound what is sent to it. Either buffer below kMinBufferSize is
  // BadTcpInternalError. The endpoint URL itself is not read; its length must be
  // 0..4095.
  static Status_t ReadHello(IBuffer_t& buffer, uint32_t maxBufferSize, uint32_t& receiveBufferSize,
                            PeerLimits_t& peer);

  // Write the whole message at the buffer's write position.
  static Status_t WriteAcknowledge(IBuffer_t& buffer, uint32_t receiveBufferSize, uint32_t sendBufferSize,
                                   uint32_t maxMessageSize, uint32_t maxChunkCount);
  // The reason is empty (length 0), not null.
  static Status_t WriteError(IBuffer_t& buffer, Status_t error);
};

}  // namespace travo

#endif
