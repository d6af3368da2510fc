/*
 * Checks what a write job does to the address space and what it answers: a status for each entry,
 * checks on the whole request, type and rank rules, user rights, timestamps, index ranges and
 * writes handed to a reader/writer. Helpers build entries, wrap them in a request and run one job,
 * and a second fixture adds a variable whose writes can finish later. Most tests check both the
 * status and the value held afterwards, because a refused write must leave the node as it was.
 * Where a write is left waiting, the test completes it by hand and runs the pool again before
 * reading the answer.
 */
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
#include "types/string.h"
#include "types/write_mask.h"

namespace services_test {

namespace {

// X alone decides the type that the job sees, which matters because the tests tell a UInt32 from
// an Int32 of the same number. ValueOf<UInt32_t>(1u) is refused where an Int32 is declared.
template <typename X, typename V>
IntrusivePtr_t<DataValue_t> ValueOf(V value)
{
  IntrusivePtr_t<DataValue_t> dataValue = Make<DataValue_t>();
  IntrusivePtr_t<X> number = Make<X>();
  *number = X(value);
  dataValue->Value() = number;
  return dataValue;
}

IntrusivePtr_t<DataValue_t> TextValue(const char* text)
{
  IntrusivePtr_t<DataValue_t> dataValue = Make<DataValue_t>();
  IntrusivePtr_t<String_t> value = Make<String_t>();
  // The text is copied before the string goes into the data value; a failed copy is reported but
  // does not stop the helper.
  EXPECT_TRUE(value->CopyFrom(text).IsGood());
  dataValue->Value() = value;
  return dataValue;
}

// Each slot gets an element object of its own, so the numbers do not share storage. An empty list
// gives an array of length 0.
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

// Flattens a value for comparison: an Int32 array gives its elements, an Int32 scalar gives one
// number, and an unset value or another type gives an empty list. A scalar 8 and an array holding
// only 8 look alike here, so check the type separately where that matters.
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
  // Variable 10 starts at 7 with nothing on the node itself to stop a write: in OPC UA, access
  // level 0x03 is CurrentRead with CurrentWrite, and the write mask has every bit set. A refusal
  // on this node thus comes from the entry, the request or the user's rights.
  void SetUp() override
  {
    ServicesTest_t::SetUp();
    variable = Variable(10, "Speed", Int32Value(7));
    ASSERT_TRUE(variable->AccessLevel(AccessLevel_t(0x03)).IsGood());
    ASSERT_TRUE(variable->WriteMask(WriteMask_t(0xFFFFFFFFu)).IsGood());
    ASSERT_TRUE(variable->DataType(IntrusivePtr_t<const NodeId_t>(Id(6, 0))).IsGood());  // Int32
  }

  // A variable open for writing that declares its DataType, ValueRank and lengths.
  IntrusivePtr_t<IVariableNode_t> Declared(uint32_t id, const char* name, IntrusivePtr_t<DataValue_t> value,
                                           uint32_t dataType, int32_t valueRank,
                                           std::vector<uint32_t> dimensions = {})
  {
    IntrusivePtr_t<IVariableNode_t> node = Variable(id, name, value);
    EXPECT_TRUE(node->AccessLevel(AccessLevel_t(0x03)).IsGood());
    EXPECT_TRUE(node->DataType(IntrusivePtr_t<const NodeId_t>(Id(dataType, 0))).IsGood());
    // By OPC UA's numbering, -1 is a scalar, -2 is any shape and 1 is an array of one dimension.
    EXPECT_TRUE(node->ValueRank(valueRank).IsGood());
    // An empty list leaves ArrayDimensions unset, so the node declares no lengths.
    if (!dimensions.empty()) {
      IntrusivePtr_t<ArrayUA_t<UInt32_t>> lengths = Make<ArrayUA_t<UInt32_t>>();
      EXPECT_TRUE(lengths->Initialise(int32_t(dimensions.size())).IsGood());
      for (size_t i = 0; i < dimensions.size(); ++i) {
        (*lengths)[uint32_t(i)] = Make<UInt32_t>();
        *(*lengths)[uint32_t(i)] = UInt32_t(dimensions[i]);
      }
      EXPECT_TRUE(node->ArrayDimensions(IntrusivePtr_t<const ArrayUA_t<UInt32_t>>(lengths)).IsGood());
    }
    return node;
  }

  // Entry i of the list goes to slot i of the request, which lets tests match results to entries
  // by index.
  IntrusivePtr_t<WriteRequest_t> WriteOf(std::vector<IntrusivePtr_t<WriteValue_t>> entries)
  {
    IntrusivePtr_t<WriteRequest_t> request = Request<WriteRequest_t>();
    EXPECT_TRUE(request->NodesToWrite().Initialise(static_cast<int32_t>(entries.size())).IsGood());
    for (size_t i = 0; i < entries.size(); ++i) request->NodesToWrite()[uint32_t(i)] = entries[i];
    return request;
  }
  // The node is in namespace 1 and the attribute is an OPC UA attribute id, such as 13 for Value
  // or 3 for BrowseName. A null range leaves IndexRange untouched, so the entry addresses the
  // whole value.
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
  // Returns null when the pool goes idle without a response, which is what a write waiting for its
  // reader/writer looks like. The job id is passed on to the job's Initialise, and session is
  // replaced first so that only this run's answer is found.
  WriteResponse_t* Write(const IntrusivePtr_t<WriteRequest_t>& request, uint32_t jobId = 3)
  {
    session = Make<Recorder_t>();
    RunJob<WriteJob_t, WriteEvent_t>(request, jobId);
    return session->Only<WriteResponse_t>();
  }
  // The one status of a one-entry write.
  uint32_t WriteOne(IntrusivePtr_t<WriteValue_t> entry)
  {
    // A missing response, a wrong count or an empty slot is reported as a failure here. The number
    // returned then matches no status the tests expect, so the caller's comparison fails too
    // instead of reading a null pointer.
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
  // Node 99 does not exist. Its entry must fail by itself, without undoing or blocking the write
  // to node 10.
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
      {"101 entries without enforcement, past the configured limit", 101, false, BadTooManyOperations},
      {"100 entries without enforcement", 100, false, Good},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Set in every round because the configuration is shared by all of them. With and without
    // enforcement, 100 entries pass and 101 fail.
    configuration->SetEnforceOperationLimits(c.enforce);
    std::vector<IntrusivePtr_t<WriteValue_t>> entries;
    for (uint32_t i = 0; i < c.entries; ++i) entries.push_back(Entry(10, 13, Int32Value(int32_t(i))));
    WriteResponse_t* response = Write(WriteOf(entries));
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.expected, response->GetResponseHeader().GetServiceResult().Value().Value());
    // A request refused as a whole has an empty result list, not a list of copies of the failure.
    EXPECT_EQ(c.expected == Good ? c.entries : 0u, response->Results().Count());
  }
}

TEST_F(WriteJobTest, EachWriteValueGetsItsOwnStatus)
{
  IntrusivePtr_t<IVariableNode_t> readOnly = Variable(11, "ReadOnly", Int32Value(1));
  // Level 0x01 is CurrentRead only, which makes this node refuse writes to its value even when the
  // user has the right.
  ASSERT_TRUE(readOnly->AccessLevel(AccessLevel_t(0x01)).IsGood());
  IntrusivePtr_t<IObjectNode_t> object = Object(20, "Pump");
  ASSERT_TRUE(object->WriteMask(WriteMask_t(0xFFFFFFFFu)).IsGood());
  Object(21, "Fixed");  // write mask 0
  // A data value whose inner value is unset. The table keeps it apart from an entry with no data
  // value at all: BadTypeMismatch here, BadArgumentsMissing there.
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
  // Several rows would fail in more than one way and so fix the order of the checks. An index
  // range on the BrowseName of unknown node 99 gives BadIndexRangeNoData, not BadNodeIdUnknown.
  // Rows also share nodes: those expected to be Good change nodes 10 and 20, which other rows
  // write to as well, so take care when adding a row that succeeds.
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
      {"UserWriteMask, worked out per user", Entry(20, 7, ValueOf<UInt32_t>(0xFFFFFFFFu)), BadNotWritable},
      {"UserAccessLevel, worked out per user", Entry(10, 18, ValueOf<Byte_t>(uint8_t(0x03))), BadNotWritable},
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
  // The rows go out as one request, so this also shows that refused entries do not stop the
  // others.
  WriteResponse_t* response = Write(WriteOf(entries));
  ASSERT_NE(nullptr, response);
  ASSERT_EQ(entries.size(), response->Results().Count());
  for (uint32_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(kCases[i].expected, response->Results()[i]->Value().Value());
  }
  // Every row that writes the value of node 10 is refused, so the 7 from SetUp must still be
  // there.
  EXPECT_EQ(std::vector<int32_t>{7}, Int32sOf(variable->Value()));
  // Both sides are dereferenced to compare the names themselves; comparing the pointers would
  // compare two different objects.
  EXPECT_TRUE(*object->BrowseName() == *Name("Renamed"));
  EXPECT_EQ(250.0, variable->MinimumSamplingInterval().Value());
}

// Lets a list stand inside a gtest macro. The preprocessor splits arguments at commas in bare
// braces, but not at commas within the parentheses of this call.
std::vector<int32_t> Int32Vector(std::initializer_list<int32_t> values) { return std::vector<int32_t>(values); }

IntrusivePtr_t<DataValue_t> ArrayValue(const std::vector<int32_t>& values)
{
  IntrusivePtr_t<DataValue_t> dataValue = Make<DataValue_t>();
  dataValue->Value() = Int32Array(values);
  return dataValue;
}

// A written value must fit the DataType (or a subtype: abstract types, enumerations as
// Int32), the ValueRank and the ArrayDimensions of its Variable before anything stores
// it or a reader/writer sees it; a value that does not is BadTypeMismatch and changes
// nothing, and the other writes of the request are carried out.
TEST_F(WriteJobTest, WrittenValuesAreHeldToTheVariablesDeclaration)
{
  const int32_t kScalar = -1;
  // Most rules get a pair of nodes, one for the write that fits and one for the write that does
  // not. The refused write then has a node to itself, whose old value can be checked after the
  // run.
  Declared(60, "Number", Int32Value(7), 26, kScalar);
  Declared(61, "OtherNumber", Int32Value(7), 26, kScalar);
  Declared(62, "Class", Int32Value(1), 257, kScalar);
  Declared(63, "OtherClass", Int32Value(1), 257, kScalar);
  Declared(64, "Count", ValueOf<UInt32_t>(5u), 7, kScalar);
  Declared(65, "Anything", Int32Value(1), 24, -2);
  Declared(66, "Three", ArrayValue({1, 2, 3}), 6, 1, {3});
  Declared(67, "OtherThree", ArrayValue({1, 2, 3}), 6, 1, {3});
  Declared(68, "List", ArrayValue({1, 2, 3}), 6, 1);
  Declared(69, "PartOfThree", ArrayValue({1, 2, 3}), 6, 1, {3});
  Declared(70, "OtherPartOfThree", ArrayValue({1, 2, 3}), 6, 1, {3});
  IntrusivePtr_t<ScriptedReaderWriter_t> atOnce = Make<ScriptedReaderWriter_t>();
  atOnce->writesAtOnce = true;
  IntrusivePtr_t<ScriptedReaderWriter_t> later = Make<ScriptedReaderWriter_t>();
  // Nodes 71 and 72 differ only in their reader/writer: one finishes the write during the call,
  // the other waits for its completion. The type check is expected to come before both.
  for (uint32_t id : {71u, 72u}) {
    IntrusivePtr_t<IVariableNode_t> node = Declared(id, "Device", IntrusivePtr_t<DataValue_t>(), 7, kScalar);
    IntrusivePtr_t<ScriptedReaderWriter_t> writer = id == 71 ? atOnce : later;
    ASSERT_TRUE(node->ValueAttributeReaderWriter(IntrusivePtr_t<INodeValueAttributeReaderWriter_t>(writer)).IsGood());
  }
  // One Double in an array, to be written through range "0" into an Int32 array. The shape fits,
  // so only the element type can cause the refusal.
  IntrusivePtr_t<DataValue_t> doubles = Make<DataValue_t>();
  IntrusivePtr_t<ArrayUA_t<Double_t>> nine = Make<ArrayUA_t<Double_t>>();
  ASSERT_TRUE(nine->Initialise(1).IsGood());
  (*nine)[0] = Make<Double_t>();
  doubles->Value() = nine;

  struct Case {
    const char* name;
    IntrusivePtr_t<WriteValue_t> entry;
    uint32_t expected;
  };
  // A declared length is an upper bound, not an exact size: against {3}, two elements are accepted
  // and four refused. Number accepts a Double in place of the held Int32, so it is the declared
  // type that counts and not the type of the current value.
  const Case kCases[] = {
      {"a Double under Number", Entry(60, 13, ValueOf<Double_t>(1.5)), Good},
      {"a String under Number", Entry(61, 13, TextValue("1.5")), BadTypeMismatch},
      {"an Int32 as an enumeration", Entry(62, 13, Int32Value(2)), Good},
      {"a UInt32 as an enumeration", Entry(63, 13, ValueOf<UInt32_t>(2u)), BadTypeMismatch},
      {"a String under UInt32", Entry(64, 13, TextValue("33")), BadTypeMismatch},
      {"a String under BaseDataType", Entry(65, 13, TextValue("x")), Good},
      {"two elements where three fit", Entry(66, 13, ArrayValue({4, 5})), Good},
      {"four elements where three fit", Entry(67, 13, ArrayValue({4, 5, 6, 7})), BadTypeMismatch},
      {"a scalar for an array", Entry(68, 13, Int32Value(4)), BadTypeMismatch},
      {"an element through a range", Entry(69, 13, ArrayValue({9}), "0"), Good},
      {"an element of another type through a range", Entry(70, 13, doubles, "0"), BadTypeMismatch},
      {"a String for a reader/writer that writes at once", Entry(71, 13, TextValue("1")), BadTypeMismatch},
      {"a String for a reader/writer that writes later", Entry(72, 13, TextValue("1")), BadTypeMismatch},
      {"a UInt32 for a reader/writer that writes at once", Entry(71, 13, ValueOf<UInt32_t>(1u)), Good},
      {"a UInt32 for a reader/writer that writes later", Entry(72, 13, ValueOf<UInt32_t>(1u)), Good},
  };
  std::vector<IntrusivePtr_t<WriteValue_t>> entries;
  for (const Case& c : kCases) entries.push_back(c.entry);
  session = Make<Recorder_t>();
  // RunJob is called directly because no answer can be expected yet: the write to node 72 is still
  // open. The recorder set above stays in place until the response is read from it.
  RunJob<WriteJob_t, WriteEvent_t>(WriteOf(entries), 3u);
  // The reader/writers saw only the values that fit.
  ASSERT_EQ(1u, atOnce->writes.size());
  // Nodes 71 and 72 are each sent a String and a UInt32; one recorded write means that the String
  // did not get through.
  ASSERT_EQ(1u, later->writes.size());
  EXPECT_TRUE(RuntimeCast<const UInt32_t*>(atOnce->writes[0].written->Value().get()) != nullptr);
  // The job is waiting on this completion. The pool has to run again afterwards, before the
  // response is looked for.
  later->writes[0].completion->WriteValueAttributeCompleted(Good);
  pool->RunAll();
  WriteResponse_t* response = session->Only<WriteResponse_t>();
  ASSERT_NE(nullptr, response);
  ASSERT_EQ(entries.size(), response->Results().Count());
  for (uint32_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(kCases[i].expected, response->Results()[i]->Value().Value());
  }
  Status_t status;
  // Fetches the node anew by its number, so the checks see what the address space holds now.
  auto valueOf = [&](uint32_t id) { return space->FindVariableNode(*Id(id), status)->Value(); };
  // Node 60 began with an Int32; the accepted write replaced the type as well as the number.
  EXPECT_TRUE(RuntimeCast<const Double_t*>(valueOf(60)->Value().get()) != nullptr);
  EXPECT_EQ(Int32Vector({7}), Int32sOf(valueOf(61)));
  EXPECT_EQ(Int32Vector({2}), Int32sOf(valueOf(62)));
  EXPECT_EQ(Int32Vector({1}), Int32sOf(valueOf(63)));
  // The text "33" must not have been converted to a number: the UInt32 set at the start is still
  // 5.
  EXPECT_EQ(5u, RuntimeCast<const UInt32_t*>(valueOf(64)->Value().get())->Value());
  EXPECT_EQ(Int32Vector({4, 5}), Int32sOf(valueOf(66)));
  EXPECT_EQ(Int32Vector({1, 2, 3}), Int32sOf(valueOf(67)));
  EXPECT_EQ(Int32Vector({1, 2, 3}), Int32sOf(valueOf(68)));
  // Range "0" replaced the first of {1, 2, 3}; the check on the type and length did not cut the
  // array down to the one element sent.
  EXPECT_EQ(Int32Vector({9, 2, 3}), Int32sOf(valueOf(69)));
  EXPECT_EQ(Int32Vector({1, 2, 3}), Int32sOf(valueOf(70)));
}

TEST_F(WriteJobTest, TheUsersRightsGuardEveryWrite)
{
  IntrusivePtr_t<IObjectNode_t> object = Object(20, "Pump");
  // The nodes' own masks allow everything, so the refusals below can come only from the user's
  // rights.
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
  // The two rights are separate. User level 0x01 lacks the write bit and blocks only the value;
  // clearing bit 2 of the user mask blocks only the BrowseName. If the rights cannot be had at
  // all, both entries answer as if the nodes were unknown, not as denied.
  const Case kCases[] = {
      {"all allowed", 0xFF, 0xFFFFFFFFu, false, Good, Good},
      {"read only", 0x01, 0xFFFFFFFFu, false, BadUserAccessDenied, Good},
      {"no BrowseName bit", 0xFF, ~(1u << 2), false, Good, BadUserAccessDenied},
      {"rights that cannot be had", 0xFF, 0xFFFFFFFFu, true, BadNodeIdUnknown, BadNodeIdUnknown},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // All three fields are set in each round, so nothing carries over from the row before. Write
    // must come after them, since it runs the job at once.
    permissions->accessLevel = c.userLevel;
    permissions->writeMask = c.userMask;
    permissions->failing = c.failing;
    WriteResponse_t* response = Write(WriteOf({Entry(10, 13, Int32Value(5)), Entry(20, 3, name)}));
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.value, response->Results()[0]->Value().Value());
    EXPECT_EQ(c.browseName, response->Results()[1]->Value().Value());
  }
}

// A value written without a source time is dated with the time of the write, never
// with the time of the value it replaces; the server adds no server time.
TEST_F(WriteJobTest, AValueWrittenWithoutASourceTimeIsDatedWhenWritten)
{
  // The times 1000 and 12 are easy to recognise: if either turned up after the next write, it
  // would have been carried over from the replaced value.
  IntrusivePtr_t<DataValue_t> held = Int32Value(1);
  held->SourceTimestamp() = Make<DateTime_t>();
  held->SourceTimestamp()->Value(1000);
  held->SourcePicoseconds() = Make<UInt16_t>();
  *held->SourcePicoseconds() = UInt16_t(uint16_t(12));
  ASSERT_TRUE(variable->Value(IntrusivePtr_t<const DataValue_t>(held)).IsGood());

  IntrusivePtr_t<DataValue_t> written = Int32Value(2);
  // A status other than Good, to show that it is stored as sent when the source time is filled in.
  written->StatusCode() = Make<StatusCode_t>();
  *written->StatusCode() = StatusCode_t(0x40000000u);
  // Read before the write; together with a second reading after it, this brackets the time that
  // the job may put on the value.
  int64_t before = ServerConfiguration_t::Now().Value();
  ASSERT_EQ(Good, WriteOne(Entry(10, 13, written)));
  IntrusivePtr_t<const DataValue_t> stored = variable->Value();
  EXPECT_EQ(std::vector<int32_t>{2}, Int32sOf(stored));
  ASSERT_TRUE(stored->SourceTimestamp().is_set());
  EXPECT_GE(stored->SourceTimestamp()->Value(), before);
  EXPECT_LE(stored->SourceTimestamp()->Value(), ServerConfiguration_t::Now().Value());
  // The held picoseconds refined the held time, not this one.
  EXPECT_FALSE(stored->SourcePicoseconds().is_set());
  EXPECT_FALSE(stored->ServerTimestamp().is_set());
  ASSERT_TRUE(stored->StatusCode().is_set());
  EXPECT_EQ(0x40000000u, stored->StatusCode()->Value().Value());
  // What the client sent is not changed.
  EXPECT_FALSE(written->SourceTimestamp().is_set());

  // A source time that comes with the write is kept as sent, with its picoseconds.
  written = Int32Value(3);
  // This time is far older than the one now held, so finding 2000 afterwards shows that the sent
  // time was neither replaced nor compared with the held one.
  written->SourceTimestamp() = Make<DateTime_t>();
  written->SourceTimestamp()->Value(2000);
  written->SourcePicoseconds() = Make<UInt16_t>();
  *written->SourcePicoseconds() = UInt16_t(uint16_t(40));
  ASSERT_EQ(Good, WriteOne(Entry(10, 13, written)));
  EXPECT_EQ(2000, variable->Value()->SourceTimestamp()->Value());
  EXPECT_EQ(40, variable->Value()->SourcePicoseconds()->Value());

  // A part written through an index range dates the whole value.
  IntrusivePtr_t<DataValue_t> array = Make<DataValue_t>();
  array->Value() = Int32Array({1, 2});
  // The array starts out dated 1000. If the write of one element kept that date, the last check
  // against before would fail.
  array->SourceTimestamp() = Make<DateTime_t>();
  array->SourceTimestamp()->Value(1000);
  IntrusivePtr_t<IVariableNode_t> numbers = Declared(12, "Numbers", array, 6, 1);
  IntrusivePtr_t<DataValue_t> part = Make<DataValue_t>();
  part->Value() = Int32Array({9});
  // Range "1" picks the second element, so {1, 2} becomes {1, 9}.
  ASSERT_EQ(Good, WriteOne(Entry(12, 13, part, "1")));
  EXPECT_EQ((std::vector<int32_t>{1, 9}), Int32sOf(numbers->Value()));
  EXPECT_GE(numbers->Value()->SourceTimestamp()->Value(), before);
}

TEST_F(WriteJobTest, IndexRangesReplaceOnlyTheSelectedElements)
{
  IntrusivePtr_t<DataValue_t> held = Make<DataValue_t>();
  held->Value() = Int32Array({1, 2, 3, 4});
  IntrusivePtr_t<IVariableNode_t> array = Variable(12, "Array", held);
  ASSERT_TRUE(array->AccessLevel(AccessLevel_t(0x03)).IsGood());
  IntrusivePtr_t<DataValue_t> part = Make<DataValue_t>();
  part->Value() = Int32Array({8, 9});
  // Ranges count from 0 and include both ends: "1:2" selects the second and third elements, so {8,
  // 9} turns {1, 2, 3, 4} into {1, 8, 9, 4}.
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
  // Gives the lengths {2, 3}, distinct numbers, so that a later check can tell which one was
  // replaced.
  for (uint32_t i = 0; i < 2; ++i) {
    (*dimensions)[i] = Make<UInt32_t>();
    *(*dimensions)[i] = UInt32_t(i + 2);
  }
  IntrusivePtr_t<DataValue_t> written = Make<DataValue_t>();
  written->Value() = dimensions;
  // No dimensions held yet: a range has nothing to write into.
  EXPECT_EQ(BadUnexpectedError, WriteOne(Entry(10, 16, written, "0")));
  // Writing the whole array comes first because it creates what the range write further down
  // needs.
  ASSERT_EQ(Good, WriteOne(Entry(10, 16, written)));
  ASSERT_TRUE(variable->ArrayDimensions().is_set());
  EXPECT_EQ(2u, variable->ArrayDimensions()->Count());

  IntrusivePtr_t<ArrayUA_t<UInt32_t>> one = Make<ArrayUA_t<UInt32_t>>();
  ASSERT_TRUE(one->Initialise(1).IsGood());
  (*one)[0] = Make<UInt32_t>();
  *(*one)[0] = UInt32_t(9u);
  IntrusivePtr_t<DataValue_t> part = Make<DataValue_t>();
  part->Value() = one;
  // Range "1" with {9} turns {2, 3} into {2, 9}; the length at index 0 must survive.
  ASSERT_EQ(Good, WriteOne(Entry(10, 16, part, "1")));
  EXPECT_EQ(2u, (*variable->ArrayDimensions())[0]->Value());
  EXPECT_EQ(9u, (*variable->ArrayDimensions())[1]->Value());
}

// A VariableType's default value is held to the type's own declaration, by the rule a
// Variable's value is; a type without a default value takes none.
TEST_F(WriteJobTest, AVariableTypesDefaultValueFitsTheTypesDeclaration)
{
  Status_t status;
  IntrusivePtr_t<IVariableTypeNode_t> type = space->CreateVariableTypeNode(Id(40), status);
  ASSERT_TRUE(type.is_set());
  type->Hide(false);
  Named(*type, "SpeedType");
  ASSERT_TRUE(type->WriteMask(WriteMask_t(0xFFFFFFFFu)).IsGood());
  ASSERT_TRUE(type->DataType(IntrusivePtr_t<const NodeId_t>(Id(6, 0))).IsGood());  // Int32
  ASSERT_TRUE(type->ValueRank(-1).IsGood());
  // Write mask, type and rank all allow this write. It is refused because the type holds no
  // default value yet, and the same kind of write passes once one has been set on the node
  // directly.
  EXPECT_EQ(BadNotWritable, WriteOne(Entry(40, 13, Int32Value(1))));
  ASSERT_TRUE(type->Value(IntrusivePtr_t<const DataValue_t>(Int32Value(1))).IsGood());
  EXPECT_EQ(BadTypeMismatch, WriteOne(Entry(40, 13, ValueOf<UInt32_t>(2u))));
  // The UInt32 was refused, so the default is still the 1 set on the node.
  EXPECT_EQ(std::vector<int32_t>{1}, Int32sOf(type->Value()));
  EXPECT_EQ(Good, WriteOne(Entry(40, 13, Int32Value(2))));
  EXPECT_EQ(std::vector<int32_t>{2}, Int32sOf(type->Value()));

  // Under Number a Double replaces the Int32; a String does not.
  ASSERT_TRUE(type->DataType(IntrusivePtr_t<const NodeId_t>(Id(26, 0))).IsGood());
  EXPECT_EQ(Good, WriteOne(Entry(40, 13, ValueOf<Double_t>(2.5))));
  EXPECT_EQ(BadTypeMismatch, WriteOne(Entry(40, 13, TextValue("2.5"))));
  // The cast finds a Double only if the accepted write took effect and the String after it did
  // not.
  const Double_t* held = RuntimeCast<const Double_t*>(type->Value()->Value().get());
  ASSERT_NE(nullptr, held);
  EXPECT_EQ(2.5, held->Value());
}

TEST_F(WriteJobTest, WriteListenerHearsTheStartAndTheEndWithTheJobId)
{
  IntrusivePtr_t<RecordingServiceListener_t> listener = Make<RecordingServiceListener_t>();
  configuration->SetWriteListener(IntrusivePtr_t<IServiceListener_t>(listener));
  // The id 51 differs from Write's default of 3, so hearing 51 shows that the listener gets the id
  // this job was given.
  Write(WriteOf({Entry(10, 13, Int32Value(8))}), 51);
  // The comparison covers order as well as content: the record that begins with 1 has to come
  // before the one that begins with 2, with nothing else between or after.
  EXPECT_EQ((std::vector<std::vector<uint32_t>>{{1, 51, 1}, {2, 51}}), listener->heard);
}

TEST_F(WriteJobTest, MissingUserPermissionsFailTheRequestAsAWhole)
{
  IntrusivePtr_t<WriteRequest_t> request = WriteOf({Entry(10, 13, Int32Value(8))});
  // Taken away after WriteOf, because Stamp fills the permissions in when the request is made.
  request->GetUserPermissions().reset();
  WriteResponse_t* response = Write(request);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(BadUnexpectedError, response->GetResponseHeader().GetServiceResult().Value().Value());
  EXPECT_EQ(0u, response->Results().Count());
  // The failure comes before any entry is carried out, so the entry that would otherwise succeed
  // leaves the 7 in place.
  EXPECT_EQ(std::vector<int32_t>{7}, Int32sOf(variable->Value()));
}

// Adds variable 30, which has no value of its own and passes value writes to a scripted
// reader/writer. The script decides whether a write ends at once, is refused or stays open until
// the test completes it.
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
  // The whole response waits for its slowest entry: the write to node 10 needs no reader/writer,
  // yet nothing is sent while node 30 is open. Here a scalar with a range is passed on, though the
  // same pair is refused for a value held by the node.
  ASSERT_EQ(nullptr, Write(WriteOf({Entry(30, 13, Int32Value(1), "0"), Entry(10, 13, Int32Value(2))}), 23));
  ASSERT_EQ(1u, writer->writes.size());
  EXPECT_EQ(23u, writer->writes[0].jobId);
  // The timeout hint that Stamp put in the request header, passed through to the reader/writer.
  EXPECT_EQ(1500u, writer->writes[0].timeoutHint);
  EXPECT_EQ(1u, writer->writes[0].rangeCount);
  EXPECT_EQ(std::vector<int32_t>{1}, Int32sOf(writer->writes[0].written));
  // The reader/writer is handed the value dated with the time of the write.
  ASSERT_TRUE(writer->writes[0].written->SourceTimestamp().is_set());
  EXPECT_NE(0, writer->writes[0].written->SourceTimestamp()->Value());
  EXPECT_EQ(0u, session->Count());

  // A failing status comes first and Good second, so the result shows which of the two was taken.
  writer->writes[0].completion->WriteValueAttributeCompleted(BadResourceUnavailable,
                                                             IntrusivePtr_t<DiagnosticInfo_t>());
  // Only the first completion counts.
  writer->writes[0].completion->WriteValueAttributeCompleted(Good);
  pool->RunAll();
  WriteResponse_t* response = session->Only<WriteResponse_t>();
  ASSERT_NE(nullptr, response);
  // The entry that finished last still has the first result: order follows the request, not the
  // time of completion.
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
  // Columns are writesAtOnce, beginStatus, writeStatus and the expected result. In the last row
  // the refusal to begin decides and the Good beside it is not reported; the job must not wait for
  // a completion in that case.
  const Case kCases[] = {{true, Good, Good, Good},
                         {true, Good, BadNotSupported, BadNotSupported},
                         {false, BadNotWritable, Good, BadNotWritable}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    writer->writesAtOnce = c.atOnce;
    writer->beginStatus = c.beginStatus;
    writer->writeStatus = c.writeStatus;
    // The script is shared by all rows, so without this the count of one write below would hold
    // only for the first.
    writer->writes.clear();
    EXPECT_EQ(c.expected, WriteOne(Entry(30, 13, Int32Value(1))));
    // A write that the reader/writer refuses to begin is recorded too, so the count is one in
    // every row.
    ASSERT_EQ(1u, writer->writes.size());
    EXPECT_EQ(3u, writer->writes[0].jobId);
  }
}

TEST_F(WriteJobAsyncTest, AWriteCompletionCompletesNoRead)
{
  IntrusivePtr_t<WriteCompletion_t> completion = Make<WriteCompletion_t>();
  // Both forms of the read callback must answer with a failure, since the object passed to a
  // reader/writer for a write offers the read calls as well.
  EXPECT_EQ(BadNothingToDo, completion->ReadValueAttributeCompleted(Int32Value(1)).Value());
  EXPECT_EQ(BadNothingToDo,
            completion->ReadValueAttributeCompleted(Int32Value(1), IntrusivePtr_t<DiagnosticInfo_t>()).Value());
}

TEST_F(WriteJobTest, AllocationFailuresAnswerNothingAndLeaveNoWreck)
{
  int unanswered = 0;
  int32_t allowed = 0;
  // Each round makes a new job and raises the number given to RefusingNew_t by one, until a run
  // answers. The step also runs after the answering round, so allowed ends one above the number
  // that sufficed.
  for (; allowed < 200 && session->Responses().size() != 1; ++allowed) {
    SCOPED_TRACE(allowed);
    session = Make<Recorder_t>();
    // The number written differs in every round, so the final check on the variable cannot pass on
    // a value left behind by an earlier run.
    IntrusivePtr_t<WriteRequest_t> request = WriteOf({Entry(10, 13, Int32Value(100 + allowed))});
    IntrusivePtr_t<WriteJob_t> job = Make<WriteJob_t>();
    ASSERT_TRUE(job->Initialise(configuration, 1).IsGood());
    jobs.push_back(IntrusivePtr_t<IActiveObject_t>(job));
    ScopedPtr_t<WriteEvent_t> event(new WriteEvent_t());
    event->ReplyTo() = session;
    event->Request() = request;
    PostEvent(job.get(), event);
    {
      // Covers only the job's run, so the setup of the round and its checks can allocate freely.
      travo_test::RefusingNew_t refusing(allowed);
      pool->RunAll();
    }
    WriteResponse_t* response = session->Only<WriteResponse_t>();
    if (response == nullptr) {
      // A run without a response must not have sent anything else to the session either.
      EXPECT_EQ(0u, session->Count());
      ++unanswered;
      continue;
    }
    ASSERT_EQ(1u, response->Results().Count());
    // An answer that does arrive must be a complete success; a shortage of memory may silence the
    // job but not turn up as a wrong result.
    EXPECT_EQ(Good, response->Results()[0]->Value().Value());
    EXPECT_EQ(std::vector<int32_t>{100 + allowed}, Int32sOf(variable->Value()));
  }
  // Guards the test itself: at least four runs must have been cut short, and the loop must have
  // ended with an answer and not at its cap.
  EXPECT_GT(unanswered, 3);
  EXPECT_LT(allowed, 200);
}

}  // namespace

}  // namespace services_test
