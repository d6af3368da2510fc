/*
 * Checks the contract of VariableNode_t: its defaults, its attribute getters and setters, and the
 * two ways it can supply a value. A node holds either a stored value or a reader/writer, and must
 * give up one before it takes the other. With a reader/writer installed, value reads and writes
 * are checked for missing arguments, forwarded, and answered with whatever the reader/writer
 * returns. Around this, setters tell change listeners the attribute id and getters run the hook
 * installed for reads. Fakes from the fixtures record the calls, so tests clear or preset them
 * before each step.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/attribute_ids.h"
#include "addressspace/variable_node.h"
#include "tests/addressspace/fixtures.h"
#include "tests/support/trace_recorder.h"
#include "types/timestamps_to_return.h"

namespace {

using namespace as_test;

// Gives a node with an id and nothing else: no value, no data type and no reader/writer. Tests add
// just the part they are about.
IntrusivePtr_t<VariableNode_t> NewVariable()
{
  IntrusivePtr_t<VariableNode_t> node = Make<VariableNode_t>();
  EXPECT_TRUE(node->Initialise(Id(20)).IsGood());
  return node;
}

// Null pointers for "no locales" and "no range", shared by the tests because none of them depends
// on either argument.
const IntrusivePtr_t<const ArrayUA_t<String_t>> kNoLocales;
const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>> kNoRange;

// Pins what callers see on a node that was only given an id. With neither a stored value nor a
// reader/writer, both synchronous queries are false and a read is refused with BadNotReadable.
TEST(VariableNode, NewVariableDefaults)
{
  IntrusivePtr_t<VariableNode_t> node = NewVariable();
  EXPECT_EQ(-1, node->ValueRank());
  EXPECT_EQ(1, node->AccessLevel().Value());
  EXPECT_EQ(-1.0, node->MinimumSamplingInterval().Value());
  EXPECT_FALSE(node->Historizing());
  EXPECT_FALSE(node->DisableSampling());
  EXPECT_FALSE(node->Value().is_set());
  EXPECT_FALSE(node->DataType().is_set());
  EXPECT_FALSE(node->ArrayDimensions().is_set());
  EXPECT_FALSE(node->ValueAttributeReaderWriter().is_set());
  EXPECT_TRUE(node->Hide());
  EXPECT_EQ(2, node->NodeClass().Value());
  EXPECT_FALSE(node->CanReadValueSynchronously());
  EXPECT_FALSE(node->CanWriteValueSynchronously());

  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<DataValue_t> result;
  IntrusivePtr_t<DiagnosticInfo_t> diagnostics;
  EXPECT_EQ(BadNotReadable,
            node->ReadValue(0, TimestampsToReturn_t(), kNoLocales, kNoRange, 0, 0, result, diagnostics).Value());
  // The refused read is the one report; the getters and queries above ran before the recorder
  // existed.
  EXPECT_EQ(1u, recorder.CountReports(BadNotReadable));
}

// Walks one node through both directions of the exclusion: value first, then reader/writer first.
// A refused setter must leave its own slot empty, and handing in a null pointer is how the
// occupied slot is freed.
TEST(VariableNode, StoredValueAndReaderWriterExcludeEachOther)
{
  IntrusivePtr_t<VariableNode_t> node = NewVariable();
  IntrusivePtr_t<ReaderWriter_t> readerWriter = Make<ReaderWriter_t>();
  IntrusivePtr_t<AttributeListener_t> listener = Make<AttributeListener_t>();
  ASSERT_TRUE(node->AttributeChangedListenerAdd(listener).IsGood());
  travo_test::TraceRecorder_t recorder;

  ASSERT_TRUE(node->Value(StringValue("on")).IsGood());
  EXPECT_EQ(BadInvalidState, node->ValueAttributeReaderWriter(readerWriter).Value());
  EXPECT_FALSE(node->ValueAttributeReaderWriter().is_set());

  // Storing null removes the value, which is a successful store and not an error. Without this
  // step the reader/writer would be refused again.
  ASSERT_TRUE(node->Value(IntrusivePtr_t<const DataValue_t>()).IsGood());
  ASSERT_TRUE(node->ValueAttributeReaderWriter(readerWriter).IsGood());
  EXPECT_EQ(BadInvalidState, node->Value(StringValue("off")).Value());
  EXPECT_FALSE(node->Value().is_set());

  // Taking the reader/writer out allows a store again. The listener then has three entries: the
  // stores of "on", of null and of this last "off". The "off" refused earlier left none.
  ASSERT_TRUE(node->ValueAttributeReaderWriter(IntrusivePtr_t<INodeValueAttributeReaderWriter_t>()).IsGood());
  EXPECT_TRUE(node->Value(StringValue("off")).IsGood());

  EXPECT_EQ(2u, recorder.CountReports(BadInvalidState));
  // Only the stores were told: installing a reader/writer is no attribute change.
  EXPECT_EQ((std::vector<std::string>{"Variable:13", "Variable:13", "Variable:13"}), listener->Calls());
}

// A stored value belongs to the Value setter. WriteValue and BeginWriteValue refuse to change it,
// and BeginReadValue does not serve it either.
TEST(VariableNode, StoredValueIsNeverWrittenThroughTheValueAccess)
{
  IntrusivePtr_t<VariableNode_t> node = NewVariable();
  ASSERT_TRUE(node->Value(StringValue("on")).IsGood());
  EXPECT_TRUE(node->CanReadValueSynchronously());
  // True here does not mean a write will be accepted: the write below is refused although this
  // query says it can be done synchronously.
  EXPECT_TRUE(node->CanWriteValueSynchronously());
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<DiagnosticInfo_t> diagnostics;
  EXPECT_EQ(BadNotWritable, node->WriteValue(kNoRange, StringValue("off"), 1, 2, diagnostics).Value());
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  EXPECT_EQ(BadNotWritable, node->BeginWriteValue(kNoRange, StringValue("off"), 1, 2, completion).Value());
  EXPECT_EQ(BadNotReadable,
            node->BeginReadValue(0, TimestampsToReturn_t(), kNoLocales, kNoRange, 0, 0, completion).Value());
  // One sum covers both counters, since neither kind of refused call may reach the completion.
  EXPECT_EQ(0, completion->reads + completion->writes);
  // The value object still holds "on", so the refused writes changed nothing.
  EXPECT_EQ("on", TextOf(*RuntimeCast<const String_t*>(node->Value()->Value().get())));
}

// The node reduces timestampsToReturn to a bool before it calls the reader/writer. Both the
// asynchronous and the synchronous read must reduce it in the same way.
TEST(VariableNode, SourceTimestampFlagFollowsTimestampsToReturn)
{
  struct Case {
    int32_t timestampsToReturn;
    bool sourceTimestamp;
  };
  // Only 0 and 2 turn the flag on; 4 is treated like 1 and 3, and the read still succeeds.
  const Case kCases[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, false}};
  IntrusivePtr_t<VariableNode_t> node = NewVariable();
  IntrusivePtr_t<ReaderWriter_t> readerWriter = Make<ReaderWriter_t>();
  ASSERT_TRUE(node->ValueAttributeReaderWriter(readerWriter).IsGood());
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.timestampsToReturn);
    // The recorded flag starts as the opposite of what is expected, so a call that never sets it
    // cannot pass. For 0 the flag starts false and must become true.
    readerWriter->lastSourceTimestamp = !c.sourceTimestamp;
    ASSERT_TRUE(
        node->BeginReadValue(500, TimestampsToReturn_t(c.timestampsToReturn), kNoLocales, kNoRange, 7, 900, completion)
            .IsGood());
    EXPECT_EQ(c.sourceTimestamp, readerWriter->lastSourceTimestamp);
    // Flipped again because the asynchronous call has just left the right answer behind, which
    // would hide a synchronous read that passes nothing on.
    readerWriter->lastSourceTimestamp = !c.sourceTimestamp;
    IntrusivePtr_t<DataValue_t> result;
    IntrusivePtr_t<DiagnosticInfo_t> diagnostics;
    ASSERT_TRUE(node->ReadValue(500, TimestampsToReturn_t(c.timestampsToReturn), kNoLocales, kNoRange, 7, 900, result,
                                diagnostics)
                    .IsGood());
    EXPECT_EQ(c.sourceTimestamp, readerWriter->lastSourceTimestamp);
  }
}

// Runs all four value calls against one reader/writer that refuses, and checks that the node
// forwards the job id and timeout hint unchanged, names itself as the node, and hands the refusal
// back as it is.
TEST(VariableNode, ValueAccessPassesItsArgumentsThroughAndReturnsTheAnswer)
{
  IntrusivePtr_t<VariableNode_t> node = NewVariable();
  IntrusivePtr_t<ReaderWriter_t> readerWriter = Make<ReaderWriter_t>();
  // This status differs from those the node uses for its own refusals in these tests, so getting
  // it back shows that the reader/writer gave the answer.
  readerWriter->answer = BadNotSupported;
  ASSERT_TRUE(node->ValueAttributeReaderWriter(readerWriter).IsGood());
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  IntrusivePtr_t<const DataValue_t> value = StringValue("x");
  IntrusivePtr_t<DataValue_t> result;
  IntrusivePtr_t<DiagnosticInfo_t> diagnostics;
  const INode_t* self = node.get();

  struct Case {
    const char* call;
    std::function<Status_t()> run;
  };
  // The closures capture the locals by reference and run inside this test, while those locals are
  // alive. The writes come last, so the value recorded after the loop is from a write.
  const Case kCases[] = {
      {"ReadValueAttributeBegin",
       [&] { return node->BeginReadValue(250, TimestampsToReturn_t(2), kNoLocales, kNoRange, 11, 60, completion); }},
      {"ReadValueAttribute",
       [&] {
         return node->ReadValue(250, TimestampsToReturn_t(2), kNoLocales, kNoRange, 11, 60, result, diagnostics);
       }},
      {"WriteValueAttributeBegin", [&] { return node->BeginWriteValue(kNoRange, value, 11, 60, completion); }},
      {"WriteValueAttribute", [&] { return node->WriteValue(kNoRange, value, 11, 60, diagnostics); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.call);
    // Clearing the name keeps a call that was never forwarded from passing on the previous case's
    // record.
    readerWriter->lastCall.clear();
    EXPECT_EQ(BadNotSupported, c.run().Value());
    EXPECT_EQ(c.call, readerWriter->lastCall);
    EXPECT_EQ(self, readerWriter->lastNode);
    EXPECT_EQ(11u, readerWriter->lastJobId);
    EXPECT_EQ(60u, readerWriter->lastTimeoutHint);
  }
  // Comparing addresses shows that the writer received the caller's own value object, not a copy.
  EXPECT_EQ(value.get(), readerWriter->lastValue);
  // The reader/writer refused without completing anything, and the node must not call the
  // completion on its behalf.
  EXPECT_EQ(0, completion->reads + completion->writes);
}

// The flags change after the reader/writer was installed and the node's answers change with them,
// so the node has to ask on each query instead of remembering the answer from installation.
TEST(VariableNode, SynchronousQueriesAskTheReaderWriter)
{
  IntrusivePtr_t<VariableNode_t> node = NewVariable();
  IntrusivePtr_t<ReaderWriter_t> readerWriter = Make<ReaderWriter_t>();
  ASSERT_TRUE(node->ValueAttributeReaderWriter(readerWriter).IsGood());
  EXPECT_FALSE(node->CanReadValueSynchronously());
  EXPECT_FALSE(node->CanWriteValueSynchronously());
  readerWriter->canRead = true;
  readerWriter->canWrite = true;
  EXPECT_TRUE(node->CanReadValueSynchronously());
  EXPECT_TRUE(node->CanWriteValueSynchronously());
}

// Null arguments are caught in the node itself. A writer needs a value, an asynchronous call needs
// a completion, and lacking either one is enough for BadUnexpectedError.
TEST(VariableNode, MissingValueOrCompletionIsRefusedBeforeAnythingElse)
{
  IntrusivePtr_t<VariableNode_t> node = NewVariable();
  IntrusivePtr_t<ReaderWriter_t> readerWriter = Make<ReaderWriter_t>();
  ASSERT_TRUE(node->ValueAttributeReaderWriter(readerWriter).IsGood());
  IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t> noCompletion;
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  IntrusivePtr_t<const DataValue_t> noValue;
  IntrusivePtr_t<DiagnosticInfo_t> diagnostics;
  travo_test::TraceRecorder_t recorder;
  // Three combinations for the asynchronous write: both missing, only the value missing, only the
  // completion missing. Each check has to work without the other.
  EXPECT_EQ(BadUnexpectedError, node->BeginWriteValue(kNoRange, noValue, 0, 0, noCompletion).Value());
  EXPECT_EQ(BadUnexpectedError, node->BeginWriteValue(kNoRange, noValue, 0, 0, completion).Value());
  EXPECT_EQ(BadUnexpectedError, node->BeginWriteValue(kNoRange, StringValue("x"), 0, 0, noCompletion).Value());
  EXPECT_EQ(BadUnexpectedError, node->WriteValue(kNoRange, noValue, 0, 0, diagnostics).Value());
  EXPECT_EQ(BadUnexpectedError,
            node->BeginReadValue(0, TimestampsToReturn_t(), kNoLocales, kNoRange, 0, 0, noCompletion).Value());
  // Still empty after five calls: a reader/writer installed in a node never has to deal with these
  // null arguments from it.
  EXPECT_TRUE(readerWriter->lastCall.empty());
}

// Each successful setter sends exactly one notification carrying its own attribute id, which the
// listener notes as text; a store of the value gives "Variable:13".
TEST(VariableNode, SettersNotifyTheirAttributeIds)
{
  IntrusivePtr_t<VariableNode_t> node = NewVariable();
  IntrusivePtr_t<AttributeListener_t> listener = Make<AttributeListener_t>();
  ASSERT_TRUE(node->AttributeChangedListenerAdd(listener).IsGood());
  // An array without elements is a valid setting; it is only a null pointer that ArrayDimensions
  // refuses.
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> dimensions = Make<ArrayUA_t<UInt32_t>>();
  struct Case {
    const char* name;
    std::function<Status_t()> set;
    uint32_t attributeId;
  };
  const Case kCases[] = {
      {"Value", [&] { return node->Value(StringValue("x")); }, kAttributeValue},
      {"DataType", [&] { return node->DataType(Id(12, 0)); }, kAttributeDataType},
      {"ValueRank", [&] { return node->ValueRank(1); }, kAttributeValueRank},
      {"ArrayDimensions", [&] { return node->ArrayDimensions(dimensions); }, kAttributeArrayDimensions},
      {"AccessLevel", [&] { return node->AccessLevel(AccessLevel_t(3)); }, kAttributeAccessLevel},
      {"MinimumSamplingInterval", [&] { return node->MinimumSamplingInterval(Duration_t(250.0)); },
       kAttributeMinimumSamplingInterval},
      {"Historizing", [&] { return node->Historizing(true); }, kAttributeHistorizing},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, because the comparison below is with the whole list and would also
    // catch a second or stray notification.
    listener->Clear();
    ASSERT_TRUE(c.set().IsGood());
    EXPECT_EQ((std::vector<std::string>{"Variable:" + std::to_string(c.attributeId)}), listener->Calls());
  }
  EXPECT_EQ(1, node->ValueRank());
  EXPECT_EQ(3, node->AccessLevel().Value());
  EXPECT_EQ(250.0, node->MinimumSamplingInterval().Value());
  EXPECT_TRUE(node->Historizing());
  // The data type is compared by content, since Id builds a new object here, while the dimensions
  // are compared by address: the node keeps the array it was given.
  EXPECT_TRUE(*node->DataType() == *Id(12, 0));
  EXPECT_EQ(dimensions.get(), node->ArrayDimensions().get());

  listener->Clear();
  // DisableSampling has no attribute id, so the change takes effect without telling the listener.
  ASSERT_TRUE(node->DisableSampling(true).IsGood());
  EXPECT_TRUE(node->DisableSampling());
  EXPECT_TRUE(listener->Calls().empty());
}

// The hook must run on each attribute read, so that a listener can act before the getter returns.
// A getter that skipped it, or gave another id, fails its case here.
TEST(VariableNode, GettersRunTheReadHookForTheirAttributeIds)
{
  IntrusivePtr_t<VariableNode_t> node = NewVariable();
  IntrusivePtr_t<AttributeListener_t> hook = Make<AttributeListener_t>();
  ASSERT_TRUE(node->SetAttributeAboutToBeReadListener(hook).IsGood());
  Permissions_t permissions;
  struct Case {
    const char* name;
    std::function<void()> get;
    uint32_t attributeId;
  };
  const Case kCases[] = {
      {"Value", [&] { node->Value(); }, kAttributeValue},
      {"DataType", [&] { node->DataType(); }, kAttributeDataType},
      {"ValueRank", [&] { node->ValueRank(); }, kAttributeValueRank},
      {"ArrayDimensions", [&] { node->ArrayDimensions(); }, kAttributeArrayDimensions},
      {"AccessLevel", [&] { node->AccessLevel(); }, kAttributeAccessLevel},
      {"UserAccessLevel", [&] { node->UserAccessLevel(permissions); }, kAttributeUserAccessLevel},
      {"MinimumSamplingInterval", [&] { node->MinimumSamplingInterval(); }, kAttributeMinimumSamplingInterval},
      {"Historizing", [&] { node->Historizing(); }, kAttributeHistorizing},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    hook->Clear();
    c.get();
    EXPECT_EQ((std::vector<std::string>{"Variable:" + std::to_string(c.attributeId)}), hook->Calls());
  }
  hook->Clear();
  // Neither of these reads an attribute, so the hook stays silent.
  node->DisableSampling();
  node->CanReadValueSynchronously();
  EXPECT_TRUE(hook->Calls().empty());
}

// A null data type or null dimensions is refused, unlike a null value, which clears the store. The
// data type set beforehand must survive the refusal.
TEST(VariableNode, RequiredPointersAreRefused)
{
  IntrusivePtr_t<VariableNode_t> node = NewVariable();
  ASSERT_TRUE(node->DataType(Id(12, 0)).IsGood());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadUnexpectedError, node->DataType(IntrusivePtr_t<const NodeId_t>()).Value());
  EXPECT_EQ(BadUnexpectedError, node->ArrayDimensions(IntrusivePtr_t<const ArrayUA_t<UInt32_t>>()).Value());
  EXPECT_TRUE(*node->DataType() == *Id(12, 0));
}

// The result is the bits that both sides grant. User 0x01 with node 0x03 gives 0x01, and user 0x03
// with node 0x01 gives 0x01 as well. If the permissions cannot be fetched the result is 0x00, even
// where both levels are 0x03.
TEST(VariableNode, UserAccessLevelIsTheUsersLevelWithinTheNodesAndFailsClosed)
{
  struct Case {
    const char* name;
    Status_t permissionsStatus;
    uint8_t userLevel;
    uint8_t nodeLevel;
    uint8_t expected;
  };
  const Case kCases[] = {
      {"user may read only", Good, 0x01, 0x03, 0x01},
      {"user may more than the node", Good, 0x03, 0x01, 0x01},
      {"permissions fail", BadInternalError, 0x03, 0x03, 0x00},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<VariableNode_t> node = NewVariable();
    ASSERT_TRUE(node->AccessLevel(AccessLevel_t(c.nodeLevel)).IsGood());
    Permissions_t permissions;
    permissions.getStatus = c.permissionsStatus;
    permissions.accessLevel = c.userLevel;
    EXPECT_EQ(c.expected, node->UserAccessLevel(permissions).Value());
  }
}

// The user's level is set through the permissions object, which may refuse. The accepted call is
// told as attribute 18; the refused one returns the refusal and adds no second entry.
TEST(VariableNode, UserAccessLevelChangeIsToldOnlyWhenTaken)
{
  IntrusivePtr_t<VariableNode_t> node = NewVariable();
  IntrusivePtr_t<AttributeListener_t> listener = Make<AttributeListener_t>();
  ASSERT_TRUE(node->AttributeChangedListenerAdd(listener).IsGood());
  Permissions_t permissions;
  EXPECT_TRUE(node->UserAccessLevel(AccessLevel_t(1), permissions).IsGood());
  permissions.setStatus = BadNotWritable;
  EXPECT_EQ(BadNotWritable, node->UserAccessLevel(AccessLevel_t(1), permissions).Value());
  EXPECT_EQ((std::vector<std::string>{"Variable:18"}), listener->Calls());
  EXPECT_EQ(1, node->AccessLevel().Value());
}

// The reader/writer calls a getter on the node while the node is still inside ReadValue. If the
// node kept a non-reentrant lock that its getters also take during the forwarded call, this test
// would hang.
TEST(VariableNode, ReaderWriterMayReadTheNodeWhileServing)
{
  class ReadsDataType_t : public ReaderWriter_t {
  public:
    Status_t ReadValueAttribute(const IVariableNode_t& node, uint32_t, bool, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                                const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t,
                                IntrusivePtr_t<DataValue_t>& result, IntrusivePtr_t<DiagnosticInfo_t>&) override
    {
      // Kept in a field so that the test can check, after the read, that the getter gave the real
      // data type in the middle of the call.
      dataType = node.DataType();
      IntrusivePtr_t<DataValue_t> value = Make<DataValue_t>();
      result = value;
      return Good;
    }
    IntrusivePtr_t<const NodeId_t> dataType;
  };
  IntrusivePtr_t<VariableNode_t> node = NewVariable();
  ASSERT_TRUE(node->DataType(Id(12, 0)).IsGood());
  IntrusivePtr_t<ReadsDataType_t> readerWriter = Make<ReadsDataType_t>();
  ASSERT_TRUE(node->ValueAttributeReaderWriter(readerWriter).IsGood());
  IntrusivePtr_t<DataValue_t> result;
  IntrusivePtr_t<DiagnosticInfo_t> diagnostics;
  ASSERT_TRUE(node->ReadValue(0, TimestampsToReturn_t(), kNoLocales, kNoRange, 0, 0, result, diagnostics).IsGood());
  EXPECT_TRUE(result.is_set());
  ASSERT_TRUE(readerWriter->dataType.is_set());
  EXPECT_TRUE(*readerWriter->dataType == *Id(12, 0));
}

}  // namespace
