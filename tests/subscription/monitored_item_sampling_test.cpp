/*
 * Drives data-change monitored items by hand and checks what each sample leaves behind. A test
 * stores values in variable nodes, builds an item with StandaloneItem, calls Sample, and then
 * looks at two places: the item's own queue and standaloneReports, the queue of items that have
 * something to report. Creating an item that is not disabled already takes or starts its first
 * sample, so the expected counts include that one. The second fixture swaps the stored value for a
 * reader that answers on demand, which exposes the time between the start of a read and its
 * completion. One test completes those reads from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/subscription/support/subscription_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/date_time.h"
#include "types/numbers.h"

namespace subscription_test {
namespace {

// Gives the tests items with room for ten entries and a way to compare a whole queue with a list
// of numbers.
class MonitoredItemSamplingTest : public SubscriptionTest_t {
protected:
  void SetUp() override
  {
    SubscriptionTest_t::SetUp();
    // The limit equals the default queue size of Wanted, so an item gets all the entries it asks
    // for and no test here loses one to a full queue.
    configuration->SetMaxMonitoredItemQueueSize(10);
  }
  // The values of the item's queued entries, oldest first.
  std::vector<double> Queued(DataChangeMonitoredItem_t& item)
  {
    std::vector<double> values;
    for (uint32_t i = 0; i < item.QueuedCount(); ++i) {
      DataValue_t* value = item.QueuedAt(i)->Value();
      const Int32_t* integer = RuntimeCast<const Int32_t*>(value->Value().get());
      const Double_t* real = RuntimeCast<const Double_t*>(value->Value().get());
      // An entry that is neither Int32 nor Double shows as -1, so tests that compare with this
      // list use other numbers.
      values.push_back(integer != nullptr ? double(integer->Value()) : real != nullptr ? real->Value() : -1.0);
    }
    return values;
  }
  // Samples each value in turn, from the stored value of the variable.
  void SampleEach(const IntrusivePtr_t<IVariableNode_t>& variable, DataChangeMonitoredItem_t& item,
                  const std::vector<double>& values)
  {
    // The assertion below needs a void function, and when it fails it leaves only this helper: the
    // calling test goes on and then fails on its own comparison of the queue.
    for (double value : values) {
      SetValue(variable, DoubleValue(value));
      ASSERT_TRUE(item.Sample().IsGood());
    }
  }
  WantedItem_t Wanted(uint32_t node, uint32_t queueSize = 10)
  {
    WantedItem_t wanted;
    wanted.node = node;
    wanted.queueSize = queueSize;
    // Mode 1 samples and queues but does not put the item in the report queue, so the queue can be
    // examined without reports getting in the way.
    wanted.mode = 1;
    return wanted;
  }
};

TEST_F(MonitoredItemSamplingTest, EqualSamplesAreNoChange)
{
  IntrusivePtr_t<IVariableNode_t> variable = VariableWith(1, DoubleValue(1), 11);
  MonItemCreateResult_t result;
  IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(Wanted(1), result);
  // Creation has already queued the stored 1, so the two leading samples of 1 add nothing. The
  // first 2 is queued, its repeat is not, and the last 1 is queued again because the comparison is
  // with the latest entry, 2, and not with all earlier ones.
  SampleEach(variable, *item, {1, 1, 2, 2, 1});
  EXPECT_EQ((std::vector<double>{1, 2, 1}), Queued(*item));
}

// Each case feeds a series of values to an item with a deadband filter; a value is queued only if
// it lies further from the last queued one than the deadband allows.
TEST_F(MonitoredItemSamplingTest, DeadbandsSuppressSmallChanges)
{
  // The first of the samples is the value the variable holds when the item is created; the others
  // are stored and sampled one by one.
  struct Case_t {
    const char* name;
    uint32_t deadbandType;
    double deadbandValue;
    std::vector<double> samples;
    std::vector<double> queued;
  };
  // Type 1 takes the deadband as an absolute distance: from 10, a step to 11.0 is exactly 1.0 and
  // is dropped, while 11.1 is queued. Type 2 takes it as a percentage of the range: 10 percent of
  // 200 is 20, so from 50 the value 69 is dropped and 71 is queued. In the last case no step
  // between neighbours exceeds 10, yet 71 is queued because it is 21 away from 50, the last queued
  // value.
  const Case_t cases[] = {
      {"AbsoluteExactlyAtDeadbandIsNoChange", 1, 1.0, {10, 10.5, 11.0, 11.1}, {10, 11.1}},
      {"AbsoluteBothWays", 1, 1.0, {10, 8.9, 8.5, 10.0}, {10, 8.9, 10.0}},
      {"PercentOfRange", 2, 10, {50, 69, 71}, {50, 71}},
      {"PercentComparesWithLastQueued", 2, 10, {50, 60, 70, 71}, {50, 71}},
  };
  uint32_t id = 1;
  for (const Case_t& c : cases) {
    IntrusivePtr_t<IVariableNode_t> variable = VariableWith(id, DoubleValue(c.samples[0]), 11);
    // The range has to be on the variable before the item is created, since the percent cases
    // derive their distance of 20 from it. The absolute cases carry it too, without effect on
    // their result.
    AddEURange(variable, 0, 200);
    // The id moves on here, after the variable was made with it, so that every case works on a
    // node of its own.
    WantedItem_t wanted = Wanted(id++);
    wanted.filter = true;
    wanted.deadbandType = c.deadbandType;
    wanted.deadbandValue = c.deadbandValue;
    MonItemCreateResult_t result;
    IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(wanted, result);
    // Creation can refuse a filter, and a refused item would make the queue comparison below
    // meaningless, so the test stops here with the name of the case.
    ASSERT_EQ(Good, result.StatusCode().Value().Value()) << c.name;
    SampleEach(variable, *item, std::vector<double>(c.samples.begin() + 1, c.samples.end()));
    EXPECT_EQ(c.queued, Queued(*item)) << c.name;
  }
}

TEST_F(MonitoredItemSamplingTest, TriggersChooseWhatCountsAsAChange)
{
  IntrusivePtr_t<IVariableNode_t> statusOnly = VariableWith(1, Int32Value(5), 6);
  IntrusivePtr_t<IVariableNode_t> timestamped = VariableWith(2, Int32Value(5), 6);

  WantedItem_t wanted = Wanted(1);
  wanted.filter = true;
  // With trigger 0 only the status is compared. The step from 5 to 6 therefore goes unnoticed.
  wanted.trigger = 0;
  MonItemCreateResult_t result;
  IntrusivePtr_t<DataChangeMonitoredItem_t> onStatus = StandaloneItem(wanted, result);
  SetValue(statusOnly, Int32Value(6));
  ASSERT_TRUE(onStatus->Sample().IsGood());
  EXPECT_EQ(1u, onStatus->QueuedCount()) << "a value change with the same status is no change";
  // The value stays 6 and only the status turns bad, so the second entry can come from nothing but
  // the status.
  SetValue(statusOnly, Int32Value(6, 0x80000000u));
  ASSERT_TRUE(onStatus->Sample().IsGood());
  EXPECT_EQ(2u, onStatus->QueuedCount());

  // Only the source timestamp differs; Source keeps it for the comparison.
  wanted = Wanted(2);
  wanted.filter = true;
  wanted.trigger = 2;
  IntrusivePtr_t<DataChangeMonitoredItem_t> onTimestamp = StandaloneItem(wanted, result, 0);
  // The same value and status as the variable started with, so a trigger that looked only at those
  // two would find no change.
  IntrusivePtr_t<DataValue_t> later = Int32Value(5);
  later->SourceTimestamp().reset(new SafeRefCount_t<DateTime_t>());
  *later->SourceTimestamp() = int64_t(123456789);
  SetValue(timestamped, later);
  ASSERT_TRUE(onTimestamp->Sample().IsGood());
  EXPECT_EQ(2u, onTimestamp->QueuedCount());
}

// The choice made at creation decides which timestamps a queued entry carries, whatever the
// variable's value holds.
TEST_F(MonitoredItemSamplingTest, TimestampsToReturnShapeTheQueuedValue)
{
  struct Case_t {
    const char* name;
    int32_t timestamps;
    bool server;
    bool source;
  };
  const Case_t cases[] = {
      {"Source", 0, false, true}, {"Server", 1, true, false}, {"Both", 2, true, true}, {"Neither", 3, false, false}};
  uint32_t id = 1;
  for (const Case_t& c : cases) {
    IntrusivePtr_t<DataValue_t> value = Int32Value(1);
    // The stored value has a source timestamp in every case, so its absence from the entry under
    // Server and Neither shows that the item left it out.
    value->SourceTimestamp().reset(new SafeRefCount_t<DateTime_t>());
    *value->SourceTimestamp() = int64_t(42);
    VariableWith(id, value);
    MonItemCreateResult_t result;
    IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(Wanted(id++), result, c.timestamps);
    // Creation has queued the first value; without this check the access to entry 0 below could
    // reach into an empty queue.
    ASSERT_EQ(1u, item->QueuedCount()) << c.name;
    DataValue_t* queued = item->QueuedAt(0)->Value();
    EXPECT_EQ(c.server, queued->ServerTimestamp().is_set()) << c.name;
    EXPECT_EQ(c.source, queued->SourceTimestamp().is_set()) << c.name;
    // The status is part of the entry in all four cases, even when no timestamp is wanted.
    EXPECT_TRUE(queued->StatusCode().is_set()) << c.name;
  }
}

// Walks one item through Sampling, Disabled and Reporting, and follows both its queue and its
// place in the report queue.
TEST_F(MonitoredItemSamplingTest, MonitoringModesSampleQueueAndReport)
{
  IntrusivePtr_t<IVariableNode_t> variable = VariableWith(1, Int32Value(1));
  MonItemCreateResult_t result;
  IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(Wanted(1), result);
  ASSERT_EQ(1u, item->QueuedCount());

  // SetMonitoringMode answers in two ways: the returned status says that the call itself worked,
  // and this code carries the verdict on the mode. For mode 3 the first is Good and the second is
  // not, so checking only the return value would miss the refusal.
  StatusCode_t code(Good);
  ASSERT_TRUE(item->SetMonitoringMode(3, code).IsGood());
  EXPECT_EQ(BadMonitoringModeInvalid, code.Value().Value());
  EXPECT_EQ(1, item->MonitoringMode());

  // The code still holds the refusal from the call above, so it is set back before it is used
  // again.
  code = Good;
  ASSERT_TRUE(item->SetMonitoringMode(0, code).IsGood());
  EXPECT_EQ(Good, code.Value().Value());
  // Disabling discards the entry queued at creation.
  EXPECT_EQ(0u, item->QueuedCount());
  ASSERT_TRUE(item->Sample().IsGood());
  EXPECT_EQ(0u, item->QueuedCount()) << "a disabled item is not sampled";

  ASSERT_TRUE(item->SetMonitoringMode(2, code).IsGood());
  EXPECT_EQ(0u, standaloneReports->Count()) << "nothing queued, nothing to report";
  // The queue forgot its last value, so the unchanged value counts as new.
  ASSERT_TRUE(item->Sample().IsGood());
  EXPECT_EQ(1u, item->QueuedCount());
  EXPECT_EQ(1u, standaloneReports->Count());
  // The new value goes into the item's queue, but the item has been waiting in the report queue
  // since the previous sample and does not join a second time.
  SetValue(variable, Int32Value(2));
  ASSERT_TRUE(item->Sample().IsGood());
  EXPECT_EQ(1u, standaloneReports->Count()) << "an item stands in the report queue once";
}

// The counterpart to starting with an empty queue: here creation has queued a value that was not
// reported, and the change of mode alone is enough to report it, without another sample.
TEST_F(MonitoredItemSamplingTest, ASamplingItemWithValuesJoinsTheReportQueueWhenReportingStarts)
{
  VariableWith(1, Int32Value(1));
  MonItemCreateResult_t result;
  IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(Wanted(1), result);
  StatusCode_t code(Good);
  ASSERT_TRUE(item->SetMonitoringMode(2, code).IsGood());
  EXPECT_TRUE(item->InReportQueue());
  EXPECT_EQ(1u, standaloneReports->Count());
}

TEST_F(MonitoredItemSamplingTest, TriggerReportsOnlyASamplingItemWithValuesAndOnlyOnce)
{
  VariableWith(1, Int32Value(1));
  VariableWith(2, Int32Value(1));
  MonItemCreateResult_t result;
  // Created in mode 0, this item takes no first sample and so has nothing that a trigger could
  // report.
  WantedItem_t empty = Wanted(1);
  empty.mode = 0;
  IntrusivePtr_t<DataChangeMonitoredItem_t> disabled = StandaloneItem(empty, result);
  IntrusivePtr_t<DataChangeMonitoredItem_t> sampling = StandaloneItem(Wanted(2), result);
  WantedItem_t reportingWanted = Wanted(2);
  reportingWanted.mode = 2;
  IntrusivePtr_t<DataChangeMonitoredItem_t> reporting = StandaloneItem(reportingWanted, result);
  // The reporting item joined the report queue when its first value was queued. Queue and flag are
  // both put back, so that they agree that nothing is waiting before the triggers begin.
  standaloneReports->Clear();
  reporting->SetInReportQueue(false);

  // Neither item is added: the disabled one has no values, and the reporting one enters the queue
  // through its own changes. Both calls still answer Good, so a trigger that has no effect is not
  // an error.
  ASSERT_TRUE(disabled->Trigger().IsGood());
  ASSERT_TRUE(reporting->Trigger().IsGood());
  EXPECT_EQ(0u, standaloneReports->Count());
  ASSERT_TRUE(sampling->Trigger().IsGood());
  ASSERT_TRUE(sampling->Trigger().IsGood());
  EXPECT_EQ(1u, standaloneReports->Count());
  // Taking the item from the queue also clears its flag, which is what allows it to be queued
  // again later.
  EXPECT_EQ(sampling.get(), standaloneReports->RemoveHead().get());
  EXPECT_FALSE(sampling->InReportQueue());
}

// A link makes a change of one item report the values another item has gathered while Sampling.
TEST_F(MonitoredItemSamplingTest, AChangeOfATriggeringItemReportsItsLinkedSamplingItem)
{
  IntrusivePtr_t<IVariableNode_t> trigger = VariableWith(1, Int32Value(1));
  // This variable does not change during the test: the linked item is reported for the value it
  // queued at creation.
  VariableWith(2, Int32Value(1));
  MonItemCreateResult_t result;
  WantedItem_t reportingWanted = Wanted(1);
  reportingWanted.mode = 2;
  IntrusivePtr_t<DataChangeMonitoredItem_t> reporting = StandaloneItem(reportingWanted, result);
  IntrusivePtr_t<DataChangeMonitoredItem_t> linked = StandaloneItem(Wanted(2), result);
  ASSERT_TRUE(reporting->AddTriggeredItem(linked).IsGood());
  ASSERT_TRUE(reporting->AddTriggeredItem(linked).IsGood());
  EXPECT_EQ(1u, reporting->TriggeredItemCount()) << "a link is kept once";
  // A link to itself is allowed and harmless.
  ASSERT_TRUE(reporting->AddTriggeredItem(reporting).IsGood());
  // Without this the reporting item would still count as queued from its creation, and its change
  // below could not be seen as a new entry.
  standaloneReports->Clear();
  reporting->SetInReportQueue(false);

  ASSERT_TRUE(reporting->Sample().IsGood());
  EXPECT_EQ(0u, standaloneReports->Count()) << "no change, no trigger";
  SetValue(trigger, Int32Value(2));
  ASSERT_TRUE(reporting->Sample().IsGood());
  // One entry is the reporting item itself, for its own change, and the other is the linked item.
  // The link to itself adds no third, as a trigger does nothing to an item in Reporting mode.
  EXPECT_EQ(2u, standaloneReports->Count());
  EXPECT_TRUE(linked->InReportQueue());
}

// Removing a link gives the same code for an item closed in the meantime as for an id that was
// never linked, but in the first case the link is dropped all the same.
TEST_F(MonitoredItemSamplingTest, RemovingALinkReportsAClosedItemAndUnknownIds)
{
  VariableWith(1, Int32Value(1));
  MonItemCreateResult_t result;
  IntrusivePtr_t<DataChangeMonitoredItem_t> triggering = StandaloneItem(Wanted(1), result);
  IntrusivePtr_t<DataChangeMonitoredItem_t> open = StandaloneItem(Wanted(1), result);
  WantedItem_t wanted = Wanted(1);
  // Initialised by hand to get the id 8. The items made by StandaloneItem answer to 7, as the last
  // removal in this test shows, and the links are looked up by id.
  IntrusivePtr_t<DataChangeMonitoredItem_t> closed(new SafeRefCount_t<DataChangeMonitoredItem_t>());
  IntrusivePtr_t<MonItemCreateRequest_t> request = CreateItem(wanted);
  ASSERT_TRUE(closed
                  ->Initialise(8, 3, standaloneReports, IntrusivePtr_t<IRefCount_t>(&user),
                               IntrusivePtr_t<ArrayUA_t<String_t>>(new SafeRefCount_t<ArrayUA_t<String_t>>()),
                               TimestampsToReturn_t(2), *request, 100, configuration, false, result)
                  .IsGood());
  ASSERT_TRUE(triggering->AddTriggeredItem(open).IsGood());
  ASSERT_TRUE(triggering->AddTriggeredItem(closed).IsGood());
  // Closing comes after linking: the link stays in the triggering item until someone removes it,
  // and the removal is what discovers the closed item.
  closed->Close();

  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadMonitoredItemIdInvalid, triggering->RemoveTriggeredItem(8).Value());
  EXPECT_EQ(1u, triggering->TriggeredItemCount()) << "the link to the closed item is gone";
  EXPECT_EQ(BadMonitoredItemIdInvalid, triggering->RemoveTriggeredItem(8).Value());
  // Two removals failed with this code, but only one of them left a report in the trace.
  EXPECT_EQ(1u, recorder.CountReports(BadMonitoredItemIdInvalid));
  EXPECT_EQ(Good, triggering->RemoveTriggeredItem(7).Value());
  EXPECT_EQ(0u, triggering->TriggeredItemCount());
}

// Adds a reader that holds on to each read until the test completes it, so that a test can act
// while a read is out.
class AsynchronousSamplingTest : public MonitoredItemSamplingTest {
protected:
  // A Sampling item on a variable whose source answers when the test says so.
  IntrusivePtr_t<DataChangeMonitoredItem_t> LaterItem(double samplingInterval = 0)
  {
    // Tests may call this more than once. The node and its reader are made on the first call and
    // shared afterwards, since node 1 can be set up only once.
    if (!reader.is_set()) {
      IntrusivePtr_t<IVariableNode_t> variable = Variable(1);
      // Matches the Int32 values with which the tests complete the reads.
      EXPECT_TRUE(variable->DataType(helpers_test::Id(6, 0)).IsGood());
      reader.reset(new SafeRefCount_t<LaterReader_t>());
      EXPECT_TRUE(variable->ValueAttributeReaderWriter(reader).IsGood());
    }
    WantedItem_t wanted = Wanted(1);
    wanted.samplingInterval = samplingInterval;
    MonItemCreateResult_t result;
    // Creation starts the first read, so the item comes back with a read pending and an empty
    // queue.
    IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(wanted, result);
    // The helper returns a value, so an ASSERT, which leaves with a plain return, cannot be used
    // here.
    EXPECT_EQ(Good, result.StatusCode().Value().Value());
    return item;
  }
  IntrusivePtr_t<LaterReader_t> reader;
};

TEST_F(AsynchronousSamplingTest, AReadTheSourceCompletesLaterIsQueuedThen)
{
  IntrusivePtr_t<DataChangeMonitoredItem_t> item = LaterItem(250);
  ASSERT_EQ(1u, reader->Outstanding());
  EXPECT_EQ(250u, reader->timeoutHints[0]) << "the sampling interval is the read's time-out hint";
  EXPECT_TRUE(item->ReadPending());
  EXPECT_EQ(0u, item->QueuedCount());

  ASSERT_TRUE(reader->Complete(Int32Value(4)));
  EXPECT_FALSE(item->ReadPending());
  EXPECT_EQ((std::vector<double>{4}), Queued(*item));

  // A completion without a value is the source's failure, reported to it.
  ASSERT_TRUE(item->Sample().IsGood());
  travo_test::TraceRecorder_t recorder;
  // Taken out of the reader by hand, because the test has to pass it a null value. Once it is
  // erased, the read started further down is the only one left to complete.
  IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t> completion = reader->completions.front();
  reader->completions.erase(reader->completions.begin());
  EXPECT_EQ(BadNoData, completion->ReadValueAttributeCompleted(IntrusivePtr_t<DataValue_t>()).Value());
  EXPECT_EQ(1u, recorder.CountReports(BadNoData));
  // The failed completion still ends the read. Were it left pending, the next Sample would be
  // skipped and the item would stay silent.
  EXPECT_FALSE(item->ReadPending());
  // An item only reads, so the write half of the callback has nothing to act on and says so.
  EXPECT_EQ(BadNothingToDo, completion->WriteValueAttributeCompleted(Status_t(Good)).Value());

  // A read that outlives its item is dropped.
  ASSERT_TRUE(item->Sample().IsGood());
  item->Close();
  ASSERT_TRUE(reader->Complete(Int32Value(9)));
  // The late 9 is not queued, and the earlier 4 is gone too: closing emptied the queue.
  EXPECT_EQ(0u, item->QueuedCount());
}

// One read is out at a time: the samples due meanwhile are skipped, and a completion
// of an earlier read, repeated by the source after a newer read began, is dropped, so
// that an older value never follows a newer one.
TEST_F(AsynchronousSamplingTest, ASampleDueWhileAReadIsOutIsSkippedAndAStaleCompletionDropped)
{
  IntrusivePtr_t<DataChangeMonitoredItem_t> item = LaterItem();
  ASSERT_TRUE(item->Sample().IsGood());
  ASSERT_TRUE(item->Sample().IsGood());
  EXPECT_EQ(1u, reader->Outstanding()) << "no second read while one is out";

  // Kept beyond its completion so that the test can play a source that answers the same read
  // twice.
  IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t> first = reader->completions.front();
  ASSERT_TRUE(reader->Complete(Int32Value(1)));
  ASSERT_TRUE(item->Sample().IsGood());
  ASSERT_EQ(1u, reader->Outstanding());
  // The stale answer gets Good, so the source sees no error, but it neither queues its 0 nor ends
  // the newer read.
  EXPECT_TRUE(first->ReadValueAttributeCompleted(Int32Value(0)).IsGood());
  EXPECT_TRUE(item->ReadPending()) << "the newer read is still awaited";
  ASSERT_TRUE(reader->Complete(Int32Value(2)));
  // The repeat comes again, now with no read out at all, and is dropped just the same. A 0 in the
  // list below would mean that one of the two got through.
  EXPECT_TRUE(first->ReadValueAttributeCompleted(Int32Value(0)).IsGood());
  EXPECT_EQ((std::vector<double>{1, 2}), Queued(*item));
}

// A SetMonitoringMode while a read is out is answered Good and takes effect when the read
// is in, for that read's sample; a mode out of range is refused at once.
TEST_F(AsynchronousSamplingTest, AModeChangeDuringAPendingReadTakesEffectWhenTheReadIsIn)
{
  // The result is the code given at once, while the read is out; the three fields after it
  // describe the item once the read has completed.
  struct Case_t {
    const char* what;
    int32_t mode;
    uint32_t result;
    int32_t modeAfter;
    size_t queuedAfter;
    bool reported;
  };
  const Case_t kCases[] = {
      {"to Reporting: the sample is reported", 2, Good, 2, 1, true},
      {"to Disabled: the sample goes with the queue", 0, Good, 0, 0, false},
      {"to the same mode", 1, Good, 1, 1, false},
      {"out of range", 3, BadMonitoringModeInvalid, 1, 1, false},
  };
  // The configuration refers to this local object, so it has to be taken out again at the end of
  // the test.
  CountingListener_t listener;
  configuration->SetMonitoredItemListener(IntrusivePtr_t<IMonitoredItemListener_t>(&listener));
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    standaloneReports->Clear();
    listener.modeChanges = 0;
    IntrusivePtr_t<DataChangeMonitoredItem_t> item = LaterItem();
    ASSERT_TRUE(item->ReadPending());
    StatusCode_t code(Good);
    ASSERT_TRUE(item->SetMonitoringMode(c.mode, code).IsGood());
    EXPECT_EQ(c.result, code.Value().Value());
    EXPECT_EQ(1, item->MonitoringMode()) << "not while the read is out";
    // A refused mode is announced to the listener at once, with the read still out. An accepted
    // one, even if it equals the current mode, is announced only after the read, so the count is 0
    // here and 1 further down.
    EXPECT_EQ(c.result == Good ? 0 : 1, listener.modeChanges);

    ASSERT_TRUE(reader->Complete(Int32Value(5)));
    EXPECT_EQ(c.modeAfter, item->MonitoringMode());
    EXPECT_EQ(c.queuedAfter, item->QueuedCount());
    EXPECT_EQ(c.reported, item->InReportQueue());
    EXPECT_EQ(c.reported ? 1u : 0u, standaloneReports->Count());
    EXPECT_EQ(1, listener.modeChanges);
    // The cases share one node and reader, so each closes its item before the next one starts its
    // own read.
    item->Close();
  }
  configuration->SetMonitoredItemListener(IntrusivePtr_t<IMonitoredItemListener_t>());
}

TEST_F(MonitoredItemSamplingTest, ASourceThatCompletesAtOnceLeavesNoReadPending)
{
  IntrusivePtr_t<IVariableNode_t> variable = Variable(1);
  IntrusivePtr_t<LaterReader_t> reader(new SafeRefCount_t<LaterReader_t>());
  // The source answers while the read is still being started, so the completion arrives before
  // creation is over.
  reader->completeAtOnce = Int32Value(3);
  ASSERT_TRUE(variable->ValueAttributeReaderWriter(reader).IsGood());
  MonItemCreateResult_t result;
  IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(Wanted(1), result);
  ASSERT_EQ(Good, result.StatusCode().Value().Value());
  // An item that marked its read as pending only after the answer had come would wait for ever,
  // and a change of mode, which is held back while a read is out, would not take effect.
  EXPECT_FALSE(item->ReadPending());
  EXPECT_EQ(1u, item->QueuedCount());
  StatusCode_t code(Good);
  ASSERT_TRUE(item->SetMonitoringMode(0, code).IsGood());
  EXPECT_EQ(0, item->MonitoringMode()) << "mode changes still work";
}

TEST_F(MonitoredItemSamplingTest, CompletionsFromAnotherThreadQueueUnderTheItemsLock)
{
  // Must hold all 200 reads, in case this thread drains more slowly than the source delivers; an
  // overflow would make the final count fall short.
  configuration->SetMaxMonitoredItemQueueSize(1000);
  IntrusivePtr_t<IVariableNode_t> variable = Variable(1);
  IntrusivePtr_t<LaterReader_t> reader(new SafeRefCount_t<LaterReader_t>());
  ASSERT_TRUE(variable->ValueAttributeReaderWriter(reader).IsGood());
  WantedItem_t wanted = Wanted(1, 1000);
  wanted.mode = 2;
  MonItemCreateResult_t result;
  IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(wanted, result);
  // The read started by creation gives the source thread its first work.
  ASSERT_EQ(1u, reader->Outstanding());

  // The source's thread completes each read as it comes, while this one samples, which
  // starts the next read once the last is in, and drains the report queue.
  const int kReads = 200;
  std::atomic<int> completed{0};
  std::atomic<bool> done{false};
  std::thread source([&] {
    // A hang guard only: a working item keeps the reads coming.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (completed < kReads && std::chrono::steady_clock::now() < giveUp) {
      // Complete fails while no read is out, and the source then tries again. The values run from
      // 0 to 199, so each differs from the one before and is queued as a change.
      if (reader->Complete(Int32Value(completed))) {
        ++completed;
      } else {
        std::this_thread::yield();
      }
    }
    done = true;
  });
  IntrusiveList_t<Structure_t> collected;
  while (!done) {
    // A Sample that comes while the last completion is still being worked on may be skipped; the
    // next round of the loop makes up for it.
    if (reader->Outstanding() == 0) {
      // EXPECT rather than ASSERT: returning from here would destroy a thread that has not been
      // joined, which ends the whole program.
      EXPECT_TRUE(item->Sample().IsGood());
    }
    IntrusivePtr_t<MonitoredItem_t> reported = standaloneReports->RemoveHead();
    if (reported.is_set()) {
      EXPECT_TRUE(reported->CollectNotifications(collected, 0).IsGood());
    }
    std::this_thread::yield();
  }
  // From here on no other thread uses the item, and the values not yet collected can be drained to
  // the end.
  source.join();
  EXPECT_EQ(kReads, completed);
  while (item->HasNotificationsLocked()) ASSERT_TRUE(item->CollectNotifications(collected, 0).IsGood());
  // One notification for each read: none lost and none doubled between the two threads.
  EXPECT_EQ(uint32_t(kReads), collected.Count());
}

TEST_F(MonitoredItemSamplingTest, ANodePutBackUnderItsIdIsFollowedAndAMissingOneFailsEachSample)
{
  // This pointer keeps the old node alive after its removal, so the item does not move to the
  // replacement merely because the old object is gone.
  IntrusivePtr_t<IVariableNode_t> original = VariableWith(1, Int32Value(1));
  MonItemCreateResult_t result;
  IntrusivePtr_t<DataChangeMonitoredItem_t> item = StandaloneItem(Wanted(1), result);
  ASSERT_TRUE(space->RemoveNode(*helpers_test::Id(1)).IsGood());
  IntrusivePtr_t<IVariableNode_t> replacement = VariableWith(1, Int32Value(2));
  ASSERT_TRUE(item->Sample().IsGood());
  // The item looks its node up by id again, finds the replacement and queues 2 after the 1 from
  // creation.
  EXPECT_EQ(2u, item->QueuedCount());

  // The client hears that the value went bad, once for the run of equal failures.
  ASSERT_TRUE(space->RemoveNode(*helpers_test::Id(1)).IsGood());
  Status_t failure = item->Sample();
  EXPECT_TRUE(failure.IsBad());
  EXPECT_EQ(failure.Value(), item->Sample().Value());
  // The values 1 and 2 and a single failure: the second failing sample equals the first and adds
  // nothing.
  ASSERT_EQ(3u, item->QueuedCount());
  DataValue_t* notified = item->QueuedAt(2)->Value();
  EXPECT_FALSE(notified->Value().is_set());
  EXPECT_EQ(failure.Value(), notified->StatusCode()->Value().Value());

  // The node back again: its value follows the failure.
  VariableWith(1, Int32Value(3));
  // The recovery counts as a change from the failure entry, so it becomes the fourth.
  ASSERT_TRUE(item->Sample().IsGood());
  EXPECT_EQ(4u, item->QueuedCount());
}

}  // namespace
}  // namespace subscription_test
