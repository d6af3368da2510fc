/*
 * Sets up a small Server object in an address space, with a configuration that points to it, for
 * the builder tests. The tables of variables, objects and types are turned into nodes first, and
 * the references follow once both of their ends exist. The configuration is filled last with
 * recognisable settings. The tests then look nodes up by number and read values through helpers
 * that prefer a stored value and fall back on the variable's reader. Teardown has to release the
 * configuration's references, because configuration, address space and readers hold one another.
 */
#include "tests/serverobject/server_object_fixture.h"

#include "addressspace/i_iterator.h"
#include "addressspace/i_reference.h"
#include "helpers/address_space_utilities.h"
#include "runtime/array_ref.h"
#include "types/array_ua.h"
#include "types/diagnostic_info.h"
#include "types/qualified_name.h"
#include "types/server_status_structures.h"
#include "types/string.h"
#include "types/timestamps_to_return.h"

namespace serverobject_test {

// The ids are numbers in namespace 0. For a new row, the parent must be another row or one of
// kObjects in SetUp, or its reference cannot be created. The data type should be in kDataTypes,
// since the type checks climb that tree.
const std::vector<ServerVariable_t> kServerVariables = {
    {2256, 2253, 47, "ServerStatus", 862, -1},
    {2257, 2256, 47, "StartTime", 294, -1},
    {2258, 2256, 47, "CurrentTime", 294, -1},
    {2259, 2256, 47, "State", 852, -1},
    {2260, 2256, 47, "BuildInfo", 338, -1},
    {2261, 2260, 47, "ProductName", 12, -1},
    {2262, 2260, 47, "ProductUri", 12, -1},
    {2263, 2260, 47, "ManufacturerName", 12, -1},
    {2264, 2260, 47, "SoftwareVersion", 12, -1},
    {2265, 2260, 47, "BuildNumber", 12, -1},
    {2266, 2260, 47, "BuildDate", 294, -1},
    {2992, 2256, 47, "SecondsTillShutdown", 7, -1},
    {2993, 2256, 47, "ShutdownReason", 21, -1},
    {2267, 2253, 46, "ServiceLevel", 3, -1},
    {2994, 2253, 46, "Auditing", 1, -1},
    {2269, 2268, 46, "ServerProfileArray", 12, 1},
    {2271, 2268, 46, "LocaleIdArray", 295, 1},
    {2272, 2268, 46, "MinSupportedSampleRate", 290, -1},
    {2735, 2268, 46, "MaxBrowseContinuationPoints", 5, -1},
    {2736, 2268, 46, "MaxQueryContinuationPoints", 5, -1},
    {2737, 2268, 46, "MaxHistoryContinuationPoints", 5, -1},
    {3704, 2268, 46, "SoftwareCertificates", 344, 1},
    {11702, 2268, 46, "MaxArrayLength", 7, -1},
    {11703, 2268, 46, "MaxStringLength", 7, -1},
    {11705, 11704, 46, "MaxNodesPerRead", 7, -1},
    {12165, 11704, 46, "MaxNodesPerHistoryReadData", 7, -1},
    {12166, 11704, 46, "MaxNodesPerHistoryReadEvents", 7, -1},
    {11707, 11704, 46, "MaxNodesPerWrite", 7, -1},
    {12167, 11704, 46, "MaxNodesPerHistoryUpdateData", 7, -1},
    {12168, 11704, 46, "MaxNodesPerHistoryUpdateEvents", 7, -1},
    {11709, 11704, 46, "MaxNodesPerMethodCall", 7, -1},
    {11710, 11704, 46, "MaxNodesPerBrowse", 7, -1},
    {11711, 11704, 46, "MaxNodesPerRegisterNodes", 7, -1},
    {11712, 11704, 46, "MaxNodesPerTranslateBrowsePathsToNodeIds", 7, -1},
    {11713, 11704, 46, "MaxNodesPerNodeManagement", 7, -1},
    {11714, 11704, 46, "MaxMonitoredItemsPerCall", 7, -1},
    {2294, 2274, 46, "EnabledFlag", 1, -1},
    {2289, 2274, 47, "SamplingIntervalDiagnosticsArray", 856, 1},
    {3707, 3706, 47, "SessionDiagnosticsArray", 865, 1},
    {3708, 3706, 47, "SessionSecurityDiagnosticsArray", 868, 1},
    {3709, 2296, 46, "RedundancySupport", 851, -1},
    {11493, 11492, 46, "InputArguments", 296, 1},
    {11494, 11492, 46, "OutputArguments", 296, 1},
};

// Of the 43 variables above, ten are left out: 2257, 2269, 2994, 3704, 3709, 11493 and 11494 get
// stored values, and 2289, 3707 and 3708 are hidden by the build. The write test derives its
// expected number of reports from the size of this list.
const std::vector<uint32_t> kReaderVariables = {
    2256, 2271, 11702, 2735, 2737, 2736, 11703, 2272, 11714, 11710, 12165, 12166, 12167, 12168, 11709, 11713, 11705,
    11711, 11712, 11707, 2294, 2260, 2266, 2265, 2263, 2261, 2262, 2264, 2258, 2992, 2993, 2259, 2267,
};

namespace {

// Each call makes a new object, so ids have to be compared by value and not by pointer.
IntrusivePtr_t<const NodeId_t> Id(uint32_t identifier)
{
  IntrusivePtr_t<NodeIdNumeric_t> id = Make<NodeIdNumeric_t>();
  id->Initialise(0, identifier);
  return id;
}

// ASSERT works only in functions that return void, which is why the result is not returned. A
// failure here does not stop SetUp.
void Name(INode_t& node, const char* name)
{
  IntrusivePtr_t<QualifiedName_t> browseName = Make<QualifiedName_t>();
  ASSERT_TRUE(browseName->Name().CopyFrom(name).IsGood());
  ASSERT_TRUE(node.BrowseName(browseName).IsGood());
  // The node is made visible explicitly, so that a node found hidden after a build was hidden by
  // the build.
  node.Hide(false);
}

IntrusivePtr_t<String_t> Text(const char* text)
{
  IntrusivePtr_t<String_t> value = Make<String_t>();
  // EXPECT is used because ASSERT cannot return from a function that has a result; after a failure
  // the string is returned all the same.
  EXPECT_TRUE(value->CopyFrom(text).IsGood());
  return value;
}

}  // namespace

std::string TextOf(const BaseDataType_t& value)
{
  const String_t* text = RuntimeCast<const String_t*>(&value);
  // A value of another class gives a visible marker, so that it cannot pass for an empty string in
  // a comparison.
  if (text == nullptr) return "<no string>";
  StringView_t view = text->View();
  // A length of zero or less gives an empty string, which also keeps a negative length out of the
  // conversion to size_t.
  if (view.length <= 0) return std::string();
  // The length is passed along, so the text does not need a terminating zero.
  return std::string(reinterpret_cast<const char*>(view.data), size_t(view.length));
}

void ServerObjectTest_t::SetUp()
{
  space = Make<AddressSpace_t>();
  ASSERT_TRUE(space->Initialise(997).IsGood());
  Status_t status;

  // The reference types and their tree.
  for (uint32_t id : {31u, 32u, 33u, 34u, 40u, 44u, 45u, 46u, 47u}) {
    IntrusivePtr_t<IReferenceTypeNode_t> type = space->CreateReferenceTypeNode(Id(id), status);
    ASSERT_TRUE(type.is_set());
    type->Hide(false);
  }
  // Each pair is a subtype and its supertype, so {46, 44} puts 46 below 44. The reference runs
  // from the supertype to the subtype with type 45. The order of the pairs is free, because the
  // loop above has already created all the nodes.
  const uint32_t kReferenceSubtypes[][2] = {{33, 31}, {34, 33}, {44, 34}, {46, 44}, {47, 44},
                                            {45, 34}, {32, 31}, {40, 32}};
  for (const auto& pair : kReferenceSubtypes) {
    ASSERT_TRUE(AddressSpaceUtilities_t::CreateReference(*space, space->FindNode(*Id(pair[1]), status),
                                                         space->FindNode(*Id(pair[0]), status), 45)
                    .IsGood());
  }
  // The data types the variables use, each below its supertype.
  const uint32_t kDataTypes[][2] = {{24, 0},    {1, 24},    {26, 24},   {27, 26},   {28, 26},   {3, 28},
                                    {5, 28},    {7, 28},    {11, 26},   {290, 11},  {12, 24},   {295, 12},
                                    {13, 24},   {294, 13},  {21, 24},   {22, 24},   {29, 24},   {338, 22},
                                    {862, 22},  {296, 22},  {344, 22},  {856, 22},  {865, 22},  {868, 22},
                                    {852, 29},  {851, 29}};
  // Here node and reference are made in the same round, so a supertype must be listed before its
  // subtypes: 13 comes before 294 and 26 before 28.
  for (const auto& pair : kDataTypes) {
    IntrusivePtr_t<IDataTypeNode_t> type = space->CreateDataTypeNode(Id(pair[0]), status);
    ASSERT_TRUE(type.is_set());
    // A supertype of 0 marks the root, 24, which gets no reference.
    if (pair[1] != 0) {
      ASSERT_TRUE(AddressSpaceUtilities_t::CreateReference(*space, space->FindNode(*Id(pair[1]), status),
                                                           IntrusivePtr_t<INode_t>(type), 45)
                      .IsGood());
    }
  }

  // The objects of the Server object, and its one method.
  const struct {
    uint32_t id;
    uint32_t parent;
    const char* name;
  } kObjects[] = {{2253, 0, "Server"},         {2268, 2253, "ServerCapabilities"},
                  {11704, 2268, "OperationLimits"}, {2274, 2253, "ServerDiagnostics"},
                  {3706, 2274, "SessionsDiagnosticsSummary"}, {2296, 2253, "ServerRedundancy"},
                  {11492, 2253, "GetMonitoredItems"}};
  // An object is linked as soon as it is created, so a parent must come before its children, as
  // 2268 does before 11704.
  for (const auto& object : kObjects) {
    IntrusivePtr_t<INode_t> node;
    // 11492 is the one entry that becomes a method node; its argument variables hang below it like
    // those of an object.
    if (object.id == 11492) {
      node = space->CreateMethodNode(Id(object.id), status);
    } else {
      node = space->CreateObjectNode(Id(object.id), status);
    }
    ASSERT_TRUE(node.is_set());
    Name(*node, object.name);
    // Server itself has parent 0 and stays without a link, since the tests reach nodes by their
    // ids.
    if (object.parent != 0) {
      ASSERT_TRUE(
          AddressSpaceUtilities_t::CreateReference(*space, space->FindNode(*Id(object.parent), status), node, 47)
              .IsGood());
    }
  }
  // The variables are created without references at first, so that every parent exists when the
  // next loop links them. Value and reader are left unset for the build to fill.
  for (const ServerVariable_t& variable : kServerVariables) {
    IntrusivePtr_t<IVariableNode_t> node = space->CreateVariableNode(Id(variable.id), status);
    ASSERT_TRUE(node.is_set()) << variable.id;
    Name(*node, variable.name);
    ASSERT_TRUE(node->DataType(Id(variable.dataType)).IsGood());
    ASSERT_TRUE(node->ValueRank(variable.valueRank).IsGood());
  }
  // Parents before children, as a NodeSet lists them.
  for (const ServerVariable_t& variable : kServerVariables) {
    // The row decides between 46 and 47, unlike the objects above, which are all linked with 47.
    ASSERT_TRUE(AddressSpaceUtilities_t::CreateReference(*space, space->FindNode(*Id(variable.parent), status),
                                                         space->FindNode(*Id(variable.id), status),
                                                         variable.referenceType)
                    .IsGood());
  }

  configuration = Make<ServerConfiguration_t>();
  ASSERT_TRUE(configuration->Initialise().IsGood());
  // From here on the configuration holds the address space too. Once a build attaches readers, the
  // cycle closes that TearDown has to break.
  configuration->SetAddressSpace(IntrusivePtr_t<IAddressSpace_t>(space));

  // The five texts all differ, so a reader that returns the wrong field fails its comparison.
  IntrusivePtr_t<BuildInfo_t> buildInfo = Make<BuildInfo_t>();
  ASSERT_TRUE(buildInfo->ProductUri().CopyFrom("urn:travo:product").IsGood());
  ASSERT_TRUE(buildInfo->ManufacturerName().CopyFrom("travo makers").IsGood());
  ASSERT_TRUE(buildInfo->ProductName().CopyFrom("travo server").IsGood());
  ASSERT_TRUE(buildInfo->SoftwareVersion().CopyFrom("1.2.3").IsGood());
  ASSERT_TRUE(buildInfo->BuildNumber().CopyFrom("456").IsGood());
  buildInfo->BuildDate().Value(132000000000000000LL);
  configuration->SetBuildInfo(buildInfo);

  IntrusivePtr_t<ArrayUA_t<String_t>> locales = Make<ArrayUA_t<String_t>>();
  // The array needs its size before elements can be assigned.
  ASSERT_TRUE(locales->Initialise(2).IsGood());
  (*locales)[0] = Text("en");
  (*locales)[1] = Text("de-AT");
  configuration->SetLocaleIdArray(locales);

  // The builder tests expect these numbers literally, so a change here needs the same change
  // there: 1001 is expected at 11702 and 2001 at 11705.
  configuration->SetMaxArrayLength(1001);
  configuration->SetMaxStringLength(1002);
  configuration->SetMaxBrowseContinuationPoints(11);
  configuration->SetMaxQueryContinuationPoints(12);
  configuration->SetMaxHistoryContinuationPoints(13);
  configuration->SetMinSupportedSampleRate(50);
  configuration->SetMaxNodesPerRead(2001);
  configuration->SetMaxNodesPerHistoryReadData(2002);
  configuration->SetMaxNodesPerHistoryReadEvents(2003);
  configuration->SetMaxNodesPerWrite(2004);
  configuration->SetMaxNodesPerHistoryUpdateData(2005);
  configuration->SetMaxNodesPerHistoryUpdateEvents(2006);
  configuration->SetMaxNodesPerMethodCall(2007);
  configuration->SetMaxNodesPerBrowse(2008);
  configuration->SetMaxNodesPerRegisterNodes(2009);
  configuration->SetMaxNodesPerTranslateBrowsePathsToNodeIds(2010);
  configuration->SetMaxNodesPerNodeManagement(2011);
  configuration->SetMaxMonitoredItemsPerCall(2012);
}

// GoogleTest runs this even when SetUp stopped early, so the configuration may not exist yet.
void ServerObjectTest_t::TearDown()
{
  // The readers hold the configuration that holds the address space that holds them.
  if (configuration.is_set()) configuration->ReleaseAllReferences();
}

// The status is dropped, so a caller learns of a failed lookup from the null pointer alone. Many
// tests dereference the result at once and therefore need the variable to exist.
IntrusivePtr_t<IVariableNode_t> ServerObjectTest_t::VariableNode(uint32_t id)
{
  Status_t status;
  return space->FindVariableNode(*Id(id), status);
}

// Unlike VariableNode, this looks for a node of any class, which is what the tests need after
// ReplaceByObject.
IntrusivePtr_t<INode_t> ServerObjectTest_t::Node(uint32_t id)
{
  Status_t status;
  return space->FindNode(*Id(id), status);
}

IntrusivePtr_t<DataValue_t> ServerObjectTest_t::ReadValue(uint32_t id, Status_t& status, bool sourceTimestamp)
{
  IntrusivePtr_t<DataValue_t> result;
  IntrusivePtr_t<IVariableNode_t> node = VariableNode(id);
  // A missing node gives a status and an empty result, so the caller can check for it without
  // dereferencing null.
  if (!node.is_set()) {
    status = BadNodeIdUnknown;
    return result;
  }
  // A stored value is read as it is, as a client's read does.
  IntrusivePtr_t<const DataValue_t> stored = node->Value();
  if (stored.is_set()) {
    // The stored value is const and belongs to the node, so the caller gets a copy. In this branch
    // the sourceTimestamp argument has no effect.
    result = Make<DataValue_t>();
    status = result->CopyFrom(*stored);
    return result;
  }
  IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
  TimestampsToReturn_t timestamps(sourceTimestamp ? TimestampsToReturn_t::Source : TimestampsToReturn_t::Server);
  // Neither locales nor an index range are passed, so the reader is asked for the whole value.
  status = node->ReadValue(0, timestamps, IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                           IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0, result, diagnosticInfo);
  return result;
}

IntrusivePtr_t<BaseDataType_t> ServerObjectTest_t::ValueOf(uint32_t id)
{
  Status_t status;
  IntrusivePtr_t<DataValue_t> dataValue = ReadValue(id, status);
  // A failed read is recorded under its id, but the function still returns; the result may be
  // null.
  EXPECT_TRUE(status.IsGood()) << id;
  if (!dataValue.is_set()) return IntrusivePtr_t<BaseDataType_t>();
  // The returned pointer shares ownership, so the value outlives the DataValue_t that is released
  // here.
  return dataValue->Value();
}

void ServerObjectTest_t::ReplaceByObject(uint32_t id)
{
  // The old node has to go first to free its id for the object.
  ASSERT_TRUE(space->RemoveNode(*Id(id)).IsGood());
  Status_t status;
  IntrusivePtr_t<IObjectNode_t> object = space->CreateObjectNode(Id(id), status);
  ASSERT_TRUE(object.is_set());
  // The object gets no name and no references from here, just its id and visibility. The tests
  // rely on the latter to see that the build did not hide it.
  object->Hide(false);
}

// References of any type count, so the tests need not know whether a child is a component or a
// property. The parent must exist, because its node is used without a check.
bool ServerObjectTest_t::ParentLists(uint32_t parent, uint32_t child)
{
  IntrusivePtr_t<INode_t> node = Node(parent);
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node->ReferencesIterator(status);
  for (IntrusivePtr_t<IReference_t> reference = references->First(); reference.is_set();
       reference = references->Next()) {
    IntrusivePtr_t<const NodeId_t> target = reference->TargetNodeId();
    // An inverse reference would name a parent of this node, not a child, so it is skipped.
    if (!reference->IsInverse() && target.is_set() && *target == *Id(child)) return true;
  }
  return false;
}

}  // namespace serverobject_test
