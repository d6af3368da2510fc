// The Value of the byte-array Variable node, user rights, and the Method node's calls.
#include <gtest/gtest.h>

#include <vector>

#include "addressspace/byte_array_method_node.h"
#include "addressspace/byte_array_variable_node.h"
#include "tests/addressspace/byte_array/byte_array_fixtures.h"
#include "tests/addressspace/byte_array/value_access_fakes.h"
#include "tests/support/trace_recorder.h"
#include "types/access_level.h"
#include "types/boolean.h"
#include "types/node_class.h"
#include "types/timestamps_to_return.h"

namespace ba_test {
namespace {

struct Variable_t {
  std::vector<uint8_t> bytes = RecordBuilder_t::Common(NodeClass_t::Variable, 8)
                                   .SetClassEntry(ByteArrayVariableNode_t::kAccessLevelEntry, AccessLevel_t(0x03))
                                   .SetClassEntry(ByteArrayVariableNode_t::kValueEntry, *StringValue("stored"))
                                   .Build();
  IntrusivePtr_t<ByteArrayVariableNode_t> node;
  IntrusivePtr_t<FakeReaderWriter_t> readerWriter = Make<FakeReaderWriter_t>();
  IntrusivePtr_t<FakeCompletion_t> completion = Make<FakeCompletion_t>();

  Variable_t()
  {
    Status_t status;
    node = ByteArrayVariableNode_t::Create(RecordOf(bytes), status);
    EXPECT_EQ(Good, status.Value());
  }
  Status_t BeginRead(int32_t timestamps)
  {
    return node->BeginReadValue(0, TimestampsToReturn_t(timestamps), IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 7, 100, completion);
  }
  Status_t Read()
  {
    IntrusivePtr_t<DataValue_t> result;
    IntrusivePtr_t<DiagnosticInfo_t> diagnostics;
    return node->ReadValue(0, TimestampsToReturn_t(0), IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                           IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 7, 100, result, diagnostics);
  }
  Status_t BeginWrite(const IntrusivePtr_t<const DataValue_t>& value,
                      const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& done)
  {
    return node->BeginWriteValue(IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), value, 7, 100, done);
  }
  Status_t Write(const IntrusivePtr_t<const DataValue_t>& value)
  {
    IntrusivePtr_t<DiagnosticInfo_t> diagnostics;
    return node->WriteValue(IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), value, 7, 100, diagnostics);
  }
};

TEST(ByteArrayVariableNode, WithNeitherFormTheGetterAnswersTheStoredValueAndAccessIsRefused)
{
  Variable_t variable;
  EXPECT_TRUE(SameValue(StringValue("stored").get(), variable.node->Value().get()));
  EXPECT_FALSE(variable.node->CanReadValueSynchronously());
  EXPECT_FALSE(variable.node->CanWriteValueSynchronously());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadNotReadable, variable.BeginRead(0).Value());
  EXPECT_EQ(BadNotReadable, variable.Read().Value());
  EXPECT_EQ(BadNotWritable, variable.BeginWrite(StringValue("x"), variable.completion).Value());
  EXPECT_EQ(BadNotWritable, variable.Write(StringValue("x")).Value());
  EXPECT_EQ(0, variable.completion->calls);
  EXPECT_EQ(2u, recorder.CountReports(BadNotReadable));
  EXPECT_EQ(2u, recorder.CountReports(BadNotWritable));
}

TEST(ByteArrayVariableNode, InMemoryValueAndReaderWriterExcludeEachOther)
{
  Variable_t variable;
  IntrusivePtr_t<const DataValue_t> memory = StringValue("memory");
  ASSERT_EQ(Good, variable.node->Value(memory).Value());
  EXPECT_EQ(memory.get(), variable.node->Value().get());
  EXPECT_TRUE(variable.node->CanReadValueSynchronously());
  EXPECT_EQ(BadInvalidState, variable.node->ValueAttributeReaderWriter(variable.readerWriter).Value());
  EXPECT_FALSE(variable.node->ValueAttributeReaderWriter().is_set());

  // Clearing the value brings the stored one back and frees the way for a reader/writer.
  ASSERT_EQ(Good, variable.node->Value(IntrusivePtr_t<const DataValue_t>()).Value());
  EXPECT_TRUE(SameValue(StringValue("stored").get(), variable.node->Value().get()));
  ASSERT_EQ(Good, variable.node->ValueAttributeReaderWriter(variable.readerWriter).Value());
  EXPECT_EQ(variable.readerWriter.get(), variable.node->ValueAttributeReaderWriter().get());
  EXPECT_FALSE(variable.node->Value().is_set());
  EXPECT_EQ(BadInvalidState, variable.node->Value(memory).Value());
  EXPECT_FALSE(variable.node->Value().is_set());
}

TEST(ByteArrayVariableNode, ReaderWriterIsToldWhetherTheSourceTimestampIsWanted)
{
  struct Case_t {
    int32_t timestampsToReturn;
    bool sourceWanted;
  };
  const Case_t kCases[] = {{0, true}, {1, false}, {2, true}, {3, false}};
  Variable_t variable;
  ASSERT_EQ(Good, variable.node->ValueAttributeReaderWriter(variable.readerWriter).Value());
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.timestampsToReturn);
    variable.readerWriter->sourceTimestamps.clear();
    EXPECT_EQ(Good, variable.BeginRead(c.timestampsToReturn).Value());
    ASSERT_EQ(1u, variable.readerWriter->sourceTimestamps.size());
    EXPECT_EQ(c.sourceWanted, variable.readerWriter->sourceTimestamps[0]);
  }
  EXPECT_EQ(static_cast<const IVariableNode_t*>(variable.node.get()), variable.readerWriter->lastNode);
  EXPECT_EQ(7u, variable.readerWriter->lastJobId);
}

TEST(ByteArrayVariableNode, AccessGoesToTheReaderWriterAndReturnsItsAnswer)
{
  Variable_t variable;
  variable.readerWriter->answer = BadNoDataAvailable;
  variable.readerWriter->synchronous = false;
  ASSERT_EQ(Good, variable.node->ValueAttributeReaderWriter(variable.readerWriter).Value());
  EXPECT_FALSE(variable.node->CanReadValueSynchronously());
  EXPECT_FALSE(variable.node->CanWriteValueSynchronously());
  EXPECT_EQ(BadNoDataAvailable, variable.BeginRead(0).Value());
  EXPECT_EQ(BadNoDataAvailable, variable.Read().Value());
  EXPECT_EQ(BadNoDataAvailable, variable.BeginWrite(StringValue("x"), variable.completion).Value());
  EXPECT_EQ(BadNoDataAvailable, variable.Write(StringValue("x")).Value());
  EXPECT_EQ(2, variable.readerWriter->writes);
}

TEST(ByteArrayVariableNode, MissingCompletionOrValueIsACallerError)
{
  Variable_t variable;
  ASSERT_EQ(Good, variable.node->ValueAttributeReaderWriter(variable.readerWriter).Value());
  variable.completion.reset();
  EXPECT_EQ(BadUnexpectedError, variable.BeginRead(0).Value());
  EXPECT_EQ(BadUnexpectedError, variable.BeginWrite(StringValue("x"), variable.completion).Value());
  EXPECT_EQ(BadUnexpectedError,
            variable.BeginWrite(IntrusivePtr_t<const DataValue_t>(), Make<FakeCompletion_t>()).Value());
  EXPECT_EQ(BadUnexpectedError, variable.Write(IntrusivePtr_t<const DataValue_t>()).Value());
  EXPECT_TRUE(variable.readerWriter->sourceTimestamps.empty());
  EXPECT_EQ(0, variable.readerWriter->writes);
}

TEST(ByteArrayVariableNode, UserAccessLevelIsWhatBothAllowAndNothingWhenRightsFail)
{
  struct Case_t {
    uint8_t granted;
    uint32_t answer;
    uint8_t expected;
  };
  const Case_t kCases[] = {{0x01, Good, 0x01}, {0xFF, Good, 0x03}, {0x04, Good, 0x00}, {0xFF, BadInternalError, 0x00}};
  Variable_t variable;
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(int(c.granted));
    Permissions_t permissions;
    permissions.accessLevel = c.granted;
    permissions.getStatus = c.answer;
    EXPECT_EQ(c.expected, variable.node->UserAccessLevel(permissions).Value());
    EXPECT_EQ(1, permissions.queries.load());
  }
}

IntrusivePtr_t<ByteArrayMethodNode_t> MethodOver(const std::vector<uint8_t>& bytes)
{
  Status_t status;
  IntrusivePtr_t<ByteArrayMethodNode_t> node = ByteArrayMethodNode_t::Create(RecordOf(bytes), status);
  EXPECT_EQ(Good, status.Value());
  return node;
}

TEST(ByteArrayMethodNode, UserExecutableNeedsExecutableAndTheUsersRight)
{
  struct Case_t {
    bool executable;
    bool granted;
    uint32_t answer;
    bool expected;
    int32_t queries;
  };
  const Case_t kCases[] = {
      {true, true, Good, true, 1},
      {true, false, Good, false, 1},
      {true, true, BadInternalError, false, 1},
      {false, true, Good, false, 0},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.executable << c.granted << std::hex << c.answer);
    std::vector<uint8_t> bytes = RecordBuilder_t::Common(NodeClass_t::Method, 1)
                                     .SetClassEntry(ByteArrayMethodNode_t::kExecutableEntry, Boolean_t(c.executable))
                                     .Build();
    IntrusivePtr_t<ByteArrayMethodNode_t> method = MethodOver(bytes);
    Permissions_t permissions;
    permissions.executable = c.granted;
    permissions.getStatus = c.answer;
    EXPECT_EQ(c.executable, method->Executable());
    EXPECT_EQ(c.expected, method->UserExecutable(permissions));
    EXPECT_EQ(c.queries, permissions.queries.load());
  }
}

TEST(ByteArrayMethodNode, CallsGoToTheHandlerOnceOneIsSet)
{
  std::vector<uint8_t> bytes = RecordBuilder_t::Common(NodeClass_t::Method, 1).Build();
  IntrusivePtr_t<ByteArrayMethodNode_t> method = MethodOver(bytes);
  Permissions_t permissions;
  auto call = [&] {
    return method->BeginMethodCall(Id(1), 9, permissions, 100, IntrusivePtr_t<IObjectNode_t>(),
                                   IntrusivePtr_t<const CallMethodRequest_t>(), IntrusivePtr_t<CallMethodResult_t>(),
                                   IntrusivePtr_t<ICallbackCallMethodCompleted_t>());
  };
  EXPECT_EQ(BadNotImplemented, call().Value());
  IntrusivePtr_t<FakeMethodHandler_t> handler = Make<FakeMethodHandler_t>();
  handler->answer = BadUserAccessDenied;
  ASSERT_EQ(Good, method->SetMethodHandler(handler).Value());
  EXPECT_EQ(BadUserAccessDenied, call().Value());
  EXPECT_EQ(static_cast<const IMethodNode_t*>(method.get()), handler->lastMethod);
  EXPECT_EQ(9u, handler->lastJobId);
  ASSERT_EQ(Good, method->SetMethodHandler(IntrusivePtr_t<INodeMethodHandler_t>()).Value());
  EXPECT_EQ(BadNotImplemented, call().Value());
}

}  // namespace
}  // namespace ba_test
