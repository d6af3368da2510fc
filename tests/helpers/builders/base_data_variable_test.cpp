// Data variables: creation, the type check, and values set and got as built-in types.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "helpers/base_data_variable.h"
#include "platform/clock.h"
#include "tests/helpers/builders/builders_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/boolean.h"
#include "types/date_time.h"
#include "types/guid.h"
#include "types/numbers.h"

namespace builders_test {
namespace {

// Tests BaseDataVariable_t, a helper that wraps a variable node and sets or gets its value as
// plain C++ numbers, as value objects or with a timestamp. Builder makes a node in the fixture's
// space and wraps it, and RoundTrip sends one number through the setter, the stored value and the
// getter of the same type. The remaining tests cover mismatched types, missing values or nodes, an
// attached reader-writer, and the static functions that create or find variables. Those functions
// share one status that is read on entry, so it is set back to Good between cases.
class BaseDataVariableTest_t : public BuildersTest_t {
protected:
  IntrusivePtr_t<BaseDataVariable_t> Builder(uint32_t id, uint32_t typeDefinitionId = 63)
  {
    Status_t result;
    IntrusivePtr_t<BaseDataVariable_t> builder =
        BaseDataVariable_t::Create(Variable(NumericId(id), typeDefinitionId), space, result);
    EXPECT_TRUE(result.IsGood());
    return builder;
  }

  // Sets the number, checks what the node stores and gets it back through the typed
  // getter of the same type.
  template <typename C>
  void RoundTrip(uint32_t id, C number, uint32_t typeId)
  {
    SCOPED_TRACE(typeId);
    IntrusivePtr_t<BaseDataVariable_t> builder = Builder(id);
    // Taken before the value is set, so the source timestamp the setter adds by itself cannot be
    // earlier. This relies on the system clock not being turned back in between.
    int64_t before = PlatformGetSystemTime();
    ASSERT_TRUE(builder->SetValue(number).IsGood());
    IntrusivePtr_t<const DataValue_t> stored = builder->VariableNode()->Value();
    ASSERT_TRUE(stored.is_set());
    ASSERT_TRUE(stored->Value().is_set());
    // Starts at 9 so that the 0 expected below must have been written by TypeId.
    uint16_t namespaceIndex = 9;
    EXPECT_EQ(stored->Value()->TypeId(namespaceIndex), typeId);
    EXPECT_EQ(namespaceIndex, 0u);
    ASSERT_TRUE(stored->SourceTimestamp().is_set());
    EXPECT_GE(stored->SourceTimestamp()->Value(), before);
    // Starts at zero, and none of the numbers passed in is zero, so a getter that writes nothing
    // is caught. Exact comparison suits float and double too, as the number is stored and not
    // computed with.
    C back = C();
    ASSERT_TRUE(builder->GetValue(back).IsGood());
    EXPECT_EQ(back, number);
  }
};

TEST_F(BaseDataVariableTest_t, EveryBuiltInNumberRoundTrips)
{
  // The integers sit at a limit of their type, where a narrowing or a wrong sign would show. Each
  // call needs its own node identifier because all of them share one space.
  RoundTrip<int8_t>(100, -128, 2);
  RoundTrip<uint8_t>(101, 255, 3);
  RoundTrip<int16_t>(102, -32768, 4);
  RoundTrip<uint16_t>(103, 65535, 5);
  RoundTrip<int32_t>(104, std::numeric_limits<int32_t>::min(), 6);
  RoundTrip<uint32_t>(105, 4294967295u, 7);
  RoundTrip<int64_t>(106, std::numeric_limits<int64_t>::min(), 8);
  RoundTrip<uint64_t>(107, std::numeric_limits<uint64_t>::max(), 9);
  RoundTrip<float>(108, -1.5f, 10);
  RoundTrip<double>(109, 1e300, 11);
  RoundTrip<bool>(110, true, 1);
}

TEST_F(BaseDataVariableTest_t, TypedGetOfAnotherTypeLeavesTheCallersNumber)
{
  IntrusivePtr_t<BaseDataVariable_t> builder = Builder(120);
  ASSERT_TRUE(builder->SetValue(int32_t(5)).IsGood());
  double asDouble = 7.5;
  // The stored 5 would fit a double and an unsigned integer alike, yet both are refused: the typed
  // getter converts nothing, and on a mismatch it leaves the caller's variable as it was.
  EXPECT_EQ(builder->GetValue(asDouble).Value(), BadTypeMismatch);
  EXPECT_EQ(asDouble, 7.5);
  uint32_t asUnsigned = 3;
  EXPECT_EQ(builder->GetValue(asUnsigned).Value(), BadTypeMismatch);
  EXPECT_EQ(asUnsigned, 3u);
  // The value object of the matching class is accepted, which shows that the refusals above did
  // not disturb what is stored.
  Int32_t asValue;
  ASSERT_TRUE(builder->GetValue(asValue).IsGood());
  EXPECT_EQ(asValue.Value(), 5);
}

TEST_F(BaseDataVariableTest_t, GetWithoutValueOrNodeFails)
{
  travo_test::TraceRecorder_t recorder;
  int32_t number = 4;
  // The node exists but was never given a value, which is reported as BadNoData and leaves the 4
  // untouched.
  EXPECT_EQ(Builder(130)->GetValue(number).Value(), BadNoData);
  EXPECT_EQ(number, 4);
  // Made without Create, so it wraps no node. Reading then gives BadUnexpectedError and writing
  // gives BadInvalidArgument, so the two directions must not be expected to fail alike.
  IntrusivePtr_t<BaseDataVariable_t> empty = Make<BaseDataVariable_t>();
  EXPECT_EQ(empty->GetValue(number).Value(), BadUnexpectedError);
  EXPECT_FALSE(empty->VariableNode().is_set());
  EXPECT_EQ(empty->SetValue(int32_t(1)).Value(), BadInvalidArgument);
  EXPECT_EQ(recorder.CountReports(BadNoData), 1u);
  EXPECT_EQ(recorder.CountReports(BadUnexpectedError), 1u);
}

TEST_F(BaseDataVariableTest_t, GetReadsAReaderWriterThatAnswersAtOnce)
{
  IntrusivePtr_t<BaseDataVariable_t> builder = Builder(140);
  IntrusivePtr_t<RecordingReaderWriter_t> readerWriter = Make<RecordingReaderWriter_t>();
  ASSERT_TRUE(builder->VariableNode()->ValueAttributeReaderWriter(readerWriter).IsGood());
  int32_t number = 0;
  // Once attached, the reader-writer is what GetValue asks, and this one has not been given
  // anything yet.
  EXPECT_EQ(builder->GetValue(number).Value(), BadNoData);
  ASSERT_TRUE(builder->SetValue(int32_t(42)).IsGood());
  // Setting through the helper reaches the reader-writer exactly once, and the read that follows
  // gets 42 back from it.
  EXPECT_EQ(readerWriter->writes, 1);
  ASSERT_TRUE(builder->GetValue(number).IsGood());
  EXPECT_EQ(number, 42);
  // One that answers only later has nothing to give now.
  readerWriter->synchronous = false;
  // The value 42 was already written, so BadNoData comes from the answer not being available
  // during the call: GetValue does not wait for it.
  EXPECT_EQ(builder->GetValue(number).Value(), BadNoData);
}

TEST_F(BaseDataVariableTest_t, AnyValueTakesTheCallersTimestampOrNone)
{
  IntrusivePtr_t<BaseDataVariable_t> builder = Builder(150);
  IntrusivePtr_t<BaseDataType_t> text = Text("hello");
  ASSERT_TRUE(builder->SetValue(text, DateTime_t(123456)).IsGood());
  IntrusivePtr_t<const DataValue_t> stored = builder->VariableNode()->Value();
  // The same pointer comes back, so the node holds the caller's object and not a copy. Changing
  // that object afterwards would change the node's value too.
  EXPECT_EQ(stored->Value().get(), text.get());
  ASSERT_TRUE(stored->SourceTimestamp().is_set());
  EXPECT_EQ(stored->SourceTimestamp()->Value(), 123456);

  // Without a timestamp argument this overload stores none, unlike the number setters in
  // RoundTrip, which add the current time.
  ASSERT_TRUE(builder->SetValue(IntrusivePtr_t<BaseDataType_t>(Make<Double_t>())).IsGood());
  EXPECT_FALSE(builder->VariableNode()->Value()->SourceTimestamp().is_set());

  travo_test::TraceRecorder_t recorder;
  // A null value is refused and reported once; it is not a way to clear the variable.
  EXPECT_EQ(builder->SetValue(IntrusivePtr_t<BaseDataType_t>()).Value(), BadInvalidArgument);
  EXPECT_EQ(recorder.CountReports(BadInvalidArgument), 1u);
}

TEST_F(BaseDataVariableTest_t, CreatorsBuildTheVariableAndGetChecksItsType)
{
  // Only the first byte is 1 and the rest are zero, which gives the identifier texts below: all
  // sixteen bytes for the Guid, and the first three, 010000, for the opaque one.
  uint8_t bytes[16] = {1};
  Status_t result;
  IntrusivePtr_t<IVariableNode_t> numeric =
      BaseDataVariable_t::CreateWithNumericNodeId(1, 160, 6, space, *Text("Count"), 63, -1, result);
  ASSERT_TRUE(result.IsGood());
  IntrusivePtr_t<IVariableNode_t> guid =
      BaseDataVariable_t::CreateWithGuidNodeId(1, Guid_t(bytes), 11, space, *Text("Level"), 2365, 1, result);
  ASSERT_TRUE(result.IsGood());
  ByteString_t opaque;
  ASSERT_TRUE(opaque.CopyFrom(bytes, 3).IsGood());
  IntrusivePtr_t<IVariableNode_t> opaqueNode =
      BaseDataVariable_t::CreateWithOpaqueNodeId(1, opaque, 12, space, *Text("Name"), 63, -1, result);
  ASSERT_TRUE(result.IsGood());
  IntrusivePtr_t<IVariableNode_t> string =
      BaseDataVariable_t::CreateWithStringNodeId(1, *Text("v"), 1, space, *Text("Flag"), 63, -1, result);
  ASSERT_TRUE(result.IsGood());

  EXPECT_EQ(IdText(numeric->NodeId()), "ns=1;i=160");
  EXPECT_EQ(IdText(numeric->DataType()), "ns=0;i=6");
  // The namespace index 1 given for the node identifier is also the one used in the browse name.
  EXPECT_EQ(BrowseNameOf(*numeric), "1:Count");
  EXPECT_EQ(IdText(guid->NodeId()), "ns=1;g=01000000000000000000000000000000");
  EXPECT_EQ(guid->ValueRank(), 1);
  EXPECT_EQ(IdText(opaqueNode->NodeId()), "ns=1;b=010000");
  EXPECT_EQ(IdText(string->NodeId()), "ns=1;s=v");

  result = Good;
  EXPECT_TRUE(BaseDataVariable_t::Get(numeric, space, result).is_set());
  EXPECT_TRUE(result.IsGood());
  // This variable was created with type definition 2365 and not 63, so it is found but turned
  // down.
  EXPECT_FALSE(BaseDataVariable_t::Get(guid, space, result).is_set());
  EXPECT_EQ(result.Value(), BadTypeMismatch);
  result = Good;
  EXPECT_TRUE(BaseDataVariable_t::Get(*StringId("v"), space, result).is_set());
  EXPECT_FALSE(BaseDataVariable_t::Get(*StringId("none"), space, result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
  Object(NumericId(161), 58);
  // Node 161 exists but is an object, and it gets the same status as an identifier that names
  // nothing.
  EXPECT_FALSE(BaseDataVariable_t::Get(*NumericId(161), space, result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
  // Create wraps whatever the type.
  result = Good;
  EXPECT_TRUE(BaseDataVariable_t::Create(guid, space, result).is_set());
  // A bad status on entry stops Create even for the node it has just accepted. Starting from
  // BadTimeout shows that the status is replaced and not passed through.
  result = BadTimeout;
  EXPECT_FALSE(BaseDataVariable_t::Create(guid, space, result).is_set());
  EXPECT_EQ(result.Value(), BadInvalidArgument);
}

}  // namespace
}  // namespace builders_test
