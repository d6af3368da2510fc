// The builders over the standard nodes file, as an application uses them at start-up:
// its own folder under Objects with variables, an analog item, discrete items and a
// method, each checked against the imported types.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "helpers/address_space_utilities.h"
#include "helpers/analog_item.h"
#include "helpers/base_data_variable.h"
#include "helpers/base_object.h"
#include "helpers/folder.h"
#include "helpers/method.h"
#include "helpers/multi_state_discrete.h"
#include "helpers/multi_state_value_discrete.h"
#include "helpers/two_state_discrete.h"
#include "nodeset/create_xml_nodeset_io.h"
#include "platform/std_file.h"
#include "tests/helpers/builders/builders_fixture.h"
#include "types/argument.h"
#include "types/engineering_unit_structures.h"
#include "types/numbers.h"
#include "types/status_code.h"

namespace builders_test {
namespace {

// A linear search is enough here. It serves lists taken from standard nodes such as Objects or the
// folder type, which hold other entries too, so a test can ask only whether its own node is among
// them.
bool Contains(const std::vector<std::string>& list, const std::string& item)
{
  return std::find(list.begin(), list.end(), item) != list.end();
}

// One import for the suite: every test puts its nodes under NodeIds of its own.
class StandardNodesBuildersTest_t : public ::testing::Test {
protected:
  // googletest runs this once, before the first test of the suite. A step that fails returns at
  // once and leaves its code in importStatus. The function asserts nothing itself: SetUp checks
  // that status before each test.
  static void SetUpTestSuite()
  {
    // The smart pointer itself lives on the heap, so the suite's reference to the address space is
    // dropped in TearDownTestSuite and not during static destruction at program exit.
    shared = new IntrusivePtr_t<AddressSpace_t>(Make<AddressSpace_t>());
    importStatus = (*shared)->Initialise(9973);
    if (importStatus.IsBad()) return;
    IntrusivePtr_t<StdFile_t> file = Make<StdFile_t>();
    importStatus = file->Initialise(false, Text(TRAVO_STANDARD_NODES_FILE));
    if (importStatus.IsBad()) return;
    // The factory reports through importStatus as an output parameter, so the status has to be
    // checked before importer is dereferenced for the import.
    IntrusivePtr_t<IXmlNodesetIO_t> importer = CreateXmlNodesetIO(true, importStatus);
    if (importStatus.IsBad()) return;
    importStatus = importer->Import(*file, **shared);
  }
  // By now the fixture objects, and the references they held in space, are gone, because
  // googletest destroys each fixture before it tears down the suite.
  static void TearDownTestSuite()
  {
    delete shared;
    shared = nullptr;
  }
  // A fatal failure in SetUp makes googletest skip the test body, so after a failed import each
  // test reports the import's code in hex and does not run against a half-filled address space.
  void SetUp() override
  {
    ASSERT_TRUE(importStatus.IsGood()) << std::hex << importStatus.Value();
    space = *shared;
  }

  // The lookup status is dropped on purpose: a missing node shows as an unset pointer. Callers
  // that dereference the result directly rely on the node being there, as the standard ones are
  // after a good import.
  IntrusivePtr_t<INode_t> Find(const IntrusivePtr_t<NodeId_t>& nodeId)
  {
    Status_t status;
    return space->FindNode(*nodeId, status);
  }

  // Makes a folder with the NodeId ns=1;s=identifier and hangs it under Objects (i=85) with an
  // Organizes reference (i=35). Since the address space is shared by the suite, two tests must not
  // pass the same identifier.
  IntrusivePtr_t<Folder_t> NewFolder(const char* identifier)
  {
    Status_t result;
    IntrusivePtr_t<Folder_t> folder = Folder_t::CreateWithStringNodeId(1, *Text(identifier), space, *Text("F"), result);
    EXPECT_TRUE(result.IsGood());
    // A function that returns a value can't use ASSERT macros, so a failed creation is recorded by
    // EXPECT and the unset pointer goes back to the caller. Leaving here also keeps folder->Node()
    // below from being called on nothing.
    if (!folder.is_set()) return folder;
    folder->Hide(false);
    EXPECT_TRUE(AddressSpaceUtilities_t::CreateReference(*space, Find(NumericId(85, 0)), folder->Node(), 35).IsGood());
    return folder;
  }

  // Makes a scalar variable (rank -1) and hangs it under the parent with a HasComponent reference
  // (i=47). The type definition is a parameter so that the same helper can supply nodes for the
  // analog and multi-state builders, which then attach to a node that already exists.
  IntrusivePtr_t<IVariableNode_t> NewVariable(const char* identifier, uint32_t dataTypeId, uint32_t typeDefinitionId,
                                              Folder_t& parent)
  {
    Status_t result;
    IntrusivePtr_t<IVariableNode_t> variable = BaseDataVariable_t::CreateWithStringNodeId(
        1, *Text(identifier), dataTypeId, space, *Text(identifier), typeDefinitionId, -1, result);
    EXPECT_TRUE(result.IsGood());
    if (!variable.is_set()) return variable;
    EXPECT_TRUE(
        AddressSpaceUtilities_t::CreateReference(*space, parent.Node(), IntrusivePtr_t<INode_t>(variable), 47).IsGood());
    return variable;
  }

  static IntrusivePtr_t<AddressSpace_t>* shared;
  // Holds the first failure of the import, or the import's own result. It is static because it is
  // written once for the suite and read before each test.
  static Status_t importStatus;
  IntrusivePtr_t<IAddressSpace_t> space;
};

IntrusivePtr_t<AddressSpace_t>* StandardNodesBuildersTest_t::shared = nullptr;
Status_t StandardNodesBuildersTest_t::importStatus;

TEST_F(StandardNodesBuildersTest_t, FolderUnderObjectsIsAnImportedFolderType)
{
  IntrusivePtr_t<Folder_t> folder = NewFolder("/ObjectsFolder/MyFolder");
  ASSERT_TRUE(folder.is_set());
  IntrusivePtr_t<INode_t> objects = Find(NumericId(85, 0));
  EXPECT_TRUE(Contains(TargetsOf(*objects, 35), "ns=1;s=/ObjectsFolder/MyFolder"));
  // The last argument asks for inverse references. The comparison is with a whole list, so the
  // folder must have Objects as its one parent; a second Organizes reference would fail here.
  EXPECT_EQ(TargetsOf(*folder->Node(), 35, true), std::vector<std::string>{"ns=0;i=85"});
  // Read backwards from the folder type (i=61), HasTypeDefinition references (i=40) lead to its
  // instances. Finding the new folder there shows that it was linked to the imported type node and
  // not to a type of its own.
  EXPECT_TRUE(Contains(TargetsOf(*Find(NumericId(61, 0)), 40, true), "ns=1;s=/ObjectsFolder/MyFolder"));

  Status_t result;
  EXPECT_TRUE(Folder_t::Get(*StringId("/ObjectsFolder/MyFolder"), space, result).is_set());
  // The standard Objects folder is a folder too; the Server object is not.
  EXPECT_TRUE(Folder_t::Get(*NumericId(85, 0), space, result).is_set());
  // The Server object (i=2253) has a type definition other than the folder type. The folder
  // builder refuses it, while the base object builder further down accepts the same node.
  EXPECT_FALSE(Folder_t::Get(*NumericId(2253, 0), space, result).is_set());
  EXPECT_EQ(result.Value(), BadTypeMismatch);
  // The refused lookup left BadTypeMismatch in result, so it is set back before the status is
  // handed to another call.
  result = Good;
  EXPECT_TRUE(BaseObject_t::Get(*NumericId(2253, 0), space, result).is_set());
}

TEST_F(StandardNodesBuildersTest_t, VariablesShareTheImportedDataTypes)
{
  IntrusivePtr_t<Folder_t> folder = NewFolder("Vars");
  IntrusivePtr_t<IVariableNode_t> counter = NewVariable("Vars/Counter", 7, 63, *folder);
  ASSERT_TRUE(counter.is_set());
  // This compares addresses, not contents. The variable must hold the very NodeId object of the
  // imported UInt32 node (i=7); an equal copy would fail.
  EXPECT_EQ(counter->DataType().get(), Find(NumericId(7, 0))->NodeId().get());
  Status_t result;
  IntrusivePtr_t<BaseDataVariable_t> builder = BaseDataVariable_t::Get(counter, space, result);
  ASSERT_TRUE(result.IsGood());
  // The cast picks the unsigned 32-bit overload, which matches the DataType 7 the variable was
  // made with. A plain 17 would be an int.
  ASSERT_TRUE(builder->SetValue(uint32_t(17)).IsGood());
  uint32_t value = 0;
  ASSERT_TRUE(builder->GetValue(value).IsGood());
  EXPECT_EQ(value, 17u);
  EXPECT_EQ(TargetsOf(*folder->Node(), 47), std::vector<std::string>{"ns=1;s=Vars/Counter"});
  // A standard variable of its own type is not a BaseDataVariable.
  EXPECT_FALSE(BaseDataVariable_t::Get(*NumericId(2256, 0), space, result).is_set());
  // In the standard the type of this variable (i=2256) derives from the base data variable type,
  // yet it is refused, so a subtype is not enough for this builder.
  EXPECT_EQ(result.Value(), BadTypeMismatch);
}

TEST_F(StandardNodesBuildersTest_t, AnalogItemChecksWritesAgainstItsInstrumentRange)
{
  IntrusivePtr_t<Folder_t> folder = NewFolder("Analog");
  IntrusivePtr_t<IVariableNode_t> variable = NewVariable("Analog/Level", 11, 2368, *folder);
  Status_t result;
  // The builder can attach because NewVariable was given the analog item type (i=2368) as type
  // definition. With 63, as in the test before, the node would be a plain data variable.
  IntrusivePtr_t<AnalogItem_t> item = AnalogItem_t::Get(variable, space, result);
  ASSERT_TRUE(result.IsGood());
  ASSERT_TRUE(item->CreateEURangeProperty(Range_t(0.0, 10.0)).IsGood());
  IntrusivePtr_t<EUInformation_t> units = Make<EUInformation_t>();
  ASSERT_TRUE(units->DisplayName().Text().CopyFrom("m").IsGood());
  ASSERT_TRUE(item->CreateEngineeringUnitsProperty(*units).IsGood());
  ASSERT_TRUE(item->SetValue(2.5).IsGood());
  // The two ranges differ on purpose: 0 to 10 for EURange and 0 to 12 here. A write between 10 and
  // 12 therefore shows which of them is enforced.
  ASSERT_TRUE(item->CreateInstrumentRangeProperty(Range_t(0.0, 12.0)).IsGood());
  EXPECT_EQ(TargetsOf(*variable, 46),
            (std::vector<std::string>{"ns=1;s=Analog/Level/EURange", "ns=1;s=Analog/Level/EngineeringUnits",
                                      "ns=1;s=Analog/Level/InstrumentRange"}));
  // The property NodeIds are formed from the variable's identifier, a slash and the property name,
  // for example Analog/Level/EURange. Each node must have the property type (i=68) as its type
  // definition.
  for (const char* property : {"EURange", "EngineeringUnits", "InstrumentRange"}) {
    SCOPED_TRACE(property);
    IntrusivePtr_t<INode_t> node = Find(StringId((std::string("Analog/Level/") + property).c_str()));
    ASSERT_TRUE(node.is_set());
    EXPECT_EQ(TargetsOf(*node, 40), std::vector<std::string>{"ns=0;i=68"});
  }

  EXPECT_EQ(ClientWrite(*variable, NumberValue<Double_t>(12.5)).Value(), BadOutOfRange);
  // One element outside is enough: 1.0 fits and 13.0 exceeds 12. The code is BadOutOfRange
  // although the variable was declared scalar, so the test also fixes which of the two faults is
  // reported.
  EXPECT_EQ(ClientWrite(*variable, DataValueOf(*ArrayOf<Double_t>({1.0, 13.0}))).Value(), BadOutOfRange);
  double value = 0.0;
  // Both refused writes must have left the stored value alone, so the 2.5 set through the builder
  // is still read back.
  ASSERT_TRUE(item->GetValue(value).IsGood());
  EXPECT_EQ(value, 2.5);
  // 12.0 equals the upper bound of the instrument range, which is inclusive, and lies above the
  // EURange limit of 10. It is accepted, so EURange does not limit writes.
  ASSERT_TRUE(ClientWrite(*variable, NumberValue<Double_t>(12.0)).IsGood());
  ASSERT_TRUE(item->GetValue(value).IsGood());
  EXPECT_EQ(value, 12.0);
}

TEST_F(StandardNodesBuildersTest_t, DiscreteItemsOfTheImportedTypes)
{
  IntrusivePtr_t<Folder_t> folder = NewFolder("Discrete");
  Status_t result;
  IntrusivePtr_t<LocalizedText_t> on = Localized("en", "On");
  IntrusivePtr_t<LocalizedText_t> off = Localized("en", "Off");
  IntrusivePtr_t<TwoStateDiscrete_t> twoState = TwoStateDiscrete_t::CreateWithStringNodeId(
      1, *Text("Discrete/Switch"), space, *Text("Switch"), TwoStateDiscrete_t::StateTexts_t{*on, *off}, result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_TRUE(TwoStateDiscrete_t::Get(*StringId("Discrete/Switch"), space, result).is_set());

  IntrusivePtr_t<IVariableNode_t> mode = NewVariable("Discrete/Mode", 7, 2376, *folder);
  IntrusivePtr_t<ArrayUA_t<LocalizedText_t>> texts = Make<ArrayUA_t<LocalizedText_t>>();
  ASSERT_TRUE(texts->Initialise(2).IsGood());
  (*texts)[0] = Localized("en", "Manual");
  (*texts)[1] = Localized("en", "Auto");
  // Create works on the variable made just above and adds the texts to it, unlike the two-state
  // builder, which made its own node from a string identifier.
  IntrusivePtr_t<MultiStateDiscrete_t> multiState = MultiStateDiscrete_t::Create(mode, space, 0, *texts, result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_TRUE(MultiStateDiscrete_t::Get(mode, space, result).is_set());

  IntrusivePtr_t<IVariableNode_t> state = NewVariable("Discrete/State", 6, 11238, *folder);
  // The single entry has the value 4, which is no valid index into an array of one. The text Ready
  // can thus be found only by matching the value, not by position.
  IntrusivePtr_t<ArrayUA_t<EnumValueType_t>> enumValues = Make<ArrayUA_t<EnumValueType_t>>();
  ASSERT_TRUE(enumValues->Initialise(1).IsGood());
  (*enumValues)[0] = Make<EnumValueType_t>();
  (*enumValues)[0]->Value().Value(4);
  ASSERT_TRUE((*enumValues)[0]->DisplayName().CopyFrom(*Localized("en", "Ready")).IsGood());
  IntrusivePtr_t<MultiStateValueDiscrete_t> valueDiscrete = MultiStateValueDiscrete_t::Create(
      state, space, MultiStateValueDiscrete_t::PropertyIds_t{0, 0}, *enumValues, result);
  ASSERT_TRUE(result.IsGood());
  ASSERT_TRUE(valueDiscrete->SetValue(int32_t(4)).IsGood());
  IntrusivePtr_t<const LocalizedText_t> text = valueDiscrete->GetValueAsTextValue(result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(TextOf(*text), "en|Ready");
  EXPECT_TRUE(MultiStateValueDiscrete_t::Get(state, space, result).is_set());
  // Each is only its own type.
  EXPECT_FALSE(MultiStateValueDiscrete_t::Get(mode, space, result).is_set());
  // The node in mode was made with type definition 2376 and the one in state with 11238, so the
  // value-discrete builder must refuse the first.
  EXPECT_EQ(result.Value(), BadTypeMismatch);
}

TEST_F(StandardNodesBuildersTest_t, MethodArgumentsAreWhatCallsAreCheckedAgainst)
{
  IntrusivePtr_t<Folder_t> folder = NewFolder("Methods");
  Status_t result;
  IntrusivePtr_t<Method_t> method =
      Method_t::CreateWithStringNodeId(1, *Text("Methods/Add"), space, *Text("Add"), true, result);
  ASSERT_TRUE(result.IsGood());
  method->Hide(false);
  ASSERT_TRUE(AddressSpaceUtilities_t::CreateReference(*space, folder->Node(), method->Node(), 47).IsGood());
  ArrayUA_t<Argument_t> arguments;
  ASSERT_TRUE(arguments.Initialise(2).IsGood());
  // CreateArgument fills the array slot passed to it. Both slots declare a scalar Double (i=11,
  // rank -1).
  ASSERT_TRUE(method->CreateArgument("a", 11, -1, arguments[0]).IsGood());
  ASSERT_TRUE(method->CreateArgument("b", 11, -1, arguments[1]).IsGood());
  // This stores the declarations with the method node. ValidateInputArguments is given just that
  // node and the address space, so it has to find them there.
  ASSERT_TRUE(method->CreateInputArguments(arguments).IsGood());

  ArrayUA_t<BaseDataType_t> call;
  ASSERT_TRUE(call.Initialise(2).IsGood());
  call[0] = Make<Double_t>();
  call[1] = Make<Double_t>();
  ArrayUA_t<StatusCode_t> results;
  EXPECT_TRUE(
      AddressSpaceUtilities_t::ValidateInputArguments(call, method->MethodNode().get(), *space, results).IsGood());
  // Initialising again leaves one slot in place of two, and it has to be filled anew. One argument
  // against two declared must give BadArgumentsMissing.
  ASSERT_TRUE(call.Initialise(1).IsGood());
  call[0] = Make<Double_t>();
  EXPECT_EQ(AddressSpaceUtilities_t::ValidateInputArguments(call, method->MethodNode().get(), *space, results).Value(),
            BadArgumentsMissing);

  // The standard GetMonitoredItems method's own arguments are found the same way.
  IntrusivePtr_t<Method_t> standard = Method_t::Get(*NumericId(11492, 0), space, result);
  ASSERT_TRUE(result.IsGood());
  ASSERT_TRUE(standard->InputArguments().is_set());
  // The builder reached both property nodes from the method node alone; their ids are never passed
  // in.
  EXPECT_EQ(IdText(standard->InputArguments()->NodeId()), "ns=0;i=11493");
  EXPECT_EQ(IdText(standard->OutputArguments()->NodeId()), "ns=0;i=11494");
}

TEST_F(StandardNodesBuildersTest_t, RemovedFolderLeavesNoTraceInTheStandardNodes)
{
  IntrusivePtr_t<Folder_t> folder = NewFolder("Temporary");
  ASSERT_TRUE(folder.is_set());
  // The flag must be set before the pointer is reset, because the removal happens when the builder
  // is destroyed.
  folder->SetRemoveNodeOnDestruction(true);
  folder.reset();
  // Three places could keep a trace: the node itself, the forward reference in Objects and the
  // inverse type reference at the folder type. The last two belong to standard nodes that outlive
  // the folder, so a leftover there would point to a node that is gone.
  EXPECT_FALSE(Find(StringId("Temporary")).is_set());
  EXPECT_FALSE(Contains(TargetsOf(*Find(NumericId(85, 0)), 35), "ns=1;s=Temporary"));
  EXPECT_FALSE(Contains(TargetsOf(*Find(NumericId(61, 0)), 40, true), "ns=1;s=Temporary"));
}

}  // namespace
}  // namespace builders_test
