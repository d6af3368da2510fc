#include "services/write_job.h"

#include <gtest/gtest.h>

#include <vector>

#include "addressspace/i_variable_type_node.h"
#include "services/write_completion.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/services/support/services_fixture.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/date_time.h"
#include "types/duration.h"
#include "types/localized_text.h"
#include "types/write_mask.h"

namespace services_test {

namespace {

template <typename X, typename V>
IntrusivePtr_t<DataValue_t> ValueOf(V value)
{
  IntrusivePtr_t<DataValue_t> dataValue = Make<DataValue_t>();
  IntrusivePtr_t<X> number = Make<X>();
  *number = X(value);
  dataValue->Value() = number;
  return dataValue;
}

IntrusivePtr_t<ArrayUA_t<Int32_t>> Int32Array(const std::vector<int32_t>& values)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Make<ArrayUA_t<Int32_t>>();
  EXPECT_TRUE(array->Initialise(static_cast<int32_t>(values.size())).IsGood());
  for (size_t i = 0; i < values.size(); ++i) {
    IntrusivePtr_t<Int32_t> element = Make<Int32_t>();
    *element = Int32_t(values[i]);
    (*array)[uint32_t(i)] = element;
  }
  return array;
}

std::vector<int32_t> Int32sOf(const IntrusivePtr_t<const DataValue_t>& value)
{
  std::vector<int32_t> numbers;
  if (!value.is_set()) return numbers;
  const ArrayUA_t<Int32_t>* array = RuntimeCast<const ArrayUA_t<Int32_t>*>(value->Value().get());
  if (array != nullptr) {
    for (uint32_t i = 0; i < array->Count(); ++i) numbers.push_back((*array)[i]->Value());
    return numbers;
  }
  const Int32_t* scalar = RuntimeCast<const Int32_t*>(value->Value().get());
  if (scalar != nullptr) numbers.push_back(scalar->Value());
  return numbers;
}

class WriteJobTest : public ServicesTest_t {
protected:
  void SetUp() override
  {
    ServicesTest_t::SetUp();
    variable = Variable(10, "Speed", Int32Value(7));
    ASSERT_TRUE(variable->AccessLevel(AccessLevel_t(0x03)).IsGood());
    ASSERT_TRUE(variable->WriteMask(WriteMask_t(0xFFFFFFFFu)).IsGood());
  }

  IntrusivePtr_t<WriteRequest_t> WriteOf(std::vector<IntrusivePtr_t<WriteValue_t>> entries)
  {
    IntrusivePtr_t<WriteRequest_t> request = Request<WriteRequest_t>();
    EXPECT_TRUE(request->NodesToWrite().Initialise(static_cast<int32_t>(entries.size())).IsGood());
    for (size_t i = 0; i < entries.size(); ++i) request->NodesToWrite()[uint32_t(i)] = entries[i];
    return request;
  }
  static IntrusivePtr_t<WriteValue_t> Entry(uint32_t node, uint32_t attribute, IntrusivePtr_t<DataValue_t> value,
                                            const char* range = nullptr)
  {
    IntrusivePtr_t<WriteValue_t> entry = Make<WriteValue_t>();
    entry->NodeId() = Id(node);
    entry->AttributeId() = UInt32_t(attribute);
    entry->Value() = value;
    if (range != nullptr) {
      EXPECT_TRUE(entry->IndexRange().CopyFrom(range).IsGood());
    }
    return entry;
  }
  WriteResponse_t* Write(const IntrusivePtr_t<WriteRequest_t>& request, uint32_t jobId = 3)
  {
    session = Make<Recorder_t>();
    RunJob<WriteJob_t, WriteEvent_t>(request, jobId);
    return session->Only<WriteResponse_t>();
  }
  // The one status of a one-entry write.
  uint32_t WriteOne(IntrusivePtr_t<WriteValue_t> entry)
  {
    WriteResponse_t* response = Write(WriteOf({entry}));
    if (response == nullptr || response->Results().Count() != 1 || !response->Results()[0].is_set()) {
      ADD_FAILURE() << "no single result";
      return 0xFFFFFFFFu;
    }
    return response->Results()[0]->Value().Value();
  }

  IntrusivePtr_t<IVariableNode_t> variable;
};

TEST_F(WriteJobTest, StoresTheValueAndAnswersInRequestOrder)
{
  WriteResponse_t* response = Write(WriteOf({Entry(10, 13, Int32Value(8)), Entry(99, 13, Int32Value(1))}));
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(77u, response->GetRequestId());
  EXPECT_EQ(900u, NumberOf(response->GetSessionId()));
  EXPECT_EQ(4242u, response->GetResponseHeader().GetRequestHandle().Value());
  ASSERT_EQ(2u, response->Results().Count());
  EXPECT_EQ(Good, response->Results()[0]->Value().Value());
  EXPECT_EQ(BadNodeIdUnknown, response->Results()[1]->Value().Value());
  EXPECT_EQ(std::vector<int32_t>{8}, Int32sOf(variable->Value()));
  EXPECT_EQ(1u, director->FinishedJobs().size());
}

TEST_F(WriteJobTest, RequestWideChecksAnswerWithTheirStatusAndNoResults)
{
  struct Case {
    const char* name;
    uint32_t entries;
    bool enforce;
    uint32_t expected;
  };
  const Case kCases[] = {
      {"no entries", 0, false, BadNothingToDo},
      {"101 entries while limits are enforced", 101, true, BadTooManyOperations},
      {"100 entries while limits are enforced", 100, true, Good},
      {"101 entries without enforcement", 101, false, Good},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    configuration->SetEnforceOperationLimits(c.enforce);
    std::vector<IntrusivePtr_t<WriteValue_t>> entries;
    for (uint32_t i = 0; i < c.entries; ++i) entries.push_back(Entry(10, 13, Int32Value(int32_t(i))));
    WriteResponse_t* response = Write(WriteOf(entries));
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.expected, response->GetResponseHeader().GetServiceResult().Value().Value());
    EXPECT_EQ(c.expected == Good ? c.entries : 0u, response->Results().Count());
  }
}

TEST_F(WriteJobTest, EachWriteValueGetsItsOwnStatus)
{
  IntrusivePtr_t<IVariableNode_t> readOnly = Variable(11, "ReadOnly", Int32Value(1));
  ASSERT_TRUE(readOnly->AccessLevel(AccessLevel_t(0x01)).IsGood());
  IntrusivePtr_t<IObjectNode_t> object = Object(20, "Pump");
  ASSERT_TRUE(object->WriteMask(WriteMask_t(0xFFFFFFFFu)).IsGood());
  Object(21, "Fixed");  // write mask 0
  IntrusivePtr_t<DataValue_t> noValue = Make<DataValue_t>();
  IntrusivePtr_t<DataValue_t> name = Make<DataValue_t>();
  name->Value() = Name("Renamed");
  IntrusivePtr_t<DataValue_t> text = Make<DataValue_t>();
  text->Value() = Make<LocalizedText_t>();

  struct Case {
    const char* name;
    IntrusivePtr_t<WriteValue_t> entry;
    uint32_t expected;
  };
  const Case kCases[] = {
      {"no data value", Entry(10, 13, IntrusivePtr_t<DataValue_t>()), BadArgumentsMissing},
      {"data value without a value", Entry(10, 13, noValue), BadTypeMismatch},
      {"unknown node", Entry(99, 13, Int32Value(1)), BadNodeIdUnknown},
      {"index range on an unknown node's BrowseName", Entry(99, 3, name, "1"), BadIndexRangeNoData},
      {"attribute of another node class", Entry(10, 21, ValueOf<Boolean_t>(true)), BadAttributeIdInvalid},
      {"attribute id 23", Entry(10, 23, Int32Value(1)), BadAttributeIdInvalid},
      {"value of another type", Entry(10, 13, ValueOf<Double_t>(1.5)), BadTypeMismatch},
      {"index range on a scalar value", Entry(10, 13, Int32Value(3), "0"), BadIndexRangeInvalid},
      {"malformed index range", Entry(10, 13, Int32Value(3), "2:1"), BadIndexRangeInvalid},
      {"value without CurrentWrite", Entry(11, 13, Int32Value(3)), BadNotWritable},
      {"DisplayName, always kept by the node", Entry(20, 4, text), BadNotWritable},
      {"NodeId", Entry(20, 1, ValueOf<UInt32_t>(1u)), BadNotWritable},
      {"BrowseName without the write mask bit", Entry(21, 3, name), BadNotWritable},
      {"BrowseName", Entry(20, 3, name), Good},
      {"BrowseName from a number", Entry(20, 3, Int32Value(1)), BadTypeMismatch},
      {"WriteMask", Entry(20, 6, ValueOf<UInt32_t>(0xFFFFFFFFu)), Good},
      {"EventNotifier from a byte", Entry(20, 12, ValueOf<Byte_t>(uint8_t(1))), Good},
      {"EventNotifier from a number of another type", Entry(20, 12, Int32Value(1)), BadTypeMismatch},
      {"AccessLevel from a byte", Entry(10, 17, ValueOf<Byte_t>(uint8_t(0x03))), Good},
      {"MinimumSamplingInterval from a double", Entry(10, 19, ValueOf<Double_t>(250.0)), Good},
      {"Historizing from a number", Entry(10, 20, Int32Value(1)), BadTypeMismatch},
      {"ValueRank", Entry(10, 15, Int32Value(1)), Good},
      {"ArrayDimensions from a scalar", Entry(10, 16, ValueOf<UInt32_t>(2u)), BadTypeMismatch},
  };
  std::vector<IntrusivePtr_t<WriteValue_t>> entries;
  for (const Case& c : kCases) entries.push_back(c.entry);
  WriteResponse_t* response = Write(WriteOf(entries));
  ASSERT_NE(nullptr, response);
  ASSERT_EQ(entries.size(), response->Results().Count());
  for (uint32_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(kCases[i].expected, response->Results()[i]->Value().Value());
  }
  EXPECT_EQ(std::vector<int32_t>{7}, Int32sOf(variable->Value()));
  EXPECT_TRUE(*object->BrowseName() == *Name("Renamed"));
  EXPECT_EQ(250.0, variable->MinimumSamplingInterval().Value());
}

TEST_F(WriteJobTest, TheUsersRightsGuardEveryWrite)
{
  IntrusivePtr_t<IObjectNode_t> object = Object(20, "Pump");
  ASSERT_TRUE(object->WriteMask(WriteMask_t(0xFFFFFFFFu)).IsGood());
  IntrusivePtr_t<DataValue_t> name = Make<DataValue_t>();
  name->Value() = Name("Renamed");
  struct Case {
    const char* name;
    uint8_t userLevel;
    uint32_t userMask;
    bool failing;
    uint32_t value;
    uint32_t browseName;
  };
  const Case kCases[] = {
      {"all allowed", 0xFF, 0xFFFFFFFFu, false, Good, Good},
      {"read only", 0x01, 0xFFFFFFFFu, false, BadUserAccessDenied, Good},
      {"no BrowseName bit", 0xFF, ~(1u << 2), false, Good, BadUserAccessDenied},
      {"rights that cannot be had", 0xFF, 0xFFFFFFFFu, true, BadNodeIdUnknown, BadNodeIdUnknown},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    permissions->accessLevel = c.userLevel;
    permissions->writeMask = c.userMask;
    permissions->failing = c.failing;
    WriteResponse_t* response = Write(WriteOf({Entry(10, 13, Int32Value(5)), Entry(20, 3, name)}));
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.value, response->Results()[0]->Value().Value());
    EXPECT_EQ(c.browseName, response->Results()[1]->Value().Value());
  }
}

TEST_F(WriteJobTest, AValueWriteKeepsTheSourceTimeItWasNotGivenAndAddsNoServerTime)
{
  IntrusivePtr_t<DataValue_t> held = Int32Value(1);
  held->SourceTimestamp() = Make<DateTime_t>();
  held->SourceTimestamp()->Value(1000);
  held->SourcePicoseconds() = Make<UInt16_t>();
  *held->SourcePicoseconds() = UInt16_t(uint16_t(12));
  ASSERT_TRUE(variable->Value(IntrusivePtr_t<const DataValue_t>(held)).IsGood());

  IntrusivePtr_t<DataValue_t> written = Int32Value(2);
  written->StatusCode() = Make<StatusCode_t>();
  *written->StatusCode() = StatusCode_t(0x40000000u);
  ASSERT_EQ(Good, WriteOne(Entry(10, 13, written)));
  IntrusivePtr_t<const DataValue_t> stored = variable->Value();
  EXPECT_EQ(std::vector<int32_t>{2}, Int32sOf(stored));
  ASSERT_TRUE(stored->SourceTimestamp().is_set());
  EXPECT_EQ(1000, stored->SourceTimestamp()->Value());
  ASSERT_TRUE(stored->SourcePicoseconds().is_set());
  EXPECT_EQ(12, stored->SourcePicoseconds()->Value());
  EXPECT_FALSE(stored->ServerTimestamp().is_set());
  ASSERT_TRUE(stored->StatusCode().is_set());
  EXPECT_EQ(0x40000000u, stored->StatusCode()->Value().Value());

  // A source time that comes with the write replaces the held one.
  written = Int32Value(3);
  written->SourceTimestamp() = Make<DateTime_t>();
  written->SourceTimestamp()->Value(2000);
  ASSERT_EQ(Good, WriteOne(Entry(10, 13, written)));
  EXPECT_EQ(2000, variable->Value()->SourceTimestamp()->Value());
}

TEST_F(WriteJobTest, IndexRangesReplaceOnlyTheSelectedElements)
{
  IntrusivePtr_t<DataValue_t> held = Make<DataValue_t>();
  held->Value() = Int32Array({1, 2, 3, 4});
  IntrusivePtr_t<IVariableNode_t> array = Variable(12, "Array", held);
  ASSERT_TRUE(array->AccessLevel(AccessLevel_t(0x03)).IsGood());
  IntrusivePtr_t<DataValue_t> part = Make<DataValue_t>();
  part->Value() = Int32Array({8, 9});
  EXPECT_EQ(Good, WriteOne(Entry(12, 13, part, "1:2")));
  EXPECT_EQ((std::vector<int32_t>{1, 8, 9, 4}), Int32sOf(array->Value()));
  // A range outside the array changes nothing.
  EXPECT_NE(Good, WriteOne(Entry(12, 13, part, "7:8")));
  EXPECT_EQ((std::vector<int32_t>{1, 8, 9, 4}), Int32sOf(array->Value()));
}

TEST_F(WriteJobTest, ArrayDimensionsTakeArraysOfUInt32WholeOrInPart)
{
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> dimensions = Make<ArrayUA_t<UInt32_t>>();
  ASSERT_TRUE(dimensions->Initialise(2).IsGood());
  for (uint32_t i = 0; i < 2; ++i) {
    (*dimensions)[i] = Make<UInt32_t>();
    *(*dimensions)[i] = UInt32_t(i + 2);
  }
  IntrusivePtr_t<DataValue_t> written = Make<DataValue_t>();
  written->Value() = dimensions;
  // No dimensions held yet: a range has nothing to write into.
  EXPECT_EQ(BadUnexpectedError, WriteOne(Entry(10, 16, written, "0")));
  ASSERT_EQ(Good, WriteOne(Entry(10, 16, written)));
  ASSERT_TRUE(variable->ArrayDimensions().is_set());
  EXPECT_EQ(2u, variable->ArrayDimensions()->Count());

  IntrusivePtr_t<ArrayUA_t<UInt32_t>> one = Make<ArrayUA_t<UInt32_t>>();
  ASSERT_TRUE(one->Initialise(1).IsGood());
  (*one)[0] = Make<UInt32_t>();
  *(*one)[0] = UInt32_t(9u);
  IntrusivePtr_t<DataValue_t> part = Make<DataValue_t>();
  part->Value() = one;
  ASSERT_EQ(Good, WriteOne(Entry(10, 16, part, "1")));
  EXPECT_EQ(2u, (*variable->ArrayDimensions())[0]->Value());
  EXPECT_EQ(9u, (*variable->ArrayDimensions())[1]->Value());
}

TEST_F(WriteJobTest, AVariableTypesDefaultValueKeepsItsType)
{
  Status_t status;
  IntrusivePtr_t<IVariableTypeNode_t> type = space->CreateVariableTypeNode(Id(40), status);
  ASSERT_TRUE(type.is_set());
  type->Hide(false);
  Named(*type, "SpeedType");
  ASSERT_TRUE(type->WriteMask(WriteMask_t(0xFFFFFFFFu)).IsGood());
  EXPECT_EQ(BadNotWritable, WriteOne(Entry(40, 13, Int32Value(1))));
  ASSERT_TRUE(type->Value(IntrusivePtr_t<const DataValue_t>(Int32Value(1))).IsGood());
  EXPECT_EQ(BadTypeMismatch, WriteOne(Entry(40, 13, ValueOf<UInt32_t>(2u))));
  EXPECT_EQ(Good, WriteOne(Entry(40, 13, Int32Value(2))));
  EXPECT_EQ(std::vector<int32_t>{2}, Int32sOf(type->Value()));
}

TEST_F(WriteJobTest, WriteListenerHearsTheStartAndTheEndWithTheJobId)
{
  IntrusivePtr_t<RecordingServiceListener_t> listener = Make<RecordingServiceListener_t>();
  configuration->SetWriteListener(IntrusivePtr_t<IServiceListener_t>(listener));
  Write(WriteOf({Entry(10, 13, Int32Value(8))}), 51);
  EXPECT_EQ((std::vector<std::vector<uint32_t>>{{1, 51, 1}, {2, 51}}), listener->heard);
}

TEST_F(WriteJobTest, MissingUserPermissionsFailTheRequestAsAWhole)
{
  IntrusivePtr_t<WriteRequest_t> request = WriteOf({Entry(10, 13, Int32Value(8))});
  request->GetUserPermissions().reset();
  WriteResponse_t* response = Write(request);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(BadUnexpectedError, response->GetResponseHeader().GetServiceResult().Value().Value());
  EXPECT_EQ(0u, response->Results().Count());
  EXPECT_EQ(std::vector<int32_t>{7}, Int32sOf(variable->Value()));
}

class WriteJobAsyncTest : public WriteJobTest {
protected:
  void SetUp() override
  {
    WriteJobTest::SetUp();
    writer = Make<ScriptedReaderWriter_t>();
    IntrusivePtr_t<IVariableNode_t> node = Variable(30, "Remote", IntrusivePtr_t<DataValue_t>());
    ASSERT_TRUE(node->AccessLevel(AccessLevel_t(0x03)).IsGood());
    ASSERT_TRUE(node->ValueAttributeReaderWriter(IntrusivePtr_t<INodeValueAttributeReaderWriter_t>(writer)).IsGood());
  }
  IntrusivePtr_t<ScriptedReaderWriter_t> writer;
};

TEST_F(WriteJobAsyncTest, WaitsForTheReaderWriterAndKeepsRequestOrder)
{
  ASSERT_EQ(nullptr, Write(WriteOf({Entry(30, 13, Int32Value(1), "0"), Entry(10, 13, Int32Value(2))}), 23));
  ASSERT_EQ(1u, writer->writes.size());
  EXPECT_EQ(23u, writer->writes[0].jobId);
  EXPECT_EQ(1500u, writer->writes[0].timeoutHint);
  EXPECT_EQ(1u, writer->writes[0].rangeCount);
  EXPECT_EQ(std::vector<int32_t>{1}, Int32sOf(writer->writes[0].written));
  EXPECT_EQ(0u, session->Count());

  writer->writes[0].completion->WriteValueAttributeCompleted(BadResourceUnavailable,
                                                             IntrusivePtr_t<DiagnosticInfo_t>());
  // Only the first completion counts.
  writer->writes[0].completion->WriteValueAttributeCompleted(Good);
  pool->RunAll();
  WriteResponse_t* response = session->Only<WriteResponse_t>();
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(BadResourceUnavailable, response->Results()[0]->Value().Value());
  EXPECT_EQ(Good, response->Results()[1]->Value().Value());
}

TEST_F(WriteJobAsyncTest, ReaderWriterThatWritesAtOnceOrRefusesAnswersWithoutWaiting)
{
  struct Case {
    bool atOnce;
    uint32_t beginStatus;
    uint32_t writeStatus;
    uint32_t expected;
  };
  const Case kCases[] = {{true, Good, Good, Good},
                         {true, Good, BadNotSupported, BadNotSupported},
                         {false, BadNotWritable, Good, BadNotWritable}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    writer->writesAtOnce = c.atOnce;
    writer->beginStatus = c.beginStatus;
    writer->writeStatus = c.writeStatus;
    writer->writes.clear();
    EXPECT_EQ(c.expected, WriteOne(Entry(30, 13, Int32Value(1))));
    ASSERT_EQ(1u, writer->writes.size());
    EXPECT_EQ(3u, writer->writes[0].jobId);
  }
}

TEST_F(WriteJobAsyncTest, AWriteCompletionCompletesNoRead)
{
  IntrusivePtr_t<WriteCompletion_t> completion = Make<WriteCompletion_t>();
  EXPECT_EQ(BadNothingToDo, completion->ReadValueAttributeCompleted(Int32Value(1)).Value());
  EXPECT_EQ(BadNothingToDo,
            completion->ReadValueAttributeCompleted(Int32Value(1), IntrusivePtr_t<DiagnosticInfo_t>()).Value());
}

TEST_F(WriteJobTest, AllocationFailuresAnswerNothingAndLeaveNoWreck)
{
  int unanswered = 0;
  int32_t allowed = 0;
  for (; allowed < 200 && session->Responses().size() != 1; ++allowed) {
    SCOPED_TRACE(allowed);
    session = Make<Recorder_t>();
    IntrusivePtr_t<WriteRequest_t> request = WriteOf({Entry(10, 13, Int32Value(100 + allowed))});
    IntrusivePtr_t<WriteJob_t> job = Make<WriteJob_t>();
    ASSERT_TRUE(job->Initialise(configuration, 1).IsGood());
    jobs.push_back(IntrusivePtr_t<IActiveObject_t>(job));
    ScopedPtr_t<WriteEvent_t> event(new WriteEvent_t());
    event->ReplyTo() = session;
    event->Request() = request;
    PostEvent(job.get(), event);
    {
      travo_test::RefusingNew_t refusing(allowed);
      pool->RunAll();
    }
    WriteResponse_t* response = session->Only<WriteResponse_t>();
    if (response == nullptr) {
      EXPECT_EQ(0u, session->Count());
      ++unanswered;
      continue;
    }
    ASSERT_EQ(1u, response->Results().Count());
    EXPECT_EQ(Good, response->Results()[0]->Value().Value());
    EXPECT_EQ(std::vector<int32_t>{100 + allowed}, Int32sOf(variable->Value()));
  }
  EXPECT_GT(unanswered, 3);
  EXPECT_LT(allowed, 200);
}

}  // namespace

}  // namespace services_test
