/*
 * Checks how a data change monitored item comes into being: how its sampling interval and queue
 * size are revised, which requests are refused with which status, and what the first sample leaves
 * in the queue. Apart from the sampling interval table, the tests fill a WantedItem_t, have the
 * fixture's StandaloneItem make the item, and read the outcome from the result structure. A
 * refusal is a status in that result, not a failed call. The configuration is shared by the cases
 * of a test, so its item count, switches and listener carry over from one case to the next unless
 * put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "encoding/ua_binary_codec.h"
#include "encoding/wrap_buffer.h"
#include "tests/subscription/support/subscription_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/access_level.h"
#include "types/duration.h"
#include "types/engineering_unit_structures.h"
#include "types/extensible_parameter.h"

namespace subscription_test {
namespace {

class MonitoredItemCreationTest : public SubscriptionTest_t {};

// One row of the interval table. The resolution is the tick whose multiples are allowed,
// minimumRate the fastest interval the server grants, and minimumSamplingInterval the variable's
// own lower bound, with -1 for unset.
struct IntervalCase_t {
  const char* name;
  double requested;
  uint32_t resolution;
  uint32_t minimumRate;
  double minimumSamplingInterval;
  uint64_t publishingInterval;
  uint64_t expected;
};

class SamplingIntervalTest : public SubscriptionTest_t, public ::testing::WithParamInterface<IntervalCase_t> {};

TEST_P(SamplingIntervalTest, IsRevisedToWholeTicksWithinTheRates)
{
  const IntervalCase_t& c = GetParam();
  IntrusivePtr_t<IVariableNode_t> variable = VariableWith(1, Int32Value(1));
  ASSERT_TRUE(variable->MinimumSamplingInterval(Duration_t(c.minimumSamplingInterval)).IsGood());
  DataChangeMonitoredItem_t::Limits_t limits{c.resolution, c.minimumRate, 1};
  uint64_t interval = 0;
  // Calls the revision directly, with no item made. Attribute 13 is Value in OPC UA, the attribute
  // to which the variable's minimum applies.
  ASSERT_TRUE(DataChangeMonitoredItem_t::ReviseSamplingInterval(c.requested, c.publishingInterval, limits, *variable,
                                                                13, interval)
                  .IsGood());
  EXPECT_EQ(c.expected, interval);
}

// The largest multiple of 50 that 64 bits hold: UINT64_MAX ends in 615, and the integer division
// drops the last 15. Rounding up from there would overflow.
constexpr uint64_t kLongest = (UINT64_MAX / 50) * 50;

// A negative request takes the publishing interval, which is then rounded up as well: 120 in ticks
// of 50 becomes 150. NaN needs its own row because it compares false with everything, so a test
// for below zero misses it. Zero means the fastest rate, 50, but ticks of 100 lift that to 100;
// 250 in the same ticks becomes 300. The row names become test names, so they must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Items, SamplingIntervalTest,
    ::testing::Values(IntervalCase_t{"NegativeTakesPublishingInterval", -1, 50, 50, -1, 100, 100},
                      IntervalCase_t{"NegativePublishingIntervalRoundedUp", -1, 50, 50, -1, 120, 150},
                      IntervalCase_t{"NaNTakesPublishingInterval", std::nan(""), 50, 50, -1, 200, 200},
                      IntervalCase_t{"ZeroTakesFastestRate", 0, 50, 50, -1, 100, 50},
                      IntervalCase_t{"BelowFastestRateRaised", 10, 50, 50, -1, 100, 50},
                      IntervalCase_t{"RoundedUpToTicks", 120, 50, 50, -1, 100, 150},
                      IntervalCase_t{"ExampleResolutionZero", 0, 100, 50, -1, 100, 100},
                      IntervalCase_t{"ExampleResolution250", 250, 100, 50, -1, 100, 300},
                      IntervalCase_t{"VariableMinimumRaises", 100, 50, 50, 500, 100, 500},
                      IntervalCase_t{"VariableMinimumUnsetKeepsRequest", 100, 50, 50, -1, 100, 100},
                      IntervalCase_t{"BeyondRangeStaysInRange", 1e300, 50, 50, -1, 100, kLongest}),
    [](const ::testing::TestParamInfo<IntervalCase_t>& info) { return std::string(info.param.name); });

TEST_F(MonitoredItemCreationTest, QueueSizeIsBoundByTheLimit)
{
  struct Case_t {
    uint32_t requested;
    uint32_t limit;
    uint32_t expected;
  };
  // Zero becomes 1 under both limits, since an item needs room for one value. 50 under a limit of
  // 10 is cut to 10, while 5 fits and stays.
  const Case_t cases[] = {{0, 1, 1}, {7, 1, 1}, {0, 10, 1}, {50, 10, 10}, {5, 10, 5}};
  for (const Case_t& c : cases) {
    EXPECT_EQ(c.expected, DataChangeMonitoredItem_t::ReviseQueueSize(c.requested, c.limit))
        << c.requested << " within " << c.limit;
  }
  // Through a creation, with the configuration's limit.
  VariableWith(1, Int32Value(1));
  configuration->SetMaxMonitoredItemQueueSize(10);
  WantedItem_t wanted;
  wanted.node = 1;
  wanted.queueSize = 50;
  MonItemCreateResult_t result;
  StandaloneItem(wanted, result);
  EXPECT_EQ(Good, result.StatusCode().Value().Value());
  EXPECT_EQ(10u, result.RevisedQueueSize().Value());
  // Neither 50.0 nor the 7 below is set in this test; both rest on what the fixture supplies, so a
  // change there shows up here.
  EXPECT_EQ(50.0, result.RevisedSamplingInterval().Value());
  EXPECT_EQ(7u, result.MonitoredItemId().Value());
}

TEST_F(MonitoredItemCreationTest, RefusalsLandInTheResultAndLeaveTheCountAsItWas)
{
  IntrusivePtr_t<IVariableNode_t> plain = VariableWith(1, Int32Value(1));
  IntrusivePtr_t<IVariableNode_t> unreadable = VariableWith(2, Int32Value(1));
  // Access level 0 has the read bit clear, while the node itself stays visible.
  ASSERT_TRUE(unreadable->AccessLevel(AccessLevel_t(0)).IsGood());
  IntrusivePtr_t<IVariableNode_t> hidden = VariableWith(3, Int32Value(1));
  ASSERT_TRUE(hidden->Hide(true).IsGood());
  // Data type 12 is String in OPC UA, yet the value is an Int32. The deadband row for this node
  // therefore depends on the declared type, not on the value held.
  IntrusivePtr_t<IVariableNode_t> text = VariableWith(4, Int32Value(1), 12);
  // Variable, unlike VariableWith, declares no data type, so nothing but the value says that this
  // node holds a number.
  IntrusivePtr_t<IVariableNode_t> untyped = Variable(5);
  SetValue(untyped, Int32Value(1));
  IntrusivePtr_t<IVariableNode_t> refusing = VariableWith(6, Int32Value(1));
  IntrusivePtr_t<LaterReader_t> reader(new SafeRefCount_t<LaterReader_t>());
  ASSERT_TRUE(refusing->Value(IntrusivePtr_t<const DataValue_t>()).IsGood());
  ASSERT_TRUE(refusing->ValueAttributeReaderWriter(reader).IsGood());
  // The source answers with BadIndexRangeInvalid, but its row expects BadIndexRangeNoData: a
  // refusal by the source is kept apart from a range text that does not parse.
  reader->refuse = BadIndexRangeInvalid;
  IntrusivePtr_t<IVariableNode_t> noRange = VariableWith(7, DoubleValue(1), 11);
  IntrusivePtr_t<IObjectNode_t> notifier = Object(8);

  struct Case_t {
    const char* name;
    WantedItem_t wanted;
    uint32_t expected;
  };
  auto wanted = [](uint32_t node) {
    WantedItem_t s;
    s.node = node;
    return s;
  };
  // Type 1 is an absolute deadband and 2 a percent one; a row below uses 3 as a type that does not
  // exist.
  auto deadband = [](uint32_t node, uint32_t type, double value, uint32_t attribute = 13) {
    WantedItem_t s;
    s.node = node;
    s.filter = true;
    s.deadbandType = type;
    s.deadbandValue = value;
    s.attribute = attribute;
    return s;
  };
  WantedItem_t badRange = wanted(1);
  badRange.indexRange = "1:x";
  WantedItem_t badAttribute = wanted(1);
  badAttribute.attribute = 21;
  WantedItem_t badMode = wanted(1);
  badMode.mode = MonitoringMode_t::Invalid;
  WantedItem_t events = wanted(8);
  events.attribute = 12;
  // The percent rows all use node 7, which has no EURange. That 101 and -1 give
  // BadDeadbandFilterInvalid shows that the value is checked before the range is looked for; the
  // other order would give BadMonitoredItemFilterUnsupported. A hidden node gets the same status
  // as an unknown one, so a client cannot tell that it exists.
  const Case_t cases[] = {
      {"UnknownNode", wanted(99), BadNodeIdUnknown},
      {"HiddenNode", wanted(3), BadNodeIdUnknown},
      {"AttributeOfAnotherClass", badAttribute, BadAttributeIdInvalid},
      {"ModeOutOfRange", badMode, BadMonitoringModeInvalid},
      {"EventNotifierWithoutEvents", events, BadFilterNotAllowed},
      {"RangeThatDoesNotParse", badRange, BadIndexRangeInvalid},
      {"NotReadable", wanted(2), BadNotReadable},
      {"SourceRefusesRangeAsNoData", wanted(6), BadIndexRangeNoData},
      {"PercentAboveHundred", deadband(7, 2, 101), BadDeadbandFilterInvalid},
      {"PercentBelowZero", deadband(7, 2, -1), BadDeadbandFilterInvalid},
      {"PercentWithoutEURange", deadband(7, 2, 10), BadMonitoredItemFilterUnsupported},
      {"AbsoluteOnString", deadband(4, 1, 1), BadFilterNotAllowed},
      {"AbsoluteWithoutDataType", deadband(5, 1, 1), BadFilterNotAllowed},
      {"DeadbandOnDisplayName", deadband(1, 1, 1, 4), BadFilterNotAllowed},
      {"UnknownDeadbandType", deadband(1, 3, 1), BadFilterNotAllowed},
  };
  for (const Case_t& c : cases) {
    MonItemCreateResult_t result;
    StandaloneItem(c.wanted, result);
    EXPECT_EQ(c.expected, result.StatusCode().Value().Value()) << c.name;
    // The count runs on across the rows, so a refusal that kept its place would fail its own row
    // and those after it.
    EXPECT_EQ(0u, configuration->GetMonitoredItemCount()) << c.name;
  }
}

// A filter of another kind never passes for no filter: an event filter that the codec
// skips still names its kind, and is refused like a structure of another class.
TEST_F(MonitoredItemCreationTest, AFilterOfAnotherKindIsRefusedDifferentlyAtCreationAndModification)
{
  VariableWith(1, Int32Value(1));
  WantedItem_t wanted;
  wanted.node = 1;
  struct Case_t {
    const char* what;
    std::function<void(ExtensibleParameter_t&)> set;
  };
  const Case_t kCases[] = {
      {"a structure of another class", [](ExtensibleParameter_t& filter) {
         filter.Payload() = IntrusivePtr_t<Structure_t>(new SafeRefCount_t<Range_t>());
       }},
      {"an event filter as it arrives", [](ExtensibleParameter_t& filter) {
         // EventFilter (727) with an empty body.
         uint8_t bytes[] = {0x01, 0x00, 0xD7, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00};
         WrapBuffer_t buffer(bytes, sizeof(bytes));
         // Marks the bytes as written, so that the decoder has something to read.
         ASSERT_TRUE(buffer.WriteIndex(sizeof(bytes)).IsGood());
         UABinaryCodec_t codec;
         ASSERT_TRUE(ExtensibleParameter_t::Decode(buffer, codec, filter).IsGood());
         // Guards the premise of the case: if the codec came to know this type, the filter would
         // no longer be a skipped one. A failed ASSERT in here leaves only the lambda, and the
         // loop goes on.
         ASSERT_TRUE(filter.HoldsUnknownType());
       }},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<MonItemCreateRequest_t> request = CreateItem(wanted);
    c.set(request->RequestedParameters().Filter());

    IntrusivePtr_t<DataChangeMonitoredItem_t> refused(new SafeRefCount_t<DataChangeMonitoredItem_t>());
    MonItemCreateResult_t result;
    // Calls Initialise itself because StandaloneItem builds its own request from the WantedItem_t
    // and would lose the filter set above. The call succeeds even though the item is refused.
    ASSERT_TRUE(refused
                    ->Initialise(1, 3, standaloneReports, IntrusivePtr_t<IRefCount_t>(&user),
                                 IntrusivePtr_t<ArrayUA_t<String_t>>(new SafeRefCount_t<ArrayUA_t<String_t>>()),
                                 TimestampsToReturn_t(2), *request, 100, configuration, false, result)
                    .IsGood());
    EXPECT_EQ(BadFilterNotAllowed, result.StatusCode().Value().Value());
    // A refused item is given up with Abandon; Close, used in the listener test, ends one that was
    // created.
    refused->Abandon();

    MonItemCreateResult_t created;
    // Modify needs an item that exists, so one is made without the filter. The same filter then
    // gives a different status than at creation.
    IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(wanted, created);
    ASSERT_EQ(Good, created.StatusCode().Value().Value());
    MonItemModifyResult_t modified;
    ASSERT_TRUE(item->Modify(request->RequestedParameters(), TimestampsToReturn_t(2), 100, modified).IsGood());
    EXPECT_EQ(BadMonitoredItemFilterUnsupported, modified.StatusCode().Value().Value());
  }
}

// A first sample that fails for what may pass (a source still waiting for its first
// value) makes the item all the same, and the client hears of the status; one that
// fails for what the request asks refuses it (the table above).
TEST_F(MonitoredItemCreationTest, AFirstSampleThatMayStillSucceedKeepsTheItem)
{
  constexpr uint32_t kWaitingForInitialData = 0x80320000u;
  IntrusivePtr_t<IVariableNode_t> variable = Variable(1);
  ASSERT_TRUE(variable->DataType(helpers_test::Id(6, 0)).IsGood());
  IntrusivePtr_t<LaterReader_t> reader(new SafeRefCount_t<LaterReader_t>());
  // The variable has a data type but no value of its own, so the first sample depends on the
  // reader.
  ASSERT_TRUE(variable->ValueAttributeReaderWriter(reader).IsGood());
  reader->refuse = kWaitingForInitialData;
  configuration->SetMaxMonitoredItemQueueSize(10);
  WantedItem_t wanted;
  wanted.node = 1;
  // Room for more than one entry, or the later value would push out the failed sample before both
  // can be counted.
  wanted.queueSize = 10;
  MonItemCreateResult_t result;
  IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(wanted, result);
  ASSERT_EQ(Good, result.StatusCode().Value().Value());
  ASSERT_EQ(1u, item->QueuedCount());
  // The failed sample is queued as an entry with a status and no value, and it is reported like
  // any other.
  EXPECT_FALSE(item->QueuedAt(0)->Value()->Value().is_set());
  EXPECT_EQ(kWaitingForInitialData, item->QueuedAt(0)->Value()->StatusCode()->Value().Value());
  EXPECT_TRUE(item->InReportQueue());

  // The value comes: the client gets it.
  reader->refuse = Good;
  ASSERT_TRUE(item->Sample().IsGood());
  // Sample only starts the read; the reader holds it open until Complete brings the value. The
  // value is queued behind the failed sample and does not replace it.
  ASSERT_TRUE(reader->Complete(Int32Value(8)));
  ASSERT_EQ(2u, item->QueuedCount());
  EXPECT_TRUE(item->QueuedAt(1)->Value()->Value().is_set());
}

TEST_F(MonitoredItemCreationTest, PercentDeadbandSwitchesRefuseTheirKinds)
{
  struct Case_t {
    const char* name;
    void (ServerConfiguration_t::*set)(bool);
    uint32_t dataType;
    int32_t valueRank;
    bool refused;
  };
  // Data types 6, 10 and 11 are Int32, Float and Double; value rank -1 is a scalar and 1 an array
  // of one dimension. Every switch but the first has a spared row next to its refused one, so a
  // switch that refuses too much fails as well.
  const Case_t cases[] = {
      {"AllRefusesInt32", &ServerConfiguration_t::SetPercentDeadbandRestrictionA, 6, -1, true},
      {"ArraysSparesScalar", &ServerConfiguration_t::SetPercentDeadbandRestrictionB, 6, -1, false},
      {"ArraysRefusesArray", &ServerConfiguration_t::SetPercentDeadbandRestrictionB, 6, 1, true},
      {"FloatingRefusesFloat", &ServerConfiguration_t::SetPercentDeadbandRestrictionC, 10, -1, true},
      {"FloatingSparesInt32", &ServerConfiguration_t::SetPercentDeadbandRestrictionC, 6, -1, false},
      {"DoubleRefusesDouble", &ServerConfiguration_t::SetPercentDeadbandRestrictionD, 11, -1, true},
      {"DoubleSparesFloat", &ServerConfiguration_t::SetPercentDeadbandRestrictionD, 10, -1, false},
      {"FloatingArraysRefusesFloatArray", &ServerConfiguration_t::SetPercentDeadbandRestrictionE, 10, 1, true},
      {"FloatingArraysSparesFloatScalar", &ServerConfiguration_t::SetPercentDeadbandRestrictionE, 10, -1, false},
      {"DoubleArraysRefusesDoubleArray", &ServerConfiguration_t::SetPercentDeadbandRestrictionF, 11, 1, true},
      {"DoubleArraysSparesFloatArray", &ServerConfiguration_t::SetPercentDeadbandRestrictionF, 10, 1, false},
  };
  uint32_t id = 1;
  for (const Case_t& c : cases) {
    // The value is a Double scalar in every row. Only the declared type and rank differ, so these
    // are what the switches go by.
    IntrusivePtr_t<IVariableNode_t> variable = VariableWith(id, DoubleValue(1), c.dataType);
    ASSERT_TRUE(variable->ValueRank(c.valueRank).IsGood());
    // Without an EURange the spared rows would be refused too, for lack of a range to take the
    // percentage of.
    AddEURange(variable, 0, 100);
    ((*configuration).*c.set)(true);
    WantedItem_t wanted;
    wanted.node = id++;
    wanted.filter = true;
    wanted.deadbandType = 2;
    wanted.deadbandValue = 10;
    MonItemCreateResult_t result;
    StandaloneItem(wanted, result);
    // EXPECT and not ASSERT, so that a failed row still reaches the line that turns its switch
    // off. The third switch left on, for instance, would refuse the later row where a Float is to
    // be spared.
    EXPECT_EQ(c.refused ? BadFilterNotAllowed : Good, result.StatusCode().Value().Value()) << c.name;
    ((*configuration).*c.set)(false);
  }
}

TEST_F(MonitoredItemCreationTest, APercentDeadbandTakesTheEURange)
{
  IntrusivePtr_t<IVariableNode_t> variable = VariableWith(1, DoubleValue(50), 11);
  // The bounds are unlike the usual 0 to 100, so a default range cannot pass for the variable's.
  // The span is 200, of which 10 percent is 20.
  AddEURange(variable, -20, 180);
  WantedItem_t wanted;
  wanted.node = 1;
  wanted.filter = true;
  wanted.deadbandType = 2;
  wanted.deadbandValue = 10;
  MonItemCreateResult_t result;
  IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(wanted, result);
  ASSERT_EQ(Good, result.StatusCode().Value().Value());
  EXPECT_EQ(-20.0, item->EURange().Low().Value());
  EXPECT_EQ(180.0, item->EURange().High().Value());
}

TEST_F(MonitoredItemCreationTest, ADisabledItemTakesNoFirstSample)
{
  VariableWith(1, Int32Value(1));
  WantedItem_t wanted;
  wanted.node = 1;
  // The modes are 0 for disabled, 1 for sampling and 2 for reporting. Sampling fills the queue but
  // keeps the item out of the report queue; only reporting does both.
  wanted.mode = 0;
  MonItemCreateResult_t result;
  IntrusivePtr_t<DataChangeMonitoredItem_t> disabled = StandaloneItem(wanted, result);
  EXPECT_EQ(0u, disabled->QueuedCount());
  wanted.mode = 1;
  IntrusivePtr_t<DataChangeMonitoredItem_t> sampling = StandaloneItem(wanted, result);
  EXPECT_EQ(1u, sampling->QueuedCount());
  EXPECT_FALSE(sampling->InReportQueue());
  wanted.mode = 2;
  IntrusivePtr_t<DataChangeMonitoredItem_t> reporting = StandaloneItem(wanted, result);
  EXPECT_TRUE(reporting->InReportQueue());
  EXPECT_EQ(1u, standaloneReports->Count());
  // The disabled item counts like the other two, although it never sampled.
  EXPECT_EQ(3u, configuration->GetMonitoredItemCount());
}

TEST_F(MonitoredItemCreationTest, TheListenerHearsOfCreationChangeAndEnd)
{
  CountingListener_t listener;
  // The listener lives on the stack while the configuration holds a counted pointer to it, so the
  // test has to take it back before it ends.
  configuration->SetMonitoredItemListener(IntrusivePtr_t<IMonitoredItemListener_t>(&listener));
  VariableWith(1, Int32Value(1));
  WantedItem_t wanted;
  wanted.node = 1;
  MonItemCreateResult_t result;
  IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(wanted, result);
  StatusCode_t mode;
  // Leaves the item in mode 1, which lastMode must show; the later Modify counts as a modification
  // and not as a second mode change.
  ASSERT_TRUE(item->SetMonitoringMode(1, mode).IsGood());
  MonItemModifyResult_t modified;
  IntrusivePtr_t<MonItemCreateRequest_t> request = CreateItem(wanted);
  ASSERT_TRUE(item->Modify(request->RequestedParameters(), TimestampsToReturn_t(1), 100, modified).IsGood());
  item->Close();
  EXPECT_EQ(1, listener.created);
  EXPECT_EQ(1, listener.modeChanges);
  EXPECT_EQ(1, listener.lastMode);
  EXPECT_EQ(1, listener.modified);
  EXPECT_EQ(1, listener.deleted);
  // A refused item was never created for the listener.
  wanted.node = 99;
  StandaloneItem(wanted, result);
  EXPECT_EQ(1, listener.created);
  EXPECT_EQ(1, listener.deleted);
  // The configuration belongs to the fixture and outlives this function, so a listener left in
  // place would be a dangling pointer when the fixture is torn down.
  configuration->SetMonitoredItemListener(IntrusivePtr_t<IMonitoredItemListener_t>());
}

}  // namespace
}  // namespace subscription_test
