/*
 * Checks the structures of the Browse and TranslateBrowsePaths services: descriptions, references,
 * views, paths and results. Bodies are written out as hex, so the tests fix the wire layout as
 * well as the rules about members that may be absent. Encoding is often more lenient than copying:
 * a reference or view with unset ids still encodes, with null ids in their place, but cannot be
 * copied. The last tests cover the continuation point in a result, which may be a plain byte
 * string or an unpacked browse state.
 */
#include <gtest/gtest.h>

#include "tests/support/trace_recorder.h"
#include "tests/types/structures/structure_samples.h"
#include "types/browse_continuation_point.h"

using namespace travo;
using namespace structures_test;

namespace {

// A browse description body: NodeId ns=0;i=85, the given direction as Int32, the
// reference type ns=0;i=33, IncludeSubtypes, NodeClassMask 0, ResultMask 63.
Bytes_t DescriptionBody(const char* directionHex)
{
  return Concat({FromHex("00 55"), FromHex(directionHex), FromHex("00 21 01 00 00 00 00 3F 00 00 00")});
}

}  // namespace

TEST(BrowseDescriptionTest, DirectionOutsideTheMembersDecodesAsInvalid)
{
  // Read as Int32 these are 7 and -1, one above and one below the known directions.
  const char* kDirections[] = {"07 00 00 00", "FF FF FF FF"};
  for (const char* direction : kDirections) {
    SCOPED_TRACE(direction);
    BrowseDescription_t description;
    // Starts at 99 so that the 0 expected below must come from the decode. Nothing may be left
    // unread although the direction was unknown.
    uint32_t unread = 99;
    EXPECT_TRUE(DecodeFrom(DescriptionBody(direction), description, &unread).IsGood());
    EXPECT_EQ(unread, 0u);
    EXPECT_EQ(description.BrowseDirection().Value(), BrowseDirection_t::Invalid);
    EXPECT_EQ(description.ResultMask().Value(), 63u);
  }
}

TEST(BrowseDescriptionTest, NodeClassTest)
{
  struct Case {
    uint32_t mask, nodeClass;
    bool included;
  };
  // A mask of 0 admits any class. Otherwise the class has to be a single bit that the mask
  // contains: 128 passes under 0xFF, while 256 lies outside it. Sharing a bit is not enough: 3
  // overlaps 0x02, and 6 (2 + 4) lies wholly inside 0xFF, yet both are excluded.
  const Case kCases[] = {
      {0, 0, true},    {0, 3, true},      {0, 1000, true},  {0x02, 2, true},  {0x02, 3, false},
      {0x02, 1, false}, {0x02, 0, false}, {0xFF, 128, true}, {0xFF, 256, false}, {0x80, 128, true},
      {0xFF, 6, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " class " << c.nodeClass);
    BrowseDescription_t description;
    description.NodeClassMask() = c.mask;
    EXPECT_EQ(description.IsNodeClassIncluded(c.nodeClass), c.included);
  }
}

// The node to browse is required both ways; the reference type is optional.
TEST(BrowseDescriptionTest, NodeIsRequiredReferenceTypeIsNot)
{
  travo_test::TraceRecorder_t recorder;
  BrowseDescription_t empty;
  Status_t status;
  // The node is the first field, so its absence is found before a single byte is written.
  EXPECT_TRUE(Body(empty, status).empty());
  EXPECT_EQ(status, BadEncodingError);
  BrowseDescription_t target;
  Fill(target);
  EXPECT_EQ(target.CopyFrom(empty), BadUnexpectedError);
  // The node is checked before anything is copied, so the target keeps the mask that Fill gave it.
  EXPECT_EQ(target.ResultMask().Value(), 63u);
  EXPECT_EQ(recorder.CountReports(BadUnexpectedError), 1u);

  BrowseDescription_t source;
  Fill(source);
  source.ReferenceTypeId().reset();
  EXPECT_TRUE(target.CopyFrom(source).IsGood());
  // An optional member missing in the source is cleared in the target, not left at its old value.
  EXPECT_FALSE(target.ReferenceTypeId().is_set());
  ASSERT_TRUE(target.NodeId().is_set());
  EXPECT_NE(target.NodeId().get(), source.NodeId().get());
}

TEST(ReferenceDescriptionTest, NodeClassIsTakenFrom0To128)
{
  struct Case {
    const char* nodeClass;
    uint32_t expected;
    int32_t value;
  };
  // 0x80 is 128, the highest class accepted, and 0x81 is 129. After the refusal the member reads
  // 0, not the value from the wire.
  const Case kCases[] = {{"03 00 00 00", Good, 3}, {"80 00 00 00", Good, 128}, {"81 00 00 00", BadDecodingError, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.nodeClass);
    ReferenceDescription_t reference;
    // In front of the class: reference type 35 (00 23), the forward flag, node 5001 in namespace
    // 2, a browse name with a null text and an empty display name. The type definition, node 63,
    // follows it.
    Bytes_t body = Concat({FromHex("00 23 01 01 02 89 13 02 00 FF FF FF FF 00"), FromHex(c.nodeClass),
                           FromHex("00 3F")});
    EXPECT_EQ(DecodeFrom(body, reference).Value(), c.expected);
    EXPECT_EQ(reference.NodeClass().Value(), c.value);
  }
}

// What the browse leaves unset still goes out, but a reference without its type (or
// with a type definition without NodeId) cannot be copied.
TEST(ReferenceDescriptionTest, DefaultEncodesButDoesNotCopy)
{
  travo_test::TraceRecorder_t recorder;
  ReferenceDescription_t reference;
  SetExpanded(reference.NodeId(), 2, 5001);
  Status_t status;
  // Twenty bytes: null reference type (2), forward flag (1), node (4), browse name (6), display
  // name (1), node class (4), null type definition (2).
  EXPECT_EQ(Hex(Body(reference, status)), "00 00 00 01 02 89 13 00 00 FF FF FF FF 00 00 00 00 00 00 00");
  EXPECT_TRUE(status.IsGood());
  ReferenceDescription_t copy;
  EXPECT_EQ(copy.CopyFrom(reference), BadUnexpectedError);

  // Removes the first obstacle, so the second copy gets as far as the type definition.
  reference.ReferenceTypeId() = Numeric(0, 35);
  EXPECT_EQ(copy.CopyFrom(reference), BadUnexpectedError);  // the type definition has no NodeId
  EXPECT_EQ(recorder.CountReports(BadUnexpectedError), 2u);
}

TEST(ViewDescriptionTest, DefaultEncodesYetCopiesOnlyOnceDecoded)
{
  travo_test::TraceRecorder_t recorder;
  ViewDescription_t view;
  Bytes_t body = Body(view);
  // Two bytes for the null view id, eight for the timestamp, four for the version.
  EXPECT_EQ(Hex(body), "00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  ViewDescription_t copy;
  EXPECT_EQ(copy.CopyFrom(view), BadUnexpectedError);

  ViewDescription_t decoded;
  ASSERT_TRUE(DecodeFrom(body, decoded).IsGood());
  // The decoder creates a NodeId object even for the null id. That object is what the default view
  // lacks and the copy requires.
  ASSERT_TRUE(decoded.ViewId().is_set());
  EXPECT_TRUE(decoded.ViewId()->IsNull());
  EXPECT_TRUE(copy.CopyFrom(decoded).IsGood());
  EXPECT_TRUE(copy == decoded);
}

TEST(BrowsePathTest, StartingNodeIsRequired)
{
  travo_test::TraceRecorder_t recorder;
  BrowsePath_t path;
  Fill(path);
  path.StartingNode().reset();
  Status_t status;
  EXPECT_TRUE(Body(path, status).empty());
  EXPECT_EQ(status, BadEncodingError);
  BrowsePath_t copy;
  EXPECT_EQ(copy.CopyFrom(path), BadUnexpectedError);
  // The refusal comes before the path steps are copied.
  EXPECT_EQ(copy.RelativePath().Count(), 0u);
}

TEST(BrowsePathTest, PathStepsTravelAsTheStandardsRelativePath)
{
  BrowsePath_t path;
  Fill(path);
  // NodeId 84, one step: type 47, inverse, subtypes, target name "Server".
  EXPECT_EQ(Hex(Body(path)),
            "00 54 01 00 00 00 00 2F 01 01 00 00 06 00 00 00 53 65 72 76 65 72");
}

TEST(BrowseResultTest, EmptyContinuationPointIsAbsent)
{
  BrowseResult_t result;
  // Status, continuation point and reference count, four bytes each. A point of length 0 is read
  // as absent and therefore goes back out with length -1, so this body does not survive a round
  // trip byte for byte.
  ASSERT_TRUE(DecodeFrom(FromHex("00 00 00 00  00 00 00 00  00 00 00 00"), result).IsGood());
  EXPECT_FALSE(result.ContinuationPoint().is_set());
  EXPECT_EQ(Hex(Body(result)), "00 00 00 00 FF FF FF FF 00 00 00 00");

  ASSERT_TRUE(DecodeFrom(FromHex("00 00 00 00  02 00 00 00 AB CD  00 00 00 00"), result).IsGood());
  ASSERT_TRUE(result.ContinuationPoint().is_set());
  EXPECT_EQ(result.ContinuationPoint()->Length(), 2);
}

TEST(BrowseResultTest, ContinuationPointsCompareByTheirBytes)
{
  BrowseResult_t a;
  BrowseResult_t b;
  EXPECT_TRUE(a == b);
  a.StatusCode() = 2u;
  b.StatusCode() = 1u;
  EXPECT_TRUE(a > b);  // two absent points do not stop the other members
  b.StatusCode() = 2u;
  a.StatusCode() = 3u;
  // Now a has a point and b has none: they are unequal, and a is not greater despite its status of
  // 3 against 2.
  a.ContinuationPoint() = New<ByteString_t>();
  ASSERT_TRUE(a.ContinuationPoint()->CopyFrom(reinterpret_cast<const uint8_t*>("\x01"), 1).IsGood());
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a > b);
  b.ContinuationPoint() = New<ByteString_t>();
  ASSERT_TRUE(b.ContinuationPoint()->CopyFrom(reinterpret_cast<const uint8_t*>("\x02"), 1).IsGood());
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(b > a);  // greater bytes, but not a greater status
  // Greater needs both members to be greater: status 4 against 3, and bytes 02 against 01.
  b.StatusCode() = 4u;
  EXPECT_TRUE(b > a);
  // With the status equal on both sides, only the continuation points decide the comparison below.
  a.StatusCode() = 4u;

  // An unpacked point plays no part: only its bytes count.
  IntrusivePtr_t<BrowseContinuationPoint_t> point = New<BrowseContinuationPoint_t>();
  ASSERT_TRUE(point->CopyFrom(reinterpret_cast<const uint8_t*>("\x02"), 1).IsGood());
  a.ContinuationPoint() = IntrusivePtr_t<ByteString_t>(point);
  EXPECT_TRUE(a == b);
}

TEST(BrowseResultTest, CopyTakesBytesOnly)
{
  BrowseResult_t source;
  BrowseResult_t target;
  target.ContinuationPoint() = New<ByteString_t>();
  EXPECT_TRUE(target.CopyFrom(source).IsGood());
  // An absent point in the source clears the one that the target held.
  EXPECT_FALSE(target.ContinuationPoint().is_set());

  // A packed point held by the source arrives as a plain byte string of its bytes.
  IntrusivePtr_t<BrowseContinuationPoint_t> point = New<BrowseContinuationPoint_t>();
  BrowseDescription_t description;
  Fill(description);
  ASSERT_TRUE(point->SetState(IntrusivePtr_t<NodeId_t>(), description, 10, 10).IsGood());
  // The bytes are added after SetState, so the point holds a state and two unrelated bytes at
  // once.
  ASSERT_TRUE(point->CopyFrom(reinterpret_cast<const uint8_t*>("\x07\x08"), 2).IsGood());
  source.ContinuationPoint() = IntrusivePtr_t<ByteString_t>(point);
  ASSERT_TRUE(target.CopyFrom(source).IsGood());
  ASSERT_TRUE(target.ContinuationPoint().is_set());
  // The cast yields null because the target received a plain ByteString_t, which carries no state.
  EXPECT_EQ(RuntimeCast<const BrowseContinuationPoint_t*>(target.ContinuationPoint().get()), nullptr);
  EXPECT_EQ(target.ContinuationPoint()->Length(), 2);

  // An object already held is overwritten in place, for every holder of it.
  IntrusivePtr_t<ByteString_t> shared = target.ContinuationPoint();
  ASSERT_TRUE(point->CopyFrom(reinterpret_cast<const uint8_t*>("\x09"), 1).IsGood());
  ASSERT_TRUE(target.CopyFrom(source).IsGood());
  EXPECT_EQ(target.ContinuationPoint().get(), shared.get());
  // The earlier holder sees the new single byte, so whoever keeps this pointer must expect a later
  // copy to change it.
  EXPECT_EQ(shared->Length(), 1);
  EXPECT_EQ(shared->Data()[0], 0x09);
}

TEST(BrowseResultTest, HeldContinuationPointWritesItsPackedState)
{
  IntrusivePtr_t<BrowseContinuationPoint_t> point = New<BrowseContinuationPoint_t>();
  BrowseDescription_t description;
  Fill(description);
  ASSERT_TRUE(point->SetState(IntrusivePtr_t<NodeId_t>(), description, 10, 3).IsGood());
  BrowseResult_t result;
  result.ContinuationPoint() = IntrusivePtr_t<ByteString_t>(point);
  Bytes_t body = Body(result);
  // Skips the four status bytes to reach the length of the point: 0x1B = 27, the size of the
  // encoded state.
  EXPECT_EQ(Hex(Bytes_t(body.begin() + 4, body.begin() + 8)), "1B 00 00 00");
  // Status, length prefix, state and the count of an empty reference list, 39 bytes in all.
  EXPECT_EQ(body.size(), 4u + 4u + 27u + 4u);
}
