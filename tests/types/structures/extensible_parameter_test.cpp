#include <gtest/gtest.h>

#include "tests/support/trace_recorder.h"
#include "tests/support/failing_new.h"
#include "tests/types/structures/structure_test_support.h"
#include "types/engineering_unit_structures.h"
#include "types/extensible_parameter.h"

using namespace travo;
using namespace structures_test;

namespace {

ExtensibleParameter_t Holding(IntrusivePtr_t<Structure_t> payload)
{
  ExtensibleParameter_t parameter;
  parameter.Payload() = payload;
  return parameter;
}

IntrusivePtr_t<Structure_t> NewRange(double low, double high)
{
  IntrusivePtr_t<Range_t> range = New<Range_t>();
  range->Low() = low;
  range->High() = high;
  return IntrusivePtr_t<Structure_t>(range);
}

}  // namespace

TEST(ExtensibleParameterTest, EmptyParameterHasNoIdsOfItsOwn)
{
  ExtensibleParameter_t empty;
  uint16_t namespaceIndex = 7;
  EXPECT_EQ(empty.TypeId(namespaceIndex), 0u);
  EXPECT_EQ(namespaceIndex, 0u);
  namespaceIndex = 7;
  EXPECT_EQ(empty.EncodingId(namespaceIndex), 0u);
  EXPECT_EQ(namespaceIndex, 0u);
  EXPECT_EQ(empty.EncodingId(), 0u);
  EXPECT_FALSE(empty.Payload().is_set());
}

TEST(ExtensibleParameterTest, ReportsThePayloadsIds)
{
  ExtensibleParameter_t parameter;
  parameter.Payload() = NewRange(1, 2);
  uint16_t namespaceIndex = 7;
  EXPECT_EQ(parameter.TypeId(namespaceIndex), 884u);
  EXPECT_EQ(namespaceIndex, 0u);
  EXPECT_EQ(parameter.EncodingId(), 886u);
}

// Empty holders compare as pointer fields do: equal, and greater so that an absent
// filter does not veto an otherwise greater structure.
TEST(ExtensibleParameterTest, ComparesPayloads)
{
  struct Case {
    const char* name;
    IntrusivePtr_t<Structure_t> left, right;
    bool equal, greater;
  };
  IntrusivePtr_t<EUInformation_t> unit = New<EUInformation_t>();
  const Case kCases[] = {
      {"both empty", IntrusivePtr_t<Structure_t>(), IntrusivePtr_t<Structure_t>(), true, true},
      {"empty against set", IntrusivePtr_t<Structure_t>(), NewRange(1, 5), false, false},
      {"set against empty", NewRange(1, 5), IntrusivePtr_t<Structure_t>(), false, false},
      {"equal ranges in two objects", NewRange(1, 5), NewRange(1, 5), true, false},
      {"every bound greater", NewRange(2, 6), NewRange(1, 5), false, true},
      {"one bound greater", NewRange(2, 5), NewRange(1, 5), false, false},
      {"different classes", NewRange(0, 0), IntrusivePtr_t<Structure_t>(unit), false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ExtensibleParameter_t left = Holding(c.left);
    ExtensibleParameter_t right = Holding(c.right);
    EXPECT_EQ(left == right, c.equal);
    EXPECT_EQ(left > right, c.greater);
    EXPECT_EQ(static_cast<const BaseDataType_t&>(left) == right, c.equal);
    EXPECT_EQ(static_cast<const BaseDataType_t&>(left) > right, c.greater);
  }
}

// A parameter reports its payload's TypeId, so the class check after the TypeIds is
// what keeps a parameter and the bare structure apart.
TEST(ExtensibleParameterTest, IsNeverEqualToTheBareStructureItHolds)
{
  ExtensibleParameter_t parameter = Holding(NewRange(1, 5));
  Range_t range(1, 5);
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(parameter) == range);
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(range) == parameter);
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(Range_t(2, 6)) > parameter);
}

TEST(ExtensibleParameterTest, EmptyParameterIsTheNullExtensionObject)
{
  ExtensibleParameter_t empty;
  EXPECT_EQ(Hex(Body(empty)), "00 00 00");

  ExtensibleParameter_t decoded = Holding(NewRange(1, 2));
  uint32_t unread = 99;
  EXPECT_TRUE(DecodeFrom(FromHex("00 00 00"), decoded, &unread).IsGood());
  EXPECT_EQ(unread, 0u);
  // Nothing arrived, so the payload keeps what it held.
  EXPECT_TRUE(decoded.Payload().is_set());

  ExtensibleParameter_t fresh;
  EXPECT_TRUE(DecodeFrom(FromHex("00 00 00"), fresh).IsGood());
  EXPECT_FALSE(fresh.Payload().is_set());
}

TEST(ExtensibleParameterTest, KnownPayloadTravelsWithItsEncodingIdAndLength)
{
  ExtensibleParameter_t parameter = Holding(NewRange(1.0, 5.0));
  // 886 in the four-byte NodeId form, encoding byte 1, body length 16, two doubles.
  const Bytes_t expected = FromHex("01 00 76 03 01 10 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 14 40");
  EXPECT_EQ(Hex(Body(parameter)), Hex(expected));

  ExtensibleParameter_t decoded;
  ASSERT_TRUE(DecodeFrom(expected, decoded).IsGood());
  ASSERT_TRUE(decoded.Payload().is_set());
  const Range_t* range = RuntimeCast<const Range_t*>(decoded.Payload().get());
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->Low().Value(), 1.0);
  EXPECT_EQ(range->High().Value(), 5.0);
  EXPECT_TRUE(decoded == parameter);
}

TEST(ExtensibleParameterTest, UnknownPayloadIsSkippedAndTheNextFieldReadsOnward)
{
  travo_test::TraceRecorder_t recorder;
  // Encoding id 999, a binary body of five bytes, then a UInt32 of another field.
  const Bytes_t bytes = FromHex("01 00 E7 03 01 05 00 00 00 AA BB CC DD EE 2A 00 00 00");
  travo_test::VectorBuffer_t buffer;
  buffer.SetBytes(bytes);
  UABinaryCodec_t codec;
  ExtensibleParameter_t parameter;
  EXPECT_TRUE(ExtensibleParameter_t::Decode(buffer, codec, parameter).IsGood());
  EXPECT_FALSE(parameter.Payload().is_set());
  UInt32_t next;
  EXPECT_TRUE(UInt32_t::Decode(buffer, codec, next).IsGood());
  EXPECT_EQ(next.Value(), 42u);
  EXPECT_EQ(buffer.UnreadCount(), 0u);
}

TEST(ExtensibleParameterTest, TruncatedExtensionObjectFails)
{
  const Bytes_t full = FromHex("01 00 76 03 01 10 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 14 40");
  for (size_t length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    ExtensibleParameter_t parameter;
    Status_t status = DecodeFrom(Bytes_t(full.begin(), full.begin() + length), parameter);
    EXPECT_TRUE(status.IsBad());
    EXPECT_FALSE(parameter.Payload().is_set());
  }
}

TEST(ExtensibleParameterTest, CopyIsDeep)
{
  ExtensibleParameter_t source = Holding(NewRange(1, 5));
  ExtensibleParameter_t copy;
  ASSERT_TRUE(copy.CopyFrom(source).IsGood());
  ASSERT_TRUE(copy.Payload().is_set());
  EXPECT_NE(copy.Payload().get(), source.Payload().get());
  EXPECT_TRUE(copy == source);

  RuntimeCast<Range_t*>(copy.Payload().get())->Low() = 3.0;
  EXPECT_EQ(RuntimeCast<const Range_t*>(source.Payload().get())->Low().Value(), 1.0);
}

TEST(ExtensibleParameterTest, CopyFromEmptySourceEmptiesTheTarget)
{
  ExtensibleParameter_t target = Holding(NewRange(1, 5));
  ExtensibleParameter_t empty;
  EXPECT_TRUE(target.CopyFrom(empty).IsGood());
  EXPECT_FALSE(target.Payload().is_set());
}

// A parameter is not the structure it holds, in either direction of a copy.
TEST(ExtensibleParameterTest, CopyRefusesTheBareStructure)
{
  travo_test::TraceRecorder_t recorder;
  ExtensibleParameter_t parameter = Holding(NewRange(1, 5));
  Range_t range(7, 8);
  EXPECT_EQ(range.CopyFrom(static_cast<const BaseDataType_t&>(parameter)), BadTypeMismatch);
  EXPECT_EQ(range.Low().Value(), 7.0);
  EXPECT_EQ(parameter.CopyFrom(static_cast<const BaseDataType_t&>(range)), BadTypeMismatch);
  EXPECT_EQ(RuntimeCast<const Range_t*>(parameter.Payload().get())->Low().Value(), 1.0);
  EXPECT_EQ(recorder.CountReports(BadTypeMismatch), 2u);
}

TEST(ExtensibleParameterTest, CopyToMakesAParameterWithItsOwnPayload)
{
  ExtensibleParameter_t source = Holding(NewRange(1, 5));
  IntrusivePtr_t<BaseDataType_t> destination;
  ASSERT_TRUE(source.CopyTo(destination).IsGood());
  const ExtensibleParameter_t* copy = RuntimeCast<const ExtensibleParameter_t*>(destination.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(*copy == source);
  EXPECT_NE(copy->Payload().get(), source.Payload().get());
}

TEST(StructureTest, CopyToAStructureHolderGivesANewObjectOfTheSameClass)
{
  Range_t range(1, 5);
  IntrusivePtr_t<Structure_t> copy;
  ASSERT_TRUE(range.CopyTo(copy).IsGood());
  ASSERT_TRUE(copy.is_set());
  EXPECT_NE(copy.get(), &range);
  EXPECT_TRUE(static_cast<const BaseDataType_t&>(*copy) == range);
  EXPECT_EQ(copy->EncodingId(), 886u);
}

TEST(StructureTest, CopyToLeavesTheDestinationWhenNoCopyCanBeMade)
{
  travo_test::TraceRecorder_t recorder;
  Range_t range(1, 5);
  IntrusivePtr_t<BaseDataType_t> destination(IntrusivePtr_t<Range_t>(New<Range_t>()));
  BaseDataType_t* before = destination.get();
  {
    failing_new::FailingNew_t failing(1);
    EXPECT_EQ(range.CopyTo(destination), BadOutOfMemory);
  }
  EXPECT_EQ(destination.get(), before);
  EXPECT_EQ(recorder.CountReports(BadOutOfMemory), 1u);

  IntrusivePtr_t<Structure_t> structure;
  {
    failing_new::FailingNew_t failing(1);
    EXPECT_EQ(range.CopyTo(structure), BadOutOfMemory);
  }
  EXPECT_FALSE(structure.is_set());
}

TEST(StructureTest, EveryStructureCastsToStructureAndNoBuiltInDoes)
{
  Range_t range;
  ExtensibleParameter_t parameter;
  UInt32_t number;
  EXPECT_NE(RuntimeCast<const Structure_t*>(&range), nullptr);
  EXPECT_NE(RuntimeCast<const Structure_t*>(&parameter), nullptr);
  EXPECT_EQ(RuntimeCast<const Structure_t*>(&number), nullptr);
  EXPECT_EQ(RuntimeCast<const Range_t*>(&parameter), nullptr);
}
