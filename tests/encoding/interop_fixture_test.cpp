#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "encoding/known_structure_table.h"
#include "encoding/service_request_table.h"
#include "tests/encoding/codec_test_support.h"
#include "tests/encoding/interop_fixtures.h"
#include "tests/support/trace_recorder.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/expanded_node_id.h"
#include "types/guid.h"
#include "types/localized_text.h"
#include "types/node_id.h"
#include "types/node_id_numeric.h"
#include "types/qualified_name.h"
#include "types/request_message.h"
#include "types/string.h"
#include "types/structure.h"

namespace {

using namespace travo;
using travo_test::Bytes_t;
using travo_test::Fixture_t;
using travo_test::Hex;
using travo_test::InputBuffer_t;
using travo_test::LoadFixtures;

// Where our encoding differs from the peer's on purpose: the fixture decodes, and our
// own encoding of it is stable, but it is not the peer's bytes.
const std::map<std::string, std::string> kDeliberateDifferences = {
  {"string_empty.bin", "an empty string decodes as the null string"},
  {"variant_string_empty.bin", "an empty string decodes as the null string"},
  {"qualifiedname_empty_name.bin", "an empty name decodes as the null string"},
  {"variant_array_string.bin", "empty elements decode as null strings"},
  {"variant_array_bytestring.bin", "empty elements decode as null byte strings"},
  {"expandednodeid_uri_numeric.bin", "the NodeId keeps its compact form when a flag is set"},
  {"expandednodeid_server_index.bin", "the NodeId keeps its compact form when a flag is set"},
  {"variant_expandednodeid_server.bin", "the NodeId keeps its compact form when a flag is set"},
  {"variant_extobj_null.bin", "an extension object without a body reads as the empty variant"},
};

// What the peer may send but the codec refuses, with the status it answers.
const std::map<std::string, uint32_t> kRefused = {
  {"variant_datavalue.bin", BadDecodingError},        // a DataValue is no variant value here
  {"variant_diagnosticinfo.bin", BadDecodingError},   // nor is a DiagnosticInfo
  {"variant_array_datavalue.bin", BadDecodingError},  // nor an array of either
};

// Encodes a decoded value again with a fresh codec.
template <typename Encode>
Status_t EncodeAgain(Encode encode, Bytes_t& encoded)
{
  Status_t status;
  encoded = travo_test::EncodeWith(encode, status);
  return status;
}

// A value of a class that decodes in place.
template <typename X>
Status_t RoundTripValue(UABinaryCodec_t& codec, IBuffer_t& input, Bytes_t& encoded)
{
  X value;
  Status_t status = codec.Decode(input, value);
  if (status.IsBad()) return status;
  return EncodeAgain([&](UABinaryCodec_t& c, IBuffer_t& b) { return c.Encode(value, b); }, encoded);
}

// A value the codec creates in the class its bytes name.
template <typename X, typename Encode>
Status_t RoundTripHeld(UABinaryCodec_t& codec, IBuffer_t& input, Bytes_t& encoded, Encode encode, bool& known)
{
  IntrusivePtr_t<X> value;
  Status_t status = codec.Decode(input, value);
  if (status.IsBad()) return status;
  known = value.is_set();
  return EncodeAgain([&](UABinaryCodec_t& c, IBuffer_t& b) { return encode(c, b, value); }, encoded);
}

// Decodes one fixture as its kind, then encodes what came out; Good when both worked.
// known is false when an extension object was skipped (the codec cannot build its type).
Status_t RoundTrip(const Fixture_t& fixture, Bytes_t& encoded, uint32_t& unread, bool& known)
{
  InputBuffer_t input(fixture.bytes);
  IBuffer_t& in = input.Buffer();
  UABinaryCodec_t codec;
  Status_t status = Status_t(BadNotSupported);
  known = true;
  const std::string& kind = fixture.kind;
  if (kind == "string") status = RoundTripValue<String_t>(codec, in, encoded);
  if (kind == "guid") status = RoundTripValue<Guid_t>(codec, in, encoded);
  if (kind == "datetime") status = RoundTripValue<DateTime_t>(codec, in, encoded);
  if (kind == "expandednodeid") status = RoundTripValue<ExpandedNodeId_t>(codec, in, encoded);
  if (kind == "qualifiedname") status = RoundTripValue<QualifiedName_t>(codec, in, encoded);
  if (kind == "localizedtext") status = RoundTripValue<LocalizedText_t>(codec, in, encoded);
  if (kind == "datavalue") status = RoundTripValue<DataValue_t>(codec, in, encoded);
  if (kind == "diagnosticinfo") status = RoundTripValue<DiagnosticInfo_t>(codec, in, encoded);
  if (kind == "nodeid") {
    auto encode = [](UABinaryCodec_t& c, IBuffer_t& b, const IntrusivePtr_t<NodeId_t>& value) {
      return c.Encode(static_cast<const NodeId_t*>(value.get()), b);
    };
    status = RoundTripHeld<NodeId_t>(codec, in, encoded, encode, known);
  }
  if (kind == "variant") {
    auto encode = [](UABinaryCodec_t& c, IBuffer_t& b, const IntrusivePtr_t<BaseDataType_t>& value) {
      return c.EncodeVariant(static_cast<const BaseDataType_t*>(value.get()), b);
    };
    status = RoundTripHeld<BaseDataType_t>(codec, in, encoded, encode, known);
    known = true;  // an empty variant is a value too
  }
  if (kind == "extobj") {
    auto encode = [](UABinaryCodec_t& c, IBuffer_t& b, const IntrusivePtr_t<Structure_t>& value) {
      return c.EncodeExtensionObject(static_cast<const Structure_t*>(value.get()), b);
    };
    status = RoundTripHeld<Structure_t>(codec, in, encoded, encode, known);
    if (fixture.type == "Null") known = true;  // the null extension object is written as it came
  }
  unread = input.UnreadCount();
  EXPECT_EQ(codec.Depth(), 0u);
  return status;
}

TEST(InteropFixtures, PeerBytesDecodeAndEncodeAgainByteForByte)
{
  std::vector<Fixture_t> fixtures = LoadFixtures();
  ASSERT_FALSE(fixtures.empty());
  travo_test::TraceRecorder_t recorder;
  for (const Fixture_t& fixture : fixtures) {
    if (fixture.kind == "request" || fixture.kind == "response") continue;
    SCOPED_TRACE(fixture.file + ": " + fixture.description);
    Bytes_t encoded;
    uint32_t unread = 0;
    bool known = true;
    Status_t status = RoundTrip(fixture, encoded, unread, known);
    auto refused = kRefused.find(fixture.file);
    if (refused != kRefused.end()) {
      EXPECT_EQ(status.Value(), refused->second);
      continue;
    }
    EXPECT_TRUE(status.IsGood()) << std::hex << status.Value();
    if (status.IsBad()) continue;
    EXPECT_EQ(unread, 0u);
    if (!known) continue;
    if (kDeliberateDifferences.count(fixture.file) != 0) {
      EXPECT_NE(Hex(encoded), Hex(fixture.bytes)) << "no longer differs: " << kDeliberateDifferences.at(fixture.file);
      continue;
    }
    EXPECT_EQ(Hex(encoded), Hex(fixture.bytes));
  }
}

// A request of a service the server offers decodes whole; any other is refused right
// after its encoding id, where the caller reads the header for its fault.
TEST(InteropFixtures, PeerRequestsDecodeOrAreRefusedAfterTheirId)
{
  travo_test::TraceRecorder_t recorder;
  size_t requests = 0;
  for (const Fixture_t& fixture : LoadFixtures()) {
    if (fixture.kind != "request") continue;
    ++requests;
    SCOPED_TRACE(fixture.file + ": " + fixture.description);
    InputBuffer_t idInput(fixture.bytes);
    UABinaryCodec_t codec;
    ExpandedNodeId_t typeId;
    ASSERT_TRUE(codec.Decode(idInput.Buffer(), typeId).IsGood());
    const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(typeId.NodeId().get());
    ASSERT_NE(numeric, nullptr);
    uint32_t idLength = idInput.ReadIndex();

    InputBuffer_t input(fixture.bytes);
    IntrusivePtr_t<RequestMessage_t> request;
    Status_t status = codec.Decode(input.Buffer(), request);
    if (FindServiceRequest(numeric->Identifier().Value()) != nullptr) {
      EXPECT_TRUE(status.IsGood()) << std::hex << status.Value();
      EXPECT_EQ(input.UnreadCount(), 0u);
      ASSERT_TRUE(request.is_set());
      uint16_t namespaceIndex = 0;
      EXPECT_EQ(request->EncodingId(namespaceIndex), numeric->Identifier().Value());
    } else {
      EXPECT_EQ(status, BadServiceUnsupported);
      EXPECT_EQ(input.ReadIndex(), idLength);
      EXPECT_FALSE(request.is_set());
    }
  }
  EXPECT_GT(requests, 0u);
}

// Peer bytes with one byte changed, or cut short, are what a faulty or hostile peer
// sends: every one must end in a status (the sanitizer build checks every read).
TEST(InteropFixtures, DamagedPeerBytesNeverCrash)
{
  travo_test::TraceRecorder_t recorder;
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const Fixture_t& fixture : LoadFixtures()) {
    if (fixture.bytes.empty()) continue;
    SCOPED_TRACE(fixture.file);
    for (int round = 0; round < 64; ++round) {
      Fixture_t damaged = fixture;
      size_t at = next() % damaged.bytes.size();
      static const uint8_t kSpecial[] = {0x00, 0xFF, 0x7F, 0x80, 0x40, 0xC0, 0x01};
      damaged.bytes[at] = (round % 2 == 0) ? uint8_t(next()) : kSpecial[next() % sizeof(kSpecial)];
      if (round % 8 == 7) damaged.bytes.resize(at);
      Bytes_t encoded;
      uint32_t unread = 0;
      bool known = true;
      RoundTrip(damaged, encoded, unread, known);
      if (damaged.kind == "request") {
        InputBuffer_t input(damaged.bytes);
        UABinaryCodec_t codec;
        IntrusivePtr_t<RequestMessage_t> request;
        codec.Decode(input.Buffer(), request);
        EXPECT_EQ(codec.Depth(), 0u);
      }
    }
  }
}

}  // namespace
