// Building the Server object on a configuration, and what its variables then show.
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "addressspace/i_reference.h"
#include "core/i_user_permissions.h"
#include "core/server_state.h"
#include "helpers/address_space_utilities.h"
#include "platform/clock.h"
#include "runtime/array.h"
#include "runtime/array_ref.h"
#include "runtime/index_range.h"
#include "serverobject/server_object_builder.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/serverobject/server_object_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/argument.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/duration.h"
#include "types/localized_text.h"
#include "types/numbers.h"
#include "types/redundancy_support.h"
#include "types/server_state.h"
#include "types/server_status_structures.h"
#include "types/signature_structures.h"
#include "types/status_code.h"
#include "types/string.h"
#include "types/timestamps_to_return.h"

namespace {

using namespace serverobject_test;
typedef AddressSpaceUtilities_t U;

// The result points into the object that value holds and takes no reference of its own. A caller
// that uses it beyond one expression must keep the IntrusivePtr_t in a local, as the clock test
// does with startValue. The tests take null to mean that the value has another type.
template <typename T>
const T* As(const IntrusivePtr_t<BaseDataType_t>& value)
{
  return RuntimeCast<const T*>(value.get());
}

IntrusivePtr_t<BaseDataType_t> UInt32(uint32_t value)
{
  IntrusivePtr_t<UInt32_t> number = Make<UInt32_t>();
  *number = value;
  return number;
}

IntrusivePtr_t<BaseDataType_t> UInt16(uint16_t value)
{
  IntrusivePtr_t<UInt16_t> number = Make<UInt16_t>();
  *number = value;
  return number;
}

// The expected value becomes an object of its own, so the table in the test compares contents and
// not one object with itself.
IntrusivePtr_t<BaseDataType_t> Copy(const BaseDataType_t& value)
{
  IntrusivePtr_t<BaseDataType_t> copy;
  EXPECT_TRUE(value.CopyTo(copy).IsGood());
  return copy;
}

// Permissions that let a client see every node.
class SeeAll_t : public IUserPermissions_t, public Allocatable_t {
public:
  // The count is fixed and AddRef and Release do nothing, so a test can keep the object on its
  // stack without a released reference deleting it. It has to outlive the calls it is passed to.
  int32_t RefCount() const override { return 1; }
  void AddRef() const override {}
  void Release() const override {}
  bool operator==(const IUserPermissions_t& other) const override { return &other == this; }
  bool operator!=(const IUserPermissions_t& other) const override { return &other != this; }
  // Good is returned without touching the output argument, so the caller goes on with whatever it
  // put there. The same holds for the write mask and the executable flag below.
  Status_t GetVariableNodeUserAccessLevel(const IVariableNode_t&, AccessLevel_t&) const override { return Good; }
  Status_t SetVariableNodeUserAccessLevel(const IVariableNode_t&, const AccessLevel_t&) const override { return Good; }
  Status_t GetNodeUserWriteMask(const INode_t&, WriteMask_t&) const override { return Good; }
  Status_t SetNodeUserWriteMask(const INode_t&, const WriteMask_t&) const override { return Good; }
  Status_t GetNodeUserVisibility(const INode_t&, bool& visible) const override
  {
    // Visibility is the one answer written explicitly, because the lookup in
    // DiagnosticsArraysAreOutOfSight must fail on account of the hidden node and not for want of
    // permission.
    visible = true;
    return Good;
  }
  Status_t SetNodeUserVisibility(const INode_t&, bool) const override { return Good; }
  Status_t GetMethodNodeUserExecutable(const IMethodNode_t&, bool&) const override { return Good; }
  Status_t SetMethodNodeUserExecutable(const IMethodNode_t&, bool) const override { return Good; }
};

class ServerObjectBuilderTest : public ServerObjectTest_t {
protected:
  // A failed ASSERT returns from this helper alone: the calling test is marked as failed but
  // carries on with its next line.
  void Build() { ASSERT_TRUE(ServerObjectBuilder_t::BuildServerObject(configuration).IsGood()); }

  // The type a client expects of a variable: its DataType or a supertype of it that the
  // value's class stands for (a UtcTime travels as DateTime).
  void ExpectValueFitsDataType(uint32_t id, const BaseDataType_t& value)
  {
    IntrusivePtr_t<IVariableNode_t> node = VariableNode(id);
    uint16_t namespaceIndex = 0;
    // The value names its own type by number, and the NodeId for it is made in namespace 0, where
    // the fixture puts its data types.
    NodeIdNumeric_t valueType(0, value.TypeId(namespaceIndex));
    // The declared type is the one that must lie below the value's type, not the other way round.
    // BuildDate is declared as 294 and its value is of type 13; the fixture hangs 294 below 13, so
    // the check holds.
    EXPECT_TRUE(U::IsSubtypeOf(*node->DataType(), valueType, *space))
        << id << ": a value of type " << valueType.Identifier().Value();
    // The fixture declares scalars with rank -1 and arrays with rank 1, so a rank of at least 1
    // must go together with an array value.
    EXPECT_EQ(node->ValueRank() >= 1, value.IsArray()) << id;
  }

  // The node is dereferenced without a check, so the id must belong to a variable that is still in
  // the address space.
  bool HasReader(uint32_t id) { return VariableNode(id)->ValueAttributeReaderWriter().is_set(); }
};

TEST_F(ServerObjectBuilderTest, EveryReaderVariableShowsWhatTheConfigurationHolds)
{
  Build();
  IntrusivePtr_t<const BuildInfo_t> buildInfo = configuration->GetBuildInfo();
  IntrusivePtr_t<DateTime_t> buildDate = Make<DateTime_t>();
  // The date is moved into a plain DateTime_t, since that is the class the reader's value is
  // compared with.
  buildDate->Value(buildInfo->BuildDate().Value());
  IntrusivePtr_t<Duration_t> sampleRate = Make<Duration_t>();
  *sampleRate = 50.0;
  IntrusivePtr_t<Boolean_t> no = Make<Boolean_t>();
  IntrusivePtr_t<Byte_t> fullService = Make<Byte_t>();
  *fullService = static_cast<uint8_t>(255);
  IntrusivePtr_t<ServerState_t> state = Make<ServerState_t>();
  // The state is taken from the configuration and not written as a constant, so the case holds for
  // whatever state a freshly initialised configuration starts in.
  state->Value() = configuration->GetServerState();
  struct Case_t {
    uint32_t id;
    IntrusivePtr_t<BaseDataType_t> expected;
  };
  // The numbers are the ones SetUp puts into the configuration: MaxArrayLength is set to 1001
  // there and expected at 11702 here. The table covers kReaderVariables except 2256 and 2258,
  // whose values contain the current time and are checked in ClockVariablesFollowTheClock.
  const Case_t kCases[] = {
      {2271, Copy(*configuration->GetLocaleIdArray())},
      {11702, UInt32(1001)},
      {11703, UInt32(1002)},
      {2735, UInt16(11)},
      {2736, UInt16(12)},
      {2737, UInt16(13)},
      {2272, sampleRate},
      {11705, UInt32(2001)},
      {12165, UInt32(2002)},
      {12166, UInt32(2003)},
      {11707, UInt32(2004)},
      {12167, UInt32(2005)},
      {12168, UInt32(2006)},
      {11709, UInt32(2007)},
      {11710, UInt32(2008)},
      {11711, UInt32(2009)},
      {11712, UInt32(2010)},
      {11713, UInt32(2011)},
      {11714, UInt32(2012)},
      {2294, no},
      {2260, Copy(*buildInfo)},
      {2262, Copy(buildInfo->ProductUri())},
      {2263, Copy(buildInfo->ManufacturerName())},
      {2261, Copy(buildInfo->ProductName())},
      {2264, Copy(buildInfo->SoftwareVersion())},
      {2265, Copy(buildInfo->BuildNumber())},
      {2266, buildDate},
      {2259, state},
      {2992, UInt32(0)},
      {2993, Copy(LocalizedText_t())},
      {2267, fullService},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.id);
    // ReadValue prefers a stored value over the reader, so a good read alone would not prove that
    // a reader is attached.
    ASSERT_TRUE(HasReader(c.id));
    Status_t status;
    IntrusivePtr_t<DataValue_t> dataValue = ReadValue(c.id, status);
    ASSERT_TRUE(status.IsGood());
    ASSERT_TRUE(dataValue->Value().is_set());
    EXPECT_TRUE(*dataValue->Value() == *c.expected);
    ASSERT_TRUE(dataValue->StatusCode().is_set());
    EXPECT_EQ(Good, dataValue->StatusCode()->Value().Value());
    ExpectValueFitsDataType(c.id, *dataValue->Value());
  }
}

TEST_F(ServerObjectBuilderTest, ServiceReadGetsTheSameAsTheNode)
{
  Build();
  SeeAll_t permissions;
  ArrayUA_t<String_t> locales;
  Array_t<IndexRange_t> noRange;
  for (uint32_t id : kReaderVariables) {
    SCOPED_TRACE(id);
    DataValue_t result;
    // This goes through the service's read path with attribute 13, the Value, instead of calling
    // the node directly. An empty range array asks for the whole value.
    ASSERT_TRUE(U::ReadNodeAttributeSynchronously(*VariableNode(id), 13, permissions, locales, 0, 0,
                                                  TimestampsToReturn_t(TimestampsToReturn_t::Both), noRange, result)
                    .IsGood());
    ASSERT_TRUE(result.Value().is_set());
    ExpectValueFitsDataType(id, *result.Value());
    // The readers stamp the source time when asked for it.
    EXPECT_TRUE(result.SourceTimestamp().is_set());
    // Both timestamps are requested, yet at this level the server time is expected to stay unset.
    EXPECT_FALSE(result.ServerTimestamp().is_set());
  }
}

TEST_F(ServerObjectBuilderTest, ClockVariablesFollowTheClock)
{
  // The two clock readings enclose the build, so the start time has to fall between them whatever
  // the clock shows.
  int64_t before = PlatformGetSystemTime();
  Build();
  int64_t built = PlatformGetSystemTime();

  // The pointer is kept in a local because start points into the object it holds and is used again
  // further down.
  IntrusivePtr_t<BaseDataType_t> startValue = ValueOf(2257);
  const DateTime_t* start = As<DateTime_t>(startValue);
  ASSERT_NE(nullptr, start);
  EXPECT_LE(before, start->Value());
  EXPECT_LE(start->Value(), built);

  IntrusivePtr_t<BaseDataType_t> firstValue = ValueOf(2258);
  const DateTime_t* first = As<DateTime_t>(firstValue);
  ASSERT_NE(nullptr, first);
  // The current time is taken when the variable is read, which is after the build, so it cannot
  // lie before built.
  EXPECT_LE(built, first->Value());
  // The clock may tick more coarsely than two reads follow each other, so the test waits until it
  // has passed this time. The loop is bounded: a clock that stands still ends in a failed
  // comparison and not in a hang.
  int64_t firstTime = first->Value();
  // Wait for the clock to move on, without sleeping.
  for (int32_t i = 0; i < 100000000 && PlatformGetSystemTime() <= firstTime; ++i) {
  }
  IntrusivePtr_t<BaseDataType_t> secondValue = ValueOf(2258);
  const DateTime_t* second = As<DateTime_t>(secondValue);
  ASSERT_NE(nullptr, second);
  EXPECT_GT(second->Value(), firstTime);

  // The status structure keeps the start time and takes the clock anew.
  IntrusivePtr_t<BaseDataType_t> statusValue = ValueOf(2256);
  const ServerStatus_t* status = As<ServerStatus_t>(statusValue);
  ASSERT_NE(nullptr, status);
  EXPECT_EQ(start->Value(), status->StartTime().Value());
  // Equality is allowed here because nothing waits for the clock between the read of 2258 and this
  // one.
  EXPECT_GE(status->CurrentTime().Value(), second->Value());
  EXPECT_TRUE(status->BuildInfo() == *configuration->GetBuildInfo());
  EXPECT_EQ(0u, status->SecondsTillShutdown().Value());
  EXPECT_TRUE(status->ShutdownReason() == LocalizedText_t());
  // A second read shows that the start time stays the same when the structure is produced again.
  IntrusivePtr_t<BaseDataType_t> againValue = ValueOf(2256);
  const ServerStatus_t* again = As<ServerStatus_t>(againValue);
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(start->Value(), again->StartTime().Value());
}

TEST_F(ServerObjectBuilderTest, StateAndLimitsChangeWithoutARebuild)
{
  Build();
  // The setters run after the build, so the new values can show up only if the readers ask the
  // configuration at each read. MaxNodesPerRead was 2001 and must now read 77, both through the
  // same reader.
  configuration->SetServerState(ServerState::Running);
  configuration->SetMaxNodesPerRead(77);
  EXPECT_EQ(ServerState::Running, As<ServerState_t>(ValueOf(2259))->Value());
  // The state appears twice, as a variable of its own and as a field of the status structure, and
  // both have to follow the change.
  EXPECT_EQ(ServerState::Running, As<ServerStatus_t>(ValueOf(2256))->State().Value());
  EXPECT_EQ(77u, As<UInt32_t>(ValueOf(11705))->Value());
  configuration->SetServerState(ServerState::Shutdown);
  EXPECT_EQ(ServerState::Shutdown, As<ServerState_t>(ValueOf(2259))->Value());
}

TEST_F(ServerObjectBuilderTest, EveryReaderVariableRefusesWrites)
{
  Build();
  IntrusivePtr_t<DataValue_t> value = Make<DataValue_t>();
  value->Value() = UInt32(5);
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  // The recorder is created after the build, so its count covers the refused writes alone.
  travo_test::TraceRecorder_t recorder;
  for (uint32_t id : kReaderVariables) {
    SCOPED_TRACE(id);
    IntrusivePtr_t<IVariableNode_t> node = VariableNode(id);
    IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
    // The refusal has to come for both the synchronous and the asynchronous write, whatever the
    // type of the value offered.
    EXPECT_EQ(BadNotWritable, node->WriteValue(IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), value, 0, 0,
                                               diagnosticInfo)
                                  .Value());
    EXPECT_EQ(BadNotWritable,
              node->BeginWriteValue(IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), value, 0, 0, completion)
                  .Value());
  }
  // BeginWriteValue returns its refusal directly, so the completion must not be called as well;
  // the caller would otherwise get two answers.
  EXPECT_EQ(0, completion->writes);
  // Each of the 33 variables is refused twice and each refusal is reported once, which makes 66
  // reports.
  EXPECT_EQ(2 * kReaderVariables.size(), recorder.CountReports(BadNotWritable));
  // The values are computed as before.
  EXPECT_EQ(2001u, As<UInt32_t>(ValueOf(11705))->Value());
}

TEST_F(ServerObjectBuilderTest, DiagnosticsArraysAreOutOfSight)
{
  // Each pair is a parent and the array below it.
  const uint32_t kArrays[][2] = {{2274, 2289}, {3706, 3707}, {3706, 3708}};
  // The links are checked before the build, so their absence afterwards is the build's doing and
  // not a gap in the fixture.
  for (const auto& pair : kArrays) ASSERT_TRUE(ParentLists(pair[0], pair[1]));
  Build();
  SeeAll_t permissions;
  for (const auto& pair : kArrays) {
    SCOPED_TRACE(pair[1]);
    EXPECT_FALSE(ParentLists(pair[0], pair[1]));
    // The node still exists and the fixture's lookup without permissions finds it; it is hidden
    // and unlinked, not removed.
    EXPECT_TRUE(Node(pair[1])->Hide());
    Status_t status;
    // The permissions grant visibility of every node, so the hidden flag alone must make this
    // lookup fail, with the same status as an unknown id.
    EXPECT_FALSE(space->FindNode(*VariableNode(pair[1])->NodeId(), permissions, false, status).is_set());
    EXPECT_EQ(BadNodeIdUnknown, status.Value());
  }
  // Their siblings stay.
  EXPECT_TRUE(ParentLists(2274, 2294));
  // 3706 is the parent of two of the hidden arrays and must itself remain listed.
  EXPECT_TRUE(ParentLists(2274, 3706));
}

TEST_F(ServerObjectBuilderTest, FixedValuesCarryNothingButTheValue)
{
  Build();
  struct Case_t {
    uint32_t id;
    uint32_t typeId;
    bool array;
    int32_t count;
  };
  // For an array, typeId is the type of its elements. The count of -1 marks a scalar and is not
  // looked at.
  const Case_t kCases[] = {
      {2994, 1, false, -1},  {3704, 344, true, 0}, {2269, 12, true, 0},
      {3709, 851, false, -1}, {11493, 296, true, 1}, {11494, 296, true, 2},
      {2257, 13, false, -1},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.id);
    // This takes the value stored in the node and does not go through a reader, so the variable
    // must hold a value of its own.
    IntrusivePtr_t<const DataValue_t> stored = VariableNode(c.id)->Value();
    ASSERT_TRUE(stored.is_set());
    ASSERT_TRUE(stored->Value().is_set());
    uint16_t namespaceIndex = 0;
    EXPECT_EQ(c.typeId, stored->Value()->TypeId(namespaceIndex));
    EXPECT_EQ(c.array, stored->Value()->IsArray());
    if (c.array) {
      // The cast goes to the base of the array classes, which gives the count without knowing the
      // element type.
      const ArrayUA_Base_t* array = RuntimeCast<const ArrayUA_Base_t*>(stored->Value().get());
      ASSERT_NE(nullptr, array);
      EXPECT_EQ(uint32_t(c.count), array->Count());
    }
    // The stored value must leave status, timestamps and picoseconds unset, because whatever it
    // carried would be handed to clients along with the value.
    EXPECT_FALSE(stored->StatusCode().is_set());
    EXPECT_FALSE(stored->SourceTimestamp().is_set());
    EXPECT_FALSE(stored->ServerTimestamp().is_set());
    EXPECT_FALSE(stored->SourcePicoseconds().is_set());
    EXPECT_FALSE(stored->ServerPicoseconds().is_set());
    ExpectValueFitsDataType(c.id, *stored->Value());
  }
  EXPECT_FALSE(As<Boolean_t>(ValueOf(2994))->Value());
  EXPECT_EQ(0, As<RedundancySupport_t>(ValueOf(3709))->Value());
  EXPECT_NE(nullptr, (As<ArrayUA_t<SignedSoftwareCertificate_t>>(ValueOf(3704))));
  EXPECT_NE(nullptr, (As<ArrayUA_t<String_t>>(ValueOf(2269))));
}

TEST_F(ServerObjectBuilderTest, GetMonitoredItemsDeclaresItsArguments)
{
  Build();
  struct Expected_t {
    const char* name;
    int32_t valueRank;
  };
  // A rank of -1 declares a scalar and 1 a one-dimensional array: one subscription id goes in and
  // two arrays of handles come out.
  const struct {
    uint32_t id;
    std::vector<Expected_t> arguments;
  } kCases[] = {
      {11493, {{"SubscriptionId", -1}}},
      {11494, {{"ServerHandles", 1}, {"ClientHandles", 1}}},
  };
  for (const auto& c : kCases) {
    IntrusivePtr_t<BaseDataType_t> value = ValueOf(c.id);
    const ArrayUA_t<Argument_t>* arguments = As<ArrayUA_t<Argument_t>>(value);
    ASSERT_NE(nullptr, arguments);
    // This is an ASSERT because the loop uses the same index for both lists and would run past the
    // expected ones if the counts differed.
    ASSERT_EQ(c.arguments.size(), arguments->Count());
    for (uint32_t i = 0; i < arguments->Count(); ++i) {
      SCOPED_TRACE(c.arguments[i].name);
      const Argument_t& argument = *(*arguments)[i];
      EXPECT_EQ(c.arguments[i].name, TextOf(argument.Name()));
      ASSERT_TRUE(argument.DataType().is_set());
      // Type 7 in namespace 0 is UInt32, which applies to ids and handles alike.
      EXPECT_TRUE(*argument.DataType() == NodeIdNumeric_t(0, 7));
      EXPECT_EQ(c.arguments[i].valueRank, argument.ValueRank().Value());
      EXPECT_EQ(0u, argument.ArrayDimensions().Count());
      EXPECT_TRUE(argument.Description() == LocalizedText_t());
    }
  }
}

TEST_F(ServerObjectBuilderTest, ImportedValueGivesWayToTheReader)
{
  IntrusivePtr_t<DataValue_t> imported = Make<DataValue_t>();
  imported->Value() = UInt32(65535);
  // The value is stored before the build, as an import that carries values would do.
  ASSERT_TRUE(VariableNode(11702)->Value(imported).IsGood());
  Build();
  // The build has to clear the imported value. If it stayed, reads would return 65535 from the
  // node and not 1001 from the configuration.
  EXPECT_FALSE(VariableNode(11702)->Value().is_set());
  EXPECT_EQ(1001u, As<UInt32_t>(ValueOf(11702))->Value());
}

TEST_F(ServerObjectBuilderTest, MissingVariableStopsTheBuildAtItsStep)
{
  // ServerStatus is the first step, MaxArrayLength the eighth, StartTime the 41st and
  // ServiceLevel the last.
  struct Case_t {
    uint32_t missing;
    std::vector<uint32_t> done;
    std::vector<uint32_t> notDone;
  };
  // A missing variable stops the build at its own step: the steps before it stay done and those
  // after it are not begun. With 11702 missing, 2271 already has its reader while 2735 has none.
  const Case_t kCases[] = {
      {2256, {}, {2994, 2271}},
      {11702, {2256, 2994, 11494, 2271}, {2735, 2259}},
      {2257, {2256, 2266, 2993}, {2259, 2267}},
      {2267, {2256, 2257, 2259}, {}},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.missing);
    // Each case needs a fresh address space, so the fixture is torn down and set up by hand.
    // TearDown comes first because it breaks the reference cycle of the previous configuration,
    // which SetUp then replaces.
    TearDown();
    SetUp();
    ASSERT_TRUE(space->RemoveNode(NodeIdNumeric_t(0, c.missing)).IsGood());
    EXPECT_EQ(BadNodeIdUnknown, ServerObjectBuilder_t::BuildServerObject(configuration).Value());
    for (uint32_t id : c.done) {
      SCOPED_TRACE(id);
      // Depending on the step, a finished variable has either a reader or a stored value, so
      // either one counts as done.
      EXPECT_TRUE(HasReader(id) || VariableNode(id)->Value().is_set());
    }
    for (uint32_t id : c.notDone) {
      SCOPED_TRACE(id);
      EXPECT_FALSE(HasReader(id) || VariableNode(id)->Value().is_set());
    }
  }
}

TEST_F(ServerObjectBuilderTest, MissingDiagnosticsArraysArePassedOver)
{
  for (uint32_t id : {2289u, 3707u, 3708u}) ASSERT_TRUE(space->RemoveNode(NodeIdNumeric_t(0, id)).IsGood());
  Build();
  // ServiceLevel is the last step, so its reader proves that the build ran to the end.
  EXPECT_TRUE(HasReader(2267));
}

TEST_F(ServerObjectBuilderTest, NodeOfAnotherClassIsPassedOver)
{
  // One node is replaced for each kind of step, so that each kind meets a node that exists but is
  // not a variable.
  ReplaceByObject(2994);   // a value step
  ReplaceByObject(11705);  // a reader step
  ReplaceByObject(2289);   // a hide step
  Build();
  // ReplaceByObject made the node visible, and the hide step must leave it so.
  EXPECT_FALSE(Node(2289)->Hide());
  EXPECT_TRUE(HasReader(2267));
}

TEST_F(ServerObjectBuilderTest, NodeThatRefusesItsValueStopsTheBuild)
{
  // A variable served by a reader/writer takes no stored value.
  Build();
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> reader = VariableNode(2267)->ValueAttributeReaderWriter();
  ASSERT_TRUE(reader.is_set());
  // Auditing gets its value from a value step. Its stored value is cleared and it borrows the
  // reader of 2267, so the second build is refused when it tries to store a value there.
  ASSERT_TRUE(VariableNode(2994)->Value(IntrusivePtr_t<const DataValue_t>()).IsGood());
  ASSERT_TRUE(VariableNode(2994)->ValueAttributeReaderWriter(reader).IsGood());
  // Starting the recorder here keeps the first build and the preparation out of the count.
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadInvalidState, ServerObjectBuilder_t::BuildServerObject(configuration).Value());
  EXPECT_EQ(1u, recorder.CountReports(BadInvalidState));
}

TEST_F(ServerObjectBuilderTest, ConfigurationWithoutAnAddressSpaceBuildsNothing)
{
  travo_test::TraceRecorder_t recorder;
  // The build checks the configuration pointer itself, so null gives a status and not a crash.
  EXPECT_EQ(BadUnexpectedError, ServerObjectBuilder_t::BuildServerObject(IntrusivePtr_t<ServerConfiguration_t>()).Value());
  // The fixture's own space pointer still holds the address space, which lets the last line look
  // for a reader on 2256.
  configuration->SetAddressSpace(IntrusivePtr_t<IAddressSpace_t>());
  EXPECT_EQ(BadUnexpectedError, ServerObjectBuilder_t::BuildServerObject(configuration).Value());
  EXPECT_EQ(2u, recorder.CountReports(BadUnexpectedError));
  EXPECT_FALSE(HasReader(2256));
}

// Whatever allocation fails, the build says so, and a later build on the same
// address space succeeds.
TEST_F(ServerObjectBuilderTest, OutOfMemoryFailsTheBuildCleanly)
{
  travo_test::TraceRecorder_t recorder;
  Status_t status;
  int32_t allowed = 0;
  // Each round lets one more allocation through, so the failure moves through the build step by
  // step. The address space is not renewed, so every round also has to cope with what the failed
  // one before it left behind.
  for (; allowed < 2000; ++allowed) {
    {
      // The inner scope ends the refusal before the checks, because the assertions and their
      // messages may allocate memory too.
      travo_test::RefusingNew_t refusing(allowed);
      status = ServerObjectBuilder_t::BuildServerObject(configuration);
    }
    if (status.IsGood()) break;
    ASSERT_EQ(BadOutOfMemory, status.Value()) << allowed;
  }
  // This tells a successful build apart from a loop that merely reached its limit of 2000.
  ASSERT_TRUE(status.IsGood());
  // Success at a low number would mean that the refusals hardly reached the build; more than 40
  // rounds have to fail first.
  EXPECT_GT(allowed, 40);
  EXPECT_EQ(1001u, As<UInt32_t>(ValueOf(11702))->Value());
  // Building again over a complete result must succeed too, with readers and stored values already
  // in place.
  EXPECT_TRUE(ServerObjectBuilder_t::BuildServerObject(configuration).IsGood());
}

}  // namespace
