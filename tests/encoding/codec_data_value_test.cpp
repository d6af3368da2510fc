/*
 * Checks the binary encoding of data values and diagnostic infos against bytes written out in hex.
 * In both types the optional fields are pointers, and a leading mask byte tells which of them
 * follow. The tests therefore look at the mask, the order of the fields and what a failed decode
 * leaves in the object. Encodes that should succeed are compared as hex text, and decodes run
 * through one helper that also checks the codec's nesting depth.
 */
#include <gtest/gtest.h>

#include <new>

#include "runtime/safe_ref_count.h"
#include "tests/encoding/codec_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/string.h"

namespace {

using namespace travo;
using travo_test::Bytes_t;
using travo_test::EncodeGood;
using travo_test::EncodeWith;
using travo_test::FromHex;
using travo_test::Hex;
using travo_test::InputBuffer_t;

// The caller names X, while V comes from the argument; the value is then assigned to the new
// object, so its type has to suit X.
template <typename X, typename V>
IntrusivePtr_t<X> New(V value)
{
  IntrusivePtr_t<X> object(new (std::nothrow) SafeRefCount_t<X>(), true);
  *object = value;
  return object;
}

template <typename X>
std::string EncodedHex(const X& value)
{
  return Hex(EncodeGood([&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.Encode(value, buffer); }));
}

// Returns the status for the caller to judge. The depth is checked after failures too: a decode
// that stops half way must have given back each nesting level it took.
template <typename X>
Status_t DecodeValue(const Bytes_t& bytes, X& value, uint32_t* unread = nullptr)
{
  InputBuffer_t input(bytes);
  UABinaryCodec_t codec;
  Status_t status = codec.Decode(input.Buffer(), value);
  EXPECT_EQ(codec.Depth(), 0u);
  if (unread != nullptr) *unread = input.UnreadCount();
  return status;
}

TEST(CodecDataValues, MaskFollowsThePresentFields)
{
  DataValue_t none;
  EXPECT_EQ(EncodedHex(none), "00");

  DataValue_t valueOnly;
  valueOnly.Value() = New<Int32_t>(7);
  // 01 is the mask, 06 the variant's type byte for Int32, and the rest is 7 with its low byte
  // first.
  EXPECT_EQ(EncodedHex(valueOnly), "01 06 07 00 00 00");

  DataValue_t goodStatus;
  // Presence is decided by the pointer, not the value: a status that is set but good still gets
  // its mask bit and four zero bytes.
  goodStatus.StatusCode() = New<StatusCode_t>(0u);
  EXPECT_EQ(EncodedHex(goodStatus), "02 00 00 00 00");
}

// The source picoseconds come before the server timestamp.
TEST(CodecDataValues, AllFieldsInWireOrder)
{
  // 3F announces all six fields. 03 09 is the Byte variant and 00 00 3C 80 the status; then come
  // the source timestamp 1 in eight bytes, 0A 00 for its 10 picoseconds, the server timestamp 2
  // and 14 00 for 20.
  const char* kWire =
      "3F 03 09 00 00 3C 80 01 00 00 00 00 00 00 00 0A 00 02 00 00 00 00 00 00 00 14 00";
  DataValue_t all;
  all.Value() = New<Byte_t>(9);
  all.StatusCode() = New<StatusCode_t>(BadOutOfRange);
  all.SourceTimestamp() = New<DateTime_t>(int64_t(1));
  all.SourcePicoseconds() = New<UInt16_t>(uint16_t(10));
  all.ServerTimestamp() = New<DateTime_t>(int64_t(2));
  all.ServerPicoseconds() = New<UInt16_t>(uint16_t(20));
  EXPECT_EQ(EncodedHex(all), kWire);

  DataValue_t decoded;
  ASSERT_TRUE(DecodeValue(FromHex(kWire), decoded).IsGood());
  EXPECT_TRUE(decoded == all);
  EXPECT_EQ(decoded.SourcePicoseconds()->Value(), 10);
  EXPECT_EQ(decoded.ServerTimestamp()->Value(), 2);
}

TEST(CodecDataValues, DecodeLeavesUnannouncedFieldsAlone)
{
  struct Case {
    const char* name;
    const char* wire;
    uint32_t unread;
  };
  // C0 sets only the two bits that name no field, so the decoder passes over them and leaves AA
  // unread. In the last case the value is announced but its variant has type 0, and the pointer
  // stays unset.
  const Case kCases[] = {
    {"no field", "00", 0},
    {"only unused bits", "C0 AA", 1},
    {"empty variant", "01 00", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DataValue_t decoded;
    uint32_t unread = 99;
    ASSERT_TRUE(DecodeValue(FromHex(c.wire), decoded, &unread).IsGood());
    EXPECT_EQ(unread, c.unread);
    EXPECT_FALSE(decoded.Value().is_set());
    EXPECT_FALSE(decoded.StatusCode().is_set());
    EXPECT_FALSE(decoded.SourceTimestamp().is_set());
    EXPECT_FALSE(decoded.ServerTimestamp().is_set());
    EXPECT_FALSE(decoded.SourcePicoseconds().is_set());
    EXPECT_FALSE(decoded.ServerPicoseconds().is_set());
  }
}

// Mask 03 announces a value and a status, but only two of the status's four bytes are there. The
// value 7 stays in the object, so a field that is set does not mean the whole decode succeeded.
TEST(CodecDataValues, CutStatusKeepsTheValueDecodedBeforeIt)
{
  travo_test::TraceRecorder_t recorder;
  DataValue_t decoded;
  EXPECT_EQ(DecodeValue(FromHex("03 06 07 00 00 00 00 00"), decoded), BadDecodingError);
  ASSERT_TRUE(decoded.Value().is_set());
  EXPECT_FALSE(decoded.StatusCode().is_set());
  DataValue_t empty;
  // With no bytes at all the mask itself cannot be read, and the error is a different one.
  EXPECT_EQ(DecodeValue(Bytes_t(), empty), BadOutOfRange);
}

TEST(CodecDataValues, FullBufferAtTheMask)
{
  travo_test::TraceRecorder_t recorder;
  Status_t status;
  // The closing 0 leaves no room in the buffer, so not even the single mask byte of an empty value
  // fits.
  EncodeWith([](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.Encode(DataValue_t(), buffer); }, status,
             0);
  EXPECT_EQ(status, BadTcpMessageTooLarge);
  EncodeWith([](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.Encode(DiagnosticInfo_t(), buffer); },
             status, 0);
  EXPECT_EQ(status, BadTcpMessageTooLarge);
}

// Peers put Locale before LocalizedText on the wire, whatever the order of their bits.
TEST(CodecDiagnosticInfos, FieldsInTheOrderPeersUse)
{
  DiagnosticInfo_t info;
  info.LocalizedText() = New<Int32_t>(3);
  info.Locale() = New<Int32_t>(4);
  // 0C joins 04 for LocalizedText and 08 for Locale. Following the bits would put 3 first, but 4
  // has to lead.
  EXPECT_EQ(EncodedHex(info), "0C 04 00 00 00 03 00 00 00");

  DiagnosticInfo_t decoded;
  // Decoding literal bytes matters here: the same swap made in encoder and decoder would cancel
  // out in a round trip.
  ASSERT_TRUE(DecodeValue(FromHex("0C 04 00 00 00 03 00 00 00"), decoded).IsGood());
  EXPECT_EQ(decoded.Locale()->Value(), 4);
  EXPECT_EQ(decoded.LocalizedText()->Value(), 3);
}

TEST(CodecDiagnosticInfos, EveryFieldAndAChain)
{
  DiagnosticInfo_t info;
  info.SymbolicId() = New<Int32_t>(1);
  info.NamespaceUri() = New<Int32_t>(2);
  info.LocalizedText() = New<Int32_t>(3);
  info.Locale() = New<Int32_t>(4);
  info.AdditionalInfo() = IntrusivePtr_t<String_t>(new (std::nothrow) SafeRefCount_t<String_t>(), true);
  ASSERT_TRUE(info.AdditionalInfo()->CopyFrom("x").IsGood());
  info.InnerStatusCode() = New<StatusCode_t>(BadDecodingError);
  info.InnerDiagnosticInfo() =
      IntrusivePtr_t<DiagnosticInfo_t>(new (std::nothrow) SafeRefCount_t<DiagnosticInfo_t>(), true);
  info.InnerDiagnosticInfo()->SymbolicId() = New<Int32_t>(5);
  // 7F announces seven fields. After the numbers 1, 2, 4 and 3 comes the string as length 1 and
  // byte 78, then the status, then the inner info with its own mask 01 and the number 5.
  const char* kWire =
      "7F 01 00 00 00 02 00 00 00 04 00 00 00 03 00 00 00 01 00 00 00 78 00 00 07 80 01 05 00 00 00";
  EXPECT_EQ(EncodedHex(info), kWire);
  DiagnosticInfo_t decoded;
  ASSERT_TRUE(DecodeValue(FromHex(kWire), decoded).IsGood());
  EXPECT_TRUE(decoded == info);

  DiagnosticInfo_t withEmptyInner;
  withEmptyInner.AdditionalInfo() = info.AdditionalInfo();
  withEmptyInner.InnerDiagnosticInfo() =
      IntrusivePtr_t<DiagnosticInfo_t>(new (std::nothrow) SafeRefCount_t<DiagnosticInfo_t>(), true);
  // The inner info has no fields but is set, so mask 50 includes its bit 40 and it is written as a
  // lone 00.
  EXPECT_EQ(EncodedHex(withEmptyInner), "50 01 00 00 00 78 00");
}

// The second number is cut after two of its four bytes. Unlike the cut status of a data value, the
// failed field is present afterwards, holding 0 and not the part that arrived.
TEST(CodecDiagnosticInfos, FailedFieldStaysInItsHolder)
{
  travo_test::TraceRecorder_t recorder;
  DiagnosticInfo_t decoded;
  EXPECT_EQ(DecodeValue(FromHex("03 01 00 00 00 02 00"), decoded), BadDecodingError);
  EXPECT_EQ(decoded.SymbolicId()->Value(), 1);
  ASSERT_TRUE(decoded.NamespaceUri().is_set());  // set before it was read
  EXPECT_EQ(decoded.NamespaceUri()->Value(), 0);
}

TEST(CodecDiagnosticInfos, ChainsDeeperThanTheLimitFail)
{
  // The head comes on top of the links, so chain(99) is 100 infos deep, the most the codec takes,
  // and chain(100) is one too many.
  auto chain = [](uint32_t links) {
    IntrusivePtr_t<DiagnosticInfo_t> head(new (std::nothrow) SafeRefCount_t<DiagnosticInfo_t>(), true);
    // A plain pointer is enough to walk down: each info is held by the one above it, and the first
    // by head.
    DiagnosticInfo_t* last = head.get();
    for (uint32_t i = 0; i < links; ++i) {
      last->InnerDiagnosticInfo() =
          IntrusivePtr_t<DiagnosticInfo_t>(new (std::nothrow) SafeRefCount_t<DiagnosticInfo_t>(), true);
      last = last->InnerDiagnosticInfo().get();
    }
    return head;
  };
  travo_test::TraceRecorder_t recorder;
  Status_t status;
  // The chain is a temporary inside the call, so it lives until Encode has returned.
  Bytes_t deepest = EncodeWith(
      [&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.Encode(*chain(99), buffer); }, status);
  ASSERT_TRUE(status.IsGood());
  Bytes_t expected(99, 0x40);  // a mask that announces only the inner info, 99 times
  expected.push_back(0x00);
  EXPECT_EQ(deepest, expected);
  DiagnosticInfo_t decoded;
  EXPECT_TRUE(DecodeValue(deepest, decoded).IsGood());

  EncodeWith([&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.Encode(*chain(100), buffer); }, status);
  EXPECT_EQ(status, BadEncodingLimitsExceeded);
  // A hostile chain of 100000 links: every link costs a level, so it ends at the limit.
  Bytes_t hostile(100000, 0x40);
  DiagnosticInfo_t tooDeep;
  // The decoder answers the excess depth with another code than the encoder does, and the helper
  // checks that the levels are given back here as well.
  EXPECT_EQ(DecodeValue(hostile, tooDeep), BadDecodingError);
}

}  // namespace
