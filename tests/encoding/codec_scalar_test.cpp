/*
 * Checks the bytes that scalar values become on the wire, how they read back, and which status
 * comes out when input, room or nesting runs out. The value tests go through EncodeValue and
 * DecodeValue, which use a fresh codec for a call, and they compare with hex text written by hand,
 * so an error shared by both directions still shows. The nesting tests instead keep one codec and
 * hold depth guards on it. Where reports are counted, the TraceRecorder_t has to exist before the
 * failing call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/encoding/codec_test_support.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "types/boolean.h"
#include "types/byte_string.h"
#include "types/date_time.h"
#include "types/guid.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/string.h"
#include "types/xml_element.h"

namespace {

using namespace travo;
using travo_test::Bytes_t;
using travo_test::EncodeGood;
using travo_test::FromHex;
using travo_test::Hex;
using travo_test::InputBuffer_t;

template <typename X>
Bytes_t EncodeValue(const X& value)
{
  return EncodeGood([&](UABinaryCodec_t& codec, IBuffer_t& buffer) { return codec.Encode(value, buffer); });
}

// Reads from a private copy of the bytes. The status goes back unjudged so that callers can expect
// a failure, and unread is filled in on failure too.
template <typename X>
Status_t DecodeValue(const Bytes_t& bytes, X& value, uint32_t* unread = nullptr)
{
  InputBuffer_t input(bytes);
  UABinaryCodec_t codec;
  Status_t status = codec.Decode(input.Buffer(), value);
  // Levels entered during the decode must be left on error paths too; one left behind would bring
  // a longer-lived codec closer to its nesting limit.
  EXPECT_EQ(codec.Depth(), 0u);
  if (unread != nullptr) *unread = input.UnreadCount();
  return status;
}

// ASSERT_TRUE needs a function returning void, so EncodeText, which returns a status, sets its
// text through this helper. A failure ends only the helper; the calling test runs on.
void SetText(String_t& value, const char* text) { ASSERT_TRUE(value.CopyFrom(text).IsGood()); }

Status_t EncodeText(UABinaryCodec_t& codec, IBuffer_t& buffer, const char* text)
{
  String_t value;
  SetText(value, text);
  return codec.Encode(value, buffer);
}

TEST(CodecScalars, NumbersAreWrittenLittleEndian)
{
  struct Case {
    const char* name;
    Bytes_t bytes;
    Bytes_t expected;
  };
  // The values are encoded while this table is built, before SCOPED_TRACE names a case, so a
  // failing encode is reported without its name. Int16 -300 is 0xFED4 in two's complement, low
  // byte first D4 FE; Float -2.5 is 0xC0200000, hence 00 00 20 C0.
  const Case kCases[] = {
    {"Int32 -2", EncodeValue(Int32_t(-2)), FromHex("FE FF FF FF")},
    {"UInt16 258", EncodeValue(UInt16_t(258)), FromHex("02 01")},
    {"Double 1", EncodeValue(Double_t(1.0)), FromHex("00 00 00 00 00 00 F0 3F")},
    {"SByte -128", EncodeValue(SByte_t(-128)), FromHex("80")},
    {"Byte 255", EncodeValue(Byte_t(255)), FromHex("FF")},
    {"Int16 -300", EncodeValue(Int16_t(-300)), FromHex("D4 FE")},
    {"UInt32 max", EncodeValue(UInt32_t(0xFFFFFFFFu)), FromHex("FF FF FF FF")},
    {"Int64 min", EncodeValue(Int64_t(INT64_MIN)), FromHex("00 00 00 00 00 00 00 80")},
    {"UInt64", EncodeValue(UInt64_t(0x0102030405060708ull)), FromHex("08 07 06 05 04 03 02 01")},
    {"Float -2.5", EncodeValue(Float_t(-2.5f)), FromHex("00 00 20 C0")},
    {"Boolean true", EncodeValue(Boolean_t(true)), FromHex("01")},
    {"Boolean false", EncodeValue(Boolean_t(false)), FromHex("00")},
    {"DateTime", EncodeValue(DateTime_t(0x0102030405060708ll)), FromHex("08 07 06 05 04 03 02 01")},
    {"StatusCode", EncodeValue(StatusCode_t(0x80070000u)), FromHex("00 00 07 80")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(c.bytes), Hex(c.expected));
  }
}

TEST(CodecScalars, NumbersRoundTrip)
{
  Int64_t i64;
  ASSERT_TRUE(DecodeValue(EncodeValue(Int64_t(-1234567890123ll)), i64).IsGood());
  EXPECT_EQ(i64.Value(), -1234567890123ll);
  Float_t f;
  ASSERT_TRUE(DecodeValue(EncodeValue(Float_t(3.25f)), f).IsGood());
  EXPECT_EQ(f.Value(), 3.25f);
  Double_t nan;
  ASSERT_TRUE(DecodeValue(EncodeValue(Double_t(std::nan(""))), nan).IsGood());
  EXPECT_TRUE(std::isnan(nan.Value()));
  DateTime_t time;
  ASSERT_TRUE(DecodeValue(EncodeValue(DateTime_t(DateTime_t::kUnixEpochTicks)), time).IsGood());
  EXPECT_EQ(time.Value(), DateTime_t::kUnixEpochTicks);
  StatusCode_t code;
  ASSERT_TRUE(DecodeValue(FromHex("00 00 3C 80"), code).IsGood());
  EXPECT_EQ(code.Value().Value(), BadOutOfRange);
}

TEST(CodecScalars, AnyNonZeroBooleanByteIsTrue)
{
  for (uint8_t byte : {0x01, 0x02, 0xFF}) {
    SCOPED_TRACE(int(byte));
    // Starting from false, a decode that left the value alone would be caught.
    Boolean_t value(false);
    ASSERT_TRUE(DecodeValue(Bytes_t{byte}, value).IsGood());
    EXPECT_TRUE(value.Value());
  }
}

TEST(CodecScalars, ShortInputFailsAndKeepsTheValue)
{
  travo_test::TraceRecorder_t recorder;
  Int64_t i64(5);
  // Seven bytes are one short of an Int64. The values in this test start out different from what
  // the input would give, so a partial write shows.
  EXPECT_EQ(DecodeValue(Bytes_t(7, 0xAA), i64), BadDecodingError);
  EXPECT_EQ(i64.Value(), 5);
  Double_t d(1.5);
  EXPECT_EQ(DecodeValue(Bytes_t(3, 0), d), BadDecodingError);
  EXPECT_EQ(d.Value(), 1.5);
  Boolean_t b(true);
  EXPECT_EQ(DecodeValue(Bytes_t(), b), BadDecodingError);
  EXPECT_TRUE(b.Value());
  DateTime_t t(9);
  EXPECT_EQ(DecodeValue(Bytes_t(4, 0), t), BadDecodingError);
  EXPECT_EQ(t.Value(), 9);
  StatusCode_t code(7);
  EXPECT_EQ(DecodeValue(Bytes_t(2, 0), code), BadDecodingError);
  EXPECT_EQ(code.Value().Value(), 7u);
  // A GUID answers with the buffer's own status, and the value is not touched.
  Guid_t guid;
  Bytes_t fifteen(15, 0x11);
  EXPECT_EQ(DecodeValue(fifteen, guid), BadOutOfRange);
  EXPECT_TRUE(guid.IsNull());
  // Five decodes above answer BadDecodingError; the GUID one does not. The bound is a minimum, so
  // extra reports from inner reads are allowed.
  EXPECT_GE(recorder.CountReports(BadDecodingError), 5u);
}

TEST(CodecScalars, GuidTravelsAsItsSixteenBytes)
{
  Bytes_t bytes = FromHex("78 56 34 12 34 12 78 56 01 02 03 04 05 06 07 08");
  Guid_t guid;
  ASSERT_TRUE(DecodeValue(bytes, guid).IsGood());
  EXPECT_EQ(std::memcmp(guid.Value(), bytes.data(), 16), 0);
  EXPECT_EQ(EncodeValue(guid), bytes);
}

TEST(CodecScalars, StringForms)
{
  struct Case {
    const char* name;
    const char* text;  // null: the null string
    const char* wire;
  };
  // The length counts bytes, not characters: the utf-8 case has two characters of 2 and 3 bytes,
  // hence 05. Null and empty text both give the length -1, so the wire cannot tell them apart.
  const Case kCases[] = {
    {"null", nullptr, "FF FF FF FF"},
    {"empty is null", "", "FF FF FF FF"},
    {"abc", "abc", "03 00 00 00 61 62 63"},
    {"utf-8", "\xC3\xA4\xE2\x82\xAC", "05 00 00 00 C3 A4 E2 82 AC"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    String_t value;
    if (c.text != nullptr) SetText(value, c.text);
    EXPECT_EQ(Hex(EncodeValue(value)), c.wire);
    String_t decoded;
    SetText(decoded, "old");
    ASSERT_TRUE(DecodeValue(FromHex(c.wire), decoded).IsGood());
    EXPECT_TRUE(decoded == value);
  }
}

TEST(CodecScalars, NonPositiveLengthsDecodeToNullAndConsumeOnlyTheLength)
{
  // The last wire announces -16 and has two bytes behind it. They are not part of the string and
  // must stay for the next read: 6 - 4 = 2 unread.
  for (const char* wire : {"00 00 00 00", "FF FF FF FF", "F0 FF FF FF 61 62"}) {
    SCOPED_TRACE(wire);
    Bytes_t bytes = FromHex(wire);
    String_t text;
    SetText(text, "old");
    uint32_t unread = 0;
    ASSERT_TRUE(DecodeValue(bytes, text, &unread).IsGood());
    EXPECT_TRUE(text.IsNull());
    EXPECT_EQ(unread, bytes.size() - 4);
    ByteString_t bytesValue;
    ASSERT_TRUE(DecodeValue(bytes, bytesValue).IsGood());
    EXPECT_TRUE(bytesValue.IsNull());
  }
}

TEST(CodecScalars, LengthBeyondTheInputFailsWithoutAllocating)
{
  struct Case {
    const char* name;
    const char* wire;
  };
  // The first two lengths are complete but exceed the bytes behind them, 5 against 2 and
  // 2147483647 against none. The third input ends inside the length itself.
  const Case kCases[] = {
    {"five announced, two there", "05 00 00 00 61 62"},
    {"largest length, no data", "FF FF FF 7F"},
    {"length without all its bytes", "00 00 10"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    // The counter restarts for each case and is read after the three decodes, so none of the types
    // may ask for memory before comparing the length with what is left to read. Otherwise four
    // bytes of input could demand almost 2 GiB.
    travo_test::ResetMemoryStats();
    ByteString_t bytes;
    EXPECT_EQ(DecodeValue(FromHex(c.wire), bytes), BadDecodingError);
    String_t text;
    EXPECT_EQ(DecodeValue(FromHex(c.wire), text), BadDecodingError);
    XmlElement_t xml;
    EXPECT_EQ(DecodeValue(FromHex(c.wire), xml), BadDecodingError);
    EXPECT_EQ(travo_test::MemoryStats().allocations, 0u);
    EXPECT_TRUE(bytes.IsNull());
  }
}

// Received messages sit in chunk buffers: a byte string read across chunk ends of every
// size holds the same bytes and stops at the same place as one read from one block, and
// one cut anywhere fails.
TEST(CodecScalars, ByteStringsReadTheSameAcrossChunkEnds)
{
  const char* const kWires[] = {
    "FF FF FF FF",
    "00 00 00 00",
    "F0 FF FF FF",
    "01 00 00 00 7A",
    "03 00 00 00 61 62 63",
    "0B 00 00 00 00 01 02 03 04 05 06 07 08 09 0A",
  };
  for (const char* wire : kWires) {
    SCOPED_TRACE(wire);
    const Bytes_t bytes = FromHex(std::string(wire) + " EE");
    const uint32_t size = uint32_t(bytes.size());
    ByteString_t flat;
    uint32_t unread = 0;
    ASSERT_TRUE(DecodeValue(bytes, flat, &unread).IsGood());
    EXPECT_EQ(unread, 1u);
    travo_test::TraceRecorder_t recorder;
    travo_test::ForEveryChunkingAndCut(bytes, [&](ChunkBuffer_t& buffer, uint32_t cut) {
      UABinaryCodec_t codec;
      ByteString_t decoded;
      // size includes the EE added behind the value to show a read that goes too far, so the value
      // is complete from size - 1 on. With 01 00 00 00 7A the size is 6: cuts 5 and 6 succeed,
      // cuts 0 to 4 fail.
      const bool whole = cut >= size - 1;
      EXPECT_EQ(codec.Decode(buffer, decoded).IsGood(), whole);
      if (!whole) return;
      EXPECT_TRUE(decoded == flat);
      EXPECT_EQ(decoded.Length(), flat.Length());
      EXPECT_EQ(buffer.ReadIndex(), size - 1);
    });
  }
}

TEST(CodecScalars, ByteStringsAndXmlKeepEveryByte)
{
  ByteString_t bytes;
  const uint8_t raw[] = {0x00, 0xFF, 0x10, 0x00};
  ASSERT_TRUE(bytes.CopyFrom(raw, 4).IsGood());
  EXPECT_EQ(Hex(EncodeValue(bytes)), "04 00 00 00 00 FF 10 00");
  ByteString_t decoded;
  ASSERT_TRUE(DecodeValue(EncodeValue(bytes), decoded).IsGood());
  EXPECT_TRUE(decoded == bytes);

  XmlElement_t xml;
  // The 16 is an upper bound, not the count to copy: the wire below carries the length 4, the text
  // up to its terminator.
  ASSERT_TRUE(xml.CopyFrom("<a/>", 16).IsGood());
  EXPECT_EQ(Hex(EncodeValue(xml)), "04 00 00 00 3C 61 2F 3E");
}

TEST(CodecScalars, FullBufferIsReportedAsMessageTooLarge)
{
  struct Case {
    const char* name;
    Status_t (*encode)(UABinaryCodec_t&, IBuffer_t&);
    uint32_t capacity;
  };
  // The capacity is one byte less than the part under test needs: 3 for the 4-byte string length,
  // 6 for the 4 + 3 bytes of length and text.
  const Case kCases[] = {
    {"Byte", [](UABinaryCodec_t& c, IBuffer_t& b) { return c.Encode(Byte_t(1), b); }, 0},
    {"Int32", [](UABinaryCodec_t& c, IBuffer_t& b) { return c.Encode(Int32_t(1), b); }, 3},
    {"Double", [](UABinaryCodec_t& c, IBuffer_t& b) { return c.Encode(Double_t(1), b); }, 7},
    {"Boolean", [](UABinaryCodec_t& c, IBuffer_t& b) { return c.Encode(Boolean_t(true), b); }, 0},
    {"Guid", [](UABinaryCodec_t& c, IBuffer_t& b) { return c.Encode(Guid_t(), b); }, 15},
    {"String length", [](UABinaryCodec_t& c, IBuffer_t& b) { return EncodeText(c, b, "abc"); }, 3},
    {"String body", [](UABinaryCodec_t& c, IBuffer_t& b) { return EncodeText(c, b, "abc"); }, 6},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    Status_t status;
    travo_test::EncodeWith(c.encode, status, c.capacity);
    EXPECT_EQ(status, BadTcpMessageTooLarge);
    // One failure gives one report, even when it happens in the length inside a string and passes
    // through the outer encode.
    EXPECT_EQ(recorder.CountReports(BadTcpMessageTooLarge), 1u);
  }
}

TEST(CodecScalars, OperationsPastTheNestingLimitFail)
{
  UABinaryCodec_t codec;
  StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(16).IsGood());
  ASSERT_TRUE(buffer.Write(uint8_t(7)).IsGood());
  travo_test::TraceRecorder_t recorder;
  {
    // As if inside 100 nested operations.
    std::vector<std::unique_ptr<CodecDepthGuard_t>> levels;
    // The guards live on the heap so that they can be released one at a time; destroying one
    // leaves its level. After the loop the depth equals the limit, and a further operation would
    // be level 101.
    for (uint32_t i = 0; i < UABinaryCodec_t::kNestingLimit; ++i) {
      levels.emplace_back(new CodecDepthGuard_t(codec.EnterLevel()));
    }
    EXPECT_EQ(codec.Depth(), 100u);
    // The same limit has two answers, this one when writing and BadDecodingError when reading, so
    // the count at the end of the test is 1.
    EXPECT_EQ(codec.Encode(Byte_t(1), buffer), BadEncodingLimitsExceeded);
    Byte_t byte;
    EXPECT_EQ(codec.Decode(buffer, byte), BadDecodingError);
    EXPECT_EQ(byte.Value(), 0);
    EXPECT_EQ(buffer.UnreadCount(), 1u);  // nothing was read or written
    levels.pop_back();
    EXPECT_TRUE(codec.Decode(buffer, byte).IsGood());  // one level less is within the limit
    EXPECT_EQ(byte.Value(), 7);
  }
  EXPECT_EQ(codec.Depth(), 0u);
  EXPECT_EQ(recorder.CountReports(BadEncodingLimitsExceeded), 1u);
}

// A String counts a level for itself and one for its Int32 length: at depth 99 the
// length is refused.
TEST(CodecScalars, PartsOfAValueCountTheirOwnLevel)
{
  UABinaryCodec_t codec;
  StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(16).IsGood());
  travo_test::TraceRecorder_t recorder;
  std::vector<std::unique_ptr<CodecDepthGuard_t>> levels;
  for (uint32_t i = 0; i < UABinaryCodec_t::kNestingLimit - 1; ++i) {
    levels.emplace_back(new CodecDepthGuard_t(codec.EnterLevel()));
  }
  // An Int32 alone takes level 100 and passes, using 4 of the 16 bytes. The refusal that follows
  // therefore comes from the string's second level, not from lack of room.
  EXPECT_TRUE(codec.Encode(Int32_t(1), buffer).IsGood());
  EXPECT_EQ(EncodeText(codec, buffer, "x"), BadEncodingLimitsExceeded);
}

}  // namespace
