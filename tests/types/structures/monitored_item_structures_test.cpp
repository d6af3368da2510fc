/*
 * Checks the monitored item structures on three points: their default wire form, how tolerant
 * decoding is, and what a copy keeps. A single bad item must not spoil a message that carries
 * others, so an unknown mode or filter kind still decodes and leaves a mark the caller can test.
 * Copying is stricter, refusing a missing node or an unknown mode. CreateRequestBody builds the
 * input with a chosen mode and filter, and the fields behind these show whether the reader kept
 * its place.
 */
#include <gtest/gtest.h>

#include "tests/support/trace_recorder.h"
#include "tests/types/structures/structure_samples.h"

using namespace travo;
using namespace structures_test;

namespace {

// A MonitoredItemCreateRequest: ReadValueId of ns=2;i=5001 Value, then the mode and
// parameters with the given filter bytes.
Bytes_t CreateRequestBody(uint32_t mode, const Bytes_t& filter)
{
  // Bytes 89 13 are 0x1389, or 5001, in namespace 2. The sampling interval is the little-endian
  // double 1000.0; client handle 77, queue size 10 and the final 01 are the values the tests look
  // for around the filter.
  return Concat({FromHex("01 02 89 13"), UInt32Bytes(13), kNullString, FromHex("00 00"), kNullString,
                 UInt32Bytes(mode), UInt32Bytes(77), FromHex("00 00 00 00 00 40 8F 40"), filter, UInt32Bytes(10),
                 FromHex("01")});
}

// A DataChangeFilter extension object: trigger StatusValue, absolute deadband 0.5.
Bytes_t DataChangeFilterObject()
{
  // Type id 0x02D4 is 724, encoding 01 announces a body, and its length 16 covers the trigger (4),
  // deadband type (4) and the double 0.5 (8).
  return FromHex("01 00 D4 02 01 10 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00 00 E0 3F");
}

}  // namespace

TEST(MonParametersTest, DefaultsAndWireForm)
{
  MonParameters_t parameters;
  EXPECT_EQ(parameters.ClientHandle().Value(), 0u);
  EXPECT_EQ(parameters.SamplingInterval().Value(), 0.0);
  EXPECT_FALSE(parameters.Filter().Payload().is_set());
  EXPECT_EQ(parameters.QueueSize().Value(), 0u);
  EXPECT_FALSE(parameters.DiscardOldest().Value());
  Bytes_t body = Body(parameters);
  // Handle 4, interval 8, empty filter 3, queue size 4 and flag 1 make 20.
  EXPECT_EQ(body.size(), 20u);
  EXPECT_EQ(Hex(body), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

// A mode out of range reads as Invalid and the rest of the item is read: the service
// refuses that one item, not the whole message.
TEST(MonItemCreateRequestTest, AModeOutOfRangeReadsAsInvalid)
{
  struct Case {
    uint32_t mode;
    int32_t expected;
  };
  // Tests both sides of the upper limit, 2 and 3, and the largest unsigned value, which would
  // become -1 if it were simply cast.
  const Case kCases[] = {{0, 0}, {2, 2}, {3, MonitoringMode_t::Invalid}, {7, MonitoringMode_t::Invalid},
                         {0xFFFFFFFFu, MonitoringMode_t::Invalid}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mode);
    travo_test::TraceRecorder_t recorder;
    MonItemCreateRequest_t request;
    ASSERT_TRUE(DecodeFrom(CreateRequestBody(c.mode, kEmptyExtensionObject), request).IsGood());
    EXPECT_EQ(request.MonitoringMode().Value(), c.expected);
    EXPECT_EQ(request.RequestedParameters().ClientHandle().Value(), 77u);
    EXPECT_EQ(request.RequestedParameters().QueueSize().Value(), 10u);
    // Tolerating the mode is not a decoding error, so none may be reported.
    EXPECT_EQ(recorder.CountReports(BadDecodingError), 0u);
  }
}

// A filter of a kind without a class (here an event filter, 727) is skipped, the
// fields after it are read, and the field still tells that a filter was there.
TEST(MonItemCreateRequestTest, UnknownFilterIsSkippedButKnownToBeThere)
{
  struct Case {
    const char* what;
    Bytes_t filter;
    bool payload;
    bool unknown;
  };
  // The second case has a type id but no body, which already counts as a filter being there; only
  // the empty object means no filter.
  const Case kCases[] = {
      {"an event filter", FromHex("01 00 D7 02 01 08 00 00 00 00 00 00 00 00 00 00 00"), false, true},
      {"an event filter without a body", FromHex("01 00 D7 02 00"), false, true},
      {"no filter", kEmptyExtensionObject, false, false},
      {"a data change filter", DataChangeFilterObject(), true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    MonItemCreateRequest_t request;
    ASSERT_TRUE(DecodeFrom(CreateRequestBody(2, c.filter), request).IsGood());
    const ExtensibleParameter_t& filter = request.RequestedParameters().Filter();
    EXPECT_EQ(filter.Payload().is_set(), c.payload);
    EXPECT_EQ(filter.HoldsUnknownType(), c.unknown);
    // The queue size follows the filter, so reading 10 shows that exactly the filter's bytes were
    // skipped.
    EXPECT_EQ(request.RequestedParameters().QueueSize().Value(), 10u);
    EXPECT_TRUE(request.RequestedParameters().DiscardOldest().Value());
    // A copy keeps telling it.
    MonParameters_t copy;
    ASSERT_TRUE(copy.CopyFrom(request.RequestedParameters()).IsGood());
    EXPECT_EQ(copy.Filter().HoldsUnknownType(), c.unknown);
  }
}

TEST(MonItemCreateRequestTest, DataChangeFilterArrivesAsItsClassAndCopiesDeeply)
{
  MonItemCreateRequest_t request;
  ASSERT_TRUE(DecodeFrom(CreateRequestBody(2, DataChangeFilterObject()), request).IsGood());
  const DataChangeFilter_t* filter =
      RuntimeCast<const DataChangeFilter_t*>(request.RequestedParameters().Filter().Payload().get());
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->DeadbandType().Value(), 1u);
  EXPECT_EQ(filter->DeadbandValue().Value(), 0.5);

  MonParameters_t copy;
  ASSERT_TRUE(copy.CopyFrom(request.RequestedParameters()).IsGood());
  ASSERT_TRUE(copy.Filter().Payload().is_set());
  EXPECT_NE(copy.Filter().Payload().get(), request.RequestedParameters().Filter().Payload().get());
  EXPECT_TRUE(copy == request.RequestedParameters());
}

TEST(MonParametersTest, CopyOfAnEmptyFilterEmptiesTheTarget)
{
  MonParameters_t target;
  // Filled first, because an unset payload in a new target would prove nothing.
  Fill(target);
  MonParameters_t source;
  ASSERT_TRUE(target.CopyFrom(source).IsGood());
  EXPECT_FALSE(target.Filter().Payload().is_set());
}

TEST(MonItemCreateRequestTest, DefaultRequestNamesNoNode)
{
  travo_test::TraceRecorder_t recorder;
  MonItemCreateRequest_t request;
  Status_t status;
  // Without a node id there is nothing valid to write, so encoding fails and yields no bytes.
  EXPECT_TRUE(Body(request, status).empty());
  EXPECT_EQ(status, BadEncodingError);
  MonItemCreateRequest_t target;
  Fill(target);
  // The refused copy must leave the target's own node and mode in place.
  EXPECT_EQ(target.CopyFrom(request), BadUnexpectedError);
  EXPECT_TRUE(target.ItemToMonitor().NodeId().is_set());
  EXPECT_EQ(target.MonitoringMode().Value(), MonitoringMode_t::Reporting);
}

TEST(MonItemCreateRequestTest, CopyRefusesAnUnknownModeWithoutAReport)
{
  travo_test::TraceRecorder_t recorder;
  MonItemCreateRequest_t source;
  Fill(source);
  // Set directly, since decoding would have turned 7 into Invalid.
  source.MonitoringMode().Value() = 7;
  MonItemCreateRequest_t target;
  EXPECT_EQ(target.CopyFrom(source), BadOutOfRange);
  EXPECT_EQ(recorder.CountReports(BadOutOfRange), 0u);
  EXPECT_TRUE(target.ItemToMonitor() == source.ItemToMonitor());  // copied before the mode
  // The parameters are copied after the mode, so the refusal leaves them at their defaults.
  EXPECT_TRUE(target.RequestedParameters() == MonParameters_t());
}

TEST(MonItemCreateResultTest, DefaultResultRoundTrips)
{
  MonItemCreateResult_t result;
  Bytes_t body = Body(result);
  // Status 4, item id 4, revised interval 8, revised queue size 4 and empty filter result 3 make
  // 23 bytes.
  EXPECT_EQ(Hex(body), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  MonItemCreateResult_t decoded;
  ASSERT_TRUE(DecodeFrom(body, decoded).IsGood());
  EXPECT_TRUE(decoded == result);
}
