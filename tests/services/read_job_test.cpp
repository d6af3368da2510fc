#include "services/read_job.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "runtime/array_ref.h"
#include "services/read_completion.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/services/support/services_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/access_level.h"
#include "types/date_time.h"
#include "types/localized_text.h"
#include "types/timestamps_to_return.h"

namespace services_test {

namespace {

class ReadJobTest : public ServicesTest_t {
protected:
  void SetUp() override
  {
    ServicesTest_t::SetUp();
    variable = Variable(10, "Speed", Int32Value(7));
  }

  IntrusivePtr_t<ReadRequest_t> ReadOf(std::vector<IntrusivePtr_t<ReadValueId_t>> entries)
  {
    IntrusivePtr_t<ReadRequest_t> request = Request<ReadRequest_t>();
    request->TimestampsToReturn() = TimestampsToReturn_t(TimestampsToReturn_t::Neither);
    EXPECT_TRUE(request->NodesToRead().Initialise(static_cast<int32_t>(entries.size())).IsGood());
    for (size_t i = 0; i < entries.size(); ++i) request->NodesToRead()[uint32_t(i)] = entries[i];
    return request;
  }
  static IntrusivePtr_t<ReadValueId_t> Entry(uint32_t node, uint32_t attribute, const char* range = nullptr,
                                             const char* encoding = nullptr)
  {
    IntrusivePtr_t<ReadValueId_t> entry = Make<ReadValueId_t>();
    entry->NodeId() = Id(node);
    entry->AttributeId() = UInt32_t(attribute);
    if (range != nullptr) {
      EXPECT_TRUE(entry->IndexRange().CopyFrom(range).IsGood());
    }
    if (encoding != nullptr) {
      EXPECT_TRUE(entry->DataEncoding().Name().CopyFrom(encoding).IsGood());
    }
    return entry;
  }
  ReadResponse_t* Read(const IntrusivePtr_t<ReadRequest_t>& request, uint32_t jobId = 3)
  {
    RunJob<ReadJob_t, ReadEvent_t>(request, jobId);
    return session->Only<ReadResponse_t>();
  }
  static uint32_t StatusOf(const ReadResponse_t& response, uint32_t i)
  {
    const IntrusivePtr_t<DataValue_t>& result = response.Results()[i];
    if (!result.is_set()) return 0xFFFFFFFFu;
    return result->StatusCode().is_set() ? result->StatusCode()->Value().Value() : Good;
  }
  static int32_t Int32Of(const DataValue_t& value)
  {
    const Int32_t* number = RuntimeCast<const Int32_t*>(value.Value().get());
    return number == nullptr ? -999 : number->Value();
  }

  IntrusivePtr_t<IVariableNode_t> variable;
};

TEST_F(ReadJobTest, AnswersTheSessionOnceWithTheRequestsAddressAndEnds)
{
  ReadResponse_t* response = Read(ReadOf({Entry(10, 13)}));
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(77u, response->GetRequestId());
  EXPECT_EQ(900u, NumberOf(response->GetSessionId()));
  EXPECT_EQ(4242u, response->GetResponseHeader().GetRequestHandle().Value());
  EXPECT_NE(0, response->GetResponseHeader().GetTimestamp().Value());
  EXPECT_EQ(Good, response->GetResponseHeader().GetServiceResult().Value().Value());
  ASSERT_EQ(1u, response->Results().Count());
  EXPECT_EQ(7, Int32Of(*response->Results()[0]));
  // The job told its director it finished, and accepts nothing more.
  ASSERT_EQ(1u, director->FinishedJobs().size());
  EXPECT_EQ(jobs[0].get(), director->FinishedJobs()[0]);
}

TEST_F(ReadJobTest, RequestWideChecksAnswerWithTheirStatusAndNoResults)
{
  struct Case {
    const char* name;
    uint32_t entries;
    double maxAge;
    int32_t timestamps;
    bool enforce;
    uint32_t expected;
  };
  const Case kCases[] = {
      {"no entries", 0, 0, TimestampsToReturn_t::Neither, false, BadNothingToDo},
      {"negative max age", 1, -1, TimestampsToReturn_t::Neither, false, BadMaxAgeInvalid},
      {"max age 0 is fresh, not wrong", 1, 0, TimestampsToReturn_t::Neither, false, Good},
      {"invalid timestamps", 1, 0, TimestampsToReturn_t::Invalid, false, BadTimestampsToReturnInvalid},
      {"101 entries while limits are enforced", 101, 0, TimestampsToReturn_t::Both, true, BadTooManyOperations},
      {"100 entries while limits are enforced", 100, 0, TimestampsToReturn_t::Both, true, Good},
      {"101 entries without enforcement, past the configured limit", 101, 0, TimestampsToReturn_t::Both, false,
       BadTooManyOperations},
      {"100 entries without enforcement", 100, 0, TimestampsToReturn_t::Both, false, Good},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    configuration->SetEnforceOperationLimits(c.enforce);
    std::vector<IntrusivePtr_t<ReadValueId_t>> entries;
    for (uint32_t i = 0; i < c.entries; ++i) entries.push_back(Entry(10, 13));
    IntrusivePtr_t<ReadRequest_t> request = ReadOf(entries);
    request->MaxAge() = Duration_t(c.maxAge);
    request->TimestampsToReturn() = TimestampsToReturn_t(c.timestamps);
    session = Make<Recorder_t>();
    ReadResponse_t* response = Read(request);
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.expected, response->GetResponseHeader().GetServiceResult().Value().Value());
    EXPECT_EQ(c.expected == Good ? c.entries : 0u, response->Results().Count());
  }
}

// Without enforcement a request is still capped: by the configured limit, or where
// none is configured by the message size limit, at one operation per 256 bytes of it.
TEST_F(ReadJobTest, ARequestIsCappedEvenWithoutEnforcement)
{
  struct Case {
    const char* name;
    uint32_t limit;
    uint32_t messageSize;
    uint32_t entries;
    uint32_t expected;
  };
  const Case kCases[] = {
      {"at the configured limit", 40, 0x400000, 40, Good},
      {"past the configured limit", 40, 0x400000, 41, BadTooManyOperations},
      {"no limit configured: at the message size's share", 0, 256 * 60, 60, Good},
      {"no limit configured: past the message size's share", 0, 256 * 60, 61, BadTooManyOperations},
      {"neither configured: one operation", 0, 0, 1, Good},
      {"neither configured: two operations", 0, 0, 2, BadTooManyOperations},
  };
  configuration->SetEnforceOperationLimits(false);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    configuration->SetMaxNodesPerRead(c.limit);
    configuration->SetMaxMessageSize(c.messageSize);
    session = Make<Recorder_t>();
    ReadResponse_t* response = Read(ReadOf(std::vector<IntrusivePtr_t<ReadValueId_t>>(c.entries, Entry(10, 13))));
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.expected, response->GetResponseHeader().GetServiceResult().Value().Value());
    EXPECT_EQ(c.expected == Good ? c.entries : 0u, response->Results().Count());
  }
}

TEST_F(ReadJobTest, EachEntryGetsItsOwnStatusAndTheOthersAreStillRead)
{
  IntrusivePtr_t<IVariableNode_t> locked = Variable(11, "Locked", Int32Value(1));
  ASSERT_TRUE(locked->AccessLevel(AccessLevel_t(0)).IsGood());
  IntrusivePtr_t<IVariableNode_t> hidden = Variable(12, "Hidden", Int32Value(1));
  hidden->Hide(true);
  IntrusivePtr_t<IVariableNode_t> secret = Variable(13, "Secret", Int32Value(1));
  secret->RequiresSecureTransportLayer(true);
  Variable(14, "Invisible", Int32Value(1));
  permissions->invisible.insert(14);
  Variable(15, "Empty", IntrusivePtr_t<DataValue_t>());
  Object(20, "Pump");

  struct Case {
    const char* name;
    IntrusivePtr_t<ReadValueId_t> entry;
    uint32_t expected;
  };
  const Case kCases[] = {
      {"a value", Entry(10, 13), Good},
      {"unknown node", Entry(99, 13), BadNodeIdUnknown},
      {"hidden node", Entry(12, 13), BadNodeIdUnknown},
      {"node that needs an encrypted channel", Entry(13, 13), BadNodeIdUnknown},
      {"node the user may not see", Entry(14, 13), BadNodeIdUnknown},
      {"index range on a BrowseName", Entry(10, 3, "1"), BadIndexRangeNoData},
      {"index range on an unknown node's BrowseName", Entry(99, 3, "1"), BadIndexRangeNoData},
      {"index range on ArrayDimensions passes the range check", Entry(10, 16, "1"), Good},
      {"index range on a scalar value", Entry(10, 13, "1"), BadIndexRangeNoData},
      {"malformed index range", Entry(10, 13, "1:x"), BadIndexRangeInvalid},
      {"the binary encoding of a value", Entry(10, 13, nullptr, "Default Binary"), Good},
      {"the binary encoding named without the space", Entry(10, 13, nullptr, "DefaultBinary"), Good},
      {"the XML encoding, known but not offered", Entry(10, 13, nullptr, "Default XML"), BadDataEncodingUnsupported},
      {"the JSON encoding, known but not offered", Entry(10, 13, nullptr, "Default JSON"), BadDataEncodingUnsupported},
      {"a name that is no encoding", Entry(10, 13, nullptr, "DefaultXml"), BadDataEncodingInvalid},
      {"the binary name in another case", Entry(10, 13, nullptr, "default binary"), BadDataEncodingInvalid},
      {"the binary name with more after it", Entry(10, 13, nullptr, "Default Binary2"), BadDataEncodingInvalid},
      {"an encoding of a DisplayName", Entry(10, 4, nullptr, "Default Binary"), BadDataEncodingInvalid},
      {"value without CurrentRead", Entry(11, 13), BadNotReadable},
      {"DisplayName of a variable without CurrentRead", Entry(11, 4), Good},
      {"variable with neither value nor reader/writer", Entry(15, 13), BadNotReadable},
      {"attribute id 23", Entry(10, 23), BadAttributeIdInvalid},
      {"attribute id 0", Entry(10, 0), BadAttributeIdInvalid},
      {"Executable of a variable", Entry(10, 21), BadAttributeIdInvalid},
      {"Value of an object", Entry(20, 13), BadAttributeIdInvalid},
      {"EventNotifier of an object", Entry(20, 12), Good},
  };
  std::vector<IntrusivePtr_t<ReadValueId_t>> entries;
  for (const Case& c : kCases) entries.push_back(c.entry);
  ReadResponse_t* response = Read(ReadOf(entries));
  ASSERT_NE(nullptr, response);
  ASSERT_EQ(entries.size(), response->Results().Count());
  for (uint32_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(kCases[i].expected, StatusOf(*response, i));
  }
}

TEST_F(ReadJobTest, UserAccessLevelGuardsEveryValueRead)
{
  struct Case {
    uint8_t userLevel;
    bool failing;
    uint32_t expected;
  };
  // A permissions object that cannot answer denies: the node is not even found.
  const Case kCases[] = {
      {0xFF, false, Good}, {0xFE, false, BadUserAccessDenied}, {0x01, false, Good}, {0xFF, true, BadNodeIdUnknown}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(int(c.userLevel));
    permissions->accessLevel = c.userLevel;
    permissions->failing = c.failing;
    session = Make<Recorder_t>();
    ReadResponse_t* response = Read(ReadOf({Entry(10, 13)}));
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.expected, StatusOf(*response, 0));
  }
}

TEST_F(ReadJobTest, TimestampsFollowTheRequest)
{
  IntrusivePtr_t<DataValue_t> stamped = Int32Value(5);
  stamped->SourceTimestamp() = Make<DateTime_t>();
  stamped->SourceTimestamp()->Value(123456);
  Variable(16, "Stamped", stamped);
  struct Case {
    int32_t timestamps;
    bool server;
    bool source;
  };
  const Case kCases[] = {{TimestampsToReturn_t::Source, false, true},
                         {TimestampsToReturn_t::Server, true, false},
                         {TimestampsToReturn_t::Both, true, true},
                         {TimestampsToReturn_t::Neither, false, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.timestamps);
    IntrusivePtr_t<ReadRequest_t> request = ReadOf({Entry(16, 13), Entry(16, 3)});
    request->TimestampsToReturn() = TimestampsToReturn_t(c.timestamps);
    session = Make<Recorder_t>();
    ReadResponse_t* response = Read(request);
    ASSERT_NE(nullptr, response);
    const DataValue_t& value = *response->Results()[0];
    EXPECT_EQ(5, Int32Of(value));
    EXPECT_EQ(c.server, value.ServerTimestamp().is_set());
    EXPECT_EQ(c.source, value.SourceTimestamp().is_set());
    // The server time goes on every attribute, not just on values.
    EXPECT_EQ(c.server, response->Results()[1]->ServerTimestamp().is_set());
  }
}

// The server time says when the server answered, so a result that a check refused
// carries it like one that was read, whenever the client asked for it.
TEST_F(ReadJobTest, EveryResultIsStampedWhenTheClientAsksEvenARefusedOne)
{
  IntrusivePtr_t<IVariableNode_t> locked = Variable(11, "Locked", Int32Value(1));
  ASSERT_TRUE(locked->AccessLevel(AccessLevel_t(0)).IsGood());
  struct Entry_t {
    const char* name;
    IntrusivePtr_t<ReadValueId_t> entry;
    uint32_t expected;
  };
  const Entry_t kEntries[] = {
      {"a value", Entry(10, 13), Good},
      {"an unknown node", Entry(99, 13), BadNodeIdUnknown},
      {"an index range on a BrowseName", Entry(10, 3, "1"), BadIndexRangeNoData},
      {"an encoding not offered", Entry(10, 13, nullptr, "Default XML"), BadDataEncodingUnsupported},
      {"a value without CurrentRead", Entry(11, 13), BadNotReadable},
      {"a malformed index range", Entry(10, 13, "1:x"), BadIndexRangeInvalid},
      {"attribute id 23", Entry(10, 23), BadAttributeIdInvalid},
  };
  struct Mode_t {
    int32_t timestamps;
    bool server;
  };
  const Mode_t kModes[] = {{TimestampsToReturn_t::Source, false},
                           {TimestampsToReturn_t::Server, true},
                           {TimestampsToReturn_t::Both, true},
                           {TimestampsToReturn_t::Neither, false}};
  std::vector<IntrusivePtr_t<ReadValueId_t>> entries;
  for (const Entry_t& e : kEntries) entries.push_back(e.entry);
  for (const Mode_t& m : kModes) {
    SCOPED_TRACE(m.timestamps);
    IntrusivePtr_t<ReadRequest_t> request = ReadOf(entries);
    request->TimestampsToReturn() = TimestampsToReturn_t(m.timestamps);
    session = Make<Recorder_t>();
    int64_t before = ServerConfiguration_t::Now().Value();
    ReadResponse_t* response = Read(request);
    ASSERT_NE(nullptr, response);
    ASSERT_EQ(entries.size(), response->Results().Count());
    for (uint32_t i = 0; i < entries.size(); ++i) {
      SCOPED_TRACE(kEntries[i].name);
      EXPECT_EQ(kEntries[i].expected, StatusOf(*response, i));
      const DataValue_t& result = *response->Results()[i];
      ASSERT_EQ(m.server, result.ServerTimestamp().is_set());
      if (m.server) {
        EXPECT_GE(result.ServerTimestamp()->Value(), before);
      }
    }
  }
}

TEST_F(ReadJobTest, SecureChannelReachesNodesThatNeedOne)
{
  IntrusivePtr_t<IVariableNode_t> secret = Variable(13, "Secret", Int32Value(9));
  secret->RequiresSecureTransportLayer(true);
  struct Case {
    uint32_t policy;
    uint32_t mode;
    uint32_t expected;
  };
  const Case kCases[] = {{1, 3, BadNodeIdUnknown}, {2, 2, BadNodeIdUnknown}, {2, 3, Good}, {4, 3, Good}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.policy * 10 + c.mode);
    IntrusivePtr_t<ReadRequest_t> request = ReadOf({Entry(13, 13)});
    request->GetSecurityPolicy() = c.policy;
    request->GetSecurityMode() = c.mode;
    session = Make<Recorder_t>();
    ReadResponse_t* response = Read(request);
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.expected, StatusOf(*response, 0));
  }
}

TEST_F(ReadJobTest, MissingContextFailsTheRequestAsAWhole)
{
  IntrusivePtr_t<ReadRequest_t> request = ReadOf({Entry(10, 13), Entry(10, 3)});
  request->GetUserPermissions().reset();
  ReadResponse_t* response = Read(request);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(BadUnexpectedError, response->GetResponseHeader().GetServiceResult().Value().Value());
  EXPECT_EQ(0u, response->Results().Count());

  // Without an address space there is nothing to read either.
  session = Make<Recorder_t>();
  configuration->SetAddressSpace(IntrusivePtr_t<IAddressSpace_t>());
  response = Read(ReadOf({Entry(10, 13)}));
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(BadUnexpectedError, response->GetResponseHeader().GetServiceResult().Value().Value());
}

TEST_F(ReadJobTest, ReadListenerHearsTheStartAndTheEndWithTheJobId)
{
  IntrusivePtr_t<RecordingServiceListener_t> listener = Make<RecordingServiceListener_t>();
  configuration->SetReadListener(IntrusivePtr_t<IServiceListener_t>(listener));
  Read(ReadOf({Entry(10, 13), Entry(99, 13)}), 41);
  EXPECT_EQ((std::vector<std::vector<uint32_t>>{{1, 41, 2}, {2, 41}}), listener->heard);

  // A request refused as a whole never reaches the operations.
  listener->heard.clear();
  session = Make<Recorder_t>();
  Read(ReadOf({}), 42);
  EXPECT_TRUE(listener->heard.empty());
}

class ReadJobAsyncTest : public ReadJobTest {
protected:
  void SetUp() override
  {
    ReadJobTest::SetUp();
    for (uint32_t i = 0; i < 2; ++i) {
      readers[i] = Make<ScriptedReaderWriter_t>();
      IntrusivePtr_t<IVariableNode_t> node = Variable(30 + i, "Remote", IntrusivePtr_t<DataValue_t>());
      ASSERT_TRUE(
          node->ValueAttributeReaderWriter(IntrusivePtr_t<INodeValueAttributeReaderWriter_t>(readers[i])).IsGood());
    }
  }
  IntrusivePtr_t<ScriptedReaderWriter_t> readers[2];
};

TEST_F(ReadJobAsyncTest, WaitsForEveryValueAndKeepsRequestOrder)
{
  IntrusivePtr_t<ReadRequest_t> request = ReadOf({Entry(30, 13), Entry(10, 13), Entry(31, 13, "0:1")});
  request->MaxAge() = Duration_t(250.9);
  ASSERT_EQ(nullptr, Read(request, 17));
  EXPECT_EQ(0u, session->Count());
  ASSERT_EQ(1u, readers[0]->reads.size());
  ASSERT_EQ(1u, readers[1]->reads.size());
  // The application is handed the job's number, the request's hint, the whole
  // milliseconds of MaxAge and the parsed range.
  EXPECT_EQ(17u, readers[0]->reads[0].jobId);
  EXPECT_EQ(1500u, readers[0]->reads[0].timeoutHint);
  EXPECT_EQ(250u, readers[0]->reads[0].maxAge);
  EXPECT_EQ(0u, readers[0]->reads[0].rangeCount);
  EXPECT_EQ(1u, readers[1]->reads[0].rangeCount);

  // The later entry completes first; the answer waits for both.
  readers[1]->reads[0].completion->ReadValueAttributeCompleted(Int32Value(31));
  pool->RunAll();
  EXPECT_EQ(0u, session->Count());
  readers[0]->reads[0].completion->ReadValueAttributeCompleted(Int32Value(30), IntrusivePtr_t<DiagnosticInfo_t>());
  pool->RunAll();
  ReadResponse_t* response = session->Only<ReadResponse_t>();
  ASSERT_NE(nullptr, response);
  ASSERT_EQ(3u, response->Results().Count());
  EXPECT_EQ(30, Int32Of(*response->Results()[0]));
  EXPECT_EQ(7, Int32Of(*response->Results()[1]));
  EXPECT_EQ(31, Int32Of(*response->Results()[2]));
  EXPECT_EQ(1u, director->FinishedJobs().size());
}

TEST_F(ReadJobAsyncTest, CompletionsThatArriveEarlyTwiceOrLateChangeNothing)
{
  // A reader/writer that completes inside Begin: the event waits until the job waits.
  readers[0]->completeInBegin = true;
  readers[0]->value = Int32Value(64);
  IntrusivePtr_t<ReadRequest_t> request = ReadOf({Entry(30, 13)});
  request->TimestampsToReturn() = TimestampsToReturn_t(TimestampsToReturn_t::Both);
  ReadResponse_t* response = Read(request);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(64, Int32Of(*response->Results()[0]));
  EXPECT_TRUE(response->Results()[0]->ServerTimestamp().is_set());

  // The same completion again, and after the job has ended: nothing more is sent.
  readers[0]->reads[0].completion->ReadValueAttributeCompleted(Int32Value(65));
  pool->RunAll();
  EXPECT_EQ(1u, session->Responses().size());
}

TEST_F(ReadJobAsyncTest, RefusedReadsAndEmptyCompletionsAreThatEntrysStatus)
{
  readers[0]->beginStatus = BadResourceUnavailable;
  ReadResponse_t* response = Read(ReadOf({Entry(30, 13), Entry(31, 13)}));
  ASSERT_EQ(nullptr, response);
  // A completion that brings no value fails its entry rather than leave a hole.
  readers[1]->reads[0].completion->ReadValueAttributeCompleted(IntrusivePtr_t<DataValue_t>());
  pool->RunAll();
  response = session->Only<ReadResponse_t>();
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(BadResourceUnavailable, StatusOf(*response, 0));
  EXPECT_EQ(BadInternalError, StatusOf(*response, 1));
}

TEST_F(ReadJobAsyncTest, CompletionsRacingFromTwoThreadsAreEachHeardOnce)
{
  const uint32_t kEntries = 200;
  configuration->SetMaxNodesPerRead(kEntries);
  std::vector<IntrusivePtr_t<ReadValueId_t>> entries(kEntries, Entry(30, 13));
  ASSERT_EQ(nullptr, Read(ReadOf(entries)));
  ASSERT_EQ(kEntries, readers[0]->reads.size());
  std::vector<IntrusivePtr_t<DataValue_t>> values;
  for (uint32_t i = 0; i < kEntries; ++i) values.push_back(Int32Value(int32_t(i)));
  auto complete = [this, &values]() {
    for (uint32_t i = 0; i < values.size(); ++i)
      readers[0]->reads[i].completion->ReadValueAttributeCompleted(values[i]);
  };
  std::thread first(complete);
  std::thread second(complete);
  first.join();
  second.join();
  pool->RunAll();
  ReadResponse_t* response = session->Only<ReadResponse_t>();
  ASSERT_NE(nullptr, response);
  ASSERT_EQ(kEntries, response->Results().Count());
  for (uint32_t i = 0; i < kEntries; ++i) EXPECT_EQ(int32_t(i), Int32Of(*response->Results()[i]));
}

TEST_F(ReadJobAsyncTest, AReadCompletionCompletesNoWrite)
{
  IntrusivePtr_t<ReadCompletion_t> completion = Make<ReadCompletion_t>();
  EXPECT_EQ(BadNothingToDo, completion->WriteValueAttributeCompleted(Good).Value());
  EXPECT_EQ(BadNothingToDo, completion->WriteValueAttributeCompleted(Good, IntrusivePtr_t<DiagnosticInfo_t>()).Value());
  // Never prepared: nothing to post, nowhere to post it.
  EXPECT_EQ(Good, completion->ReadValueAttributeCompleted(Int32Value(1)).Value());
}

TEST_F(ReadJobTest, AllocationFailuresAnswerNothingAndLeaveNoWreck)
{
  // Every allocation of the job's handler refused in turn: the request is either
  // answered in full or not at all, never with a half-built response.
  int unanswered = 0;
  int32_t allowed = 0;
  for (; allowed < 200 && session->Responses().size() != 1; ++allowed) {
    SCOPED_TRACE(allowed);
    session = Make<Recorder_t>();
    IntrusivePtr_t<ReadRequest_t> request = ReadOf({Entry(10, 13), Entry(10, 4, "1")});
    request->TimestampsToReturn() = TimestampsToReturn_t(TimestampsToReturn_t::Both);
    IntrusivePtr_t<ReadJob_t> job = Make<ReadJob_t>();
    ASSERT_TRUE(job->Initialise(configuration, 1).IsGood());
    jobs.push_back(IntrusivePtr_t<IActiveObject_t>(job));
    ScopedPtr_t<ReadEvent_t> event(new ReadEvent_t());
    event->ReplyTo() = session;
    event->Request() = request;
    PostEvent(job.get(), event);
    {
      travo_test::RefusingNew_t refusing(allowed);
      pool->RunAll();
    }
    ReadResponse_t* response = session->Only<ReadResponse_t>();
    if (response == nullptr) {
      EXPECT_EQ(0u, session->Count());
      ++unanswered;
      continue;
    }
    ASSERT_EQ(2u, response->Results().Count());
    EXPECT_EQ(7, Int32Of(*response->Results()[0]));
    EXPECT_EQ(BadIndexRangeNoData, StatusOf(*response, 1));
  }
  EXPECT_GT(unanswered, 5);
  EXPECT_LT(allowed, 200);
}

}  // namespace

}  // namespace services_test
