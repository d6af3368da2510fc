// The readers one by one: what each computes, how it binds, how it fails.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/i_variable_node.h"
#include "addressspace/variable_node.h"
#include "platform/clock.h"
#include "runtime/array.h"
#include "runtime/array_ref.h"
#include "runtime/index_range.h"
#include "serverobject/copy_value_to_data_value.h"
#include "serverobject/create_server_variable_reader.h"
#include "serverobject/server_object_builder.h"
#include "serverobject/server_variable_readers.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/serverobject/server_object_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/duration.h"
#include "types/localized_text.h"
#include "types/numbers.h"
#include "types/server_status_structures.h"
#include "types/string.h"

namespace {

using namespace serverobject_test;

// The pointer returned is borrowed from the value passed in. A caller that uses it beyond the one
// expression must keep the owning pointer in a local, as the tests do with held and reasonValue;
// otherwise the temporary that ValueOf returns dies first. A value of another type is meant to
// come back as nullptr, which is what the ASSERT_NE checks look for.
template <typename T>
const T* As(const IntrusivePtr_t<BaseDataType_t>& value)
{
  return RuntimeCast<const T*>(value.get());
}

// A variable that takes no reader/writer, as a node that cannot change.
class FixedVariableNode_t : public VariableNode_t {
public:
  // Refusing the setter makes binding fail at its last step, after the node has been found and is
  // known to be a variable. Overriding one overload hides the others of the same name, so the
  // using declaration below is needed to keep the base class's getter callable on this type.
  Status_t ValueAttributeReaderWriter(const IntrusivePtr_t<INodeValueAttributeReaderWriter_t>&) override
  {
    return BadNotSupported;
  }
  using VariableNode_t::ValueAttributeReaderWriter;
};

// Tests bind just the readers they are about through Create, then read through the nodes of the
// fixture's address space. The exception is a test that calls a reader directly, to reach states a
// bound reader cannot be in, such as having no configuration.
class ReadersTest : public ServerObjectTest_t {
protected:
  // ASSERT_TRUE returns from Create and not from the test that called it. A failed binding is
  // therefore recorded as a failure, but the calling test still runs on to its reads.
  template <typename R>
  void Create()
  {
    ASSERT_TRUE(CreateServerVariableReader<R>(configuration).IsGood());
  }

  // A reader's synchronous read as the node passes it on.
  template <typename R>
  Status_t ReadDirect(R& reader, IntrusivePtr_t<DataValue_t>& result, bool sourceTimestamp = false)
  {
    IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
    return reader.ReadValueAttribute(*VariableNode(R::kIdentifier), 0, sourceTimestamp,
                                     IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                     IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0, result, diagnosticInfo);
  }
};

TEST_F(ReadersTest, ConstantsOfTheServer)
{
  Create<ServiceLevelReader_t>();
  Create<SecondsTillShutdownReader_t>();
  Create<ShutdownReasonReader_t>();
  Create<DiagnosticsEnabledFlagReader_t>();
  EXPECT_EQ(255, As<Byte_t>(ValueOf(2267))->Value());
  EXPECT_EQ(0u, As<UInt32_t>(ValueOf(2992))->Value());
  // Held in a local because reason points into it and is used by several statements. The one-line
  // checks around it can use a temporary, since that lives until the end of the full expression.
  IntrusivePtr_t<BaseDataType_t> reasonValue = ValueOf(2993);
  const LocalizedText_t* reason = As<LocalizedText_t>(reasonValue);
  ASSERT_NE(nullptr, reason);
  // Both parts must be null strings and not merely empty ones: IsNull tells the two apart, where a
  // comparison of the text might not.
  EXPECT_TRUE(reason->Locale().IsNull());
  EXPECT_TRUE(reason->Text().IsNull());
  EXPECT_FALSE(As<Boolean_t>(ValueOf(2294))->Value());
}

TEST_F(ReadersTest, SourceTimestampOnlyWhenAskedAndNeverLaterThanTheValue)
{
  Create<CurrentTimeReader_t>();
  Status_t status;
  IntrusivePtr_t<DataValue_t> stamped = ReadValue(2258, status, true);
  ASSERT_TRUE(status.IsGood());
  ASSERT_TRUE(stamped->SourceTimestamp().is_set());
  // The stamp has to be taken before the clock is read for the value. Taken afterwards, it would
  // be later than the value as soon as the clock ticked between the two steps. Equality is allowed
  // because both can fall within one tick.
  EXPECT_LE(stamped->SourceTimestamp()->Value(), As<DateTime_t>(stamped->Value())->Value());
  EXPECT_FALSE(stamped->ServerTimestamp().is_set());
  EXPECT_FALSE(stamped->SourcePicoseconds().is_set());

  IntrusivePtr_t<DataValue_t> plain = ReadValue(2258, status, false);
  ASSERT_TRUE(status.IsGood());
  EXPECT_FALSE(plain->SourceTimestamp().is_set());
  EXPECT_FALSE(plain->ServerTimestamp().is_set());
}

TEST_F(ReadersTest, SampleRateIsAnUnsignedCountOfMilliseconds)
{
  Create<MinSupportedSampleRateReader_t>();
  // The largest rate is the one that finds a detour through a signed type: as an int32_t,
  // 4294967295 would become -1 and the duration negative. A double holds each 32-bit integer
  // exactly, so the comparison below needs no tolerance.
  const uint32_t kRates[] = {50, 0, 4294967295u};
  for (uint32_t rate : kRates) {
    SCOPED_TRACE(rate);
    // The setting changes after the reader was bound, and the next read must show it. A reader
    // must therefore look at the configuration when it is read and not keep a copy from the time
    // of binding.
    configuration->SetMinSupportedSampleRate(rate);
    IntrusivePtr_t<BaseDataType_t> held = ValueOf(2272);
    const Duration_t* value = As<Duration_t>(held);
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(static_cast<double>(rate), value->Value());
  }
}

TEST_F(ReadersTest, ContinuationPointLimitsAreShownAsUInt16)
{
  Create<MaxBrowseContinuationPointsReader_t>();
  Create<MaxQueryContinuationPointsReader_t>();
  Create<MaxHistoryContinuationPointsReader_t>();
  const struct {
    uint32_t setting;
    // The setting is 32 bits wide and the variable 16, so larger settings stop at 65535. The case
    // that proves this is 65536: a plain cast would turn it into 0, which a client would take for
    // a quite different limit. 4294967295 alone would prove nothing, because its low 16 bits are
    // 65535 anyway.
    uint16_t shown;
  } kCases[] = {{0, 0}, {65535, 65535}, {65536, 65535}, {4294967295u, 65535}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.setting);
    configuration->SetMaxBrowseContinuationPoints(c.setting);
    configuration->SetMaxQueryContinuationPoints(c.setting);
    configuration->SetMaxHistoryContinuationPoints(c.setting);
    for (uint32_t id : {2735u, 2736u, 2737u}) {
      IntrusivePtr_t<BaseDataType_t> value = ValueOf(id);
      uint16_t namespaceIndex = 0;
      // The type is checked apart from the number, since a value left in the setting's own 32-bit
      // type could carry the same number and still be wrong for the variable.
      EXPECT_EQ(UInt16_t::kTypeId, value->TypeId(namespaceIndex));
      ASSERT_NE(nullptr, As<UInt16_t>(value));
      EXPECT_EQ(c.shown, As<UInt16_t>(value)->Value());
    }
  }
}

TEST_F(ReadersTest, LocalesAreCopiedInOrderAndNoneIsAnEmptyList)
{
  Create<LocaleIdArrayReader_t>();
  IntrusivePtr_t<BaseDataType_t> held = ValueOf(2271);
  const ArrayUA_t<String_t>* locales = As<ArrayUA_t<String_t>>(held);
  ASSERT_NE(nullptr, locales);
  ASSERT_EQ(2u, locales->Count());
  EXPECT_EQ("en", TextOf(*(*locales)[0]));
  EXPECT_EQ("de-AT", TextOf(*(*locales)[1]));
  // Equal text in different objects: the value handed out must not share its strings with the
  // configuration, or whoever changed one would change the other.
  EXPECT_NE((*locales)[0].get(), (*configuration->GetLocaleIdArray())[0].get());

  // Taking the list away altogether is a valid setting. The read has to succeed with an array of
  // length zero, so that a client still gets a value of the right type instead of a null value or
  // a bad status.
  configuration->SetLocaleIdArray(IntrusivePtr_t<const ArrayUA_t<String_t>>());
  Status_t status;
  IntrusivePtr_t<DataValue_t> none = ReadValue(2271, status);
  ASSERT_TRUE(status.IsGood());
  const ArrayUA_t<String_t>* empty = As<ArrayUA_t<String_t>>(none->Value());
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0u, empty->Count());
  // A successful read stores its status code explicitly. After a failed guard the status code
  // stays unset, as the test of the unconfigured readers checks.
  EXPECT_EQ(Good, none->StatusCode()->Value().Value());
}

TEST_F(ReadersTest, MissingBuildInfoIsAConfigurationError)
{
  Create<BuildInfoReader_t>();
  Create<ProductUriReader_t>();
  Create<ManufacturerNameReader_t>();
  Create<ProductNameReader_t>();
  Create<SoftwareVersionReader_t>();
  Create<BuildNumberReader_t>();
  Create<BuildDateReader_t>();
  Create<ServerStatusReader_t>();
  // Removed only after the readers are bound, which shows that the build info is looked up at the
  // read and that its absence is found there.
  configuration->SetBuildInfo(IntrusivePtr_t<const BuildInfo_t>());
  travo_test::TraceRecorder_t recorder;
  for (uint32_t id : {2260u, 2262u, 2263u, 2261u, 2264u, 2265u, 2266u}) {
    SCOPED_TRACE(id);
    Status_t status;
    ReadValue(id, status);
    EXPECT_EQ(BadConfigurationError, status.Value());
  }
  Status_t status;
  ReadValue(2256, status);
  // The status structure has its own answer and does not pass on the code of the build info
  // readers.
  EXPECT_EQ(BadUnexpectedError, status.Value());
  // Seven identifiers are read in the loop, so seven reports are due. An eighth would mean that a
  // failure was reported twice or that the read of 2256 had added one with this code.
  EXPECT_EQ(7u, recorder.CountReports(BadConfigurationError));
}

TEST_F(ReadersTest, ReaderWithoutConfigurationAnswersItsGuardStatus)
{
  // The readers are made but not initialised, so each has to notice by itself that it has no
  // configuration. Which of the two codes it then answers is fixed per reader, and the table pins
  // that choice down.
  struct Case_t {
    IntrusivePtr_t<ServerVariableValue_t> reader;
    uint32_t guard;
  };
  const Case_t kCases[] = {
      {Make<ServerStatusReader_t>(), BadUnexpectedError},
      {Make<LocaleIdArrayReader_t>(), BadUnexpectedError},
      {Make<MaxArrayLengthReader_t>(), BadUnexpectedError},
      {Make<MaxBrowseContinuationPointsReader_t>(), BadUnexpectedError},
      {Make<MaxHistoryContinuationPointsReader_t>(), BadUnexpectedError},
      {Make<MaxQueryContinuationPointsReader_t>(), BadUnexpectedError},
      {Make<MaxStringLengthReader_t>(), BadUnexpectedError},
      {Make<MinSupportedSampleRateReader_t>(), BadUnexpectedError},
      {Make<MaxNodesPerReadReader_t>(), BadUnexpectedError},
      {Make<MaxNodesPerHistoryReadDataReader_t>(), BadUnexpectedError},
      {Make<MaxNodesPerHistoryReadEventsReader_t>(), BadUnexpectedError},
      {Make<MaxNodesPerWriteReader_t>(), BadUnexpectedError},
      {Make<MaxNodesPerHistoryUpdateDataReader_t>(), BadUnexpectedError},
      {Make<MaxNodesPerHistoryUpdateEventsReader_t>(), BadUnexpectedError},
      {Make<MaxNodesPerMethodCallReader_t>(), BadUnexpectedError},
      {Make<MaxNodesPerBrowseReader_t>(), BadUnexpectedError},
      {Make<MaxNodesPerRegisterNodesReader_t>(), BadUnexpectedError},
      {Make<MaxNodesPerTranslateBrowsePathsToNodeIdsReader_t>(), BadUnexpectedError},
      {Make<MaxNodesPerNodeManagementReader_t>(), BadUnexpectedError},
      {Make<MaxMonitoredItemsPerCallReader_t>(), BadUnexpectedError},
      {Make<DiagnosticsEnabledFlagReader_t>(), BadConfigurationError},
      {Make<BuildInfoReader_t>(), BadConfigurationError},
      {Make<ProductUriReader_t>(), BadConfigurationError},
      {Make<ManufacturerNameReader_t>(), BadConfigurationError},
      {Make<ProductNameReader_t>(), BadConfigurationError},
      {Make<SoftwareVersionReader_t>(), BadConfigurationError},
      {Make<BuildNumberReader_t>(), BadConfigurationError},
      {Make<BuildDateReader_t>(), BadConfigurationError},
      {Make<CurrentTimeReader_t>(), BadConfigurationError},
      {Make<ServerStateReader_t>(), BadConfigurationError},
      {Make<SecondsTillShutdownReader_t>(), BadConfigurationError},
      {Make<ShutdownReasonReader_t>(), BadConfigurationError},
      {Make<ServiceLevelReader_t>(), BadConfigurationError},
  };
  // Ties the table to the fixture's list of reader variables. A reader added there without a row
  // here fails the test instead of going unchecked.
  EXPECT_EQ(kReaderVariables.size(), sizeof(kCases) / sizeof(kCases[0]));
  // One node does for all the readers, since the expected statuses come from the missing
  // configuration and do not depend on whose variable is passed.
  IntrusivePtr_t<IVariableNode_t> node = VariableNode(2267);
  travo_test::TraceRecorder_t recorder;
  for (size_t i = 0; i < sizeof(kCases) / sizeof(kCases[0]); ++i) {
    SCOPED_TRACE(i);
    // Made anew in each turn, so that the check for a data value below cannot be met by one left
    // from the reader before.
    IntrusivePtr_t<DataValue_t> result;
    IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
    EXPECT_EQ(kCases[i].guard, kCases[i]
                                   .reader
                                   ->ReadValueAttribute(*node, 0, false, IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                                        IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0,
                                                        result, diagnosticInfo)
                                   .Value());
    // The data value was made for the read and holds nothing else.
    ASSERT_TRUE(result.is_set());
    EXPECT_FALSE(result->Value().is_set());
    EXPECT_FALSE(result->StatusCode().is_set());
  }
}

TEST_F(ReadersTest, StatusNeedsAStartTimeOfItsOwnType)
{
  Create<ServerStatusReader_t>();
  travo_test::TraceRecorder_t recorder;
  Status_t status;
  // No value yet: the Server object has not been built.
  ReadValue(2256, status);
  EXPECT_EQ(BadUnexpectedError, status.Value());

  // The second state: variable 2257 now has a value, but a UInt32 where the status structure needs
  // a time. The reader must tell this apart from no value at all, hence BadTypeMismatch and not
  // BadUnexpectedError as above.
  IntrusivePtr_t<DataValue_t> wrong = Make<DataValue_t>();
  IntrusivePtr_t<UInt32_t> number = Make<UInt32_t>();
  wrong->Value() = number;
  ASSERT_TRUE(VariableNode(2257)->Value(wrong).IsGood());
  ReadValue(2256, status);
  EXPECT_EQ(BadTypeMismatch, status.Value());

  // The third state: the node is gone although the reader was bound while it existed. The lookup
  // of 2257 therefore takes place at each read, and its own status, BadNodeIdUnknown, is passed
  // on.
  ASSERT_TRUE(space->RemoveNode(NodeIdNumeric_t(0, 2257)).IsGood());
  ReadValue(2256, status);
  EXPECT_EQ(BadNodeIdUnknown, status.Value());
}

TEST_F(ReadersTest, AsynchronousReadCompletesOnceBeforeItReturns)
{
  Create<MaxNodesPerReadReader_t>();
  IntrusivePtr_t<IVariableNode_t> node = VariableNode(11705);
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  ASSERT_TRUE(node->BeginReadValue(0, TimestampsToReturn_t(TimestampsToReturn_t::Neither),
                                   IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                   IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0, completion)
                  .IsGood());
  // Checked straight after the call, with no waiting: the completion has to run on the calling
  // thread before BeginReadValue returns.
  EXPECT_EQ(1, completion->reads);
  ASSERT_TRUE(completion->lastValue.is_set());
  Status_t status;
  IntrusivePtr_t<DataValue_t> synchronous = ReadValue(11705, status);
  EXPECT_TRUE(*completion->lastValue == *synchronous);

  // The completion's own answer is passed back.
  completion->answer = BadInternalError;
  // A bad status from this call does not prove that the completion was left out. Here it ran, as
  // the count of 2 shows, and the status is the one it returned. Only the reader's own failures,
  // tested next, skip it.
  EXPECT_EQ(BadInternalError, node->BeginReadValue(0, TimestampsToReturn_t(TimestampsToReturn_t::Neither),
                                                   IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                                   IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0,
                                                   completion)
                                  .Value());
  EXPECT_EQ(2, completion->reads);
}

TEST_F(ReadersTest, FailedAsynchronousReadDoesNotComplete)
{
  // Called directly and never initialised, so all three cases run without a configuration.
  IntrusivePtr_t<MaxNodesPerReadReader_t> unbound = Make<MaxNodesPerReadReader_t>();
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  IntrusivePtr_t<IVariableNode_t> node = VariableNode(11705);
  travo_test::TraceRecorder_t recorder;
  const struct {
    IntrusivePtr_t<IVariableNode_t> node;
    IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t> completion;
    uint32_t expected;
  } kCases[] = {
      {node, completion, BadUnexpectedError},  // no configuration
      {IntrusivePtr_t<IVariableNode_t>(), completion, BadUnexpectedError},
      {node, IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>(), BadInvalidArgument},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, unbound
                              ->ReadValueAttributeBegin(c.node, 0, false, IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                                        IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0,
                                                        c.completion)
                              .Value());
  }
  // The count covers all the cases together, so a single stray call in one of them is enough to
  // fail.
  EXPECT_EQ(0, completion->reads);
}

TEST_F(ReadersTest, ReadOptionsChangeNothingInTheValue)
{
  Create<LocaleIdArrayReader_t>();
  IntrusivePtr_t<IVariableNode_t> node = VariableNode(2271);
  IntrusivePtr_t<ArrayUA_t<String_t>> german = Make<ArrayUA_t<String_t>>();
  ASSERT_TRUE(german->Initialise(1).IsGood());
  (*german)[0] = Make<String_t>();
  ASSERT_TRUE((*german)[0]->CopyFrom("de").IsGood());
  IntrusivePtr_t<ArrayRef_t<IndexRange_t>> range = Make<ArrayRef_t<IndexRange_t>>();
  ASSERT_TRUE(range->Initialise(1).IsGood());
  (*range)[0] = IndexRange_t(1, 1);
  IntrusivePtr_t<DataValue_t> result;
  IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
  // A maximum age, a preferred locale and an index range are all passed at once. The read must
  // succeed and give the same whole list as the fixture's ordinary read, so a range that was
  // applied would show in the comparison below.
  ASSERT_TRUE(node->ReadValue(60000, TimestampsToReturn_t(TimestampsToReturn_t::Neither), german, range, 0, 0, result,
                              diagnosticInfo)
                  .IsGood());
  EXPECT_TRUE(*result->Value() == *ValueOf(2271));
  EXPECT_FALSE(diagnosticInfo.is_set());
}

TEST_F(ReadersTest, BindingTakesTheVariableOrLeavesNothingBehind)
{
  travo_test::TraceRecorder_t recorder;
  // A missing variable.
  ASSERT_TRUE(space->RemoveNode(NodeIdNumeric_t(0, 11705)).IsGood());
  EXPECT_EQ(BadNodeIdUnknown, CreateServerVariableReader<MaxNodesPerReadReader_t>(configuration).Value());
  // A node of another class is passed over.
  ReplaceByObject(11702);
  // Success here does not mean that a reader was bound. A node of the wrong class is skipped
  // without an error, whereas a missing node, just above, is one.
  EXPECT_TRUE(CreateServerVariableReader<MaxArrayLengthReader_t>(configuration).IsGood());

  // A variable that refuses the reader keeps its value, and says so.
  ASSERT_TRUE(space->RemoveNode(NodeIdNumeric_t(0, 11703)).IsGood());
  IntrusivePtr_t<NodeIdNumeric_t> fixedId = Make<NodeIdNumeric_t>();
  fixedId->Initialise(0, 11703);
  // Takes over the identifier 11703 just removed, so that the lookup finds a node of the right
  // class and the failure can come only from the refused setter.
  IntrusivePtr_t<FixedVariableNode_t> refusing = Make<FixedVariableNode_t>();
  ASSERT_TRUE(refusing->Initialise(fixedId).IsGood());
  ASSERT_TRUE(space->AddNode(IntrusivePtr_t<NodeBase_t>(refusing)).IsGood());
  IntrusivePtr_t<DataValue_t> kept = Make<DataValue_t>();
  ASSERT_TRUE(refusing->Value(kept).IsGood());
  EXPECT_EQ(BadNotSupported, CreateServerVariableReader<MaxStringLengthReader_t>(configuration).Value());
  // Compares addresses, not contents: the very object stored before must still be there. A binding
  // that dropped the old value before it knew that the node accepted the reader would fail here.
  EXPECT_EQ(static_cast<const DataValue_t*>(kept.get()), refusing->Value().get());

  // Without a configuration nothing is bound.
  IntrusivePtr_t<ServiceLevelReader_t> reader = Make<ServiceLevelReader_t>();
  EXPECT_EQ(BadInvalidArgument, reader->Initialise(IntrusivePtr_t<ServerConfiguration_t>()).Value());
  EXPECT_FALSE(VariableNode(2267)->ValueAttributeReaderWriter().is_set());
}

TEST_F(ReadersTest, BoundReaderLivesInItsNodeAlone)
{
  Create<ServiceLevelReader_t>();
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> reader = VariableNode(2267)->ValueAttributeReaderWriter();
  ASSERT_TRUE(reader.is_set());
  // One reference is the node's and the other is this local. A third would mean that something
  // else, such as the configuration or the function that made the reader, still held on to it.
  EXPECT_EQ(2, reader->RefCount());
  // A second reader for the same variable takes the place of the first.
  Create<ServiceLevelReader_t>();
  // The node has let go of the old reader, and the local is now its last owner. Because that keeps
  // the old object alive, its address cannot be reused and the comparison of addresses below is
  // conclusive.
  EXPECT_EQ(1, reader->RefCount());
  EXPECT_NE(reader.get(), VariableNode(2267)->ValueAttributeReaderWriter().get());
}

TEST_F(ReadersTest, ReadsOnManyThreadsShareOneReader)
{
  ASSERT_TRUE(ServerObjectBuilder_t::BuildServerObject(configuration).IsGood());
  std::atomic<int32_t> failures{0};
  std::vector<std::thread> threads;
  // Four threads with 500 rounds of four identifiers make 8000 reads, all through the same four
  // readers. Failures are counted in an atomic and judged once at the end.
  for (int32_t t = 0; t < 4; ++t) {
    threads.emplace_back([this, &failures] {
      for (int32_t i = 0; i < 500; ++i) {
        for (uint32_t id : {2256u, 2258u, 2260u, 2271u}) {
          Status_t status;
          IntrusivePtr_t<DataValue_t> value = ReadValue(id, status, true);
          if (status.IsBad() || !value.is_set() || !value->Value().is_set()) ++failures;
        }
      }
    });
  }
  // The threads must be joined before failures is read, and before it goes out of scope, since
  // they hold a reference to it.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(0, failures.load());
}

TEST_F(ReadersTest, OutOfMemoryIsReportedAndKeepsWhatWasStored)
{
  Create<MaxNodesPerReadReader_t>();
  IntrusivePtr_t<IVariableNode_t> node = VariableNode(11705);
  // Fetched before memory is refused, so that the allocations counted below are those of the read
  // itself.
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> reader = node->ValueAttributeReaderWriter();
  travo_test::TraceRecorder_t recorder;
  // Each turn lets one more allocation through and so stops the read one step later. With 0 there
  // is no data value; with 1 there is one but no source timestamp; with 2 the timestamp is stored
  // as well and the next step fails. What was stored before the failure stays in the result.
  for (int32_t allowed = 0; allowed < 3; ++allowed) {
    SCOPED_TRACE(allowed);
    IntrusivePtr_t<DataValue_t> result;
    IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
    Status_t status;
    {
      // Lives in a block of its own so that the refusal ends before the checks, which may need
      // memory themselves.
      travo_test::RefusingNew_t refusing(allowed);
      status = reader->ReadValueAttribute(*node, 0, true, IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                          IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0, result,
                                          diagnosticInfo);
    }
    EXPECT_EQ(BadOutOfMemory, status.Value());
    EXPECT_EQ(allowed >= 1, result.is_set());
    if (result.is_set()) {
      EXPECT_EQ(allowed >= 2, result->SourceTimestamp().is_set());
      EXPECT_FALSE(result->StatusCode().is_set());
    }
  }
  {
    travo_test::RefusingNew_t refusing;
    EXPECT_EQ(BadOutOfMemory, CreateServerVariableReader<ServiceLevelReader_t>(configuration).Value());
  }
  // Binding that failed for lack of memory must leave the variable without a reader, not with a
  // half-made one.
  EXPECT_FALSE(VariableNode(2267)->ValueAttributeReaderWriter().is_set());
  IntrusivePtr_t<DataValue_t> none;
  // The target has to exist already: a null data value is refused with a status and not created on
  // the way.
  EXPECT_EQ(BadUnexpectedError, CopyValueToDataValue(UInt32_t(1), none).Value());
}

}  // namespace
