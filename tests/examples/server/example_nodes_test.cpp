/*
 * Builds the example's folder, three variables and method in an address space filled from the
 * standard nodes file, then looks them up again by NodeId and by following references from node to
 * node. The fixture holds the space, the folder and the data source that the creators work on; a
 * test runs the creators first and does its lookups afterwards. The asynchronous variable brings a
 * worker thread with it, so the fixture compares the number of workers before and after a test.
 * Tests outside the fixture cover a space without standard nodes, the string helper and the
 * variable builder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "examples/server/data_source.h"
#include "examples/server/example_nodes.h"
#include "examples/server/user_permissions.h"
#include "helpers/address_space_utilities.h"
#include "platform/clock.h"
#include "runtime/array_ref.h"
#include "runtime/intrusive_list.h"
#include "tests/examples/server/example_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/access_level.h"
#include "types/argument.h"
#include "types/array_ua.h"
#include "types/diagnostic_info.h"
#include "types/localized_text.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/timestamps_to_return.h"

namespace {

using example_test::Make;
using example_test::MakeNumber;
using example_test::StringNodeId;
using example_test::Text;
using travo::AddressSpaceUtilities_t;
using travo::IntrusivePtr_t;
using travo::Status_t;

// Numeric identifiers in namespace 0, where OPC UA keeps its standard nodes. Looking up the
// Objects folder by its number counts on the standard nodes having been imported into the space.
constexpr uint32_t kObjectsFolder = 85;
constexpr uint32_t kOrganizes = 35;
constexpr uint32_t kFolderType = 61;
constexpr uint32_t kBaseDataVariableType = 63;

// Joins namespace index and name with a colon, so that one string comparison checks both: index 1
// and name MyFolder give 1:MyFolder. A node without a browse name gives a marker that has no colon
// and so cannot equal such a pair.
std::string BrowseNameOf(const travo::INode_t& node)
{
  IntrusivePtr_t<const travo::QualifiedName_t> name = node.BrowseName();
  if (!name.is_set()) return "<none>";
  return std::to_string(name->NamespaceIndex().Value()) + ":" + Text(name->Name());
}

// Joins locale and text with a bar. The example's names carry no locale, so the expected strings
// begin with the bar, as in |MyFolder. The status is not looked at; only an unset text leads to
// the marker.
std::string DisplayNameOf(const travo::INode_t& node)
{
  travo::ArrayUA_t<travo::String_t> noLocales;
  Status_t status;
  IntrusivePtr_t<const travo::LocalizedText_t> text = node.DisplayName(noLocales, status);
  if (!text.is_set()) return "<none>";
  return Text(text->Locale()) + "|" + Text(text->Text());
}

// Folds each way of lacking a standard type into 0: a failed lookup, an unset NodeId, an
// identifier that is not numeric, or another namespace. A comparison with 61 or 63 then simply
// fails, and the caller needs no null checks of its own.
uint32_t TypeDefinitionOf(const travo::INode_t& node, const travo::IAddressSpace_t& space)
{
  IntrusivePtr_t<travo::NodeId_t> type;
  if (AddressSpaceUtilities_t::GetTypeDefinition(node, space, type).IsBad() || !type.is_set()) return 0;
  const travo::NodeIdNumeric_t* numeric = ::travo::RuntimeCast<const travo::NodeIdNumeric_t*>(type.get());
  // The whole || expression is the condition, because ?: binds more weakly. The null test stands
  // first so that the namespace is read only when the cast succeeded.
  return numeric == nullptr || numeric->NamespaceIndex().Value() != 0 ? 0 : numeric->Identifier().Value();
}

// Lists the browse names of the targets of one reference type, in the order the address space
// hands them out. A failed lookup gives an empty list, just as a node without such references
// does, so callers should expect at least one name if they want a failure noticed.
std::vector<std::string> TargetNames(const travo::INode_t& node, const travo::IAddressSpace_t& space,
                                     uint32_t referenceType)
{
  travo::IntrusiveList_t<const travo::INode_t> targets;
  std::vector<std::string> names;
  if (AddressSpaceUtilities_t::GetTargets(node, space, referenceType, true, targets).IsBad()) return names;
  // The list keeps the position of the walk itself, as GetNext takes no argument, so two walks
  // over one list cannot be nested. An unset pointer marks the end, and an empty list skips the
  // loop.
  for (IntrusivePtr_t<const travo::INode_t> target = targets.GetFirst(); target.is_set(); target = targets.GetNext()) {
    names.push_back(BrowseNameOf(*target));
  }
  return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
  for (const std::string& entry : names) {
    if (entry == name) return true;
  }
  return false;
}

// Gives each test a fresh space with the standard nodes in it. The folder and device pointers
// start unset and are filled by whichever creators the test calls.
class ExampleNodesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The count belongs to the class and not to one space, so it is taken as a baseline before
    // anything is created. The checks then compare differences and do not depend on the count
    // being 0 here.
    workersBefore = DataSource_t::RunningWorkers();
    space = example_test::StandardAddressSpace();
    // A fatal failure here makes the test body be skipped, but TearDown still runs; its resets do
    // no harm on unset pointers.
    ASSERT_TRUE(space.is_set());
  }
  void TearDown() override
  {
    // The fixture's own references have to go before the workers are counted. Left alone they
    // would last until the fixture is destroyed, which is after the check, and device would keep
    // the data source alive past its address space.
    folder.reset();
    device.reset();
    space.reset();
    // The asynchronous variable's source goes with the address space, worker joined.
    EXPECT_EQ(DataSource_t::RunningWorkers(), workersBefore);
  }
  // Drops the status of the lookup, so callers must test the returned pointer before they use it.
  IntrusivePtr_t<travo::IVariableNode_t> Variable(const char* identifier)
  {
    Status_t status;
    return space->FindVariableNode(*StringNodeId(kExampleNamespace, identifier), status);
  }

  int32_t workersBefore = 0;
  IntrusivePtr_t<travo::IAddressSpace_t> space;
  IntrusivePtr_t<travo::IObjectNode_t> folder;
  IntrusivePtr_t<DataSource_t> device;
};

TEST_F(ExampleNodesTest, TheFolderHangsUnderObjectsAndHoldsTheVariablesAndTheMethod)
{
  ASSERT_TRUE(CreateExampleNodes(space, folder, device).IsGood());
  ASSERT_TRUE(folder.is_set());
  EXPECT_TRUE(device.is_set());
  Status_t status;
  IntrusivePtr_t<travo::IObjectNode_t> found =
      space->FindObjectNode(*StringNodeId(kExampleNamespace, kFolderId), status);
  ASSERT_TRUE(found.is_set());
  // Compares addresses: the folder handed back by the creator has to be the very node that the
  // space finds, not a second one with equal content.
  EXPECT_EQ(found.get(), folder.get());
  EXPECT_EQ(BrowseNameOf(*folder), "1:MyFolder");
  EXPECT_EQ(DisplayNameOf(*folder), "|MyFolder");
  EXPECT_FALSE(folder->Hide());
  EXPECT_EQ(TypeDefinitionOf(*folder, *space), kFolderType);

  IntrusivePtr_t<travo::IObjectNode_t> objects =
      space->FindObjectNode(travo::NodeIdNumeric_t(0, kObjectsFolder), status);
  ASSERT_TRUE(objects.is_set());
  // Only membership is checked here, because the standard nodes may hang under Objects as well.
  EXPECT_TRUE(Contains(TargetNames(*objects, *space, kOrganizes), "1:MyFolder"));
  // Comparing whole lists fixes the order as well as the members. The method must be missing from
  // this list and the variables from the next one, since variables hang by Organizes and the
  // method by HasComponent.
  EXPECT_EQ(TargetNames(*folder, *space, kOrganizes),
            std::vector<std::string>({"1:MyStoredVariable", "1:MySynchronousVariable", "1:MyAsynchronousVariable"}));
  EXPECT_EQ(TargetNames(*folder, *space, AddressSpaceUtilities_t::kHasComponent),
            std::vector<std::string>({"1:Method_AddTwoNumbers"}));
  // An anonymous client sees all of it.
  travo::SafeRefCount_t<UserPermissions_t> anonymous;
  EXPECT_TRUE(space->FindNode(*StringNodeId(kExampleNamespace, kMethodId), anonymous, false, status).is_set());
}

TEST_F(ExampleNodesTest, TheVariablesAreWritableUInt32sOfBaseDataVariableType)
{
  ASSERT_TRUE(CreateExampleNodes(space, folder, device).IsGood());
  // The two arrays run in parallel: the identifier and the name at one index belong to the same
  // variable, so a new variable needs an entry in both and a higher loop bound.
  const char* const kIds[] = {kStoredVariableId, kSynchronousVariableId, kAsynchronousVariableId};
  const char* const kNames[] = {kStoredVariableName, kSynchronousVariableName, kAsynchronousVariableName};
  for (size_t i = 0; i < 3; ++i) {
    // Puts the identifier into the failure output, as the three variables share the checks below.
    SCOPED_TRACE(kIds[i]);
    IntrusivePtr_t<travo::IVariableNode_t> variable = Variable(kIds[i]);
    ASSERT_TRUE(variable.is_set());
    EXPECT_EQ(BrowseNameOf(*variable), std::string("1:") + kNames[i]);
    EXPECT_EQ(DisplayNameOf(*variable), std::string("|") + kNames[i]);
    EXPECT_FALSE(variable->Hide());
    // The access level is a bit mask in OPC UA: CurrentRead is 1 and CurrentWrite is 2, so a
    // variable that allows both and nothing else has 3.
    EXPECT_EQ(variable->AccessLevel().Value(), 3);
    // A value rank of -2 is Any in OPC UA, which leaves open whether the value is a scalar or an
    // array.
    EXPECT_EQ(variable->ValueRank(), -2);
    ASSERT_TRUE(variable->DataType().is_set());
    // Identifier 7 in namespace 0 is the standard UInt32 data type.
    EXPECT_TRUE(*variable->DataType() == travo::NodeIdNumeric_t(0, 7));
    EXPECT_EQ(TypeDefinitionOf(*variable, *space), kBaseDataVariableType);
  }
}

TEST_F(ExampleNodesTest, EachVariableServesItsValueItsOwnWay)
{
  // Read on both sides of the creation so that the variable's timestamp can be bounded without
  // being known. The bounds are inclusive further down, because the clock need not advance between
  // two readings.
  int64_t before = travo::PlatformGetSystemTime();
  ASSERT_TRUE(CreateExampleNodes(space, folder, device).IsGood());
  int64_t after = travo::PlatformGetSystemTime();
  // Exactly one worker is added for all three variables: the one behind the asynchronous variable.
  EXPECT_EQ(DataSource_t::RunningWorkers(), workersBefore + 1);

  // Stored in the node: UInt32 0, Good, stamped when it was made.
  IntrusivePtr_t<travo::IVariableNode_t> stored = Variable(kStoredVariableId);
  ASSERT_TRUE(stored.is_set());
  // Without a reader/writer the value must come from the node itself. The other two variables are
  // the reverse: their Value() is unset and reading goes through the node's read calls.
  EXPECT_FALSE(stored->ValueAttributeReaderWriter().is_set());
  IntrusivePtr_t<const travo::DataValue_t> value = stored->Value();
  // The && chain stops at the first unset part, so the dereferences that follow need no checks of
  // their own.
  ASSERT_TRUE(value.is_set() && value->Value().is_set() && value->StatusCode().is_set() &&
              value->SourceTimestamp().is_set());
  const travo::UInt32_t* zero = ::travo::RuntimeCast<const travo::UInt32_t*>(value->Value().get());
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->Value(), 0u);
  EXPECT_TRUE(value->StatusCode()->ToStatus().IsGood());
  EXPECT_GE(value->SourceTimestamp()->Value(), before);
  EXPECT_LE(value->SourceTimestamp()->Value(), after);

  // Served at once by its reader/writer.
  IntrusivePtr_t<travo::IVariableNode_t> synchronous = Variable(kSynchronousVariableId);
  ASSERT_TRUE(synchronous.is_set());
  EXPECT_FALSE(synchronous->Value().is_set());
  EXPECT_TRUE(synchronous->CanReadValueSynchronously());
  travo::TimestampsToReturn_t both;
  both.Value() = travo::TimestampsToReturn_t::Both;
  IntrusivePtr_t<travo::DataValue_t> read;
  IntrusivePtr_t<travo::DiagnosticInfo_t> diagnostics;
  // Value and diagnostics come back from this same call, without a completion. The node holds no
  // value of its own, so the 0 compared below can only have come from its reader/writer.
  ASSERT_TRUE(synchronous
                  ->ReadValue(0, both, IntrusivePtr_t<const travo::ArrayUA_t<travo::String_t>>(),
                              IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>(), 1, 0, read, diagnostics)
                  .IsGood());
  ASSERT_TRUE(read.is_set());
  zero = ::travo::RuntimeCast<const travo::UInt32_t*>(read->Value().get());
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->Value(), 0u);

  // Served later by the data source.
  IntrusivePtr_t<travo::IVariableNode_t> asynchronous = Variable(kAsynchronousVariableId);
  ASSERT_TRUE(asynchronous.is_set());
  EXPECT_FALSE(asynchronous->Value().is_set());
  // Neither direction can be served at once, so the value has to be asked for with BeginReadValue
  // and a completion that receives it later.
  EXPECT_FALSE(asynchronous->CanReadValueSynchronously());
  EXPECT_FALSE(asynchronous->CanWriteValueSynchronously());
  IntrusivePtr_t<example_test::ValueCompletion_t> completion = Make<example_test::ValueCompletion_t>();
  for (uint32_t job = 1; job <= 2; ++job) {
    // A good status says only that the read was accepted. The value comes through the completion,
    // which may be called on the worker's thread.
    ASSERT_TRUE(asynchronous
                    ->BeginReadValue(0, both, IntrusivePtr_t<const travo::ArrayUA_t<travo::String_t>>(),
                                     IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>(), job, 0,
                                     IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t>(completion))
                    .IsGood());
  }
  // Stopped as at shutdown: it completes both reads first, each a UInt32 as declared.
  device->Stop();
  // Once Stop has returned the worker is gone, although space and device are still held. That is
  // why the reads can be collected next without any waiting.
  EXPECT_EQ(DataSource_t::RunningWorkers(), workersBefore);
  std::vector<example_test::ValueCompletion_t::Read_t> reads = completion->Reads();
  ASSERT_EQ(reads.size(), 2u);
  for (size_t i = 0; i < reads.size(); ++i) {
    ASSERT_TRUE(reads[i].value.is_set());
    const travo::UInt32_t* number = ::travo::RuntimeCast<const travo::UInt32_t*>(reads[i].value->Value().get());
    ASSERT_NE(number, nullptr);
    // The index counts from 0 and the served numbers from 1, so the first read delivered must
    // carry 1 and the second 2.
    EXPECT_EQ(number->Value(), uint32_t(i + 1));
  }
}

TEST_F(ExampleNodesTest, TheMethodAddsItsTwoArguments)
{
  ASSERT_TRUE(CreateExampleNodes(space, folder, device).IsGood());
  Status_t status;
  IntrusivePtr_t<travo::IMethodNode_t> method =
      space->FindMethodNode(*StringNodeId(kExampleNamespace, kMethodId), status);
  ASSERT_TRUE(method.is_set());
  EXPECT_EQ(BrowseNameOf(*method), "1:Method_AddTwoNumbers");
  EXPECT_TRUE(method->Executable());
  EXPECT_FALSE(method->Hide());
  EXPECT_TRUE(AddressSpaceUtilities_t::IsMethodOfObject(*method, *folder, *space));

  // One argument list of the method: the property that holds it and the argument names in their
  // order. The length of names is also the expected argument count.
  struct Expected_t {
    const char* property;
    std::vector<std::string> names;
  };
  const Expected_t kLists[] = {{"InputArguments", {"A", "B"}}, {"OutputArguments", {"SUM"}}};
  for (const Expected_t& list : kLists) {
    SCOPED_TRACE(list.property);
    travo::String_t name;
    ASSERT_TRUE(name.CopyFrom(list.property).IsGood());
    IntrusivePtr_t<travo::IVariableNode_t> property;
    // The argument lists are not part of the method node itself. They are values of property
    // variables that belong to it and are found by name.
    ASSERT_TRUE(AddressSpaceUtilities_t::GetProperty(*method, *space, name, property).IsGood());
    ASSERT_TRUE(property.is_set() && property->Value().is_set());
    // The first Value() gives the property's data value and the second the array inside it. The
    // cast gives null if the array holds another type.
    const travo::ArrayUA_t<travo::Argument_t>* arguments =
        ::travo::RuntimeCast<const travo::ArrayUA_t<travo::Argument_t>*>(property->Value()->Value().get());
    ASSERT_NE(arguments, nullptr);
    // Must be fatal on a mismatch, because the loop below uses the array's count to index
    // list.names.
    ASSERT_EQ(arguments->Count(), list.names.size());
    for (uint32_t i = 0; i < arguments->Count(); ++i) {
      const travo::Argument_t& argument = *(*arguments)[i];
      EXPECT_EQ(Text(argument.Name()), list.names[i]);
      ASSERT_TRUE(argument.DataType().is_set());
      EXPECT_TRUE(*argument.DataType() == travo::NodeIdNumeric_t(0, 7));
      // A value rank of -1 is Scalar in OPC UA, stricter than the -2 of the variables. A scalar
      // has no dimensions, so the list of dimensions must be empty.
      EXPECT_EQ(argument.ValueRank().Value(), -1);
      EXPECT_EQ(argument.ArrayDimensions().Count(), 0u);
    }
  }

  // The call goes through the method node and not straight to a handler, so it also shows that the
  // creator connected the two: 2 and 3 go in and 5 must come out.
  IntrusivePtr_t<travo::CallMethodRequest_t> request = Make<travo::CallMethodRequest_t>();
  ASSERT_TRUE(request->InputArguments().Initialise(2).IsGood());
  request->InputArguments()[0] = MakeNumber<travo::UInt32_t>(2u);
  request->InputArguments()[1] = MakeNumber<travo::UInt32_t>(3u);
  IntrusivePtr_t<travo::CallMethodResult_t> result = Make<travo::CallMethodResult_t>();
  IntrusivePtr_t<example_test::MethodCompletion_t> completion = Make<example_test::MethodCompletion_t>();
  travo::SafeRefCount_t<UserPermissions_t> anonymous;
  ASSERT_TRUE(method
                  ->BeginMethodCall(IntrusivePtr_t<const travo::NodeId_t>(), 1, anonymous, 0, folder,
                                    IntrusivePtr_t<const travo::CallMethodRequest_t>(request), result,
                                    IntrusivePtr_t<travo::ICallbackCallMethodCompleted_t>(completion))
                  .IsGood());
  // The completion has been called by the time BeginMethodCall returns, so its results can be read
  // without waiting.
  ASSERT_EQ(completion->results.size(), 1u);
  ASSERT_EQ(result->OutputArguments().Count(), 1u);
  EXPECT_EQ(::travo::RuntimeCast<const travo::UInt32_t*>(result->OutputArguments()[0].get())->Value(), 5u);
}

TEST_F(ExampleNodesTest, ACreatorThatFailsLeavesWhatItAddedAndTheOthersStillWork)
{
  // Without an address space nothing can be made.
  IntrusivePtr_t<travo::IAddressSpace_t> none;
  IntrusivePtr_t<travo::IObjectNode_t> noFolder;
  EXPECT_EQ(CreateFolder(kFolderId, kFolderName, none, noFolder).Value(), travo::BadInvalidArgument);
  EXPECT_EQ(CreateStoredVariable(none, noFolder).Value(), travo::BadInvalidArgument);
  EXPECT_EQ(CreateSynchronousVariable(none, noFolder).Value(), travo::BadInvalidArgument);
  EXPECT_EQ(CreateAsynchronousVariable(none, noFolder, device).Value(), travo::BadInvalidArgument);
  EXPECT_EQ(CreateMethod(none, noFolder).Value(), travo::BadInvalidArgument);
  // A null identifier is refused in the same way even with a usable space. After these calls
  // noFolder must still be unset, because the next step relies on it.
  EXPECT_EQ(CreateFolder(nullptr, kFolderName, space, noFolder).Value(), travo::BadInvalidArgument);
  EXPECT_FALSE(noFolder.is_set());

  // A variable with no folder to hang in is made, then its reference fails.
  EXPECT_TRUE(CreateStoredVariable(space, noFolder).IsBad());
  // Nothing is rolled back: the variable stays in the space although its creator returned a bad
  // status. A caller must not take a failure to mean that the space is unchanged.
  EXPECT_TRUE(Variable(kStoredVariableId).is_set());

  // The same NodeIds again are refused.
  ASSERT_TRUE(CreateFolder(kFolderId, kFolderName, space, folder).IsGood());
  IntrusivePtr_t<travo::IObjectNode_t> again;
  EXPECT_TRUE(CreateFolder(kFolderId, kFolderName, space, again).IsBad());
  // The folder is set now, but the failed attempt above already took this variable's NodeId, so
  // the creator is refused again.
  EXPECT_TRUE(CreateStoredVariable(space, folder).IsBad());
  // The earlier calls for this variable and the method had no space to add to, so their NodeIds
  // are still free and the first attempt succeeds. Only the repeated method runs into its own
  // NodeId.
  EXPECT_TRUE(CreateSynchronousVariable(space, folder).IsGood());
  EXPECT_TRUE(CreateMethod(space, folder).IsGood());
  EXPECT_TRUE(CreateMethod(space, folder).IsBad());
}

// Stands outside the fixture because it needs an empty space, while the fixture's SetUp imports
// the standard nodes.
TEST(ExampleNodesWithoutStandardNodes, AFolderNeedsTheObjectsFolder)
{
  IntrusivePtr_t<travo::IAddressSpace_t> space = example_test::NewAddressSpace();
  ASSERT_TRUE(space.is_set());
  IntrusivePtr_t<travo::IObjectNode_t> folder;
  // The status names the missing parent and so differs from BadInvalidArgument, which stands for
  // an unset space or a null identifier.
  EXPECT_EQ(CreateFolder(kFolderId, kFolderName, space, folder).Value(), travo::BadNodeIdUnknown);
  // The folder itself was made before its parent was looked for.
  Status_t status;
  EXPECT_TRUE(space->FindObjectNode(*StringNodeId(kExampleNamespace, kFolderId), status).is_set());
}

TEST(ExampleMakeString, CopiesTheTextOrSaysWhyNot)
{
  Status_t status;
  IntrusivePtr_t<travo::String_t> text = MakeString("MyFolder", status);
  ASSERT_TRUE(text.is_set());
  EXPECT_TRUE(status.IsGood());
  EXPECT_EQ(Text(*text), "MyFolder");

  // Set back to Good before the call, so that a bad status afterwards must come from this call and
  // is not left over.
  status = travo::Good;
  EXPECT_FALSE(MakeString(nullptr, status).is_set());
  EXPECT_EQ(status.Value(), travo::BadInvalidArgument);
  // No terminator within the longest text a string takes.
  std::string tooLong(size_t(travo::String_t::kMaxTextLength), 'x');
  status = travo::Good;
  // The x characters fill the indexes 0 to kMaxTextLength - 1, and the terminator that c_str()
  // adds sits at index kMaxTextLength, one place behind them.
  EXPECT_FALSE(MakeString(tooLong.c_str(), status).is_set());
  EXPECT_EQ(status.Value(), travo::BadInvalidArgument);
}

// Creates the same variable twice in one space. The first call must succeed and hand out a node,
// which leaves the second to fail on the NodeId that is already taken.
TEST(ExampleCreateUInt32Variable, HandsBackTheFailingStepsStatus)
{
  IntrusivePtr_t<travo::IAddressSpace_t> space = example_test::StandardAddressSpace();
  ASSERT_TRUE(space.is_set());
  travo::String_t identifier;
  travo::String_t name;
  ASSERT_TRUE(identifier.CopyFrom("Objects/MyFolder/Twice").IsGood());
  ASSERT_TRUE(name.CopyFrom("Twice").IsGood());
  Status_t status;
  IntrusivePtr_t<travo::BaseDataVariable_t> first =
      CreateUInt32Variable(kExampleNamespace, identifier, space, name, status);
  ASSERT_TRUE(first.is_set());
  EXPECT_TRUE(status.IsGood());
  ASSERT_TRUE(first->VariableNode().is_set());
  EXPECT_TRUE(*first->VariableNode()->DataType() == travo::NodeIdNumeric_t(0, 7));

  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<travo::BaseDataVariable_t> second =
      CreateUInt32Variable(kExampleNamespace, identifier, space, name, status);
  EXPECT_FALSE(second.is_set());
  EXPECT_TRUE(status.IsBad());
  // The refusal of the node is what the caller hears, not a complaint about the builder.
  EXPECT_NE(status.Value(), travo::BadInvalidArgument);
}

}  // namespace
