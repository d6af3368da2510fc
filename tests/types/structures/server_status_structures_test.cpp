/*
 * Checks the wire form and comparisons of the server status and of some small structures such as
 * ranges, time zones and enum values. Fill supplies known contents, which a test then changes
 * field by field or encodes with Body. When a decode fails, the fields read before the fault keep
 * their new contents and the later ones stay as they were.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/support/trace_recorder.h"
#include "tests/types/structures/structure_samples.h"

using namespace travo;
using namespace structures_test;

TEST(ServerStatusTest, StateOutsideTheMembersDoesNotDecode)
{
  // OPC UA numbers the server states 0 to 7, so 8 is the first value out of range.
  const uint32_t kStates[] = {8, 0xFFFFFFFFu};
  for (uint32_t state : kStates) {
    SCOPED_TRACE(state);
    ServerStatus_t status;
    Bytes_t body = Concat({FromHex("01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00"), UInt32Bytes(state)});
    EXPECT_EQ(DecodeFrom(body, status), BadDecodingError);
    EXPECT_EQ(status.StartTime().Value(), 1);
    EXPECT_EQ(status.CurrentTime().Value(), 2);
    EXPECT_EQ(status.State().Value(), ServerState_t::Unknown);
  }
}

// The build info sits in the middle of the body as its six fields, unframed.
TEST(ServerStatusTest, BodyHoldsTheBuildInfoInPlace)
{
  ServerStatus_t status;
  Fill(status);
  BuildInfo_t buildInfo;
  Fill(buildInfo);
  Bytes_t body = Body(status);
  Bytes_t buildInfoBody = Body(buildInfo);
  // The two times are 100,000,000 ticks of 100 ns apart, which is ten seconds. The byte 03 before
  // the last two strings is the mask saying that locale and text are both present.
  Bytes_t expected = Concat({FromHex("D0 78 F0 D2 3C A8 DA 01"), FromHex("D0 59 E6 D8 3C A8 DA 01"), UInt32Bytes(4),
                             buildInfoBody, UInt32Bytes(30), FromHex("03"), StringBytes("en"),
                             StringBytes("maintenance")});
  EXPECT_EQ(Hex(body), Hex(expected));
}

TEST(ServerStatusTest, GreaterNeedsEveryFieldOfTheBuildInfoGreater)
{
  ServerStatus_t a;
  ServerStatus_t b;
  Fill(a);
  Fill(b);
  a.StartTime() = int64_t(a.StartTime().Value() + 1);
  a.CurrentTime() = int64_t(a.CurrentTime().Value() + 1);
  a.State().Value() = 5;
  b.State().Value() = 4;
  a.SecondsTillShutdown() = 31u;
  SetLocalized(a.ShutdownReason(), "fr", "pause");
  SetLocalized(b.ShutdownReason(), "en", "maintenance");
  // Each text grows only in its last character, for instance "server" to "serves", which is enough
  // to make it greater.
  SetText(a.BuildInfo().ProductUri(), "urn:travp");
  SetText(a.BuildInfo().ManufacturerName(), "travp");
  SetText(a.BuildInfo().ProductName(), "travo serves");
  SetText(a.BuildInfo().SoftwareVersion(), "0.1.1");
  SetText(a.BuildInfo().BuildNumber(), "43");
  EXPECT_FALSE(a > b);  // the build date is equal
  a.BuildInfo().BuildDate() = int64_t(a.BuildInfo().BuildDate().Value() + 1);
  EXPECT_TRUE(a > b);

  ServerStatus_t c;
  Fill(c);
  c.CurrentTime() = int64_t(7);
  ServerStatus_t d;
  Fill(d);
  EXPECT_FALSE(c == d);
}

TEST(TimeZoneTest, FieldsAndAssignment)
{
  TimeZoneDataType_t zone(-60, true);
  // As a 16-bit number -60 is 0xFFC4, sent low byte first.
  EXPECT_EQ(Hex(Body(zone)), "C4 FF 01");
  TimeZoneDataType_t other;
  other = zone;
  EXPECT_TRUE(other == zone);
  ServiceCounterDataType_t counter(10, 2);
  EXPECT_EQ(Hex(Body(counter)), "0A 00 00 00 02 00 00 00");
}

TEST(RangeTest, BoundsAreCarriedAsTheyCome)
{
  Range_t reversed(10.0, 0.0);
  Range_t decoded;
  ASSERT_TRUE(DecodeFrom(Body(reversed), decoded).IsGood());
  EXPECT_EQ(decoded.Low().Value(), 10.0);
  EXPECT_EQ(decoded.High().Value(), 0.0);
  Range_t copy;
  ASSERT_TRUE(copy.CopyFrom(reversed).IsGood());
  EXPECT_TRUE(copy == reversed);
}

TEST(RangeTest, NaNBoundsAreEqualButNeverGreater)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Range_t a(nan, 5.0);
  Range_t b(nan, 5.0);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a > b);
  EXPECT_FALSE(b > a);
  // The upper bounds are 6 against 5, so only the NaN lower bound keeps this from being greater.
  EXPECT_FALSE(Range_t(nan, 6.0) > Range_t(1.0, 5.0));
}

TEST(EnumValueTypeTest, DescriptionTakesPartInEquality)
{
  EnumValueType_t a;
  EnumValueType_t b;
  Fill(a);
  Fill(b);
  EXPECT_TRUE(a == b);
  SetLocalized(b.Description(), "", "another");
  EXPECT_FALSE(a == b);
}

TEST(EnumValueTypeTest, BadDisplayNameLeavesTheDescriptionAlone)
{
  EnumValueType_t value;
  SetLocalized(value.Description(), "en", "before");
  // Mask 02 announces a text without a locale. Its length says 9, but a single byte follows, so
  // the decode stops before the description.
  Bytes_t body = Concat({FromHex("05 00 00 00 00 00 00 00"), FromHex("02 09 00 00 00 61")});
  EXPECT_TRUE(DecodeFrom(body, value).IsBad());
  EXPECT_EQ(value.Value().Value(), 5);
  EXPECT_EQ(AsText(value.Description().Text()), "before");
}
