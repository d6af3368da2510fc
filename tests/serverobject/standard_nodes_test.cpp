// The Server object of the standard nodes file, imported as the example server does.
#include <gtest/gtest.h>

#include "addressspace/address_space.h"
#include "addressspace/i_iterator.h"
#include "addressspace/i_reference.h"
#include "core/i_user_permissions.h"
#include "helpers/address_space_utilities.h"
#include "nodeset/create_xml_nodeset_io.h"
#include "nodeset/i_xml_nodeset_io.h"
#include "platform/std_file.h"
#include "runtime/array_ref.h"
#include "serverobject/server_object_builder.h"
#include "tests/serverobject/server_object_fixture.h"
#include "types/diagnostic_info.h"
#include "types/server_status_structures.h"
#include "types/string.h"
#include "types/timestamps_to_return.h"

namespace {

using namespace serverobject_test;
typedef AddressSpaceUtilities_t U;

class StandardNodesTest : public ::testing::Test {
protected:
  // The import comes first because the builder binds to nodes that must already exist. Each step
  // asserts, so a file that cannot be opened or imported ends the setup there and the test body is
  // not run.
  void SetUp() override
  {
    space = Make<AddressSpace_t>();
    ASSERT_TRUE(space->Initialise(9973).IsGood());
    IntrusivePtr_t<String_t> path = Make<String_t>();
    ASSERT_TRUE(path->CopyFrom(TRAVO_STANDARD_NODES_FILE).IsGood());
    IntrusivePtr_t<StdFile_t> file = Make<StdFile_t>();
    ASSERT_TRUE(file->Initialise(false, path).IsGood());
    Status_t status;
    IntrusivePtr_t<IXmlNodesetIO_t> importer = CreateXmlNodesetIO(true, status);
    ASSERT_TRUE(importer.is_set());
    ASSERT_TRUE(importer->Import(*file, *space).IsGood());

    configuration = Make<ServerConfiguration_t>();
    ASSERT_TRUE(configuration->Initialise().IsGood());
    configuration->SetAddressSpace(IntrusivePtr_t<IAddressSpace_t>(space));
    IntrusivePtr_t<BuildInfo_t> buildInfo = Make<BuildInfo_t>();
    ASSERT_TRUE(buildInfo->ProductName().CopyFrom("travo server").IsGood());
    // Without a build info the readers that depend on it would answer BadConfigurationError and
    // the reads below would fail. Only the product name is filled in; the other fields keep what
    // they were made with.
    configuration->SetBuildInfo(buildInfo);
  }
  void TearDown() override
  {
    // googletest calls TearDown even when SetUp stopped at a failed assertion, and then the
    // configuration may not have been made yet.
    if (configuration.is_set()) configuration->ReleaseAllReferences();
  }

  IntrusivePtr_t<IVariableNode_t> Variable(uint32_t id)
  {
    Status_t status;
    return space->FindVariableNode(NodeIdNumeric_t(0, id), status);
  }

  IntrusivePtr_t<ServerConfiguration_t> configuration;
  IntrusivePtr_t<AddressSpace_t> space;
};

TEST_F(StandardNodesTest, EveryServerVariableServesAValueOfItsDataType)
{
  ASSERT_TRUE(ServerObjectBuilder_t::BuildServerObject(configuration).IsGood());
  for (const ServerVariable_t& declared : kServerVariables) {
    // These three are the diagnostics arrays, which the next test expects to be hidden, so no
    // value is asked of them.
    if (declared.id == 2289 || declared.id == 3707 || declared.id == 3708) continue;
    SCOPED_TRACE(declared.name);
    IntrusivePtr_t<IVariableNode_t> node = Variable(declared.id);
    ASSERT_TRUE(node.is_set());
    IntrusivePtr_t<const DataValue_t> stored = node->Value();
    IntrusivePtr_t<DataValue_t> read;
    // A variable gets its value in one of two ways: stored in the node, or computed by a bound
    // reader, in which case the node holds none. Reading just in the second case lets the same
    // checks below serve both.
    if (!stored.is_set()) {
      IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
      ASSERT_TRUE(node->ReadValue(0, TimestampsToReturn_t(TimestampsToReturn_t::Neither),
                                  IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                  IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0, read, diagnosticInfo)
                      .IsGood());
      stored = read;
    }
    ASSERT_TRUE(stored->Value().is_set());
    uint16_t namespaceIndex = 0;
    NodeIdNumeric_t valueType(0, stored->Value()->TypeId(namespaceIndex));
    ASSERT_TRUE(node->DataType().is_set());
    // The declared type may be narrower than the value's: a variable declared as UtcTime, say,
    // carries a plain DateTime. So the node's type has to be the value's type or derive from it,
    // and not the other way round.
    EXPECT_TRUE(U::IsSubtypeOf(*node->DataType(), valueType, *space))
        << "a value of type " << valueType.Identifier().Value();
    // A value rank of 1 or more declares an array of that many dimensions, and -1 a scalar, so the
    // value must be an array in just the first case.
    EXPECT_EQ(node->ValueRank() >= 1, stored->Value()->IsArray());
  }
}

TEST_F(StandardNodesTest, DiagnosticsArraysLeaveTheBrowsedTree)
{
  ASSERT_TRUE(ServerObjectBuilder_t::BuildServerObject(configuration).IsGood());
  // Pairs of a parent and the child that must no longer be reachable from it. The second parent
  // has two such children.
  const uint32_t kArrays[][2] = {{2274, 2289}, {3706, 3707}, {3706, 3708}};
  for (const auto& pair : kArrays) {
    SCOPED_TRACE(pair[1]);
    EXPECT_TRUE(Variable(pair[1])->Hide());
    Status_t status;
    IntrusivePtr_t<INode_t> parent = space->FindNode(NodeIdNumeric_t(0, pair[0]), status);
    ASSERT_TRUE(parent.is_set());
    IntrusivePtr_t<const IIterator_t<IReference_t>> references = parent->ReferencesIterator(status);
    for (IntrusivePtr_t<IReference_t> reference = references->First(); reference.is_set();
         reference = references->Next()) {
      IntrusivePtr_t<const NodeId_t> target = reference->TargetNodeId();
      // Hiding the node is not enough: the parent's forward reference must be gone too. Inverse
      // references and those without a target do not count.
      EXPECT_FALSE(!reference->IsInverse() && target.is_set() && *target == NodeIdNumeric_t(0, pair[1]));
    }
  }
}

}  // namespace
