#include <gtest/gtest.h>

#include <string>

#include "tests/support/trace_recorder.h"
#include "tests/types/structures/structure_samples.h"

using namespace travo;
using namespace structures_test;

namespace {

// What every structure class promises, from its ids to its default body.
struct Shape_t {
  uint32_t typeId;
  uint32_t encodingId;
  uint32_t defaultEncodeStatus;
  const char* defaultBody;  // what a default object writes, also when it fails
};

template <typename X>
void CheckIdsAndDefaultBody(const char* name, const Shape_t& shape)
{
  SCOPED_TRACE(name);
  X value;
  uint16_t namespaceIndex = 9;
  EXPECT_EQ(value.TypeId(namespaceIndex), shape.typeId);
  EXPECT_EQ(namespaceIndex, 0u);
  namespaceIndex = 9;
  EXPECT_EQ(value.EncodingId(namespaceIndex), shape.encodingId);
  EXPECT_EQ(namespaceIndex, 0u);
  EXPECT_FALSE(value.IsArray());
  EXPECT_FALSE(value.IsNumber());

  travo_test::TraceRecorder_t recorder;
  Status_t status;
  Bytes_t body = Body(value, status);
  EXPECT_EQ(status.Value(), shape.defaultEncodeStatus);
  EXPECT_EQ(Hex(body), Hex(FromHex(shape.defaultBody)));
  if (status.IsGood()) {
    // A default body reads back to the last byte and writes the same bytes again
    // (decoded NodeId pointers are set to the null NodeId, so objects can differ).
    X decoded;
    uint32_t unread = 99;
    EXPECT_TRUE(DecodeFrom(body, decoded, &unread).IsGood());
    EXPECT_EQ(unread, 0u);
    EXPECT_EQ(Hex(Body(decoded)), Hex(body));
  } else {
    EXPECT_EQ(recorder.CountReports(status.Value()), 1u);
  }
}

#define SHAPE(X, ...) CheckIdsAndDefaultBody<X>(#X, Shape_t{__VA_ARGS__})

// A full object: written, read back equal; every shorter stretch of its body fails to
// decode; copies are equal and new; another class is refused.
template <typename X>
void CheckFilledObject(const char* name)
{
  SCOPED_TRACE(name);
  X filled;
  Fill(filled);
  EXPECT_FALSE(filled == X());

  Bytes_t body = Body(filled);
  ASSERT_FALSE(body.empty());
  X decoded;
  uint32_t unread = 99;
  ASSERT_TRUE(DecodeFrom(body, decoded, &unread).IsGood());
  EXPECT_EQ(unread, 0u);
  EXPECT_TRUE(decoded == filled);
  EXPECT_EQ(Hex(Body(decoded)), Hex(body));

  for (size_t length = 0; length < body.size(); ++length) {
    X truncated;
    Status_t status = DecodeFrom(Bytes_t(body.begin(), body.begin() + length), truncated);
    EXPECT_TRUE(status.IsBad()) << "decoded from the first " << length << " of " << body.size() << " bytes";
  }

  IntrusivePtr_t<BaseDataType_t> copy;
  ASSERT_TRUE(filled.CopyTo(copy).IsGood());
  const X* typed = RuntimeCast<const X*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_NE(typed, &filled);
  EXPECT_TRUE(*typed == filled);
  EXPECT_EQ(Hex(Body(*typed)), Hex(body));

  X copied;
  EXPECT_TRUE(copied.CopyFrom(static_cast<const BaseDataType_t&>(filled)).IsGood());
  EXPECT_TRUE(copied == filled);

  travo_test::TraceRecorder_t recorder;
  UInt32_t other;
  EXPECT_EQ(copied.CopyFrom(static_cast<const BaseDataType_t&>(other)), BadTypeMismatch);
  ASSERT_EQ(recorder.CountReports(BadTypeMismatch), 1u);
  EXPECT_EQ(recorder.Reports()[0].function, std::string("travo::") + name + "::CopyFrom");
  EXPECT_TRUE(copied == filled);
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(filled) == other);
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(filled) > other);
}

}  // namespace

TEST(StructureShapeTest, IdsAndDefaultBodies)
{
  const uint32_t kGood = Good;
  const uint32_t kRefused = BadEncodingError;
  SHAPE(Range_t, 884, 886, kGood, "00000000 00000000 00000000 00000000");
  SHAPE(EUInformation_t, 887, 889, kGood, "FFFFFFFF 00000000 00 00");
  SHAPE(EnumValueType_t, 7594, 8251, kGood, "00000000 00000000 00 00");
  SHAPE(ChannelSecurityToken_t, 441, 443, kGood, "00000000 00000000 00000000 00000000 00000000");
  SHAPE(SignatureData_t, 456, 458, kGood, "FFFFFFFF FFFFFFFF");
  SHAPE(SignedSoftwareCertificate_t, 344, 346, kGood, "FFFFFFFF FFFFFFFF");
  SHAPE(UsernameIdentityToken_t, 322, 324, kGood, "FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF");
  SHAPE(X509IdentityToken_t, 325, 327, kGood, "FFFFFFFF FFFFFFFF");
  SHAPE(IssuedIdentityToken_t, 938, 940, kGood, "FFFFFFFF FFFFFFFF FFFFFFFF");
  SHAPE(UserTokenPolicy_t, 304, 306, kGood, "FFFFFFFF 00000000 FFFFFFFF FFFFFFFF FFFFFFFF");
  SHAPE(EndpointDescription_t, 312, 314, kGood,
        "FFFFFFFF  FFFFFFFF FFFFFFFF 00 00000000 FFFFFFFF FFFFFFFF 00000000  FFFFFFFF 00000000 FFFFFFFF 00000000 "
        "FFFFFFFF 00");
  SHAPE(BuildInfo_t, 338, 340, kGood, "FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF 0000000000000000");
  SHAPE(ServerStatus_t, 862, 864, kGood,
        "0000000000000000 0000000000000000 07000000 FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF 0000000000000000 "
        "00000000 00");
  SHAPE(ServiceCounterDataType_t, 871, 873, kGood, "00000000 00000000");
  SHAPE(TimeZoneDataType_t, 8912, 8917, kGood, "0000 00");
  SHAPE(ReadValueId_t, 626, 628, kRefused, "");
  SHAPE(WriteValue_t, 668, 670, kRefused, "");
  SHAPE(CallMethodRequest_t, 704, 706, kRefused, "");
  SHAPE(CallMethodResult_t, 707, 709, kGood, "00000000 00000000 00000000 00000000");
  SHAPE(DataChangeFilter_t, 722, 724, kGood, "01000000 00000000 0000000000000000");
  SHAPE(MonParameters_t, 740, 742, kGood, "00000000 0000000000000000 000000 00000000 00");
  SHAPE(MonItemCreateRequest_t, 743, 745, kRefused, "");
  SHAPE(MonItemCreateResult_t, 746, 748, kGood, "00000000 00000000 0000000000000000 00000000 000000");
  SHAPE(MonItemModifyRequest_t, 755, 757, kGood, "00000000  00000000 0000000000000000 000000 00000000 00");
  SHAPE(MonItemModifyResult_t, 758, 760, kGood, "00000000 0000000000000000 00000000 000000");
  SHAPE(NotificationMessage_t, 803, 805, kGood, "00000000 0000000000000000 00000000");
  SHAPE(MonItemNotification_t, 806, 808, kRefused, "00000000");
  SHAPE(DataChangeNotification_t, 809, 811, kGood, "00000000 00000000");
  SHAPE(StatusChangeNotification_t, 818, 820, kGood, "00000000 00");
  SHAPE(SubscriptionAcknowledgment_t, 821, 823, kGood, "00000000 00000000");
  SHAPE(ViewDescription_t, 511, 513, kGood, "0000 0000000000000000 00000000");
  SHAPE(BrowseDescription_t, 514, 516, kRefused, "");
  SHAPE(ReferenceDescription_t, 518, 520, kGood, "0000 00 0000 0000FFFFFFFF 00 00000000 0000");
  SHAPE(BrowseResult_t, 522, 524, kGood, "00000000 FFFFFFFF 00000000");
  SHAPE(RelativePathElement_t, 537, 539, kGood, "0000 00 00 0000FFFFFFFF");
  SHAPE(BrowsePath_t, 543, 545, kRefused, "");
  SHAPE(BrowsePathTarget_t, 546, 548, kGood, "0000 00000000");
  SHAPE(BrowsePathResult_t, 549, 551, kGood, "00000000 00000000");
}

TEST(StructureShapeTest, FilledObjectsRoundTripCopyAndRefuseOtherClasses)
{
  CheckFilledObject<Range_t>("Range_t");
  CheckFilledObject<EUInformation_t>("EUInformation_t");
  CheckFilledObject<EnumValueType_t>("EnumValueType_t");
  CheckFilledObject<ChannelSecurityToken_t>("ChannelSecurityToken_t");
  CheckFilledObject<SignatureData_t>("SignatureData_t");
  CheckFilledObject<SignedSoftwareCertificate_t>("SignedSoftwareCertificate_t");
  CheckFilledObject<UsernameIdentityToken_t>("UsernameIdentityToken_t");
  CheckFilledObject<X509IdentityToken_t>("X509IdentityToken_t");
  CheckFilledObject<IssuedIdentityToken_t>("IssuedIdentityToken_t");
  CheckFilledObject<UserTokenPolicy_t>("UserTokenPolicy_t");
  CheckFilledObject<EndpointDescription_t>("EndpointDescription_t");
  CheckFilledObject<BuildInfo_t>("BuildInfo_t");
  CheckFilledObject<ServerStatus_t>("ServerStatus_t");
  CheckFilledObject<ServiceCounterDataType_t>("ServiceCounterDataType_t");
  CheckFilledObject<TimeZoneDataType_t>("TimeZoneDataType_t");
  CheckFilledObject<ReadValueId_t>("ReadValueId_t");
  CheckFilledObject<WriteValue_t>("WriteValue_t");
  CheckFilledObject<CallMethodRequest_t>("CallMethodRequest_t");
  CheckFilledObject<CallMethodResult_t>("CallMethodResult_t");
  CheckFilledObject<DataChangeFilter_t>("DataChangeFilter_t");
  CheckFilledObject<MonParameters_t>("MonParameters_t");
  CheckFilledObject<MonItemCreateRequest_t>("MonItemCreateRequest_t");
  CheckFilledObject<MonItemCreateResult_t>("MonItemCreateResult_t");
  CheckFilledObject<MonItemModifyRequest_t>("MonItemModifyRequest_t");
  CheckFilledObject<MonItemModifyResult_t>("MonItemModifyResult_t");
  CheckFilledObject<NotificationMessage_t>("NotificationMessage_t");
  CheckFilledObject<MonItemNotification_t>("MonItemNotification_t");
  CheckFilledObject<DataChangeNotification_t>("DataChangeNotification_t");
  CheckFilledObject<StatusChangeNotification_t>("StatusChangeNotification_t");
  CheckFilledObject<SubscriptionAcknowledgment_t>("SubscriptionAcknowledgment_t");
  CheckFilledObject<ViewDescription_t>("ViewDescription_t");
  CheckFilledObject<BrowseDescription_t>("BrowseDescription_t");
  CheckFilledObject<ReferenceDescription_t>("ReferenceDescription_t");
  CheckFilledObject<BrowseResult_t>("BrowseResult_t");
  CheckFilledObject<RelativePathElement_t>("RelativePathElement_t");
  CheckFilledObject<BrowsePath_t>("BrowsePath_t");
  CheckFilledObject<BrowsePathTarget_t>("BrowsePathTarget_t");
  CheckFilledObject<BrowsePathResult_t>("BrowsePathResult_t");
}

// The walk stops at the first field that fails: the fields before it hold what was
// read, the fields after it keep what they held.
TEST(StructureShapeTest, DecodeStopsAtTheFirstBadField)
{
  EUInformation_t unit;
  SetLocalized(unit.Description(), "de", "vorher");
  // NamespaceUri "u", UnitId 7, then a LocalizedText whose mask promises a locale
  // that is not there.
  Bytes_t bytes = Concat({StringBytes("u"), UInt32Bytes(7), FromHex("01 05 00 00 00 61")});
  Status_t status = DecodeFrom(bytes, unit);
  EXPECT_EQ(status, BadDecodingError);
  EXPECT_EQ(AsText(unit.NamespaceUri()), "u");
  EXPECT_EQ(unit.UnitId().Value(), 7);
  LocalizedText_t before;
  SetLocalized(before, "de", "vorher");
  EXPECT_TRUE(unit.Description() == before);
}

// A copy stops at the first member that refuses; the members before it are copied.
TEST(StructureShapeTest, CopyStopsAtTheFirstBadField)
{
  ServerStatus_t source;
  Fill(source);
  source.State().Value() = 9;  // no server state: the state's copy refuses it
  ServerStatus_t target;
  EXPECT_EQ(target.CopyFrom(source), BadOutOfRange);
  EXPECT_TRUE(target.StartTime() == source.StartTime());
  EXPECT_TRUE(target.CurrentTime() == source.CurrentTime());
  EXPECT_EQ(target.State().Value(), ServerState_t::Unknown);
  EXPECT_TRUE(target.BuildInfo() == BuildInfo_t());
}

TEST(StructureShapeTest, GreaterNeedsEveryFieldGreater)
{
  struct Case {
    double lowA, highA, lowB, highB;
    bool equal, greater;
  };
  const Case kCases[] = {
      {1, 5, 2, 5, false, false}, {2, 5, 1, 5, false, false}, {2, 6, 1, 5, false, true},
      {1, 5, 2, 6, false, false}, {1, 5, 1, 5, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.lowA << "," << c.highA << " vs " << c.lowB << "," << c.highB);
    Range_t a(c.lowA, c.highA);
    Range_t b(c.lowB, c.highB);
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(a > b, c.greater);
    EXPECT_EQ(static_cast<const BaseDataType_t&>(a) == b, c.equal);
    EXPECT_EQ(static_cast<const BaseDataType_t&>(a) > b, c.greater);
  }
}
