/*
 * Checks how the UA TCP connection messages are read and written: the eight-byte header, the body
 * of a Hello, and the Acknowledge and Error answers. The reading tests build raw bytes, wrap them
 * in a buffer and compare both the returned status and the values left in the output arguments.
 * ReadHello starts behind the header, so its tests first move the read index to 8. Where a
 * TraceRecorder_t is used it is created before the call, so that it sees the report a refusal
 * makes.
 */
#include "transport/ua_tcp_message.h"

#include <gtest/gtest.h>

#include "encoding/storage_buffer.h"
#include "tests/support/trace_recorder.h"
#include "tests/transport/support/transport_test_support.h"

using travo::Status_t;
using travo::TcpMessageHeader_t;
using travo::TcpMessageType_t;
using travo::UaTcpMessage_t;
using travo_test::Bytes_t;

namespace {

// Builds the eight bytes of a header: three letters, the chunk letter and the size as a UInt32.
// The type must have at least three characters, because exactly three are copied without looking
// for the terminator.
Bytes_t HeaderBytes(const char* type, char chunk, uint32_t size)
{
  Bytes_t bytes(type, type + 3);
  bytes.push_back(static_cast<uint8_t>(chunk));
  travo_test::PutU32(bytes, size);
  return bytes;
}

TEST(UaTcpMessageTest, HeaderChecksSizeBeforeType)
{
  struct Case_t {
    const char* name;
    Bytes_t bytes;
    bool checkNegotiated;
    uint32_t negotiated;
    uint32_t expected;
    TcpMessageType_t type;
    uint32_t size;
  };
  // The limits are inclusive: 100 bytes pass a negotiated size of 100 and 65536 pass the maximum,
  // while 8193 against 8192 fails. "XYZ" with 65537 bytes breaks two rules and must give the size
  // error, which fixes the order of the checks. A negotiated size of 0 means that nothing fits,
  // not that there is no limit.
  const Case_t kCases[] = {
      {"hello", HeaderBytes("HEL", 'F', 32), false, 0, travo::Good, TcpMessageType_t::Hello, 32},
      {"message", HeaderBytes("MSG", 'C', 100), true, 100, travo::Good, TcpMessageType_t::Message, 100},
      {"open", HeaderBytes("OPN", 'F', 100), true, 8192, travo::Good, TcpMessageType_t::OpenSecureChannel, 100},
      {"close", HeaderBytes("CLO", 'F', 100), true, 8192, travo::Good, TcpMessageType_t::CloseSecureChannel, 100},
      {"any chunk letter", HeaderBytes("MSG", 'Z', 24), true, 8192, travo::Good, TcpMessageType_t::Message, 24},
      {"at the maximum", HeaderBytes("MSG", 'F', 65536), false, 0, travo::Good, TcpMessageType_t::Message, 65536},
      {"acknowledge is never received", HeaderBytes("ACK", 'F', 28), true, 8192, travo::BadTcpMessageTypeInvalid,
       TcpMessageType_t::Invalid, 28},
      {"error is never received", HeaderBytes("ERR", 'F', 16), true, 8192, travo::BadTcpMessageTypeInvalid,
       TcpMessageType_t::Invalid, 16},
      {"unknown letters", HeaderBytes("XYZ", 'F', 16), true, 8192, travo::BadTcpMessageTypeInvalid,
       TcpMessageType_t::Invalid, 16},
      {"lower case", HeaderBytes("msg", 'F', 16), true, 8192, travo::BadTcpMessageTypeInvalid,
       TcpMessageType_t::Invalid, 16},
      {"too large before the type", HeaderBytes("XYZ", 'F', 65537), false, 0, travo::BadTcpMessageTooLarge,
       TcpMessageType_t::Invalid, 65537},
      {"above the negotiated size", HeaderBytes("MSG", 'F', 8193), true, 8192, travo::BadTcpMessageTooLarge,
       TcpMessageType_t::Invalid, 8193},
      {"negotiated size not asked", HeaderBytes("HEL", 'F', 8193), false, 8192, travo::Good, TcpMessageType_t::Hello,
       8193},
      {"negotiated size 0", HeaderBytes("MSG", 'F', 8), true, 0, travo::BadTcpMessageTooLarge,
       TcpMessageType_t::Invalid, 8},
      {"smaller than a header", HeaderBytes("MSG", 'F', 7), true, 8192, travo::BadDecodingError,
       TcpMessageType_t::Invalid, 7},
      {"size 0", HeaderBytes("HEL", 'F', 0), false, 0, travo::BadDecodingError, TcpMessageType_t::Invalid, 0},
      {"largest size", HeaderBytes("MSG", 'F', 0xFFFFFFFFu), false, 0, travo::BadTcpMessageTooLarge,
       TcpMessageType_t::Invalid, 0xFFFFFFFFu},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    auto buffer = travo_test::BufferOf(c.bytes);
    // The size starts at 12345, which no case uses, so the check below proves that ReadHeader
    // stores the announced size even when it refuses the header.
    TcpMessageHeader_t header = {TcpMessageType_t::Hello, 12345, 0};
    Status_t status = UaTcpMessage_t::ReadHeader(*buffer, 65536, c.checkNegotiated, c.negotiated, header);
    EXPECT_EQ(c.expected, status.Value());
    EXPECT_EQ(c.size, header.messageSize);
    // The type is compared for accepted headers only; the Invalid entries in the table just fill
    // the column.
    if (status.IsGood()) {
      EXPECT_EQ(c.type, header.type);
    }
    // A refused header is consumed like an accepted one, so the body would be next in both cases.
    EXPECT_EQ(8u, buffer->ReadIndex());
    EXPECT_EQ(status.IsBad() ? 1u : 0u, recorder.CountReports(status.Value()));
  }
}

TEST(UaTcpMessageTest, ShortHeaderIsADecodingError)
{
  Bytes_t bytes = HeaderBytes("HEL", 'F', 32);
  // Seven bytes are one short of a header, although the size they were built with is valid.
  bytes.resize(7);
  auto buffer = travo_test::BufferOf(bytes);
  TcpMessageHeader_t header = {TcpMessageType_t::Invalid, 0, 0};
  EXPECT_EQ(travo::BadDecodingError, UaTcpMessage_t::ReadHeader(*buffer, 65536, false, 0, header).Value());
}

TEST(UaTcpMessageTest, HelloNegotiatesBothSizesDownToTheMaximum)
{
  struct Case_t {
    const char* name;
    uint32_t clientReceive;
    uint32_t clientSend;
    int32_t urlLength;
    uint32_t expected;
    uint32_t receive;  // the server's
    uint32_t send;
  };
  // The two directions cross over: what the client sends is what the server receives. In the first
  // case the client's send size 8192 becomes the server's receive size, and its receive size
  // 1000000 is cut to 65536 for the server's send size. The two refused URLs still expect
  // negotiated sizes, so these must be stored before the URL length is judged.
  const Case_t kCases[] = {
      {"client buffers", 1000000, 8192, 20, travo::Good, 8192, 65536},
      {"both small", 8192, 8192, 0, travo::Good, 8192, 8192},
      {"both huge", 0xFFFFFFFFu, 0xFFFFFFFFu, 0, travo::Good, 65536, 65536},
      {"longest url", 8192, 8192, 4095, travo::Good, 8192, 8192},
      {"url too long", 8192, 8192, 4096, travo::BadTcpEndpointUrlInvalid, 8192, 8192},
      {"null url", 8192, 8192, -1, travo::BadTcpEndpointUrlInvalid, 8192, 8192},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    auto buffer = travo_test::BufferOf(travo_test::Hello(c.clientReceive, c.clientSend, c.urlLength));
    // ReadHello expects the header to be consumed already, as ReadHeader would leave the buffer.
    buffer->ReadIndex(8);
    // 1 is no case's expected result, so a size that was never stored would show.
    uint32_t receive = 1;
    travo::PeerLimits_t peer;
    EXPECT_EQ(c.expected, UaTcpMessage_t::ReadHello(*buffer, 65536, receive, peer).Value());
    EXPECT_EQ(c.receive, receive);
    EXPECT_EQ(c.send, peer.sendBufferSize);
  }
}

// Below 8192 bytes a buffer makes an answer fall apart into thousands of chunks: an 81-byte
// one turned four Reads into 127,000 of them.
TEST(UaTcpMessageTest, HelloWithABufferBelowTheMinimumIsRefused)
{
  struct Case_t {
    const char* name;
    uint32_t clientReceive;
    uint32_t clientSend;
  };
  // 8192 is the smallest size accepted, as the previous test shows, so 8191 on either side is
  // enough to refuse. Except in the last case one side is large enough, which proves that both are
  // checked.
  const Case_t kCases[] = {
      {"receive buffer of 81 bytes", 81, 65536},  {"send buffer of 81 bytes", 65536, 81},
      {"receive buffer one byte short", 8191, 8192}, {"send buffer one byte short", 8192, 8191},
      {"both zero", 0, 0},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    auto buffer = travo_test::BufferOf(travo_test::Hello(c.clientReceive, c.clientSend));
    buffer->ReadIndex(8);
    uint32_t receive = 0;
    travo::PeerLimits_t peer;
    EXPECT_EQ(travo::BadTcpInternalError, UaTcpMessage_t::ReadHello(*buffer, 65536, receive, peer).Value());
    EXPECT_EQ(1u, recorder.CountReports(travo::BadTcpInternalError));
  }
}

TEST(UaTcpMessageTest, HelloGivesTheClientsResponseLimits)
{
  // The last two arguments are the client's limits for a response, 100000 bytes and 12 chunks.
  // They must arrive in the peer limits unchanged, not cut down to the 65536 that bounds the
  // buffers.
  auto buffer = travo_test::BufferOf(travo_test::Hello(8192, 8192, 0, 0, 100000, 12));
  buffer->ReadIndex(8);
  uint32_t receive = 0;
  travo::PeerLimits_t peer;
  ASSERT_EQ(travo::Good, UaTcpMessage_t::ReadHello(*buffer, 65536, receive, peer).Value());
  EXPECT_EQ(100000u, peer.maxMessageSize);
  EXPECT_EQ(12u, peer.maxChunkCount);
}

TEST(UaTcpMessageTest, HelloIgnoresProtocolVersionAndUrlBytes)
{
  // The URL announces 100 bytes and none follow: its bytes are never read.
  Bytes_t hello = travo_test::Hello(8192, 8192, 0, 7);
  // The URL length stands at offset 28, behind the 8 header bytes and five UInt32 fields.
  travo_test::SetU32(hello, 28, 100);
  auto buffer = travo_test::BufferOf(hello);
  buffer->ReadIndex(8);
  uint32_t receive = 0;
  travo::PeerLimits_t peer;
  EXPECT_EQ(travo::Good, UaTcpMessage_t::ReadHello(*buffer, 65536, receive, peer).Value());
}

TEST(UaTcpMessageTest, HelloWithoutItsFixedFieldsIsADecodingError)
{
  // The fixed part ends at byte 32, behind the URL length. With 8 bytes nothing follows the
  // header; with 31 just the last byte of the length is missing.
  for (size_t size : {8u, 31u}) {
    SCOPED_TRACE(size);
    Bytes_t hello = travo_test::Hello(8192, 8192, 0);
    hello.resize(size);
    auto buffer = travo_test::BufferOf(hello);
    buffer->ReadIndex(8);
    uint32_t receive = 0;
    travo::PeerLimits_t peer;
    EXPECT_EQ(travo::BadDecodingError, UaTcpMessage_t::ReadHello(*buffer, 65536, receive, peer).Value());
  }
}

TEST(UaTcpMessageTest, AcknowledgeAndErrorAreWrittenByteForByte)
{
  travo::StorageBuffer_t ack;
  ack.Allocate(28);
  ASSERT_EQ(travo::Good, UaTcpMessage_t::WriteAcknowledge(ack, 8192, 65536, 0x400000, 0).Value());
  // Numbers are little-endian: 8192 is 0x2000 and gives 00 20 00 00, 65536 gives 00 00 01 00. The
  // four zeros after the size 28 are the protocol version.
  const Bytes_t kAck = {'A', 'C', 'K', 'F', 28, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x20, 0, 0,
                        0, 0, 1, 0, 0, 0, 0x40, 0, 0, 0, 0, 0};
  EXPECT_EQ(kAck, travo_test::UnreadBytes(ack));

  travo::StorageBuffer_t error;
  error.Allocate(16);
  ASSERT_EQ(travo::Good, UaTcpMessage_t::WriteError(error, travo::BadTcpMessageTooLarge).Value());
  // The status code 0x80800000 follows the size, low byte first, and four zero bytes complete the
  // 16.
  const Bytes_t kError = {'E', 'R', 'R', 'F', 16, 0, 0, 0, 0, 0, 0x80, 0x80, 0, 0, 0, 0};
  EXPECT_EQ(kError, travo_test::UnreadBytes(error));
}

TEST(UaTcpMessageTest, MessageThatDoesNotFitIsTooLarge)
{
  travo_test::TraceRecorder_t recorder;
  travo::StorageBuffer_t small;
  // One byte less than the 16 an Error needs; an Acknowledge needs 28. The status returned tells
  // of the lack of room, not of the BadDecodingError that was to be sent.
  small.Allocate(15);
  EXPECT_EQ(travo::BadTcpMessageTooLarge, UaTcpMessage_t::WriteError(small, travo::BadDecodingError).Value());
  EXPECT_EQ(travo::BadTcpMessageTooLarge,
            UaTcpMessage_t::WriteAcknowledge(small, 1, 1, 1, 1).Value());
  EXPECT_EQ(2u, recorder.CountReports(travo::BadTcpMessageTooLarge));
}

}  // namespace
