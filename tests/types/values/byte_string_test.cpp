#include "types/byte_string.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "runtime/safe_ref_count.h"
#include "tests/support/recording_codec.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/vector_buffer.h"
#include "tests/types/values/value_test_helpers.h"
#include "types/array_ua.h"
#include "types/numbers.h"
#include "types/string.h"

namespace {

using namespace travo;
using travo_test::TraceRecorder_t;
using values_test::Assign;
using values_test::SetRanges;
using values_test::Text;

void FillByteArray(ArrayUA_t<Byte_t>& array, const std::vector<uint8_t>& bytes)
{
  ASSERT_TRUE(array.Initialise(int32_t(bytes.size())).IsGood());
  for (size_t i = 0; i < bytes.size(); ++i) {
    array[uint32_t(i)] = IntrusivePtr_t<Byte_t>(new (std::nothrow) SafeRefCount_t<Byte_t>(), true);
    array[uint32_t(i)]->Value(bytes[i]);
  }
}

TEST(ByteString, ZeroBytesAreNull)
{
  ByteString_t value;
  EXPECT_TRUE(value.IsNull());
  EXPECT_EQ(value.Length(), -1);
  EXPECT_EQ(value.Data(), nullptr);
  Assign(value, "ab");
  EXPECT_EQ(value.Length(), 2);
  EXPECT_TRUE(value.CopyFrom(reinterpret_cast<const uint8_t*>("x"), 0).IsGood());
  EXPECT_TRUE(value.IsNull());
  Assign(value, "ab");
  EXPECT_TRUE(value.Initialise(-5).IsGood());
  EXPECT_TRUE(value.IsNull());
  EXPECT_TRUE(value.Initialise(3).IsGood());
  EXPECT_EQ(value.Length(), 3);
  ByteStringView_t view = value.View();
  EXPECT_EQ(view.length, 3);
  EXPECT_EQ(view.size, 3);
  EXPECT_EQ(view.data, value.Data());
}

TEST(ByteString, HoldsEveryByteValue)
{
  ByteString_t value;
  Assign(value, std::string("a\0b\xFF", 4));
  EXPECT_EQ(value.Length(), 4);
  EXPECT_EQ(Text(value), std::string("a\0b\xFF", 4));
}

TEST(ByteString, EqualityAndOrderAreByUnsignedBytes)
{
  struct Case { std::string a, b; bool aNull, bNull; bool equal, aGreater, bGreater; };
  const Case kCases[] = {
    {"", "", true, true, true, false, false},
    {"a", "", false, true, false, true, false},
    {"ab", "a", false, false, false, true, false},
    {"b", "ab", false, false, false, true, false},
    {"ab", "ab", false, false, true, false, false},
    {"\xFF", "\x01", false, false, false, true, false},
    {std::string("a\0", 2), "a", false, false, false, true, false},
    {"abc", "abd", false, false, false, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    ByteString_t a;
    ByteString_t b;
    if (!c.aNull) Assign(a, c.a);
    if (!c.bNull) Assign(b, c.b);
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(static_cast<const BaseDataType_t&>(a) == b, c.equal);
    EXPECT_EQ(a > b, c.aGreater);
    EXPECT_EQ(b > a, c.bGreater);
  }
}

TEST(ByteString, CopyFromTakesByteStringsAndByteArraysOnly)
{
  TraceRecorder_t recorder;
  ByteString_t source;
  Assign(source, "xyz");
  ByteString_t target;
  EXPECT_TRUE(target.CopyFrom(static_cast<const BaseDataType_t&>(source)).IsGood());
  EXPECT_EQ(Text(target), "xyz");

  ArrayUA_t<Byte_t> array;
  FillByteArray(array, {1, 2, 3});
  EXPECT_TRUE(target.CopyFrom(static_cast<const BaseDataType_t&>(array)).IsGood());
  EXPECT_EQ(Text(target), std::string("\x01\x02\x03"));

  ArrayUA_t<Byte_t> empty;
  EXPECT_TRUE(target.CopyFrom(static_cast<const BaseDataType_t&>(empty)).IsGood());
  EXPECT_TRUE(target.IsNull());

  Assign(target, "keep");
  String_t text;
  ASSERT_TRUE(text.CopyFrom("xyz").IsGood());
  EXPECT_EQ(target.CopyFrom(static_cast<const BaseDataType_t&>(text)), BadTypeMismatch);
  // A single Byte shares the TypeId of a byte array but is no array.
  EXPECT_EQ(target.CopyFrom(static_cast<const BaseDataType_t&>(Byte_t(7))), BadTypeMismatch);
  ArrayUA_t<Byte_t> withHole;
  FillByteArray(withHole, {1, 2});
  withHole[1].reset();
  EXPECT_EQ(target.CopyFrom(static_cast<const BaseDataType_t&>(withHole)), BadUnexpectedError);
  EXPECT_EQ(Text(target), "keep");
  EXPECT_EQ(recorder.CountReports(BadTypeMismatch), 2u);
}

TEST(ByteString, CopyFromItselfAndFailedCopiesKeepTheBytes)
{
  ByteString_t value;
  Assign(value, "abcdef");
  EXPECT_TRUE(value.CopyFrom(value).IsGood());
  EXPECT_EQ(Text(value), "abcdef");
  EXPECT_TRUE(value.CopyFrom(value.Data() + 2, 3).IsGood());
  EXPECT_EQ(Text(value), "cde");

  ByteString_t other;
  Assign(other, "xyz");
  {
    travo_test::RefusingMemory_t refusing;
    EXPECT_EQ(value.CopyFrom(other), BadOutOfMemory);
  }
  EXPECT_EQ(Text(value), "cde");
  EXPECT_EQ(value.CopyFrom(nullptr, 4), BadInvalidArgument);
  EXPECT_EQ(Text(value), "cde");
}

struct SubsetCase {
  const char* name;
  std::vector<IndexRange_t> ranges;
  uint32_t status;
  const char* result;
};

TEST(ByteString, WriteSubsetToCopiesOneByteRange)
{
  const SubsetCase kCases[] = {
    {"whole value", {}, Good, "abcdef"},
    {"cut to the end", {IndexRange_t(2, 10)}, Good, "cdef"},
    {"first byte", {IndexRange_t(0, 0)}, Good, "a"},
    {"last byte", {IndexRange_t(5, 5)}, Good, "f"},
    {"start at the end", {IndexRange_t(6, 7)}, BadIndexRangeNoData, nullptr},
    {"start far past the end", {IndexRange_t(4294967295u, 4294967295u)}, BadIndexRangeNoData, nullptr},
    {"start above end", {IndexRange_t(3, 1)}, BadIndexRangeInvalid, nullptr},
    {"two dimensions", {IndexRange_t(0, 1), IndexRange_t(0, 1)}, BadIndexRangeInvalid, nullptr},
  };
  ByteString_t value;
  Assign(value, "abcdef");
  for (const SubsetCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Array_t<IndexRange_t> ranges;
    SetRanges(ranges, c.ranges);
    IntrusivePtr_t<BaseDataType_t> previous(new (std::nothrow) SafeRefCount_t<Int32_t>(), true);
    IntrusivePtr_t<BaseDataType_t> destination = previous;
    EXPECT_EQ(value.WriteSubsetTo(ranges, destination), c.status);
    if (c.result == nullptr) {
      EXPECT_EQ(destination.get(), previous.get());
      continue;
    }
    const ByteString_t* subset = RuntimeCast<const ByteString_t*>(destination.get());
    ASSERT_NE(subset, nullptr);
    EXPECT_EQ(Text(*subset), c.result);
  }
  EXPECT_EQ(Text(value), "abcdef");
}

TEST(ByteString, RangesOnANullValueFindNoData)
{
  ByteString_t value;
  Array_t<IndexRange_t> ranges;
  SetRanges(ranges, {IndexRange_t(0, 0)});
  IntrusivePtr_t<BaseDataType_t> destination;
  EXPECT_EQ(value.WriteSubsetTo(ranges, destination), BadIndexRangeNoData);
  ByteString_t source;
  Assign(source, "x");
  EXPECT_EQ(value.WriteSubsetFrom(ranges, source), BadIndexRangeNoData);
  EXPECT_TRUE(value.IsNull());
}

TEST(ByteString, WriteSubsetFromOverwritesInPlace)
{
  struct Case {
    const char* name;
    std::vector<IndexRange_t> ranges;
    std::string source;
    uint32_t status;
    const char* result;
  };
  const Case kCases[] = {
    {"inside", {IndexRange_t(1, 2)}, "XY", Good, "aXYdef"},
    {"cut to the end", {IndexRange_t(4, 9)}, "XY", Good, "abcdXY"},
    {"longer source, first bytes taken", {IndexRange_t(0, 1)}, "XYZ", Good, "XYcdef"},
    {"source too short", {IndexRange_t(4, 9)}, "X", BadIndexRangeNoData, "abcdef"},
    {"null source", {IndexRange_t(0, 0)}, "", BadIndexRangeNoData, "abcdef"},
    {"start past the end", {IndexRange_t(6, 6)}, "X", BadIndexRangeNoData, "abcdef"},
    {"start above end", {IndexRange_t(2, 1)}, "XY", BadIndexRangeInvalid, "abcdef"},
    {"two dimensions", {IndexRange_t(0, 0), IndexRange_t(0, 0)}, "X", BadIndexRangeInvalid, "abcdef"},
    {"no range replaces the whole value", {}, "XY", Good, "XY"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ByteString_t value;
    Assign(value, "abcdef");
    ByteString_t source;
    Assign(source, c.source);
    Array_t<IndexRange_t> ranges;
    SetRanges(ranges, c.ranges);
    EXPECT_EQ(value.WriteSubsetFrom(ranges, source), c.status);
    EXPECT_EQ(Text(value), c.result);
  }
}

TEST(ByteString, WriteSubsetFromTakesAByteArrayAndItself)
{
  ByteString_t value;
  Assign(value, "abcdef");
  Array_t<IndexRange_t> ranges;
  SetRanges(ranges, {IndexRange_t(3, 4)});
  ArrayUA_t<Byte_t> array;
  FillByteArray(array, {'X', 'Y', 'Z'});
  EXPECT_TRUE(value.WriteSubsetFrom(ranges, array).IsGood());
  EXPECT_EQ(Text(value), "abcXYf");

  ArrayUA_t<Byte_t> shortArray;
  FillByteArray(shortArray, {'Q'});
  EXPECT_EQ(value.WriteSubsetFrom(ranges, shortArray), BadIndexRangeNoData);
  EXPECT_EQ(value.WriteSubsetFrom(ranges, Int32_t(1)), BadTypeMismatch);
  EXPECT_EQ(Text(value), "abcXYf");

  // Overlapping: bytes 0..3 written over 2..5.
  SetRanges(ranges, {IndexRange_t(2, 5)});
  EXPECT_TRUE(value.WriteSubsetFrom(ranges, value).IsGood());
  EXPECT_EQ(Text(value), "ababcX");
}

TEST(ByteString, CopyToAndCodec)
{
  ByteString_t value;
  Assign(value, std::string("\x00\x01\x02", 3));
  IntrusivePtr_t<BaseDataType_t> copy;
  ASSERT_TRUE(value.CopyTo(copy).IsGood());
  EXPECT_TRUE(*copy == value);
  uint16_t namespaceIndex = 1;
  EXPECT_EQ(copy->TypeId(namespaceIndex), 15u);
  EXPECT_EQ(namespaceIndex, 0);

  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  ASSERT_TRUE(value.Encode(codec, buffer).IsGood());
  ByteString_t decoded;
  ASSERT_TRUE(ByteString_t::Decode(buffer, codec, decoded).IsGood());
  EXPECT_TRUE(decoded == value);
  EXPECT_EQ(codec.calls, (std::vector<std::string>{"Encode(ByteString)", "Decode(ByteString)"}));
}

}  // namespace
