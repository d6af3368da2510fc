#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <tuple>

#include "encoding/chunk_buffer.h"
#include "encoding/service_request_table.h"
#include "runtime/safe_ref_count.h"
#include "tests/encoding/codec_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/field_descriptors.h"
#include "types/numbers.h"
#include "types/request_message.h"
#include "types/service_fault.h"
#include "types/service_message_of.h"

namespace {

using namespace travo;
using travo_test::Bytes_t;
using travo_test::EncodeGood;
using travo_test::EncodeWith;
using travo_test::FromHex;
using travo_test::Hex;
using travo_test::InputBuffer_t;

// A request header with every field at its default: null token, zero numbers, null
// audit entry, no additional header.
const char* const kRequestHeader =
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00 00 00";

std::atomic<int> gLiveProbes{0};

// A request of one UInt32 field, to exercise the decoder every table line uses.
class ProbeRequest_t : public RequestOf_t<ProbeRequest_t> {
public:
  static constexpr uint32_t kTypeId = 629;
  static constexpr uint32_t kEncodingId = 631;
  TRAVO_MESSAGE_NAMES(ProbeRequest_t)

  ProbeRequest_t() { ++gLiveProbes; }
  ~ProbeRequest_t() override { --gLiveProbes; }

  UInt32_t& Value() { return value_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&ProbeRequest_t::value_));
  }

private:
  UInt32_t value_;
};

Status_t DecodeRequest(const std::string& wire, IntrusivePtr_t<RequestMessage_t>& request, uint32_t* read = nullptr)
{
  InputBuffer_t input(FromHex(wire));
  UABinaryCodec_t codec;
  Status_t status = codec.Decode(input.Buffer(), request);
  EXPECT_EQ(codec.Depth(), 0u);
  if (read != nullptr) *read = input.ReadIndex();
  return status;
}

// The caller answers an unknown service with a fault, so it must find the request
// header right where the encoding id ended.
TEST(CodecMessages, UnknownServiceStopsRightAfterTheEncodingId)
{
  struct Case {
    const char* name;
    const char* encodingId;
  };
  const Case kCases[] = {
    {"four-byte form", "01 00 E7 03"},
    {"numeric form", "02 00 00 C4 01 00 00"},  // 452, CloseSecureChannel
    {"request TypeId", "01 00 75 02"},          // 629
    {"zero", "00 00"},
    {"with a namespace URI", "81 00 E7 03 01 00 00 00 75"},
    {"with a server index", "40 05 02 00 00 00"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<RequestMessage_t> request;
    uint32_t read = 0;
    EXPECT_EQ(DecodeRequest(std::string(c.encodingId) + " " + kRequestHeader, request, &read), BadServiceUnsupported);
    EXPECT_EQ(read, FromHex(c.encodingId).size());
    EXPECT_FALSE(request.is_set());
    EXPECT_EQ(recorder.CountReports(BadServiceUnsupported), 1u);
  }
}

// A Read body: maxAge 0, timestamps Source, no nodes.
const char* const kReadBody = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

TEST(CodecMessages, OnlyTheIdentifierOfTheEncodingIdSelects)
{
  for (const char* encodingId : {"01 00 77 02", "02 00 00 77 02 00 00", "01 02 77 02", "81 00 77 02 01 00 00 00 75",
                                 "41 00 77 02 09 00 00 00"}) {
    SCOPED_TRACE(encodingId);
    IntrusivePtr_t<RequestMessage_t> request;
    uint32_t read = 0;
    std::string wire = std::string(encodingId) + " " + kRequestHeader + " " + kReadBody;
    ASSERT_TRUE(DecodeRequest(wire + " 01 02 03", request, &read).IsGood());  // spare bytes stay unread
    EXPECT_EQ(read, FromHex(wire).size());
    ASSERT_TRUE(request.is_set());
    uint16_t namespaceIndex = 7;
    EXPECT_EQ(request->EncodingId(namespaceIndex), 631u);
    EXPECT_EQ(request->TypeId(namespaceIndex), 629u);
    EXPECT_EQ(namespaceIndex, 0);
  }
}

TEST(CodecMessages, CutRequestLeavesTheHolderAsItWas)
{
  IntrusivePtr_t<RequestMessage_t> request;
  ASSERT_TRUE(DecodeRequest(std::string("01 00 77 02 ") + kRequestHeader + " " + kReadBody, request).IsGood());
  RequestMessage_t* before = request.get();
  travo_test::TraceRecorder_t recorder;
  std::string cut = std::string("01 00 77 02 ") + kRequestHeader + " 00 00 00 00";
  EXPECT_EQ(DecodeRequest(cut, request), BadDecodingError);
  EXPECT_EQ(request.get(), before);
  EXPECT_EQ(request->RefCount(), 1);
}

// A Write of one Int32 matrix to ns=0;i=10's Value: a request whose value's shape does
// not fit its elements does not decode, so no service ever sees it.
TEST(CodecMessages, WriteOfAMatrixWhoseShapeDoesNotFitDoesNotDecode)
{
  const std::string kWrite = std::string("01 00 A1 02 ") + kRequestHeader +
                             " 01 00 00 00 00 0A 0D 00 00 00 FF FF FF FF 01"
                             " C6 04 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 ";
  IntrusivePtr_t<RequestMessage_t> request;
  ASSERT_TRUE(DecodeRequest(kWrite + "02 00 00 00 02 00 00 00 02 00 00 00", request).IsGood());
  uint16_t namespaceIndex = 0;
  EXPECT_EQ(request->TypeId(namespaceIndex), 671u);
  const char* const kRefused[] = {"02 00 00 00 03 00 00 00 03 00 00 00", "02 00 00 00 02 00 00 00 FE FF FF FF",
                                  "FF FF FF FF"};
  for (const char* dimensions : kRefused) {
    SCOPED_TRACE(dimensions);
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<RequestMessage_t> refused;
    EXPECT_EQ(DecodeRequest(kWrite + dimensions, refused), BadDecodingError);
    EXPECT_FALSE(refused.is_set());
  }
}

TEST(CodecMessages, EncodingIdMustBeNumeric)
{
  struct Case {
    const char* name;
    const char* wire;
    uint32_t status;
  };
  const Case kCases[] = {
    {"string", "03 00 00 01 00 00 00 78", BadDecodingError},
    {"guid", "04 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10", BadDecodingError},
    {"opaque", "05 00 00 01 00 00 00 78", BadDecodingError},
    {"cut", "01 00", BadDecodingError},
    {"nothing", "", BadOutOfRange},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<RequestMessage_t> request;
    EXPECT_EQ(DecodeRequest(c.wire, request).Value(), c.status);
    EXPECT_FALSE(request.is_set());
  }
}

// Received messages sit in chunk buffers: an encoding id that meets a chunk's end, or
// that is read again from its first byte (a URI or server index comes with it), reads
// as it does from one block, up to the same status and the same place.
TEST(CodecMessages, EncodingIdsReadTheSameAcrossChunkEnds)
{
  const std::string kWires[] = {
    std::string("01 00 77 02 ") + kRequestHeader + " " + kReadBody,
    std::string("02 00 00 77 02 00 00 ") + kRequestHeader + " " + kReadBody,
    std::string("81 00 77 02 01 00 00 00 75 ") + kRequestHeader + " " + kReadBody,
    std::string("41 00 77 02 09 00 00 00 ") + kRequestHeader + " " + kReadBody,
    std::string("00 00 ") + kRequestHeader,
    std::string("40 05 02 00 00 00 ") + kRequestHeader,
    "03 00 00 01 00 00 00 78",
    "81 00 77 02 05 00 00 00",
    "02 00 00 77",
    "01 00",
  };
  for (const std::string& wire : kWires) {
    SCOPED_TRACE(wire);
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<RequestMessage_t> flat;
    uint32_t flatRead = 0;
    const uint32_t expected = DecodeRequest(wire, flat, &flatRead).Value();
    const Bytes_t bytes = FromHex(wire);
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    for (uint32_t chunkSize = 1; chunkSize <= size + 1; ++chunkSize) {
      SCOPED_TRACE(chunkSize);
      ChunkBuffer_t buffer;
      ASSERT_TRUE(buffer.Initialise(size, chunkSize).IsGood());
      ASSERT_TRUE(buffer.Write(bytes.data(), size).IsGood());
      UABinaryCodec_t codec;
      IntrusivePtr_t<RequestMessage_t> request;
      EXPECT_EQ(codec.Decode(buffer, request).Value(), expected);
      EXPECT_EQ(buffer.ReadIndex(), flatRead);
      EXPECT_EQ(request.is_set(), flat.is_set());
    }
  }
}

TEST(CodecMessages, RequestDecoderHandsOverOnlyAWholeRequest)
{
  UABinaryCodec_t codec;
  {
    InputBuffer_t input(FromHex(std::string(kRequestHeader) + " 2A 00 00 00 FF"));
    IntrusivePtr_t<RequestMessage_t> request;
    ASSERT_TRUE(DecodeRequestAs<ProbeRequest_t>(input.Buffer(), codec, request).IsGood());
    ASSERT_TRUE(request.is_set());
    EXPECT_EQ(request->RefCount(), 1);
    EXPECT_EQ(static_cast<ProbeRequest_t*>(request.get())->Value().Value(), 42u);
    EXPECT_EQ(input.UnreadCount(), 1u);  // spare bytes are not examined

    // A second decode into the same holder replaces the request and releases the old one.
    InputBuffer_t again(FromHex(std::string(kRequestHeader) + " 07 00 00 00"));
    ASSERT_TRUE(DecodeRequestAs<ProbeRequest_t>(again.Buffer(), codec, request).IsGood());
    EXPECT_EQ(gLiveProbes, 1);
  }
  EXPECT_EQ(gLiveProbes, 0);

  travo_test::TraceRecorder_t recorder;
  InputBuffer_t cut(FromHex(std::string(kRequestHeader) + " 2A 00"));
  IntrusivePtr_t<RequestMessage_t> request;
  EXPECT_EQ(DecodeRequestAs<ProbeRequest_t>(cut.Buffer(), codec, request), BadDecodingError);
  EXPECT_FALSE(request.is_set());
  EXPECT_EQ(gLiveProbes, 0);  // the half-read request is gone
}

TEST(CodecMessages, EveryRequestLineIsAnEncodingIdNotATypeId)
{
  // The TypeIds of the request table's services are never taken for requests.
  for (uint32_t typeId : {420u, 426u, 444u, 459u, 465u, 471u, 477u, 525u, 531u, 552u, 558u, 564u, 629u, 671u,
                          710u, 749u, 761u, 767u, 773u, 779u, 785u, 791u, 797u, 824u, 830u, 845u}) {
    EXPECT_EQ(FindServiceRequest(typeId), nullptr) << typeId;
  }
  EXPECT_EQ(FindServiceRequest(0), nullptr);
  EXPECT_EQ(FindServiceRequest(452), nullptr);
}

TEST(CodecMessages, ServiceFaultIsItsIdAndHeader)
{
  IntrusivePtr_t<ServiceFault_t> fault(new (std::nothrow) SafeRefCount_t<ServiceFault_t>(), true);
  Bytes_t bytes = EncodeGood([&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.Encode(*fault, buffer); });
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(Hex(Bytes_t(bytes.begin(), bytes.begin() + 4)), "01 00 8D 01");
  // Timestamp, handle, result, diagnostics mask, string table count, null extension object.
  EXPECT_EQ(bytes.size(), 4u + 8 + 4 + 4 + 1 + 4 + 3);
}

TEST(CodecMessages, RequestsAreNeverEncoded)
{
  IntrusivePtr_t<ProbeRequest_t> request(new (std::nothrow) SafeRefCount_t<ProbeRequest_t>(), true);
  travo_test::TraceRecorder_t recorder;
  Status_t status;
  Bytes_t bytes =
      EncodeWith([&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.Encode(*request, buffer); }, status);
  EXPECT_EQ(status, BadNotImplemented);
  EXPECT_EQ(Hex(bytes), "01 00 77 02");
}

TEST(CodecMessages, MessageDecodeIsNotOffered)
{
  travo_test::TraceRecorder_t recorder;
  UABinaryCodec_t codec;
  InputBuffer_t input(FromHex("01 00 8D 01"));
  IntrusivePtr_t<MessageUA_t> message;
  EXPECT_EQ(codec.Decode(input.Buffer(), message), BadNotImplemented);
  EXPECT_EQ(input.ReadIndex(), 0u);
}

}  // namespace
