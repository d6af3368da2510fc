#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "runtime/safe_ref_count.h"
#include "tests/support/recording_codec.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/vector_buffer.h"
#include "types/date_time.h"
#include "types/guid.h"
#include "types/status_code.h"

namespace {

using namespace travo;
using travo_test::TraceRecorder_t;

std::string GuidText(const Guid_t& guid)
{
  IntrusivePtr_t<SafeRefCount_t<Array_t<unsigned char>>> text;
  EXPECT_TRUE(guid.ToString(text).IsGood());
  if (!text.is_set() || text->Size() != Guid_t::kTextSize) return "<no text>";
  EXPECT_EQ(text->Value()[36], '\0');
  return std::string(reinterpret_cast<const char*>(text->Value()));
}

TEST(DateTime, LaterTimesAreGreater)
{
  struct Case { int64_t a, b; bool equal, aGreater; };
  const Case kCases[] = {
    {0, 0, true, false}, {1, 0, false, true}, {-1, 0, false, false},
    {INT64_MAX, INT64_MIN, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.a);
    const DateTime_t a(c.a);
    const DateTime_t b(c.b);
    EXPECT_EQ(static_cast<const BaseDataType_t&>(a) == b, c.equal);
    EXPECT_EQ(static_cast<const BaseDataType_t&>(a) > b, c.aGreater);
  }
  EXPECT_TRUE(DateTime_t() == DateTime_t(0));
  // A DateTime and an Int64 of the same ticks are different values.
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(DateTime_t(5)) == Int64_t(5));
}

TEST(DateTime, AssignsCopiesAndTravelsAsAnInt64)
{
  DateTime_t value;
  value = int64_t(42);
  EXPECT_EQ(value.Value(), 42);
  value = Int64_t(43);
  EXPECT_EQ(value.Value(), 43);
  value.Value(44);
  DateTime_t other;
  EXPECT_TRUE(other.CopyFrom(static_cast<const BaseDataType_t&>(value)).IsGood());
  EXPECT_EQ(other.Value(), 44);
  TraceRecorder_t recorder;
  EXPECT_EQ(other.CopyFrom(static_cast<const BaseDataType_t&>(Int64_t(1))), BadTypeMismatch);
  EXPECT_EQ(other.Value(), 44);
  ASSERT_EQ(recorder.Reports().size(), 1u);
  EXPECT_EQ(recorder.Reports()[0].function, "travo::DateTime_t::CopyFrom");

  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  ASSERT_TRUE(DateTime_t(0x0102030405060708).Encode(codec, buffer).IsGood());
  EXPECT_EQ(codec.calls, std::vector<std::string>{"Encode(Int64)"});
  EXPECT_EQ(buffer.Bytes(), (std::vector<uint8_t>{8, 8, 7, 6, 5, 4, 3, 2, 1}));
  DateTime_t decoded(7);
  ASSERT_TRUE(DateTime_t::Decode(buffer, codec, decoded).IsGood());
  EXPECT_EQ(decoded.Value(), 0x0102030405060708);

  buffer.SetBytes({8, 1, 2, 3});
  EXPECT_EQ(DateTime_t::Decode(buffer, codec, decoded), BadDecodingError);
  EXPECT_EQ(decoded.Value(), 0x0102030405060708);
}

TEST(Guid, NullAndGenerated)
{
  Guid_t guid;
  EXPECT_TRUE(guid.IsNull());
  ASSERT_TRUE(guid.Generate().IsGood());
  EXPECT_FALSE(guid.IsNull());
  Guid_t second;
  ASSERT_TRUE(second.Generate().IsGood());
  EXPECT_FALSE(guid == second);
}

// The text form is where the version and the variant are read: the version is the first
// digit of the third group, the variant the first of the fourth. Stored in wire order,
// the version's nibble is not in byte 6, where the third group's low byte lies.
TEST(Guid, GeneratedTextShowsVersion4AndVariant10)
{
  for (int i = 0; i < 32; ++i) {
    Guid_t guid;
    ASSERT_TRUE(guid.Generate().IsGood());
    std::string text = GuidText(guid);
    SCOPED_TRACE(text);
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos);
  }
}

// Random words of 15 bits would leave the top bits of the 32-bit words zero in every
// Guid; the bits of a session id must all vary.
TEST(Guid, GeneratedBitsAllVary)
{
  uint8_t seen[Guid_t::kSize] = {};
  for (int i = 0; i < 64; ++i) {
    Guid_t guid;
    ASSERT_TRUE(guid.Generate().IsGood());
    for (uint32_t b = 0; b < Guid_t::kSize; ++b) seen[b] |= guid.Value()[b];
  }
  const uint8_t kFixedClear[Guid_t::kSize] = {0, 0, 0, 0, 0, 0, 0, 0xB0, 0x40, 0, 0, 0, 0, 0, 0, 0};
  for (uint32_t b = 0; b < Guid_t::kSize; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(seen[b] | kFixedClear[b], 0xFF);
  }
}

TEST(Guid, TextFormShowsDataFieldsMostSignificantFirst)
{
  struct Case { std::vector<uint8_t> bytes; const char* text; };
  const Case kCases[] = {
    {std::vector<uint8_t>(16, 0), "00000000-0000-0000-0000-000000000000"},
    {{0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
     "12345678-9ABC-DEF0-0123-456789ABCDEF"},
    {std::vector<uint8_t>(16, 0xFF), "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    Guid_t guid(c.bytes.data());
    EXPECT_EQ(GuidText(guid), c.text);
    // The text is made from a copy: the stored order is unchanged.
    EXPECT_EQ(std::memcmp(guid.Value(), c.bytes.data(), 16), 0);
  }
}

TEST(Guid, OrderFollowsTheStoredBytes)
{
  uint8_t first[16] = {0x01};
  uint8_t fourth[16] = {0, 0, 0, 0xFF};
  const Guid_t a(first);
  const Guid_t b(fourth);
  // a's Data1 is 0x00000001 and b's 0xFF000000, yet a is greater: bytes, not numbers.
  EXPECT_TRUE(static_cast<const BaseDataType_t&>(a) > b);
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(b) > a);
  EXPECT_TRUE(static_cast<const BaseDataType_t&>(a) == Guid_t(first));
}

TEST(Guid, CopiesAndCodec)
{
  uint8_t bytes[16];
  for (int i = 0; i < 16; ++i) bytes[i] = uint8_t(i + 1);
  Guid_t guid;
  ASSERT_TRUE(guid.CopyFrom(bytes).IsGood());
  uint8_t out[16] = {};
  ASSERT_TRUE(guid.CopyToBytes(out).IsGood());
  EXPECT_EQ(std::memcmp(out, bytes, 16), 0);
  EXPECT_EQ(Guid_t(nullptr).IsNull(), true);

  TraceRecorder_t recorder;
  EXPECT_EQ(guid.CopyFrom(static_cast<const uint8_t*>(nullptr)), BadInvalidArgument);
  EXPECT_EQ(guid.CopyToBytes(nullptr), BadInvalidArgument);
  EXPECT_EQ(guid.CopyFrom(static_cast<const BaseDataType_t&>(UInt32_t(1))), BadTypeMismatch);
  EXPECT_EQ(std::memcmp(guid.Value(), bytes, 16), 0);

  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  ASSERT_TRUE(guid.Encode(codec, buffer).IsGood());
  std::vector<uint8_t> expected{14};
  expected.insert(expected.end(), bytes, bytes + 16);
  EXPECT_EQ(buffer.Bytes(), expected);
  Guid_t decoded;
  ASSERT_TRUE(Guid_t::Decode(buffer, codec, decoded).IsGood());
  EXPECT_TRUE(decoded == guid);
}

TEST(StatusCode, BadCodesOrderAboveGoodOnes)
{
  EXPECT_TRUE(static_cast<const BaseDataType_t&>(StatusCode_t(0x80000000u)) > StatusCode_t(0x40000000u));
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(StatusCode_t(0x40000000u)) > StatusCode_t(0x80000000u));
  EXPECT_TRUE(static_cast<const BaseDataType_t&>(StatusCode_t()) == StatusCode_t(Good));
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(StatusCode_t(7)) == UInt32_t(7));

  StatusCode_t code;
  code = Status_t(BadOutOfMemory);
  EXPECT_EQ(code.ToStatus(), BadOutOfMemory);
  code = UInt32_t(BadTypeMismatch);
  EXPECT_EQ(code.Value().Value(), BadTypeMismatch);
  code = 5u;
  EXPECT_EQ(code.Value().Value(), 5u);
  StatusCode_t copy;
  EXPECT_TRUE(copy.CopyFrom(static_cast<const BaseDataType_t&>(code)).IsGood());
  EXPECT_TRUE(copy == code);
}

TEST(StatusCode, TravelsAsAUInt32)
{
  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  ASSERT_TRUE(StatusCode_t(BadDecodingError).Encode(codec, buffer).IsGood());
  EXPECT_EQ(buffer.Bytes(), (std::vector<uint8_t>{7, 0x00, 0x00, 0x07, 0x80}));
  StatusCode_t decoded;
  ASSERT_TRUE(StatusCode_t::Decode(buffer, codec, decoded).IsGood());
  EXPECT_EQ(decoded.ToStatus(), BadDecodingError);
  EXPECT_EQ(codec.calls, (std::vector<std::string>{"Encode(UInt32)", "Decode(UInt32)"}));
}

// A range on these scalars is refused rather than ignored, and the value kept.
TEST(FixedValues, ScalarsRefuseIndexRanges)
{
  Array_t<IndexRange_t> range;
  ASSERT_TRUE(range.Initialise(1).IsGood());
  range[0] = IndexRange_t(0, 0);
  DateTime_t time(9);
  Guid_t guid;
  StatusCode_t code(1);
  BaseDataType_t* values[] = {&time, &guid, &code};
  for (BaseDataType_t* value : values) {
    IntrusivePtr_t<BaseDataType_t> destination;
    EXPECT_EQ(value->WriteSubsetTo(range, destination), BadIndexRangeNoData);
    EXPECT_FALSE(destination.is_set());
    IntrusivePtr_t<BaseDataType_t> before;
    ASSERT_TRUE(value->CopyTo(before).IsGood());
    EXPECT_EQ(value->WriteSubsetFrom(range, *before), BadIndexRangeInvalid);
    EXPECT_TRUE(*value == *before);
  }
}

}  // namespace
