// A NodeSet file imported in one call, as a server loads its standard nodes.
#include <gtest/gtest.h>

#include "addressspace/address_space.h"
#include "nodeset/import_nodeset_file.h"
#include "tests/nodeset/nodeset_test_support.h"
#include "tests/support/trace_recorder.h"

namespace {

using namespace travo;

TEST(ImportNodesetFile, BuildsTheFilesNodesOnceAndRefusesThemAgain)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  // Comparing the exact code, rather than testing for success alone, makes a failed import show
  // its reason.
  ASSERT_EQ(ImportNodesetFile(TRAVO_STANDARD_NODES_FILE, *space).Value(), Good);
  EXPECT_EQ(space->EntryCount(), 550u);
  EXPECT_TRUE(nodeset_test::Find(*space, 85).is_set());
  travo_test::TraceRecorder_t recorder;
  // The second import meets node ids that already exist. It must fail, and the unchanged count
  // below shows that it neither added nor removed entries.
  EXPECT_EQ(ImportNodesetFile(TRAVO_STANDARD_NODES_FILE, *space).Value(), BadNodeIdExists);
  EXPECT_EQ(space->EntryCount(), 550u);
}

TEST(ImportNodesetFile, WithoutAFileNothingIsBuilt)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  travo_test::TraceRecorder_t recorder;
  // Only failure is required for a missing file, not a particular code; a null path, by contrast,
  // must give BadInvalidArgument.
  EXPECT_TRUE(ImportNodesetFile("no/such/NodeSet.xml", *space).IsBad());
  EXPECT_EQ(ImportNodesetFile(nullptr, *space).Value(), BadInvalidArgument);
  // Checked after both calls, so neither failure may leave a node behind.
  EXPECT_EQ(space->EntryCount(), 0u);
}

}  // namespace
