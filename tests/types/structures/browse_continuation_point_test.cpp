/*
 * Checks the continuation point of a browse, which is a byte string that can also hold an unpacked
 * browse state. SetState fills the state directly on the server side, while bytes from a client
 * are packed in first and become a state only through DecodeState. IsValid tells whether a state
 * is held, and encoding writes either the state or, without one, the raw bytes. The tests follow
 * both ways in, then cover damaged bytes, comparison, copying and failures of SetState.
 */
#include <gtest/gtest.h>

#include "tests/support/trace_recorder.h"
#include "tests/support/failing_new.h"
#include "tests/types/structures/structure_samples.h"
#include "types/browse_continuation_point.h"

using namespace travo;
using namespace structures_test;

namespace {

// The state of a browse of ns=0;i=85 forward over ns=0;i=33 with subtypes, all node
// classes, result mask 63, ten references per node, resuming at reference ten.
BrowseDescription_t Description()
{
  BrowseDescription_t description;
  description.NodeId() = Numeric(0, 85);
  description.BrowseDirection().Value() = BrowseDirection_t::Forward;
  description.ReferenceTypeId() = Numeric(0, 33);
  description.IncludeSubtypes().Value(true);
  description.ResultMask() = 63u;
  return description;
}

// The 27 bytes in order: null view (00 00), node 85 (00 55), direction as Int32 (0 is forward),
// reference type 33 (00 21), subtypes (01), node class mask 0, result mask 63 (3F), ten references
// per node, reference index ten (0A each).
const char* kState = "00 00 00 55 00 00 00 00 00 21 01 00 00 00 00 3F 00 00 00 0A 00 00 00 0A 00 00 00";

// A point as BrowseNext makes it from a client's byte string.
void Pack(BrowseContinuationPoint_t& point, const Bytes_t& bytes)
{
  ByteString_t wire;
  ASSERT_TRUE(wire.CopyFrom(bytes.data(), int32_t(bytes.size())).IsGood());
  ASSERT_TRUE(point.CopyFrom(wire).IsGood());
}

}  // namespace

TEST(BrowseContinuationPointTest, SetStateEncodesTheStateAsAByteString)
{
  BrowseContinuationPoint_t point;
  EXPECT_FALSE(point.IsValid());
  ASSERT_TRUE(point.SetState(IntrusivePtr_t<NodeId_t>(), Description(), 10, 10).IsGood());
  EXPECT_TRUE(point.IsValid());
  ASSERT_TRUE(point.ViewId().is_set());  // the missing view became the null NodeId
  EXPECT_TRUE(point.ViewId()->IsNull());
  // On the wire the state is wrapped as a byte string, so its length of 27 comes first.
  EXPECT_EQ(Hex(Body(point)), Hex(Concat({UInt32Bytes(27), FromHex(kState)})));
}

TEST(BrowseContinuationPointTest, ClientBytesUnpackIntoAnEqualPoint)
{
  BrowseContinuationPoint_t stored;
  ASSERT_TRUE(stored.SetState(IntrusivePtr_t<NodeId_t>(), Description(), 10, 10).IsGood());

  BrowseContinuationPoint_t returned;
  Pack(returned, FromHex(kState));
  // Packing only stores the bytes; the state has to be decoded before the point can be used.
  EXPECT_FALSE(returned.IsValid());
  ASSERT_TRUE(returned.DecodeState().IsGood());
  EXPECT_TRUE(returned.IsValid());
  // A successful decode consumes the bytes: the point now holds the state alone.
  EXPECT_TRUE(returned.IsNull());
  EXPECT_TRUE(returned == stored);
  // The same comparison through the base class has to reach the one for points.
  EXPECT_TRUE(static_cast<const BaseDataType_t&>(returned) == stored);
  EXPECT_EQ(returned.MaxReferencesPerNode().Value(), 10u);
  EXPECT_EQ(returned.ReferenceIndex().Value(), 10u);
}

TEST(BrowseContinuationPointTest, DecodeStateOfPointsWithoutStateBytes)
{
  BrowseContinuationPoint_t empty;
  EXPECT_TRUE(empty.DecodeState().IsGood());
  EXPECT_FALSE(empty.IsValid());

  BrowseContinuationPoint_t unpacked;
  ASSERT_TRUE(unpacked.SetState(IntrusivePtr_t<NodeId_t>(), Description(), 10, 10).IsGood());
  // Decoding without bytes succeeds yet drops the state that SetState stored, so DecodeState must
  // not be called on a point that is already unpacked.
  EXPECT_TRUE(unpacked.DecodeState().IsGood());
  EXPECT_FALSE(unpacked.IsValid());
}

TEST(BrowseContinuationPointTest, MalformedBytesLeaveThePointInvalidWithItsBytes)
{
  const Bytes_t state = FromHex(kState);
  // Tries each proper prefix from 1 to 26 bytes. Length 0 is left out because a point without
  // bytes decodes with a good status.
  for (size_t length = 1; length < state.size(); ++length) {
    SCOPED_TRACE(length);
    BrowseContinuationPoint_t point;
  Pack(point, Bytes_t(state.begin(), state.begin() + length));
    Status_t status = point.DecodeState();
    EXPECT_TRUE(status.IsBad());
    if (length == 5) {
      EXPECT_EQ(status, BadDecodingError);  // runs out inside the direction
    }
    EXPECT_FALSE(point.IsValid());
    // A failed decode keeps the bytes, unlike a successful one, which consumes them.
    EXPECT_EQ(point.Length(), int32_t(length));
  }
}

TEST(BrowseContinuationPointTest, TrailingBytesAreIgnored)
{
  BrowseContinuationPoint_t plain;
  Pack(plain, FromHex(kState));
  BrowseContinuationPoint_t longer;
  // 31 bytes, of which decoding reads the first 27.
  Pack(longer, Concat({FromHex(kState), FromHex("DE AD BE EF")}));
  ASSERT_TRUE(plain.DecodeState().IsGood());
  ASSERT_TRUE(longer.DecodeState().IsGood());
  EXPECT_TRUE(plain == longer);
}

TEST(BrowseContinuationPointTest, UnknownDirectionUnpacksAsInvalid)
{
  Bytes_t state = FromHex(kState);
  // Offset 4 is the low byte of the Int32 direction, after two bytes each for the view and the
  // node, so the direction becomes 9.
  state[4] = 9;
  BrowseContinuationPoint_t point;
  Pack(point, state);
  ASSERT_TRUE(point.DecodeState().IsGood());
  EXPECT_EQ(point.BrowseDescription().BrowseDirection().Value(), BrowseDirection_t::Invalid);
}

// The store finds a point by its state; bytes and plain byte strings play no part.
TEST(BrowseContinuationPointTest, EqualityIsThatOfTheState)
{
  BrowseContinuationPoint_t a;
  BrowseContinuationPoint_t b;
  // An explicit null view here and a missing one below give equal states, because SetState turns
  // the missing view into the null NodeId.
  ASSERT_TRUE(a.SetState(Numeric(0, 0), Description(), 10, 10).IsGood());
  ASSERT_TRUE(b.SetState(IntrusivePtr_t<NodeId_t>(), Description(), 10, 10).IsGood());
  // Gives b bytes that a does not have; they neither remove its state nor affect the comparison.
  ASSERT_TRUE(b.CopyFrom(reinterpret_cast<const uint8_t*>("\x01\x02"), 2).IsGood());
  EXPECT_TRUE(a == b);
  // Only the reference index differs now, 11 against 10.
  ASSERT_TRUE(b.SetState(IntrusivePtr_t<NodeId_t>(), Description(), 10, 11).IsGood());
  EXPECT_FALSE(a == b);

  BrowseContinuationPoint_t packed;
  Pack(packed, FromHex("01 02"));
  ByteString_t plain;
  ASSERT_TRUE(plain.CopyFrom(packed).IsGood());
  // The two hold the same bytes 01 02, yet a point and a plain byte string are unequal from either
  // side.
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(packed) == plain);
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(plain) == packed);
  // Starts at 3 so that the 0 expected below must have been written by TypeId.
  uint16_t namespaceIndex = 3;
  EXPECT_EQ(packed.TypeId(namespaceIndex), 521u);
  EXPECT_EQ(namespaceIndex, 0u);
}

TEST(BrowseContinuationPointTest, TwoValidPointsAreNeverOrdered)
{
  BrowseContinuationPoint_t a;
  BrowseContinuationPoint_t b;
  // Every number given to a exceeds its counterpart in b, so an ordering by members would have
  // answered true.
  ASSERT_TRUE(a.SetState(Numeric(1, 9), Description(), 20, 20).IsGood());
  ASSERT_TRUE(b.SetState(Numeric(0, 1), Description(), 10, 10).IsGood());
  EXPECT_FALSE(a > b);
}

TEST(BrowseContinuationPointTest, CopiesCarryTheStateNotTheBytes)
{
  BrowseContinuationPoint_t packed;
  Pack(packed, FromHex(kState));
  IntrusivePtr_t<BaseDataType_t> copy;
  ASSERT_TRUE(packed.CopyTo(copy).IsGood());
  const BrowseContinuationPoint_t* typed = RuntimeCast<const BrowseContinuationPoint_t*>(copy.get());
  ASSERT_NE(typed, nullptr);
  // A point copied before decoding arrives with neither bytes nor state, so decode first if the
  // copy is to be of use.
  EXPECT_TRUE(typed->IsNull());
  EXPECT_FALSE(typed->IsValid());

  ASSERT_TRUE(packed.DecodeState().IsGood());
  ASSERT_TRUE(packed.CopyTo(copy).IsGood());
  // Fetched again, because the second CopyTo may have put another object behind the pointer.
  typed = RuntimeCast<const BrowseContinuationPoint_t*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_TRUE(typed->IsValid());
  EXPECT_TRUE(*typed == packed);
  EXPECT_NE(typed->ViewId().get(), packed.ViewId().get());
}

TEST(BrowseContinuationPointTest, OnlyAPointIsAcceptedAsAnyValue)
{
  travo_test::TraceRecorder_t recorder;
  BrowseContinuationPoint_t point;
  ByteString_t plain;
  // The cast selects the overload for any data type. The one for byte strings, used by Pack, does
  // accept a plain byte string.
  EXPECT_EQ(point.CopyFrom(static_cast<const BaseDataType_t&>(plain)), BadTypeMismatch);
  ASSERT_EQ(recorder.CountReports(BadTypeMismatch), 1u);
  EXPECT_EQ(recorder.Reports()[0].function, "travo::BrowseContinuationPoint_t::CopyFrom");
}

TEST(BrowseContinuationPointTest, InvalidPointWritesItsBytesUnchanged)
{
  BrowseContinuationPoint_t packed;
  Pack(packed, FromHex("01 02 03"));
  EXPECT_EQ(Hex(Body(packed)), "03 00 00 00 01 02 03");
  BrowseContinuationPoint_t empty;
  // Without bytes or state the length is written as -1, the null byte string, and not as 0.
  EXPECT_EQ(Hex(Body(empty)), "FF FF FF FF");
}

TEST(BrowseContinuationPointTest, SetStateRefusesADescriptionWithoutNode)
{
  travo_test::TraceRecorder_t recorder;
  BrowseContinuationPoint_t point;
  EXPECT_EQ(point.SetState(IntrusivePtr_t<NodeId_t>(), BrowseDescription_t(), 10, 10), BadUnexpectedError);
  EXPECT_FALSE(point.IsValid());
}

TEST(BrowseContinuationPointTest, SetStateWithoutMemoryForTheNullView)
{
  BrowseContinuationPoint_t point;
  // Built before the failing allocator is set up, since making the description allocates node ids
  // of its own.
  BrowseDescription_t description = Description();
  // The first allocation in SetState is the null NodeId that stands in for the missing view.
  failing_new::FailingNew_t failing(1);
  EXPECT_EQ(point.SetState(IntrusivePtr_t<NodeId_t>(), description, 10, 10), BadOutOfMemory);
  EXPECT_FALSE(point.IsValid());
}
