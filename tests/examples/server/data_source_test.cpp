/*
 * Tests the example's data source and the reader/writer that connects it to a variable node. Reads
 * and writes are queued on a DataSource_t and carried out in order by its one worker, which
 * reports to a callback; a read advances a UInt32 counter and delivers the new value, so a fresh
 * source delivers 1 first. The tests queue operations, give up or stop the source, and then look
 * at what the recording callback collected. Numbers of running workers and reference counts show
 * that threads end and callbacks are released. The reader/writer tests follow the same path from
 * the variable node down to the source.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "examples/server/async_reader_writer.h"
#include "examples/server/data_source.h"
#include "platform/clock.h"
#include "runtime/array_ref.h"
#include "tests/examples/server/example_test_support.h"
#include "types/array_ua.h"
#include "types/diagnostic_info.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/string.h"
#include "types/timestamps_to_return.h"

namespace {

using example_test::Make;
using example_test::MakeNumber;
using example_test::ValueCompletion_t;
using travo::DataValue_t;
using travo::IntrusivePtr_t;
using travo::Status_t;

// Callback_t(completion) turns the recorder into an interface pointer with a reference of its own,
// which is what the RefCount checks below follow.
typedef IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t> Callback_t;
typedef IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>> Ranges_t;
typedef IntrusivePtr_t<const travo::ArrayUA_t<travo::String_t>> Locales_t;

IntrusivePtr_t<const DataValue_t> DataValueOf(const IntrusivePtr_t<travo::BaseDataType_t>& value)
{
  IntrusivePtr_t<DataValue_t> dataValue = Make<DataValue_t>();
  dataValue->Value() = value;
  return dataValue;
}

// The value a read delivered; what a read of another type or none would never give.
constexpr int64_t kNoValue = -1;
constexpr int64_t kNotUInt32 = -2;

// The number is widened to int64_t, so the markers -1 and -2 cannot be mistaken for a delivered
// value, which lies between 0 and 4294967295.
int64_t UInt32Of(const ValueCompletion_t::Read_t& read)
{
  if (!read.value.is_set()) return kNoValue;
  const travo::UInt32_t* number = ::travo::RuntimeCast<const travo::UInt32_t*>(read.value->Value().get());
  return number == nullptr ? kNotUInt32 : int64_t(number->Value());
}

// Completions arrive on the source's worker, so each test queues its operations and then
// gives the source up: its destruction completes everything queued and joins the
// worker, after which every completion has been delivered. No test waits on a clock.
class DataSourceTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Counted before the source exists, so that the number is the one to return to when its worker
    // has ended.
    workersBefore = DataSource_t::RunningWorkers();
    source = Make<DataSource_t>();
    ASSERT_TRUE(source->Initialise().IsGood());
    completion = Make<ValueCompletion_t>();
  }
  void TearDown() override
  {
    // After Drain the pointer is already empty and this does nothing; for other tests it is the
    // step that ends the worker.
    source.reset();
    EXPECT_EQ(DataSource_t::RunningWorkers(), workersBefore);
  }
  // Gives the source up and so waits for every completion.
  void Drain()
  {
    // This waits only if the test holds the last reference, since it is the destructor that
    // completes the queue and joins the worker. The recorded reads and writes are final once it
    // returns.
    source.reset();
    EXPECT_EQ(DataSource_t::RunningWorkers(), workersBefore);
  }

  int32_t workersBefore = 0;
  IntrusivePtr_t<DataSource_t> source;
  IntrusivePtr_t<ValueCompletion_t> completion;
};

TEST_F(DataSourceTest, ReadsCompleteInOrderOnTheWorkerEachAdvancingTheValue)
{
  // Taken before anything is queued, so it is a lower bound for the first source timestamp.
  int64_t before = travo::PlatformGetSystemTime();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(source->EnqueueRead(true, Callback_t(completion)).IsGood());
  Drain();
  std::vector<ValueCompletion_t::Read_t> reads = completion->Reads();
  ASSERT_EQ(reads.size(), 3u);
  int64_t previous = before;
  for (size_t i = 0; i < reads.size(); ++i) {
    SCOPED_TRACE(i);
    // Three reads of a fresh source deliver 1, 2 and 3: the counter is advanced first and
    // delivered afterwards.
    EXPECT_EQ(UInt32Of(reads[i]), int64_t(i + 1));
    EXPECT_NE(reads[i].thread, std::this_thread::get_id());
    ASSERT_TRUE(reads[i].value->StatusCode().is_set());
    EXPECT_TRUE(reads[i].value->StatusCode()->ToStatus().IsGood());
    ASSERT_TRUE(reads[i].value->SourceTimestamp().is_set());
    // Equal timestamps are allowed, because two reads can fall within one step of the clock.
    EXPECT_GE(reads[i].value->SourceTimestamp()->Value(), previous);
    previous = reads[i].value->SourceTimestamp()->Value();
    // The read service stamps the server time itself.
    EXPECT_FALSE(reads[i].value->ServerTimestamp().is_set());
  }
}

TEST_F(DataSourceTest, AReadWithoutSourceTimestampCarriesNone)
{
  // The first argument decides on the source timestamp; value and status code must arrive without
  // it too.
  EXPECT_TRUE(source->EnqueueRead(false, Callback_t(completion)).IsGood());
  Drain();
  std::vector<ValueCompletion_t::Read_t> reads = completion->Reads();
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(UInt32Of(reads[0]), 1);
  EXPECT_TRUE(reads[0].value->StatusCode().is_set());
  EXPECT_FALSE(reads[0].value->SourceTimestamp().is_set());
}

// The value counts on from what was written, modulo 2^32 as a UInt32 does.
TEST_F(DataSourceTest, AUInt32WriteSetsTheValueTheNextReadAdvances)
{
  // Queue order matters here: 41 is written and the next read gives 42, then 4294967295 is written
  // and the next read wraps to 0.
  EXPECT_TRUE(source->EnqueueWrite(DataValueOf(MakeNumber<travo::UInt32_t>(41u)), Callback_t(completion)).IsGood());
  EXPECT_TRUE(source->EnqueueRead(true, Callback_t(completion)).IsGood());
  EXPECT_TRUE(
      source->EnqueueWrite(DataValueOf(MakeNumber<travo::UInt32_t>(4294967295u)), Callback_t(completion)).IsGood());
  EXPECT_TRUE(source->EnqueueRead(true, Callback_t(completion)).IsGood());
  Drain();
  ASSERT_EQ(completion->Writes().size(), 2u);
  for (const ValueCompletion_t::Write_t& write : completion->Writes()) {
    EXPECT_TRUE(write.status.IsGood());
    // Writes are reported from the worker as well, not from within EnqueueWrite.
    EXPECT_NE(write.thread, std::this_thread::get_id());
  }
  ASSERT_EQ(completion->Reads().size(), 2u);
  EXPECT_EQ(UInt32Of(completion->Reads()[0]), 42);
  EXPECT_EQ(UInt32Of(completion->Reads()[1]), 0);
}

// The variable declares UInt32: a writer of anything else must not hear Good for a value
// the device did not take.
TEST_F(DataSourceTest, WritesOfOtherTypesAreRefusedAndChangeNothing)
{
  // A text that looks like a number must not be converted.
  IntrusivePtr_t<travo::String_t> text = Make<travo::String_t>();
  ASSERT_TRUE(text->CopyFrom("41").IsGood());
  IntrusivePtr_t<travo::ArrayUA_t<travo::UInt32_t>> numbers = Make<travo::ArrayUA_t<travo::UInt32_t>>();
  ASSERT_TRUE(numbers->Initialise(1).IsGood());
  (*numbers)[0] = MakeNumber<travo::UInt32_t>(41u);
  // Most of these carry 41 in a type close to UInt32, including a one-element array of the right
  // type. The last two are a data value without a value and no data value at all.
  const IntrusivePtr_t<const DataValue_t> kWrites[] = {DataValueOf(MakeNumber<travo::Int32_t>(41)),
                                                       DataValueOf(MakeNumber<travo::UInt64_t>(41u)),
                                                       DataValueOf(MakeNumber<travo::Double_t>(41.0)),
                                                       DataValueOf(text),
                                                       DataValueOf(numbers),
                                                       DataValueOf(IntrusivePtr_t<travo::BaseDataType_t>()),
                                                       IntrusivePtr_t<const DataValue_t>()};
  for (const IntrusivePtr_t<const DataValue_t>& value : kWrites) {
    // Queueing succeeds even for these values; the refusal comes later, as the status given to the
    // callback.
    EXPECT_TRUE(source->EnqueueWrite(value, Callback_t(completion)).IsGood());
  }
  EXPECT_TRUE(source->EnqueueRead(false, Callback_t(completion)).IsGood());
  Drain();
  ASSERT_EQ(completion->Writes().size(), sizeof(kWrites) / sizeof(kWrites[0]));
  for (size_t i = 0; i < completion->Writes().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(completion->Writes()[i].status.Value(), travo::BadTypeMismatch);
  }
  ASSERT_EQ(completion->Reads().size(), 1u);
  // The read gives 1, as from an untouched source. Had one of the writes taken effect with 41, it
  // would give 42.
  EXPECT_EQ(UInt32Of(completion->Reads()[0]), 1);
}

TEST_F(DataSourceTest, OperationsWithoutCallbackStillRun)
{
  // The first read makes the counter 1, the write sets it to 10, and the next read makes it 11.
  // The one read with a callback therefore sees 12, which proves that the three silent operations
  // ran.
  EXPECT_TRUE(source->EnqueueRead(true, Callback_t()).IsGood());
  EXPECT_TRUE(source->EnqueueWrite(DataValueOf(MakeNumber<travo::UInt32_t>(10u)), Callback_t()).IsGood());
  EXPECT_TRUE(source->EnqueueRead(true, Callback_t()).IsGood());
  EXPECT_TRUE(source->EnqueueRead(true, Callback_t(completion)).IsGood());
  Drain();
  ASSERT_EQ(completion->Reads().size(), 1u);
  EXPECT_EQ(UInt32Of(completion->Reads()[0]), 12);
}

// Every operation that was accepted gets its completion, even when the source goes
// right after; the callbacks' references are given back.
TEST_F(DataSourceTest, DestructionCompletesWhatIsQueuedAndReleasesTheCallbacks)
{
  const int kOperations = 200;
  for (int i = 0; i < kOperations; ++i) {
    EXPECT_TRUE(source->EnqueueRead(i % 2 == 0, Callback_t(completion)).IsGood());
  }
  Drain();
  EXPECT_EQ(completion->Reads().size(), size_t(kOperations));
  // With 200 reads accepted and none lost or repeated, the last one must carry 200.
  EXPECT_EQ(UInt32Of(completion->Reads().back()), kOperations);
  // The remaining reference is the fixture's own pointer; the queued operations have dropped
  // theirs.
  EXPECT_EQ(completion->RefCount(), 1);
}

// What a shutdown relies on: once Stop returns, the worker is gone and holds no callback,
// so whatever a callback kept alive (a read job keeps the address space) is let go by
// someone else than the worker, which could not join itself.
TEST_F(DataSourceTest, StopCompletesWhatIsQueuedGivesTheCallbacksBackAndRefusesMore)
{
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(source->EnqueueRead(false, Callback_t(completion)).IsGood());
  // Stop differs from Drain in that the source object survives, so the test can go on to use it
  // after its worker has ended.
  source->Stop();
  EXPECT_EQ(DataSource_t::RunningWorkers(), workersBefore);
  EXPECT_EQ(completion->Reads().size(), 20u);
  EXPECT_EQ(completion->RefCount(), 1);

  // A refused operation is reported through the return value alone: the counts below show that the
  // callback hears nothing and is not kept.
  EXPECT_EQ(source->EnqueueRead(false, Callback_t(completion)).Value(), travo::BadInvalidState);
  EXPECT_EQ(source->EnqueueWrite(DataValueOf(MakeNumber<travo::UInt32_t>(1u)), Callback_t(completion)).Value(),
            travo::BadInvalidState);
  // Stopping twice and then destroying the source must be harmless, as the worker has already been
  // joined.
  source->Stop();
  Drain();
  EXPECT_EQ(completion->Reads().size(), 20u);
  EXPECT_TRUE(completion->Writes().empty());
  EXPECT_EQ(completion->RefCount(), 1);
}

TEST_F(DataSourceTest, AnIdleSourceEndsItsWorkerOnDestruction)
{
  // Nothing was queued, so the source has to end its worker without an operation to wake it. Drain
  // checks the worker count.
  Drain();
  EXPECT_TRUE(completion->Reads().empty());
}

TEST_F(DataSourceTest, ASecondInitialiseIsRefused)
{
  // The refusal must leave the first worker in service: the read below still completes with 1, and
  // Drain finds no second worker left behind.
  EXPECT_EQ(source->Initialise().Value(), travo::BadInvalidState);
  EXPECT_TRUE(source->EnqueueRead(false, Callback_t(completion)).IsGood());
  Drain();
  ASSERT_EQ(completion->Reads().size(), 1u);
  EXPECT_EQ(UInt32Of(completion->Reads()[0]), 1);
}

// Stands outside the fixture, whose SetUp would initialise the source.
TEST(DataSourceLifetime, ASourceNeverInitialisedHasNoWorkerToJoin)
{
  int32_t before = DataSource_t::RunningWorkers();
  IntrusivePtr_t<DataSource_t> source = Make<DataSource_t>();
  source.reset();
  EXPECT_EQ(DataSource_t::RunningWorkers(), before);
}

// Reads from several threads at once: each completes once, with its own value.
TEST_F(DataSourceTest, ConcurrentReadsEachGetADistinctValue)
{
  const int kThreads = 4;
  const int kReadsEach = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The lambda captures only this; kReadsEach is a constant known at compile time and needs no
    // capture.
    threads.emplace_back([this] {
      for (int i = 0; i < kReadsEach; ++i) source->EnqueueRead(false, Callback_t(completion));
    });
  }
  // The threads use the fixture's source pointer, so they must be finished before Drain resets it.
  for (std::thread& thread : threads) thread.join();
  Drain();
  std::vector<ValueCompletion_t::Read_t> reads = completion->Reads();
  ASSERT_EQ(reads.size(), size_t(kThreads * kReadsEach));
  // One worker serves all threads, so completion number i carries i + 1 whichever thread queued
  // it. The 4 x 50 reads thus give 1 to 200 without a gap or a repeat.
  for (size_t i = 0; i < reads.size(); ++i) EXPECT_EQ(UInt32Of(reads[i]), int64_t(i + 1));
}

// Holds a variable node and a reader/writer that are not yet connected and have no source, so a
// test chooses how far to set them up.
class AsyncReaderWriterTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    space = example_test::NewAddressSpace();
    ASSERT_TRUE(space.is_set());
    Status_t status;
    variable = space->CreateVariableNode(example_test::NumericNodeId(1, 1), status);
    ASSERT_TRUE(variable.is_set());
    readerWriter = Make<AsyncReaderWriter_t>();
    completion = Make<ValueCompletion_t>();
  }
  // BeginRead and BeginWrite fix the arguments these tests do not vary and call the reader/writer
  // directly, without going through the variable.
  Status_t BeginRead(const Callback_t& callback)
  {
    return readerWriter->ReadValueAttributeBegin(variable, 0, true, Locales_t(), Ranges_t(), 1, 0, callback);
  }
  Status_t BeginWrite(const IntrusivePtr_t<const DataValue_t>& value, const Callback_t& callback)
  {
    return readerWriter->WriteValueAttributeBegin(variable, Ranges_t(), value, 1, 0, callback);
  }

  IntrusivePtr_t<travo::IAddressSpace_t> space;
  IntrusivePtr_t<travo::IVariableNode_t> variable;
  IntrusivePtr_t<AsyncReaderWriter_t> readerWriter;
  IntrusivePtr_t<ValueCompletion_t> completion;
};

TEST_F(AsyncReaderWriterTest, WithoutASourceNothingIsTakenOver)
{
  // The refused Initialise leaves the reader/writer without a source, so the Begin calls must fail
  // at once instead of accepting an operation that nobody would complete.
  EXPECT_EQ(readerWriter->Initialise(IntrusivePtr_t<DataSource_t>()).Value(), travo::BadInvalidArgument);
  EXPECT_EQ(BeginRead(Callback_t(completion)).Value(), travo::BadInvalidArgument);
  EXPECT_EQ(BeginWrite(DataValueOf(MakeNumber<travo::UInt32_t>(1u)), Callback_t(completion)).Value(),
            travo::BadInvalidArgument);
}

TEST_F(AsyncReaderWriterTest, OnlyTheBeginFormsAreOfferedAndTheyNeedTheirInputs)
{
  IntrusivePtr_t<DataSource_t> source = Make<DataSource_t>();
  ASSERT_TRUE(source->Initialise().IsGood());
  ASSERT_TRUE(readerWriter->Initialise(source).IsGood());
  // The reader/writer now holds the last reference, so the source lives exactly as long as it
  // does.
  source.reset();

  // Both answers are false, which tells a caller to use the Begin forms; the direct forms below
  // refuse with BadNotSupported.
  EXPECT_FALSE(readerWriter->CanReadSynchronously(*variable));
  EXPECT_FALSE(readerWriter->CanWriteSynchronously(*variable));
  IntrusivePtr_t<DataValue_t> result;
  IntrusivePtr_t<travo::DiagnosticInfo_t> diagnostics;
  EXPECT_EQ(
      readerWriter->ReadValueAttribute(*variable, 0, true, Locales_t(), Ranges_t(), 1, 0, result, diagnostics).Value(),
      travo::BadNotSupported);
  EXPECT_EQ(
      readerWriter
          ->WriteValueAttribute(*variable, Ranges_t(), DataValueOf(MakeNumber<travo::UInt32_t>(1u)), 1, 0, diagnostics)
          .Value(),
      travo::BadNotSupported);
  EXPECT_EQ(BeginRead(Callback_t()).Value(), travo::BadInvalidArgument);
  EXPECT_EQ(BeginWrite(IntrusivePtr_t<const DataValue_t>(), Callback_t(completion)).Value(), travo::BadInvalidArgument);
  EXPECT_EQ(BeginWrite(DataValueOf(MakeNumber<travo::UInt32_t>(1u)), Callback_t()).Value(), travo::BadInvalidArgument);

  // Releasing the reader/writer also destroys the source, which completes whatever is queued.
  // Empty lists after this prove that the refused calls queued nothing.
  readerWriter.reset();
  EXPECT_TRUE(completion->Reads().empty());
  EXPECT_TRUE(completion->Writes().empty());
}

// Through the variable node as the read and write services use it: the value arrives
// later, from the source's worker.
TEST_F(AsyncReaderWriterTest, TheVariablesReadsAndWritesGoThroughTheSource)
{
  int32_t workersBefore = DataSource_t::RunningWorkers();
  IntrusivePtr_t<DataSource_t> source = Make<DataSource_t>();
  ASSERT_TRUE(source->Initialise().IsGood());
  ASSERT_TRUE(readerWriter->Initialise(source).IsGood());
  source.reset();
  // From here the chain of ownership is variable, reader/writer, source, once the test has dropped
  // its own pointers.
  ASSERT_TRUE(
      variable->ValueAttributeReaderWriter(IntrusivePtr_t<travo::INodeValueAttributeReaderWriter_t>(readerWriter))
          .IsGood());
  readerWriter.reset();
  // The variable must pass on the reader/writer's answer, not one of its own.
  EXPECT_FALSE(variable->CanReadValueSynchronously());
  EXPECT_FALSE(variable->CanWriteValueSynchronously());

  // The choice of timestamps has to reach the source: Neither gives a value without source
  // timestamp, Source gives one that has it.
  travo::TimestampsToReturn_t neither;
  neither.Value() = travo::TimestampsToReturn_t::Neither;
  ASSERT_TRUE(variable->BeginReadValue(0, neither, Locales_t(), Ranges_t(), 1, 0, Callback_t(completion)).IsGood());
  // Queued between the two reads, so the first read gives 1 and the second counts on from 7 to 8.
  ASSERT_TRUE(
      variable->BeginWriteValue(Ranges_t(), DataValueOf(MakeNumber<travo::UInt32_t>(7u)), 2, 0, Callback_t(completion))
          .IsGood());
  travo::TimestampsToReturn_t sourceOnly;
  sourceOnly.Value() = travo::TimestampsToReturn_t::Source;
  ASSERT_TRUE(variable->BeginReadValue(0, sourceOnly, Locales_t(), Ranges_t(), 3, 0, Callback_t(completion)).IsGood());

  // The variable holds the last reference to the reader/writer and so to the source.
  variable.reset();
  // The space has to go as well as the test's pointer to the node. The worker count then shows
  // that node, reader/writer and source are gone, and the completions can be examined.
  space.reset();
  EXPECT_EQ(DataSource_t::RunningWorkers(), workersBefore);
  std::vector<ValueCompletion_t::Read_t> reads = completion->Reads();
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(UInt32Of(reads[0]), 1);
  EXPECT_FALSE(reads[0].value->SourceTimestamp().is_set());
  EXPECT_EQ(UInt32Of(reads[1]), 8);
  EXPECT_TRUE(reads[1].value->SourceTimestamp().is_set());
  ASSERT_EQ(completion->Writes().size(), 1u);
  EXPECT_TRUE(completion->Writes()[0].status.IsGood());
}

}  // namespace
