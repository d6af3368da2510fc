/*
 * Checks the binary form of NodeIds, ExpandedNodeIds, QualifiedNames and LocalizedTexts byte by
 * byte, in both directions. EncodedHex turns an encoded value into hex text, DecodeNodeId runs a
 * new codec over given bytes and reports how far it read, and Numeric and Text build the NodeIds
 * that holders need. Two tests go on with the same codec after a failed encode, so that flags or
 * nesting levels left behind would show in the next result. Others fix what a value or holder
 * keeps when the input is bad or lacks a part.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "encoding/codec_depth_guard.h"
#include "runtime/safe_ref_count.h"
#include "tests/encoding/codec_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/expanded_node_id.h"
#include "types/localized_text.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"
#include "types/node_id_opaque.h"
#include "types/node_id_string.h"
#include "types/qualified_name.h"

namespace {

using namespace travo;
using travo_test::Bytes_t;
using travo_test::EncodeGood;
using travo_test::FromHex;
using travo_test::Hex;
using travo_test::InputBuffer_t;

// The static type of the argument chooses the Encode overload: a concrete NodeId goes in by
// reference, a const NodeId_t pointer through the one that also accepts null.
template <typename X>
std::string EncodedHex(const X& value)
{
  return Hex(EncodeGood([&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.Encode(value, buffer); }));
}

IntrusivePtr_t<NodeId_t> Numeric(uint16_t namespaceIndex, uint32_t identifier)
{
  IntrusivePtr_t<NodeIdNumeric_t> nodeId(new (std::nothrow) SafeRefCount_t<NodeIdNumeric_t>(), true);
  nodeId->Initialise(namespaceIndex, identifier);
  return nodeId;
}

IntrusivePtr_t<NodeId_t> Text(uint16_t namespaceIndex, const char* identifier)
{
  IntrusivePtr_t<NodeIdString_t> nodeId(new (std::nothrow) SafeRefCount_t<NodeIdString_t>(), true);
  nodeId->NamespaceIndex() = namespaceIndex;
  // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile in
  // a function that returns one.
  EXPECT_TRUE(nodeId->Identifier().CopyFrom(identifier).IsGood());
  return nodeId;
}

// The read index is handed out after a failure too. The holder may already be filled; a refused
// decode must leave it as it was.
Status_t DecodeNodeId(const Bytes_t& bytes, IntrusivePtr_t<NodeId_t>& nodeId, uint32_t* read = nullptr)
{
  InputBuffer_t input(bytes);
  UABinaryCodec_t codec;
  Status_t status = codec.Decode(input.Buffer(), nodeId);
  if (read != nullptr) *read = input.ReadIndex();
  return status;
}

TEST(CodecNodeIds, NumericNodeIdTakesTheShortestForm)
{
  struct Case {
    uint16_t namespaceIndex;
    uint32_t identifier;
    const char* wire;
  };
  // The form depends on both numbers. 00 has a one-byte identifier and implies namespace 0; 01 has
  // a one-byte namespace and a two-byte identifier; 02 has two and four bytes. The rows sit on
  // both sides of each bound: identifier 1 in namespace 256 needs the long form for its namespace
  // alone. Numbers are little-endian, so 5001, 0x1389, is written 89 13.
  const Case kCases[] = {
    {0, 85, "00 55"},
    {0, 255, "00 FF"},
    {0, 256, "01 00 00 01"},
    {0, 2253, "01 00 CD 08"},
    {2, 5001, "01 02 89 13"},
    {5, 1025, "01 05 01 04"},
    {255, 65535, "01 FF FF FF"},
    {256, 1, "02 00 01 01 00 00 00"},
    {0, 65536, "02 00 00 00 00 01 00"},
    {3, 70000, "02 03 00 70 11 01 00"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.wire);
    NodeIdNumeric_t nodeId(c.namespaceIndex, c.identifier);
    EXPECT_EQ(EncodedHex(nodeId), c.wire);

    IntrusivePtr_t<NodeId_t> decoded;
    uint32_t read = 0;
    ASSERT_TRUE(DecodeNodeId(FromHex(c.wire), decoded, &read).IsGood());
    EXPECT_EQ(read, FromHex(c.wire).size());
    const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(decoded.get());
    ASSERT_NE(numeric, nullptr);
    EXPECT_TRUE(*numeric == nodeId);
  }
}

TEST(CodecNodeIds, OtherKindsCarryATwoByteNamespace)
{
  NodeIdString_t text;
  text.NamespaceIndex() = 1;
  ASSERT_TRUE(text.Identifier().CopyFrom("abc").IsGood());
  EXPECT_EQ(EncodedHex(text), "03 01 00 03 00 00 00 61 62 63");

  // A null string is told from an empty one by its length, -1, written FF FF FF FF with nothing
  // after it.
  NodeIdString_t nullText;
  nullText.NamespaceIndex() = 4;
  EXPECT_EQ(EncodedHex(nullText), "03 04 00 FF FF FF FF");

  NodeIdGuid_t guid;
  guid.NamespaceIndex() = 2;
  // A guid has a fixed size, so its 16 bytes follow the namespace without a length, in the order
  // they are stored.
  for (uint8_t i = 0; i < 16; ++i) guid.Identifier().Value()[i] = uint8_t(i + 1);
  EXPECT_EQ(EncodedHex(guid), "04 02 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10");

  NodeIdOpaque_t opaque;
  opaque.NamespaceIndex() = 0x0102;
  const uint8_t bytes[] = {0xDE, 0xAD};
  ASSERT_TRUE(opaque.Identifier().CopyFrom(bytes, 2).IsGood());
  EXPECT_EQ(EncodedHex(opaque), "05 02 01 02 00 00 00 DE AD");
}

TEST(CodecNodeIds, DecodingCreatesTheKindTheBytesName)
{
  struct Case {
    const char* wire;
    int32_t kind;
  };
  const Case kCases[] = {
    {"03 01 00 03 00 00 00 61 62 63", NodeId_t::kStringIdentifier},
    {"04 02 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10", NodeId_t::kGuidIdentifier},
    {"05 02 01 02 00 00 00 DE AD", NodeId_t::kOpaqueIdentifier},
    {"02 03 00 70 11 01 00", NodeId_t::kNumericIdentifier},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.wire);
    IntrusivePtr_t<NodeId_t> decoded;
    ASSERT_TRUE(DecodeNodeId(FromHex(c.wire), decoded).IsGood());
    ASSERT_TRUE(decoded.is_set());
    EXPECT_EQ(decoded->IdentifierType(), c.kind);
    // The base pointer leaves the codec to find the kind from the object itself. Getting the input
    // back shows that namespace and identifier survived as well as the kind.
    EXPECT_EQ(EncodedHex(static_cast<const NodeId_t*>(decoded.get())), c.wire);
  }
}

TEST(CodecNodeIds, MissingNodeIdIsTheNullNodeId)
{
  // Null becomes the two-byte form of identifier 0 in namespace 0, so the field still has its
  // place on the wire.
  EXPECT_EQ(EncodedHex(static_cast<const NodeId_t*>(nullptr)), "00 00");
}

TEST(CodecNodeIds, BadOrShortNodeIdsLeaveTheHolderAlone)
{
  struct Case {
    const char* name;
    const char* wire;
    uint32_t status;
  };
  // BadOutOfRange comes where the encoding byte, the two-byte form's identifier or the guid runs
  // out. Unknown forms, a cut four-byte form and lengths beyond the input, such as 5 with one byte
  // left, give BadDecodingError.
  const Case kCases[] = {
    {"form 6", "06 00", BadDecodingError},
    {"form 15", "0F 00", BadDecodingError},
    {"no encoding byte", "", BadOutOfRange},
    {"two-byte without identifier", "00", BadOutOfRange},
    {"four-byte cut", "01 00 CD", BadDecodingError},
    {"string cut", "03 01 00 05 00 00 00 61", BadDecodingError},
    {"guid cut", "04 00 00 01 02 03", BadOutOfRange},
    {"opaque length beyond", "05 00 00 FF FF FF 7F", BadDecodingError},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<NodeId_t> holder = Numeric(7, 7);
    NodeId_t* before = holder.get();
    EXPECT_EQ(DecodeNodeId(FromHex(c.wire), holder).Value(), c.status);
    // Compares pointers, so that replacing the object with an equal one would fail as well.
    EXPECT_EQ(holder.get(), before);
  }
}

TEST(CodecNodeIds, PlainNodeIdIgnoresExpandedFlags)
{
  IntrusivePtr_t<NodeId_t> decoded;
  uint32_t read = 0;
  // 80 55 is the two-byte form with the URI flag set. A plain decode drops the flag, reads
  // identifier 0x55 or 85, and leaves the four bytes behind it unread.
  ASSERT_TRUE(DecodeNodeId(FromHex("80 55 07 00 00 00"), decoded, &read).IsGood());
  EXPECT_EQ(read, 2u);
  EXPECT_TRUE(*decoded == *Numeric(0, 85));
}

TEST(CodecNodeIds, ExpandedNodeIdFlagsItsParts)
{
  struct Case {
    const char* name;
    IntrusivePtr_t<NodeId_t> nodeId;
    const char* uri;  // null: no URI
    uint32_t serverIndex;
    const char* wire;
  };
  // The flags are added to the form byte, 0x80 for a URI and 0x40 for a server index other than 0;
  // both on the four-byte form make 01 into C1. Behind the NodeId comes the URI, then the index in
  // four bytes. Without a NodeId the flag goes on the null NodeId's 00 00, giving 40 00.
  const Case kCases[] = {
    {"plain", Numeric(0, 85), nullptr, 0, "00 55"},
    {"server index", Numeric(0, 85), nullptr, 2, "40 55 02 00 00 00"},
    {"uri", Numeric(0, 85), "u", 0, "80 55 01 00 00 00 75"},
    {"both on a four-byte form", Numeric(0, 2253), "u", 3, "C1 00 CD 08 01 00 00 00 75 03 00 00 00"},
    {"both on the numeric form", Numeric(1, 70000), "u", 3,
     "C2 01 00 70 11 01 00 01 00 00 00 75 03 00 00 00"},
    {"uri on the string form", Text(2, "a"), "u", 0, "83 02 00 01 00 00 00 61 01 00 00 00 75"},
    {"no NodeId", IntrusivePtr_t<NodeId_t>(), nullptr, 1, "40 00 01 00 00 00"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpandedNodeId_t value;
    value.NodeId() = c.nodeId;
    if (c.uri != nullptr) {
      ASSERT_TRUE(value.NamespaceUri().CopyFrom(c.uri).IsGood());
    }
    value.ServerIndex() = c.serverIndex;
    EXPECT_EQ(EncodedHex(value), c.wire);

    ExpandedNodeId_t decoded;
    InputBuffer_t input(FromHex(c.wire));
    UABinaryCodec_t codec;
    ASSERT_TRUE(codec.Decode(input.Buffer(), decoded).IsGood());
    EXPECT_EQ(input.UnreadCount(), 0u);
    EXPECT_EQ(decoded.ServerIndex().Value(), c.serverIndex);
    EXPECT_EQ(decoded.NamespaceUri().IsNull(), c.uri == nullptr);
  }
}

// The encoding must not disturb what a reader of the same buffer has not yet read.
TEST(CodecNodeIds, ExpandedNodeIdEncodeKeepsTheReadPosition)
{
  StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(64).IsGood());
  // Little-endian, so DD lies first and is the byte read below; CC BB AA are still unread when the
  // encode starts.
  ASSERT_TRUE(buffer.Write(uint32_t(0xAABBCCDD)).IsGood());
  uint8_t first = 0;
  ASSERT_TRUE(buffer.Read(first).IsGood());
  ExpandedNodeId_t value;
  value.NodeId() = Numeric(0, 85);
  value.ServerIndex() = 9;
  UABinaryCodec_t codec;
  ASSERT_TRUE(codec.Encode(value, buffer).IsGood());
  EXPECT_EQ(buffer.ReadIndex(), 1u);
  // The bytes are taken from the read index on: DD is gone, the three unread bytes are unchanged
  // and the new value follows them.
  EXPECT_EQ(Hex(travo_test::WrittenBytes(buffer)), "CC BB AA 40 55 09 00 00 00");
}

// Encodes with the given levels of nesting already taken.
Status_t EncodeNested(UABinaryCodec_t& codec, uint32_t levels, const std::function<Status_t()>& encode)
{
  if (levels == 0) return encode();
  // Each call keeps one named guard in its frame, so the levels are held while encode runs and
  // given back as the calls return, also after a failure. An unnamed guard would end at once and
  // hold nothing.
  CodecDepthGuard_t guard = codec.EnterLevel();
  return EncodeNested(codec, levels - 1, encode);
}

// An ExpandedNodeId whose NodeId could not be written (here: one level too deep for the
// NodeId) leaves its flags to no NodeId the codec writes afterwards.
TEST(CodecNodeIds, ExpandedNodeIdFlagsEndWithItsNodeId)
{
  ExpandedNodeId_t value;
  value.NodeId() = Numeric(0, 85);
  value.ServerIndex() = 9;
  ASSERT_TRUE(value.NamespaceUri().CopyFrom("u").IsGood());
  UABinaryCodec_t codec;
  StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(32).IsGood());
  {
    travo_test::TraceRecorder_t recorder;
    // One level is left: the ExpandedNodeId takes it and its NodeId finds none, before a byte is
    // written.
    EXPECT_EQ(BadEncodingLimitsExceeded, EncodeNested(codec, UABinaryCodec_t::kNestingLimit - 1, [&] {
                                           return codec.Encode(value, buffer);
                                         }).Value());
  }
  ASSERT_EQ(0u, buffer.WriteIndex());
  // The same codec must be used here. Flags left from the failed value would turn 00 into C0 or 01
  // into C1.
  ASSERT_TRUE(codec.Encode(static_cast<const NodeId_t*>(Numeric(0, 85).get()), buffer).IsGood());
  ASSERT_TRUE(codec.Encode(static_cast<const NodeId_t*>(Numeric(0, 2253).get()), buffer).IsGood());
  EXPECT_EQ(Hex(travo_test::WrittenBytes(buffer)), "00 55 01 00 CD 08");
}

// Each numeric form goes out in one piece, and so do the encoding byte and namespace
// index of the other kinds: across chunks, at a full one, and at the same nesting as
// before, where a numeric NodeId's parts and the other kinds' identifiers take the
// level below the NodeId's own; one level more refuses each.
TEST(CodecNodeIds, NodeIdsAreWrittenWholeAcrossChunksAndLevels)
{
  const NodeIdNumeric_t twoBytes(0, 85);
  const NodeIdNumeric_t fourBytes(2, 5001);
  const NodeIdNumeric_t numeric(3, 70000);
  NodeIdString_t text;
  text.NamespaceIndex() = 1;
  ASSERT_TRUE(text.Identifier().CopyFrom("abc").IsGood());
  NodeIdString_t nullText;
  nullText.NamespaceIndex() = 4;
  NodeIdGuid_t guid;
  guid.NamespaceIndex() = 2;
  for (uint8_t i = 0; i < 16; ++i) guid.Identifier().Value()[i] = uint8_t(i + 1);
  NodeIdOpaque_t opaque;
  opaque.NamespaceIndex() = 0x0102;
  const uint8_t bytes[] = {0xDE, 0xAD};
  ASSERT_TRUE(opaque.Identifier().CopyFrom(bytes, 2).IsGood());
  struct Case {
    const NodeId_t* nodeId;
    const char* wire;
    uint32_t deepest;  // levels around it at which it is still written
  };
  // The limit less the levels a NodeId needs for itself gives the deepest place it fits. Numeric
  // and guid NodeIds need two levels, string and opaque ones three, and a null string needs as
  // many as a filled one.
  const Case kCases[] = {
    {&twoBytes, "00 55", UABinaryCodec_t::kNestingLimit - 2},
    {&fourBytes, "01 02 89 13", UABinaryCodec_t::kNestingLimit - 2},
    {&numeric, "02 03 00 70 11 01 00", UABinaryCodec_t::kNestingLimit - 2},
    {&text, "03 01 00 03 00 00 00 61 62 63", UABinaryCodec_t::kNestingLimit - 3},
    {&nullText, "03 04 00 FF FF FF FF", UABinaryCodec_t::kNestingLimit - 3},
    {&guid, "04 02 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10", UABinaryCodec_t::kNestingLimit - 2},
    {&opaque, "05 02 01 02 00 00 00 DE AD", UABinaryCodec_t::kNestingLimit - 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.wire);
    travo_test::ExpectSameBytesAcrossChunks([&](UABinaryCodec_t& codec, IBuffer_t& buffer) {
      return codec.Encode(c.nodeId, buffer);
    }, FromHex(c.wire));

    UABinaryCodec_t codec;
    StorageBuffer_t buffer;
    ASSERT_TRUE(buffer.Allocate(64).IsGood());
    travo_test::TraceRecorder_t recorder;
    // The refusal comes first, on the codec that is used again below: a level it failed to give
    // back would make the encode at the allowed depth fail too.
    EXPECT_EQ(BadEncodingLimitsExceeded, EncodeNested(codec, c.deepest + 1, [&] {
                                           return codec.Encode(c.nodeId, buffer);
                                         }).Value());
    // The refused attempt may have written its leading bytes already, so writing starts over from
    // the beginning.
    ASSERT_TRUE(buffer.WriteIndex(0).IsGood());
    EXPECT_TRUE(EncodeNested(codec, c.deepest, [&] { return codec.Encode(c.nodeId, buffer); }).IsGood());
    EXPECT_EQ(c.wire, Hex(travo_test::WrittenBytes(buffer)));
  }
}

TEST(CodecNodeIds, ExpandedNodeIdDecodeKeepsPartsWhoseFlagIsClear)
{
  // Decoding writes just the parts whose flag is set, and 00 55 has neither. Whoever reuses a
  // value must clear it first if missing parts are to read as absent.
  ExpandedNodeId_t value;
  ASSERT_TRUE(value.NamespaceUri().CopyFrom("kept").IsGood());
  value.ServerIndex() = 5;
  InputBuffer_t input(FromHex("00 55"));
  UABinaryCodec_t codec;
  ASSERT_TRUE(codec.Decode(input.Buffer(), value).IsGood());
  EXPECT_EQ(value.ServerIndex().Value(), 5u);
  EXPECT_EQ(value.NamespaceUri().Length(), 4);
  EXPECT_TRUE(*value.NodeId() == *Numeric(0, 85));
}

TEST(CodecNodeIds, QualifiedName)
{
  QualifiedName_t name;
  name.NamespaceIndex() = 2;
  ASSERT_TRUE(name.Name().CopyFrom("Ab").IsGood());
  // There is no mask here: namespace and name are both written even at their defaults, a null name
  // as length -1.
  EXPECT_EQ(EncodedHex(name), "02 00 02 00 00 00 41 62");
  EXPECT_EQ(EncodedHex(QualifiedName_t()), "00 00 FF FF FF FF");

  QualifiedName_t decoded;
  InputBuffer_t input(FromHex("02 00 02 00 00 00 41 62"));
  UABinaryCodec_t codec;
  ASSERT_TRUE(codec.Decode(input.Buffer(), decoded).IsGood());
  EXPECT_TRUE(decoded == name);
}

TEST(CodecNodeIds, LocalizedTextMasksItsParts)
{
  struct Case {
    const char* locale;
    const char* text;
    const char* wire;
  };
  // Mask bit 0x01 announces the locale and 0x02 the text, and the parts follow in that order. A
  // null part has neither bit nor bytes, so two null parts leave the single byte 00.
  const Case kCases[] = {
    {"en", "Hi", "03 02 00 00 00 65 6E 02 00 00 00 48 69"},
    {nullptr, "x", "02 01 00 00 00 78"},
    {"", "x", "02 01 00 00 00 78"},
    {"de", nullptr, "01 02 00 00 00 64 65"},
    {nullptr, nullptr, "00"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.wire);
    LocalizedText_t value;
    if (c.locale != nullptr) {
      ASSERT_TRUE(value.Locale().CopyFrom(c.locale).IsGood());
    }
    if (c.text != nullptr) {
      ASSERT_TRUE(value.Text().CopyFrom(c.text).IsGood());
    }
    EXPECT_EQ(EncodedHex(value), c.wire);
    LocalizedText_t decoded;
    InputBuffer_t input(FromHex(c.wire));
    UABinaryCodec_t codec;
    ASSERT_TRUE(codec.Decode(input.Buffer(), decoded).IsGood());
    EXPECT_TRUE(decoded == value);
  }
}

TEST(CodecNodeIds, LocalizedTextDecodeKeepsPartsWhoseBitIsClear)
{
  LocalizedText_t value;
  ASSERT_TRUE(value.Locale().CopyFrom("en").IsGood());
  ASSERT_TRUE(value.Text().CopyFrom("kept").IsGood());
  InputBuffer_t input(FromHex("FC 00"));  // only bits the format does not use
  UABinaryCodec_t codec;
  // 0xFC leaves bits 0x01 and 0x02 clear. The other bits are ignored rather than refused, no part
  // is read, and the 00 behind the mask stays unread.
  ASSERT_TRUE(codec.Decode(input.Buffer(), value).IsGood());
  EXPECT_EQ(input.ReadIndex(), 1u);
  EXPECT_EQ(value.Text().Length(), 4);
  EXPECT_EQ(value.Locale().Length(), 2);

  travo_test::TraceRecorder_t recorder;
  LocalizedText_t empty;
  InputBuffer_t none(Bytes_t{});
  // A missing mask byte is an error, not an empty text.
  EXPECT_EQ(codec.Decode(none.Buffer(), empty), BadOutOfRange);
}

}  // namespace
