// Reading one attribute of a node on the calling thread.
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "addressspace/i_data_type_node.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "addressspace/i_object_type_node.h"
#include "addressspace/i_reference_type_node.h"
#include "addressspace/i_variable_type_node.h"
#include "addressspace/i_view_node.h"
#include "helpers/address_space_utilities.h"
#include "runtime/array.h"
#include "runtime/array_ref.h"
#include "runtime/index_range.h"
#include "tests/helpers/helpers_fixture.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/duration.h"
#include "types/event_notifier.h"
#include "types/localizable_text_stored.h"
#include "types/localized_text.h"
#include "types/node_class.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/status_code.h"
#include "types/timestamps_to_return.h"

namespace {

using namespace helpers_test;
// Checks ReadNodeAttributeSynchronously, which reads one attribute, picked by number, from a node
// into the caller's DataValue_t. The fixture's Read covers plain reads; tests that need a range,
// locales, a maximum age or a timeout call the function directly. A variable's value comes either
// from a data value made by Stored or from ReaderWriter_t, which records its arguments and gives a
// preset answer. Values are small Int32 arrays, so that ValuesOf can turn a result back into a
// vector for comparison. The status returned and the status inside the data value are checked
// apart, because a read can succeed and still carry a bad value status.
typedef AddressSpaceUtilities_t U;

// Every slot gets an element of its own, because the array holds pointers and ValuesOf
// dereferences each of them. The check is an EXPECT because a GoogleTest ASSERT can't be used in a
// function that returns a value.
IntrusivePtr_t<ArrayUA_t<Int32_t>> Int32Array(const std::vector<int32_t>& values)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Make<ArrayUA_t<Int32_t>>();
  EXPECT_TRUE(array->Initialise(int32_t(values.size())).IsGood());
  for (size_t i = 0; i < values.size(); ++i) {
    IntrusivePtr_t<Int32_t> element = Make<Int32_t>();
    *element = values[i];
    (*array)[uint32_t(i)] = element;
  }
  return array;
}

// A value that is not an Int32 array gives an empty vector, so a wrong result fails the caller's
// comparison with a non-empty list instead of going through a null pointer.
std::vector<int32_t> ValuesOf(const IntrusivePtr_t<BaseDataType_t>& value)
{
  std::vector<int32_t> values;
  const ArrayUA_t<Int32_t>* array = RuntimeCast<const ArrayUA_t<Int32_t>*>(value.get());
  if (array == nullptr) return values;
  for (uint32_t i = 0; i < array->Count(); ++i) values.push_back((*array)[i]->Value());
  return values;
}

// The tick counts serve as marks that tell where a timestamp came from: 100 and 200 are stored
// ones, 300 comes from the reader/writer and 999 was put in the result by the caller.
IntrusivePtr_t<DateTime_t> Time(int64_t ticks)
{
  IntrusivePtr_t<DateTime_t> time = Make<DateTime_t>();
  time->Value(ticks);
  return time;
}

// A stored data value: the array, a source timestamp 100 and a server timestamp 200.
IntrusivePtr_t<const DataValue_t> Stored(const std::vector<int32_t>& values)
{
  IntrusivePtr_t<DataValue_t> dataValue = Make<DataValue_t>();
  dataValue->Value() = Int32Array(values);
  dataValue->SourceTimestamp() = Time(100);
  dataValue->ServerTimestamp() = Time(200);
  return dataValue;
}

// A one-dimensional index range.
struct Selection_t {
  // Both bounds belong to the range, and the upper one may lie past the end: 1 to 2 on {10, 20,
  // 30, 40} gives {20, 30}, and 2 to 5 on {5, 6, 7} gives {7}.
  Selection_t(uint32_t lower, uint32_t upper)
  {
    EXPECT_TRUE(range.Initialise(1).IsGood());
    range[0] = IndexRange_t(lower, upper);
  }
  Array_t<IndexRange_t> range;
};

// A reader/writer that answers synchronously with a fixed array (or not at all), and
// records what it was given.
class ReaderWriter_t : public INodeValueAttributeReaderWriter_t, public Allocatable_t {
public:
  bool CanReadSynchronously(const IVariableNode_t&) override { return synchronous; }
  // Counted so that a test can show that a synchronous read does not fall back on this call.
  Status_t ReadValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>&, uint32_t, bool,
                                   const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                                   const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t,
                                   const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&) override
  {
    ++asynchronousReads;
    return BadNotSupported;
  }
  // The arguments are recorded before the answer is chosen, so a call that fails is counted too.
  // The result is filled only for an answer that is not bad and with giveValue set; a server
  // timestamp is not set in either case.
  Status_t ReadValueAttribute(const IVariableNode_t&, uint32_t maxAge, bool setSourceTimestamp,
                              const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                              const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t,
                              uint32_t timeoutHint, IntrusivePtr_t<DataValue_t>& result,
                              IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    ++reads;
    lastMaxAge = maxAge;
    lastTimeoutHint = timeoutHint;
    lastSourceTimestamp = setSourceTimestamp;
    // -1 stands for a null list, which keeps it apart from 0 for an empty one.
    lastLocaleCount = localeIds.is_set() ? int32_t(localeIds->Count()) : -1;
    // A null range and an empty range both count as none given, since both ask for the whole
    // value.
    lastRangeGiven = indexRange.is_set() && !indexRange->IsEmpty();
    // With a Good answer and giveValue false the caller gets success together with a result that
    // was not touched.
    if (answer.IsBad() || !giveValue) return answer;
    result = Make<DataValue_t>();
    result->Value() = Int32Array(values);
    if (setSourceTimestamp) result->SourceTimestamp() = Time(300);
    return answer;
  }
  // The tests here only read, so this class offers no synchronous write and both write methods
  // refuse.
  bool CanWriteSynchronously(const IVariableNode_t&) override { return false; }
  Status_t WriteValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>&,
                                    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                    const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
                                    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&) override
  {
    return BadNotWritable;
  }
  Status_t WriteValueAttribute(IVariableNode_t&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                               const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
                               IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return BadNotWritable;
  }

  bool synchronous = true;
  bool giveValue = true;
  Status_t answer = Good;
  std::vector<int32_t> values = {1, 2, 3, 4};
  int32_t reads = 0;
  int32_t asynchronousReads = 0;
  uint32_t lastMaxAge = 0;
  uint32_t lastTimeoutHint = 0;
  bool lastSourceTimestamp = false;
  // Starts at -2, which no call can record, so it differs from both a null list and a real count.
  int32_t lastLocaleCount = -2;
  // Starts as true, so a false seen by a test must have been recorded by a read.
  bool lastRangeGiven = true;
};

// A node that says it is a variable but offers only the object interface.
class PretendingNode_t : public ObjectNode_t {
public:
  // The claimed class picks which attributes apply, while the interface needed to fetch them is
  // absent. That is the contradiction the type mismatch test relies on.
  NodeClass_t NodeClass() const override { return NodeClass_t(2); }
};

class ReadTest : public SpaceTest_t {
protected:
  // Reads with no locales and no index range.
  Status_t Read(const INode_t& node, uint32_t attributeId, DataValue_t& result,
                int32_t timestamps = TimestampsToReturn_t::Both)
  {
    // The two zeros are the maximum age and the timeout hint, in that order, as the test with 500
    // and 3000 shows.
    return U::ReadNodeAttributeSynchronously(node, attributeId, permissions, locales, 0, 0,
                                             TimestampsToReturn_t(timestamps), noRange, result);
  }

  AllowAll_t permissions;
  ArrayUA_t<String_t> locales;
  // Has no elements, which means the whole value rather than an empty selection.
  Array_t<IndexRange_t> noRange;
};

TEST_F(ReadTest, AttributesOutsideTheNodeClassAreInvalid)
{
  Status_t status;
  // One node of each class. The order matters for the checks after the loop, which take the object
  // as nodes[0] and the variable as nodes[1].
  IntrusivePtr_t<INode_t> nodes[] = {
      Object(1),
      Variable(2),
      Method(3),
      ObjectType(4),
      space->CreateVariableTypeNode(Id(5), status),
      ReferenceType(6),
      space->CreateDataTypeNode(Id(7), status),
      space->CreateViewNode(Id(8), status),
  };
  travo_test::TraceRecorder_t recorder;
  for (const IntrusivePtr_t<INode_t>& node : nodes) {
    // 0 lies below the attribute ids and 23 just above 22, the highest one read in these tests;
    // 1000 is far outside.
    for (uint32_t attribute : {0u, 23u, 1000u}) {
      DataValue_t result;
      EXPECT_EQ(BadAttributeIdInvalid, Read(*node, attribute, result).Value());
    }
  }
  // These ids exist but belong to other classes: 12 is readable on an object and 13 on a variable,
  // and here they are swapped. Both reads share one result, so the last check covers them
  // together.
  DataValue_t result;
  EXPECT_EQ(BadAttributeIdInvalid, Read(*nodes[1], 12, result).Value());
  EXPECT_EQ(BadAttributeIdInvalid, Read(*nodes[0], 13, result).Value());
  EXPECT_FALSE(result.Value().is_set());
}

TEST_F(ReadTest, NodeWithoutItsClassInterfaceIsATypeMismatch)
{
  // Made directly rather than through the address space, because it must combine one class number
  // with another class's interface.
  IntrusivePtr_t<PretendingNode_t> node = Make<PretendingNode_t>();
  ASSERT_TRUE(node->Initialise(Id(1)).IsGood());
  DataValue_t result;
  // Attribute 1 is common to all classes and needs no class interface, so it still works.
  // Attribute 13 is valid for the claimed class, so the failure is a type mismatch and not an
  // invalid attribute id.
  EXPECT_TRUE(Read(*node, 1, result).IsGood());
  EXPECT_EQ(BadTypeMismatch, Read(*node, 13, result).Value());
}

TEST_F(ReadTest, CommonAttributes)
{
  IntrusivePtr_t<IObjectNode_t> object = Object(1, "Pump");
  DataValue_t result;
  ASSERT_TRUE(Read(*object, 1, result).IsGood());
  EXPECT_TRUE(*result.Value() == *Id(1));
  // The addresses must differ: the value is a copy, so a caller who changes it does not change the
  // node's own id. The casts to void pointers let the two pointer types be compared.
  EXPECT_NE(static_cast<const void*>(result.Value().get()), static_cast<const void*>(object->NodeId().get()));
  ASSERT_TRUE(Read(*object, 2, result).IsGood());
  EXPECT_TRUE(*result.Value() == NodeClass_t(1));
  ASSERT_TRUE(Read(*object, 3, result).IsGood());
  EXPECT_TRUE(*result.Value() == *object->BrowseName());

  // No display name: not readable; no description: an empty text.
  travo_test::TraceRecorder_t recorder;
  // A fresh data value is needed, because result still holds the browse name from the read before
  // and the check for no value would fail on it.
  DataValue_t display;
  EXPECT_EQ(BadNotReadable, Read(*object, 4, display).Value());
  EXPECT_FALSE(display.Value().is_set());
  ASSERT_TRUE(Read(*object, 5, result).IsGood());
  EXPECT_TRUE(*result.Value() == LocalizedText_t());

  // The node stores a text that can hold several translations, while a read yields a single
  // LocalizedText_t. With no locales asked for, the one text added here is what comes back.
  IntrusivePtr_t<LocalizableTextStored_t> text = Make<LocalizableTextStored_t>();
  IntrusivePtr_t<LocalizedText_t> english = Make<LocalizedText_t>();
  ASSERT_TRUE(english->Text().CopyFrom("Pump 1").IsGood());
  ASSERT_TRUE(text->AddText(english).IsGood());
  ASSERT_TRUE(object->DisplayName(text).IsGood());
  ASSERT_TRUE(Read(*object, 4, result).IsGood());
  EXPECT_TRUE(*result.Value() == *english);

  ASSERT_TRUE(object->WriteMask(WriteMask_t(0x30)).IsGood());
  ASSERT_TRUE(Read(*object, 6, result).IsGood());
  EXPECT_TRUE(*result.Value() == UInt32_t(0x30));
  ASSERT_TRUE(Read(*object, 7, result).IsGood());
  // Attribute 6 gives the node's own mask, and attribute 7 gives that mask cut down by the
  // caller's permissions. If the permissions allowed only 0x10, a node mask of 0x30 would read as
  // 0x10 here.
  EXPECT_TRUE(*result.Value() == UInt32_t(0x30 & permissions.writeMask));
}

TEST_F(ReadTest, ClassAttributesArriveAsTheirValueTypes)
{
  IntrusivePtr_t<IObjectNode_t> object = Object(1);
  ASSERT_TRUE(object->EventNotifier(EventNotifier_t(5)).IsGood());
  IntrusivePtr_t<IVariableNode_t> variable = Variable(2);
  AccessLevel_t level(3);
  ASSERT_TRUE(variable->AccessLevel(level).IsGood());
  ASSERT_TRUE(variable->ValueRank(1).IsGood());
  ASSERT_TRUE(variable->MinimumSamplingInterval(Duration_t(250.0)).IsGood());
  ASSERT_TRUE(variable->Historizing(true).IsGood());
  ASSERT_TRUE(variable->DataType(Id(6, 0)).IsGood());
  IntrusivePtr_t<IMethodNode_t> method = Method(3);
  ASSERT_TRUE(method->Executable(true).IsGood());
  IntrusivePtr_t<IReferenceTypeNode_t> referenceType = ReferenceType(4);
  ASSERT_TRUE(referenceType->Symmetric(true).IsGood());
  Status_t status;
  IntrusivePtr_t<IViewNode_t> view = space->CreateViewNode(Id(5), status);
  ASSERT_TRUE(view->ContainsNoLoops(true).IsGood());
  IntrusivePtr_t<IDataTypeNode_t> dataType = space->CreateDataTypeNode(Id(6), status);
  ASSERT_TRUE(dataType->IsAbstract(true).IsGood());

  // The type id is checked besides the value, because it shows which type arrived: an event
  // notifier or access level comes as a plain Byte with id 3, while a sampling interval keeps the
  // Duration id 290.
  struct Case_t {
    const INode_t* node;
    uint32_t attribute;
    uint32_t typeId;
    IntrusivePtr_t<BaseDataType_t> expected;
  };
  IntrusivePtr_t<BaseDataType_t> yes(new SafeRefCount_t<Boolean_t>());
  *RuntimeCast<Boolean_t*>(yes.get()) = Boolean_t(true);
  // Left at the default value of Boolean_t, which stands for false in the table.
  IntrusivePtr_t<BaseDataType_t> no(new SafeRefCount_t<Boolean_t>());
  // Returns the base pointer so that the result fits the same column as the other expected types.
  auto byte = [](uint8_t value) {
    IntrusivePtr_t<Byte_t> b = Make<Byte_t>();
    *b = value;
    return IntrusivePtr_t<BaseDataType_t>(b);
  };
  IntrusivePtr_t<Int32_t> rank = Make<Int32_t>();
  *rank = 1;
  IntrusivePtr_t<Duration_t> interval = Make<Duration_t>();
  *interval = 250.0;
  IntrusivePtr_t<NodeId_t> type;
  ASSERT_TRUE(U::GenerateNumericNodeId(0, 6, type).IsGood());
  // Attributes 17 and 18 both give 3, as the fixture's permissions take no access bits away.
  // Attribute 22 of the method is false although Executable was set to true, so the one does not
  // follow from the other. Attribute 8 of the reference type and 12 of the view were not set and
  // show their defaults.
  const Case_t kCases[] = {
      {object.get(), 12, 3, byte(5)},  // a plain Byte
      {variable.get(), 14, 17, type},
      {variable.get(), 15, 6, rank},
      {variable.get(), 17, 3, byte(3)},
      {variable.get(), 18, 3, byte(3)},
      {variable.get(), 19, 290, interval},
      {variable.get(), 20, 1, yes},
      {method.get(), 21, 1, yes},
      {method.get(), 22, 1, no},
      {referenceType.get(), 8, 1, no},
      {referenceType.get(), 9, 1, yes},
      {view.get(), 11, 1, yes},
      {view.get(), 12, 3, byte(0)},
      {dataType.get(), 8, 1, yes},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(testing::Message() << "attribute " << c.attribute);
    // New for every case, so that a value or timestamp left by an earlier read can't satisfy or
    // upset the checks.
    DataValue_t result;
    ASSERT_TRUE(Read(*c.node, c.attribute, result).IsGood());
    ASSERT_TRUE(result.Value().is_set());
    uint16_t namespaceIndex = 99;
    EXPECT_EQ(c.typeId, result.Value()->TypeId(namespaceIndex));
    EXPECT_TRUE(*result.Value() == *c.expected);
    // Only the value is set.
    EXPECT_FALSE(result.StatusCode().is_set());
    EXPECT_FALSE(result.SourceTimestamp().is_set());
  }

  travo_test::TraceRecorder_t recorder;
  DataValue_t result;
  // An attribute that fits the node's class but has nothing to give is not readable, which differs
  // from the invalid id returned for an attribute of another class.
  EXPECT_EQ(BadNotReadable, Read(*referenceType, 10, result).Value());  // no inverse name
  IntrusivePtr_t<IVariableNode_t> untyped = Variable(7);
  EXPECT_EQ(BadNotReadable, Read(*untyped, 14, result).Value());
}

TEST_F(ReadTest, StoredValueIsCopiedWithTheTimestampsAsked)
{
  IntrusivePtr_t<IVariableNode_t> variable = Variable(1);
  ASSERT_TRUE(variable->Value(Stored({1, 2, 3})).IsGood());
  // source tells whether the stored source timestamp of 100 is expected in the result.
  struct Case_t {
    int32_t timestamps;
    bool source;
  };
  const Case_t kCases[] = {{TimestampsToReturn_t::Source, true},
                           {TimestampsToReturn_t::Server, false},
                           {TimestampsToReturn_t::Both, true},
                           {TimestampsToReturn_t::Neither, false}};
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.timestamps);
    DataValue_t result;
    // The caller's server timestamp stays, whatever the stored value carries.
    result.ServerTimestamp() = Time(999);
    ASSERT_TRUE(Read(*variable, 13, result, c.timestamps).IsGood());
    EXPECT_EQ(std::vector<int32_t>({1, 2, 3}), ValuesOf(result.Value()));
    EXPECT_EQ(c.source, result.SourceTimestamp().is_set());
    // Guards the dereference, since the pointer is null in the cases that did not ask for a source
    // timestamp.
    if (c.source) {
      EXPECT_EQ(100, result.SourceTimestamp()->Value());
    }
    ASSERT_TRUE(result.ServerTimestamp().is_set());
    EXPECT_EQ(999, result.ServerTimestamp()->Value());
    // Without a server timestamp from the caller none appears, even for Server and Both. The
    // stored 200 is therefore left out and not merely overruled by the caller's 999.
    DataValue_t bare;
    ASSERT_TRUE(Read(*variable, 13, bare, c.timestamps).IsGood());
    EXPECT_FALSE(bare.ServerTimestamp().is_set());
  }
}

TEST_F(ReadTest, IndexRangeCutsTheValueWhereverItComesFrom)
{
  IntrusivePtr_t<IVariableNode_t> stored = Variable(1);
  ASSERT_TRUE(stored->Value(Stored({10, 20, 30, 40})).IsGood());
  IntrusivePtr_t<IVariableNode_t> served = Variable(2);
  // Answers with the same four numbers as the stored value, so one set of checks fits both
  // sources. Cutting twice would show: 1 to 2 gives {20, 30}, and the same range applied again
  // would give only {30}.
  IntrusivePtr_t<ReaderWriter_t> readerWriter = Make<ReaderWriter_t>();
  readerWriter->values = {10, 20, 30, 40};
  ASSERT_TRUE(served->ValueAttributeReaderWriter(readerWriter).IsGood());

  for (const IntrusivePtr_t<IVariableNode_t>& variable : {stored, served}) {
    SCOPED_TRACE(variable.get() == stored.get() ? "stored" : "served");
    DataValue_t part;
    // The temporary Selection_t lives until the end of the full expression, so its range stays
    // valid for the whole call.
    ASSERT_TRUE(U::ReadNodeAttributeSynchronously(*variable, 13, permissions, locales, 0, 0,
                                                  TimestampsToReturn_t(TimestampsToReturn_t::Neither), Selection_t(1, 2).range,
                                                  part)
                    .IsGood());
    EXPECT_EQ(std::vector<int32_t>({20, 30}), ValuesOf(part.Value()));

    // A range past the end selects nothing: the read succeeds and says so in the
    // value's status, with the value left as it was.
    DataValue_t none;
    // Put in beforehand so that the address comparison below can prove the very same object is
    // still there, not just an equal one.
    IntrusivePtr_t<Int32_t> earlier = Make<Int32_t>();
    none.Value() = earlier;
    ASSERT_TRUE(U::ReadNodeAttributeSynchronously(*variable, 13, permissions, locales, 0, 0,
                                                  TimestampsToReturn_t(TimestampsToReturn_t::Both), Selection_t(7, 9).range,
                                                  none)
                    .IsGood());
    ASSERT_TRUE(none.StatusCode().is_set());
    EXPECT_EQ(BadIndexRangeNoData, none.StatusCode()->Value().Value());
    EXPECT_EQ(static_cast<BaseDataType_t*>(earlier.get()), none.Value().get());
  }
  // The reader/writer is asked for the whole value, so it is cut only once.
  EXPECT_FALSE(readerWriter->lastRangeGiven);
}

TEST_F(ReadTest, ReaderWriterIsAskedOnlyWhenItAnswersAtOnce)
{
  IntrusivePtr_t<IVariableNode_t> variable = Variable(1);
  IntrusivePtr_t<ReaderWriter_t> readerWriter = Make<ReaderWriter_t>();
  ASSERT_TRUE(variable->ValueAttributeReaderWriter(readerWriter).IsGood());

  // The variable has no stored value either, so nothing is left to read from. The read fails
  // without trying the asynchronous call, as both counters show.
  readerWriter->synchronous = false;
  DataValue_t result;
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadNotReadable, Read(*variable, 13, result).Value());
  EXPECT_EQ(0, readerWriter->reads);
  EXPECT_EQ(0, readerWriter->asynchronousReads);

  readerWriter->synchronous = true;
  ArrayUA_t<String_t> german;
  ASSERT_TRUE(german.Initialise(1).IsGood());
  german[0] = Make<String_t>();
  ASSERT_TRUE(german[0]->CopyFrom("de").IsGood());
  // 500 and 3000 differ from each other and from the zeros that Read passes, so swapped or dropped
  // arguments would be noticed.
  ASSERT_TRUE(U::ReadNodeAttributeSynchronously(*variable, 13, permissions, german, 500, 3000,
                                                TimestampsToReturn_t(TimestampsToReturn_t::Source), noRange, result)
                  .IsGood());
  EXPECT_EQ(std::vector<int32_t>({1, 2, 3, 4}), ValuesOf(result.Value()));
  // Exactly one, because the earlier refused read never reached the reader/writer.
  EXPECT_EQ(1, readerWriter->reads);
  EXPECT_EQ(500u, readerWriter->lastMaxAge);
  EXPECT_EQ(3000u, readerWriter->lastTimeoutHint);
  EXPECT_TRUE(readerWriter->lastSourceTimestamp);
  EXPECT_EQ(1, readerWriter->lastLocaleCount);
  EXPECT_EQ(300, result.SourceTimestamp()->Value());

  // The reader/writer's failure is the read's; a Good answer without a value leaves
  // the result alone; a value-less data value is not readable.
  readerWriter->answer = BadUserAccessDenied;
  DataValue_t failed;
  EXPECT_EQ(BadUserAccessDenied, Read(*variable, 13, failed).Value());
  readerWriter->answer = Good;
  // The reader/writer now reports success without making a data value. The read must cope with
  // that null result and passes the success on.
  readerWriter->giveValue = false;
  DataValue_t untouched;
  EXPECT_TRUE(Read(*variable, 13, untouched).IsGood());
  EXPECT_FALSE(untouched.Value().is_set());
  // Covers all the reads of this test, including the one where the reader/writer said it can't
  // answer at once.
  EXPECT_EQ(0, readerWriter->asynchronousReads);
}

TEST_F(ReadTest, VariableTypeValueIsReadAsStored)
{
  Status_t status;
  IntrusivePtr_t<IVariableTypeNode_t> type = space->CreateVariableTypeNode(Id(1), status);
  DataValue_t result;
  travo_test::TraceRecorder_t recorder;
  // A type without a stored value is not readable; the same read succeeds once a value is set
  // below.
  EXPECT_EQ(BadNotReadable, Read(*type, 13, result).Value());

  ASSERT_TRUE(type->Value(Stored({5, 6, 7})).IsGood());
  result.ServerTimestamp() = Time(999);
  // Asks for neither timestamp, yet the stored source timestamp arrives, unlike with a variable.
  // The caller's server timestamp of 999 stays in both cases.
  ASSERT_TRUE(Read(*type, 13, result, TimestampsToReturn_t::Neither).IsGood());
  EXPECT_EQ(std::vector<int32_t>({5, 6, 7}), ValuesOf(result.Value()));
  // The timestamps asked for are not applied to a type's value.
  ASSERT_TRUE(result.SourceTimestamp().is_set());
  EXPECT_EQ(999, result.ServerTimestamp()->Value());

  DataValue_t part;
  ASSERT_TRUE(U::ReadNodeAttributeSynchronously(*type, 13, permissions, locales, 0, 0,
                                                TimestampsToReturn_t(TimestampsToReturn_t::Both), Selection_t(2, 5).range, part)
                  .IsGood());
  EXPECT_EQ(std::vector<int32_t>({7}), ValuesOf(part.Value()));
  // The last index is 2, so 3 to 3 selects nothing. For a variable type this is the status of the
  // read itself, whereas for a variable the read succeeds and the same status is put in the data
  // value.
  DataValue_t none;
  EXPECT_EQ(BadIndexRangeNoData,
            U::ReadNodeAttributeSynchronously(*type, 13, permissions, locales, 0, 0,
                                              TimestampsToReturn_t(TimestampsToReturn_t::Both), Selection_t(3, 3).range, none)
                .Value());
}

TEST_F(ReadTest, ArrayDimensionsWithAndWithoutRange)
{
  IntrusivePtr_t<IVariableNode_t> plain = Variable(1);
  IntrusivePtr_t<IVariableNode_t> matrix = Variable(2);
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> dimensions = Make<ArrayUA_t<UInt32_t>>();
  ASSERT_TRUE(dimensions->Initialise(2).IsGood());
  // Gives the dimensions 3 and 4. The number of dimensions, 2, is what the cases count, not these
  // sizes.
  for (uint32_t i = 0; i < 2; ++i) {
    (*dimensions)[i] = Make<UInt32_t>();
    *(*dimensions)[i] = 3 + i;
  }
  ASSERT_TRUE(matrix->ArrayDimensions(dimensions).IsGood());

  // lower is used as both bounds of the range, so a range here picks at most one dimension.
  struct Case_t {
    const IVariableNode_t* node;
    bool withRange;
    uint32_t lower;
    int32_t count;  // elements of the result's array; -1 for no value
  };
  // A variable without dimensions reads as an empty array, not as no value, and a range of 0 to 0
  // doesn't change that. With two dimensions, 1 to 1 leaves one element, while 5 to 5 lies past
  // the end and leaves the value unset.
  const Case_t kCases[] = {
      {plain.get(), false, 0, 0}, {plain.get(), true, 0, 0},    {matrix.get(), false, 0, 2},
      {matrix.get(), true, 1, 1}, {matrix.get(), true, 5, -1},  // the range selects nothing: no value, Good
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.lower << " " << c.count);
    DataValue_t result;
    Selection_t selection(c.lower, c.lower);
    Array_t<IndexRange_t> none;
    // Both choices are named objects of the same type, so the reference binds to one of them
    // without a copy, and both outlive the call.
    const Array_t<IndexRange_t>& range = c.withRange ? selection.range : none;
    ASSERT_TRUE(U::ReadNodeAttributeSynchronously(*c.node, 16, permissions, locales, 0, 0,
                                                  TimestampsToReturn_t(TimestampsToReturn_t::Both), range, result)
                    .IsGood());
    // Must come before the cast and the count below, which need a value.
    if (c.count < 0) {
      EXPECT_FALSE(result.Value().is_set());
      continue;
    }
    const ArrayUA_t<UInt32_t>* array = RuntimeCast<const ArrayUA_t<UInt32_t>*>(result.Value().get());
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(uint32_t(c.count), array->Count());
  }
}

TEST_F(ReadTest, OutOfMemoryLeavesTheResultAsItWas)
{
  IntrusivePtr_t<IVariableNode_t> variable = Variable(1);
  ASSERT_TRUE(variable->Value(Stored({1})).IsGood());
  travo_test::TraceRecorder_t recorder;
  // Each of these reads must allocate what it returns: copied ids, numbers and arrays. Attribute
  // 16 belongs here although the variable has no dimensions, since its empty array is an object
  // too.
  for (uint32_t attribute : {1u, 2u, 13u, 15u, 16u}) {
    SCOPED_TRACE(attribute);
    DataValue_t result;
    // Declared after the trace and the result, so those are set up while memory can still be had.
    // It ends with each round, which lets the next one start normally.
    travo_test::RefusingNew_t refusing;
    EXPECT_EQ(BadOutOfMemory, Read(*variable, attribute, result).Value());
    EXPECT_FALSE(result.Value().is_set());
  }
}

}  // namespace
