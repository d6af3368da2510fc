/*
 * Checks the scalar value classes from Boolean to Duration: how they compare, copy, cast, clone,
 * take index ranges and pass through a codec. Most checks go through references to BaseDataType_t,
 * so they exercise what generic code sees and not the typed shortcuts. Larger tests walk a table
 * of cases and name the failing row with SCOPED_TRACE. Where a refused call should be reported, a
 * TraceRecorder_t is created before the calls and read after them. Encoding runs against a
 * recording codec and a memory buffer, which show both the operation chosen and the bytes written.
 */
#include "types/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>

#include "runtime/safe_ref_count.h"
#include "tests/support/recording_codec.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/vector_buffer.h"

namespace {

using namespace travo;
using travo_test::TraceRecorder_t;

// Under IEEE rules this value is unequal even to itself, so a test that expects equality with it
// proves a rule of the value classes and not of the processor.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The generic comparisons of the slot operations: TypeId first, then the typed rule.
TEST(Numbers, ComparisonsDecideByTypeIdThenByNumber)
{
  // The members are references, so the compared objects must outlive the table. The two directions
  // of "greater" are separate flags because neither may hold for a pair that is also unequal.
  struct Case {
    const char* name;
    const BaseDataType_t& a;
    const BaseDataType_t& b;
    bool equal, aGreater, bGreater;
  };
  const Int32_t int5(5);
  const UInt32_t uint5(5);
  const Double_t double1(1.0);
  const Duration_t duration1(1.0);
  const Double_t nan1(kNaN), nan2(kNaN), one(1.0), plusZero(0.0), minusZero(-0.0);
  const Float_t floatNaN1(std::numeric_limits<float>::quiet_NaN()), floatNaN2(std::numeric_limits<float>::quiet_NaN());
  const Duration_t durationNaN1(kNaN), durationNaN2(kNaN);
  // The signed and unsigned byte rows guard each other: -1 read as unsigned would be 255 and sort
  // above 0, while 255 read as signed would be -1 and sort below it.
  const SByte_t sbyteMinus1(-1), sbyte0(0);
  const Byte_t byte255(255), byte0(0);
  const Int64_t int64Minus1(-1), int64Zero(0);
  const UInt64_t uint64Max(std::numeric_limits<uint64_t>::max()), uint64Zero(0);
  // Same idea at 16 bits: 0xFFFF is 65535 here and must exceed 1, though as a signed number it
  // would be -1.
  const Int16_t int16Minus(-300), int16Plus(300);
  const UInt16_t uint16High(0xFFFF), uint16Low(1);
  // A comparison made by subtracting would overflow on this pair, since the difference between the
  // two extremes does not fit in 32 bits.
  const Int32_t int32Min(std::numeric_limits<int32_t>::min()), int32Max(std::numeric_limits<int32_t>::max());
  const Boolean_t yes(true), no(false), alsoYes(true);
  const Byte_t byte1(1);
  const Boolean_t boolean1(true);
  // A row with three false flags is an unordered pair: the type ids differ, or just one side is
  // NaN. Code that sorts or filters values can therefore not conclude equality from "neither is
  // greater".
  const Case kCases[] = {
    {"Int32 5 vs UInt32 5", int5, uint5, false, false, false},
    {"Double vs Duration", double1, duration1, false, false, false},
    {"NaN vs NaN", nan1, nan2, true, false, false},
    {"NaN vs number", nan1, one, false, false, false},
    {"Float NaN vs NaN", floatNaN1, floatNaN2, true, false, false},
    {"Duration NaN vs NaN", durationNaN1, durationNaN2, true, false, false},
    {"+0 vs -0", plusZero, minusZero, true, false, false},
    {"SByte -1 vs 0", sbyteMinus1, sbyte0, false, false, true},
    {"Byte 255 vs 0", byte255, byte0, false, true, false},
    {"Int16 signed", int16Minus, int16Plus, false, false, true},
    {"UInt16 unsigned", uint16High, uint16Low, false, true, false},
    {"Int32 extremes", int32Min, int32Max, false, false, true},
    {"Int64 -1 vs 0", int64Minus1, int64Zero, false, false, true},
    {"UInt64 max vs 0", uint64Max, uint64Zero, false, true, false},
    {"Boolean true vs false", yes, no, false, true, false},
    {"Boolean equal values", yes, alsoYes, true, false, false},
    {"Byte 1 vs Boolean true", byte1, boolean1, false, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Equality is asked in both orders, because the left operand's class decides how the
    // comparison is made and the answer must not depend on which side it stands.
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
    EXPECT_EQ(c.a > c.b, c.aGreater);
    EXPECT_EQ(c.b > c.a, c.bGreater);
  }
}

// The same two objects give opposite answers here: the static type of the operands picks the
// comparison, and a reference to the Number_t<double> base reaches the plain floating-point one.
TEST(Numbers, HolderComparesByIeeeWhileTheClassesTakeTwoNaNsAsOneValue)
{
  const Double_t a(kNaN), b(kNaN);
  const Number_t<double>& holderA = a;
  const Number_t<double>& holderB = b;
  EXPECT_FALSE(holderA == holderB);
  EXPECT_TRUE(a == b);
}

TEST(Numbers, TypeIdsAndNumberQuery)
{
  struct Case { const BaseDataType_t& value; uint32_t typeId; bool isNumber; };
  const Boolean_t boolean;
  const SByte_t sbyte;
  const Byte_t byte;
  const Int16_t int16;
  const UInt16_t uint16;
  const Int32_t int32;
  const UInt32_t uint32;
  const Int64_t int64;
  const UInt64_t uint64;
  const Float_t real32;
  const Double_t real64;
  const Duration_t duration;
  // Duration has a type id of its own, 290, although it derives from Double_t. That is why a
  // Double and a Duration of 1.0 are unequal, while a cast from Duration to Double_t succeeds.
  const Case kCases[] = {
    {boolean, 1, false}, {sbyte, 2, true}, {byte, 3, true}, {int16, 4, true}, {uint16, 5, true},
    {int32, 6, true}, {uint32, 7, true}, {int64, 8, true}, {uint64, 9, true}, {real32, 10, true},
    {real64, 11, true}, {duration, 290, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typeId);
    // Starts at a value no row expects, so the check for 0 proves that TypeId writes the namespace
    // index and does not merely leave it alone.
    uint16_t namespaceIndex = 99;
    EXPECT_EQ(c.value.TypeId(namespaceIndex), c.typeId);
    EXPECT_EQ(namespaceIndex, 0);
    EXPECT_EQ(c.value.IsNumber(), c.isNumber);
    EXPECT_FALSE(c.value.IsArray());
  }
}

TEST(Numbers, DefaultsAreZeroAndSettersStore)
{
  EXPECT_EQ(Int32_t().Value(), 0);
  EXPECT_EQ(Double_t().Value(), 0.0);
  EXPECT_FALSE(Boolean_t().Value());
  Int32_t value;
  // Plain assignment of a number and the Value setter are two ways to the same store, so both are
  // read back.
  value = -7;
  EXPECT_EQ(value.Value(), -7);
  value.Value(12);
  EXPECT_EQ(value.Value(), 12);
  Boolean_t flag;
  EXPECT_TRUE(flag.Value(true).IsGood());
  EXPECT_TRUE(flag.Value());
  const UInt32_t copied(UInt32_t(0xDEADBEEFu));
  EXPECT_EQ(copied.Value(), 0xDEADBEEFu);
  const Duration_t duration(Duration_t(2.5));
  EXPECT_EQ(duration.Value(), 2.5);
}

TEST(Numbers, CopyFromTakesOnlyTheOwnClassOrADerivedOne)
{
  // Has to exist before the refused copies below, since their reports are counted at the end.
  TraceRecorder_t recorder;
  Double_t target(1.0);
  // A Duration is a Double, so its number is taken over; the target stays a Double_t and merely
  // becomes 3.5.
  EXPECT_TRUE(target.CopyFrom(static_cast<const BaseDataType_t&>(Duration_t(3.5))).IsGood());
  EXPECT_EQ(target.Value(), 3.5);

  Duration_t duration(4.0);
  // The opposite direction is refused: a Double_t need not be a Duration_t, and the target keeps
  // 4.0.
  EXPECT_EQ(duration.CopyFrom(static_cast<const BaseDataType_t&>(Double_t(9.0))), BadTypeMismatch);
  EXPECT_EQ(duration.Value(), 4.0);

  Int32_t int32(3);
  // The number 8 would fit an Int32 without loss. The class decides, not the range, so there is no
  // silent conversion between number types.
  EXPECT_EQ(int32.CopyFrom(static_cast<const BaseDataType_t&>(UInt32_t(8))), BadTypeMismatch);
  EXPECT_EQ(int32.Value(), 3);

  Boolean_t flag(true);
  // A Byte of 0 would have cleared the flag if it were converted; the flag staying true shows that
  // the refusal happens before the store.
  EXPECT_EQ(flag.CopyFrom(static_cast<const BaseDataType_t&>(Byte_t(0))), BadTypeMismatch);
  EXPECT_TRUE(flag.Value());

  std::vector<TraceRecorder_t::Report_t> reports = recorder.Reports();
  // Three refusals give three reports in call order, and the accepted copy adds none. The reported
  // function names the class of the target, so Duration_t reports under its own name and not under
  // that of Double_t.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].function, "travo::Duration_t::CopyFrom");
  EXPECT_EQ(reports[1].function, "travo::Int32_t::CopyFrom");
  EXPECT_EQ(reports[2].function, "travo::Boolean_t::CopyFrom");
  EXPECT_EQ(recorder.CountReports(BadTypeMismatch), 3u);
}

TEST(Numbers, CastsFollowTheClassTree)
{
  Duration_t duration(1.0);
  BaseDataType_t* value = &duration;
  EXPECT_EQ(RuntimeCast<Duration_t*>(value), &duration);
  EXPECT_EQ(RuntimeCast<Double_t*>(value), &duration);
  // The number holder is a node of the class tree as well, so a cast can stop there; the holder of
  // another number type, tried below, is on a different branch.
  EXPECT_EQ(RuntimeCast<Number_t<double>*>(value), &duration);
  EXPECT_EQ(RuntimeCast<BaseDataType_t*>(value), value);
  EXPECT_EQ(RuntimeCast<Number_t<float>*>(value), nullptr);

  Double_t real(1.0);
  // What counts is the class the object was made with, not the pointer's type: this one was made
  // as a Double_t, so the step down to Duration_t gives null.
  EXPECT_EQ(RuntimeCast<const Duration_t*>(static_cast<const BaseDataType_t*>(&real)), nullptr);

  // A counted value is an object of the wrapper class SafeRefCount_t<UInt32_t>. The casts below
  // must see through the wrapper to the value class beneath it.
  IntrusivePtr_t<UInt32_t> counted(new (std::nothrow) SafeRefCount_t<UInt32_t>(), true);
  ASSERT_TRUE(counted.is_set());
  EXPECT_EQ(RuntimeCast<const Int32_t*>(static_cast<const BaseDataType_t*>(counted.get())), nullptr);
  EXPECT_EQ(RuntimeCast<const UInt32_t*>(static_cast<const BaseDataType_t*>(counted.get())), counted.get());
  // A null pointer passes through as null, so callers can cast first and test once.
  EXPECT_EQ(RuntimeCast<Int32_t*>(static_cast<BaseDataType_t*>(nullptr)), nullptr);
}

TEST(Numbers, CopyToClonesTheSameClassAndReplacesTheDestination)
{
  IntrusivePtr_t<BaseDataType_t> destination;
  Duration_t duration(7.0);
  ASSERT_TRUE(duration.CopyTo(destination).IsGood());
  ASSERT_TRUE(destination.is_set());
  // The clone is a Duration_t and not just a Double_t with the same number; otherwise the
  // comparison by type id in the next check would fail.
  EXPECT_NE(RuntimeCast<const Duration_t*>(destination.get()), nullptr);
  EXPECT_TRUE(*destination == duration);

  // A destination that holds the source itself ends up with a new copy; the old one
  // stays alive only through the caller's own holder.
  IntrusivePtr_t<BaseDataType_t> source = destination;
  // Before the call both holders share one object with a count of 2. The destination lets go of it
  // and takes a new copy, so afterwards each object has a count of 1. Without the second holder
  // the source could be freed while it is being copied.
  ASSERT_TRUE(source->CopyTo(destination).IsGood());
  EXPECT_NE(destination.get(), source.get());
  EXPECT_EQ(source->RefCount(), 1);
  EXPECT_EQ(destination->RefCount(), 1);
  EXPECT_TRUE(*destination == *source);
}

TEST(Numbers, ScalarRefusesANonEmptyIndexRange)
{
  TraceRecorder_t recorder;
  Array_t<IndexRange_t> range;
  ASSERT_TRUE(range.Initialise(1).IsGood());
  // One range is enough to be refused, even one that starts at 0, because a scalar has no elements
  // to select.
  range[0] = IndexRange_t(0, 1);
  Int32_t value(4);
  IntrusivePtr_t<BaseDataType_t> destination;
  // Reading and writing answer with different statuses for the same mistake: no data for a read,
  // an invalid range for a write. Neither changes its target.
  EXPECT_EQ(value.WriteSubsetTo(range, destination), BadIndexRangeNoData);
  EXPECT_FALSE(destination.is_set());
  EXPECT_EQ(value.WriteSubsetFrom(range, Int32_t(9)), BadIndexRangeInvalid);
  EXPECT_EQ(value.Value(), 4);

  // An array that was not initialised has no ranges, which stands for the whole value, so both
  // operations then act as plain copies.
  Array_t<IndexRange_t> none;
  EXPECT_TRUE(value.WriteSubsetTo(none, destination).IsGood());
  ASSERT_TRUE(destination.is_set());
  EXPECT_TRUE(*destination == value);
  EXPECT_TRUE(value.WriteSubsetFrom(none, Int32_t(9)).IsGood());
  EXPECT_EQ(value.Value(), 9);
}

// Each class hands itself to the codec operation of its own class; a Duration is a Double.
TEST(Numbers, EncodeUsesTheCodecOperationOfTheClass)
{
  struct Case { const BaseDataType_t& value; const char* call; std::vector<uint8_t> bytes; };
  const Boolean_t yes(true);
  const SByte_t sbyte(-2);
  const UInt16_t uint16(0x1234);
  const Int32_t int32(-2);
  const UInt64_t uint64(0x0102030405060708ull);
  const Double_t real(1.0);
  const Duration_t duration(1.0);
  // In each row the first byte is the type id and the number follows with its lowest byte first.
  // For example, Int32 -2 is 0xFFFFFFFE and gives FE FF FF FF, and the double 1.0 ends in F0 3F.
  // The Duration row starts with 11 and not 290, so its own type is not visible in the bytes.
  const Case kCases[] = {
    {yes, "Encode(Boolean)", {1, 1}},
    {sbyte, "Encode(SByte)", {2, 0xFE}},
    {uint16, "Encode(UInt16)", {5, 0x34, 0x12}},
    {int32, "Encode(Int32)", {6, 0xFE, 0xFF, 0xFF, 0xFF}},
    {uint64, "Encode(UInt64)", {9, 8, 7, 6, 5, 4, 3, 2, 1}},
    {real, "Encode(Double)", {11, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
    {duration, "Encode(Double)", {11, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.call);
    // Fresh for each row, so that the recorded calls and bytes belong to one value.
    travo_test::RecordingCodec_t codec;
    travo_test::VectorBuffer_t buffer;
    ASSERT_TRUE(c.value.Encode(codec, buffer).IsGood());
    EXPECT_EQ(codec.calls, std::vector<std::string>{c.call});
    EXPECT_EQ(buffer.Bytes(), c.bytes);
  }
}

// The ASSERT macros leave just this helper when they fail; the calling test goes on with its next
// value.
template <typename X>
void ExpectRoundTrip(const X& value)
{
  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  ASSERT_TRUE(value.Encode(codec, buffer).IsGood());
  X decoded;
  ASSERT_TRUE(X::Decode(buffer, codec, decoded).IsGood());
  // Uses the equality of the value class, not of the bare number, which is what lets the NaN case
  // pass.
  EXPECT_TRUE(decoded == value);
  // A decode that read too little could still yield the right number; leftover bytes would give it
  // away.
  EXPECT_EQ(buffer.UnreadCount(), 0u);
}

TEST(Numbers, DecodeReadsWhatEncodeWrote)
{
  ExpectRoundTrip(Boolean_t(true));
  ExpectRoundTrip(SByte_t(-128));
  ExpectRoundTrip(Byte_t(200));
  ExpectRoundTrip(Int16_t(-32768));
  ExpectRoundTrip(UInt16_t(65535));
  ExpectRoundTrip(Int32_t(-123456));
  // Above 2147483647, so a detour through a signed 32-bit number would show.
  ExpectRoundTrip(UInt32_t(4000000000u));
  ExpectRoundTrip(Int64_t(std::numeric_limits<int64_t>::min()));
  ExpectRoundTrip(UInt64_t(std::numeric_limits<uint64_t>::max()));
  ExpectRoundTrip(Float_t(-1.5f));
  ExpectRoundTrip(Double_t(kNaN));
  ExpectRoundTrip(Duration_t(250.0));
}

TEST(Numbers, DecodeFailureComesFromTheCodecAndKeepsTheValue)
{
  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  // The 6 announces an Int32, which needs four bytes, but two follow.
  buffer.SetBytes({6, 1, 2});  // an Int32 cut short
  Int32_t value(77);
  EXPECT_EQ(Int32_t::Decode(buffer, codec, value), BadDecodingError);
  EXPECT_EQ(value.Value(), 77);
  // Makes the codec fail with a chosen status, which Encode must hand on unchanged instead of
  // replacing it with one of its own.
  codec.FailWith(BadEncodingLimitsExceeded);
  EXPECT_EQ(value.Encode(codec, buffer), BadEncodingLimitsExceeded);
}

}  // namespace

namespace {

// A value made as a plain object is never counted: counting it is a programming error.
TEST(NumbersDeathTest, CountingAPlainValueHalts)
{
  travo::Int32_t plain(1);
  // EXPECT_DEATH runs its statement in a child process, so the halt ends that child and the next
  // check still finds the plain object intact.
  EXPECT_DEATH(plain.AddRef(), "");
  EXPECT_DEATH(plain.Release(), "");
}

}  // namespace
