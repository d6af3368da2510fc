/*
 * Checks the blocks of a nodeset document that change an address space: adding and deleting nodes
 * and references. A test builds a document text, imports it into a new address space, and then
 * looks at the import status, the nodes and references that exist, and the failures a trace
 * recorder collected. Two kinds of failure are told apart: some changes are recorded while the
 * import goes on, others end it with a bad status. Order matters throughout, because change blocks
 * take effect before the references written inside the node elements are made.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/nodeset/nodeset_test_support.h"
#include "tests/support/trace_recorder.h"

namespace {

using namespace travo;
using nodeset_test::CountAllReferences;
using nodeset_test::CountReferences;
using nodeset_test::Document;
using nodeset_test::Find;
using nodeset_test::ImportText;
using nodeset_test::ReferenceTypes;

// The Organizes reference (i=35) from One to Two is written in One alone; Two lists none.
const std::string kTwoObjects =
    "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:One\"><References><Reference ReferenceType=\"i=35\">ns=1;i=2"
    "</Reference></References></UAObject><UAObject NodeId=\"ns=1;i=2\" BrowseName=\"1:Two\"/>";

// A change that fails is recorded and the block goes on.
TEST(XmlNodesetIOChanges, NodesToAddCreatesEveryNodeThatCanBeCreated)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  travo_test::TraceRecorder_t recorder;
  // The second element repeats the id of the first and fails with BadNodeIdExists, yet the import
  // is Good and the third node is made. The recorder has to exist before the import to catch that
  // report.
  ASSERT_EQ(ImportText(Document("<NodesToAdd><UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:First\"/>"
                                "<UAObject NodeId=\"ns=1;i=1\" BrowseName=\"1:Again\"/>"
                                "<UAObject NodeId=\"ns=1;i=3\" BrowseName=\"1:Third\"/></NodesToAdd>"),
                       *space)
                .Value(),
            Good);
  EXPECT_TRUE(Find(*space, 1, 1).is_set());
  EXPECT_TRUE(Find(*space, 3, 1).is_set());
  EXPECT_EQ(recorder.CountReports(BadNodeIdExists), 1u);
}

TEST(XmlNodesetIOChanges, ReferencesToAddAndDeleteChangeExistingNodes)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  ASSERT_EQ(ImportText(Document(ReferenceTypes() + kTwoObjects +
                                "<ReferencesToAdd><Reference Source=\"ns=1;i=2\" ReferenceType=\"i=47\">ns=1;i=1"
                                "</Reference></ReferencesToAdd>"
                                "<ReferencesToDelete><Reference Source=\"ns=1;i=1\" ReferenceType=\"i=35\">ns=1;i=2"
                                "</Reference></ReferencesToDelete>"),
                       *space)
                .Value(),
            Good);
  IntrusivePtr_t<INode_t> one = Find(*space, 1, 1);
  IntrusivePtr_t<INode_t> two = Find(*space, 2, 1);
  // The added reference runs from node 2 to node 1, so Two holds it forward and One holds the
  // matching inverse. The last argument selects the inverse direction.
  EXPECT_EQ(CountReferences(*two, 47, 1, 1, false), 1u);
  EXPECT_EQ(CountReferences(*one, 47, 2, 1, true), 1u);
  // The change blocks run in the first pass, before the node elements' own references
  // exist: the Organizes reference to delete was not there yet, and stands afterwards.
  EXPECT_EQ(CountReferences(*one, 35, 2, 1, false), 1u);
}

TEST(XmlNodesetIOChanges, AFailingReferenceChangeIsRecordedAndTheBlockGoesOn)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  travo_test::TraceRecorder_t recorder;
  // The block to delete names a reference that does not exist, and the first one to add uses i=33,
  // HierarchicalReferences, which OPC UA defines as abstract. The valid HasProperty reference
  // (i=46) comes last, so finding it shows that the earlier entries did not stop the work.
  ASSERT_EQ(ImportText(Document(ReferenceTypes() + kTwoObjects +
                                "<ReferencesToDelete><Reference Source=\"ns=1;i=2\" ReferenceType=\"i=46\">ns=1;i=1"
                                "</Reference></ReferencesToDelete>"
                                "<ReferencesToAdd><Reference Source=\"ns=1;i=1\" ReferenceType=\"i=33\">ns=1;i=2"
                                "</Reference><Reference Source=\"ns=1;i=1\" ReferenceType=\"i=46\">ns=1;i=2"
                                "</Reference></ReferencesToAdd>"),
                       *space)
                .Value(),
            Good);
  EXPECT_EQ(recorder.CountReports(BadReferenceNotAllowed), 1u);
  EXPECT_EQ(CountReferences(*Find(*space, 1, 1), 46, 2, 1, false), 1u);
}

TEST(XmlNodesetIOChanges, ChangesNamingUnknownNodesEndTheImport)
{
  struct Case {
    const char* what;
    std::string block;
    uint32_t expected;
  };
  // These entries end the import with their own status instead of being recorded: a source node
  // that does not exist, a missing Source attribute, and an identifier that cannot be parsed. The
  // block follows the two objects, so the nodes it could name are already there.
  const Case cases[] = {
      {"unknown source", "<ReferencesToAdd><Reference Source=\"ns=1;i=9\" ReferenceType=\"i=47\">ns=1;i=1</Reference>"
                         "</ReferencesToAdd>",
       BadNodeIdUnknown},
      {"source missing", "<ReferencesToAdd><Reference ReferenceType=\"i=47\">ns=1;i=1</Reference></ReferencesToAdd>",
       BadInvalidArgument},
      {"malformed node to delete", "<NodesToDelete><Node>ns=1;q=2</Node></NodesToDelete>", BadDecodingError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    EXPECT_EQ(ImportText(Document(ReferenceTypes() + kTwoObjects + c.block), *space).Value(), c.expected);
  }
}

TEST(XmlNodesetIOChanges, NodesToDeleteRemovesTheNodeAndItsInverseReferences)
{
  const std::string first = Document(ReferenceTypes() + kTwoObjects);
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  ASSERT_EQ(ImportText(first, *space).Value(), Good);
  // One starts with its single reference to Two, which gives the later count of 0 its meaning.
  ASSERT_EQ(CountAllReferences(*Find(*space, 1, 1)), 1u);
  // Created after the first import, so its counts cover the second one alone.
  travo_test::TraceRecorder_t recorder;
  // The three entries meet three outcomes in order: i=2 is deleted, i=77 does not exist and is
  // recorded, and "maybe" is no boolean, so the third ends the import before node 1 is removed.
  ASSERT_EQ(ImportText(Document("<NodesToDelete><Node>ns=1;i=2</Node><Node>ns=1;i=77</Node>"
                                "<Node DeleteReverseReferences=\"maybe\">ns=1;i=1</Node></NodesToDelete>"),
                       *space, false)
                .Value(),
            BadDecodingError);
  // The deletion made before the error is not undone, and it also took the reference that One held
  // to Two.
  EXPECT_FALSE(Find(*space, 2, 1).is_set());
  EXPECT_EQ(CountAllReferences(*Find(*space, 1, 1)), 0u);
  // The unknown node was recorded as a failed change before the malformed entry ended the block.
  EXPECT_EQ(recorder.CountReports(BadNodeIdUnknown), 1u);
}

// A node is checked against its element when it is made; one that a change block took
// away, or put another in its place, is checked again against what stands at the end.
TEST(XmlNodesetIOChanges, ANodeTakenOrReplacedBeforeTheEndIsCheckedAgainstItsElement)
{
  const std::string organised =
      "<UAObject NodeId=\"ns=1;i=5\" BrowseName=\"1:Kept\"><References><Reference ReferenceType=\"i=35\">"
      "ns=1;i=6</Reference></References></UAObject><UAObject NodeId=\"ns=1;i=6\" BrowseName=\"1:Child\"/>";
  // This block has to stand before the NodesToAdd block in the rows below. With node 5 still
  // present, adding it again would fail as a duplicate.
  const std::string remove = "<NodesToDelete><Node>ns=1;i=5</Node></NodesToDelete>";
  struct Case {
    const char* what;
    std::string body;
    uint32_t expected;
    bool standsAtTheEnd;
  };
  // The rows vary one thing at a time against the node element: the node is missing, lacks its
  // reference, has another name, or equals the element in both. The replacement that matches
  // passes, so deleting and adding again is not an error in itself; what stands at the end counts.
  const Case cases[] = {
      {"taken away", "<UAObject NodeId=\"ns=1;i=5\" BrowseName=\"1:Gone\"/>" + remove, BadInternalError, false},
      {"replaced by one without its reference",
       organised + remove + "<NodesToAdd><UAObject NodeId=\"ns=1;i=5\" BrowseName=\"1:Kept\"/></NodesToAdd>",
       BadInternalError, true},
      {"replaced by one of another name",
       organised + remove +
           "<NodesToAdd><UAObject NodeId=\"ns=1;i=5\" BrowseName=\"1:Other\"><References><Reference "
           "ReferenceType=\"i=35\">ns=1;i=6</Reference></References></UAObject></NodesToAdd>",
       BadInternalError, true},
      {"replaced by one just like it",
       organised + remove +
           "<NodesToAdd><UAObject NodeId=\"ns=1;i=5\" BrowseName=\"1:Kept\"><References><Reference "
           "ReferenceType=\"i=35\">ns=1;i=6</Reference></References></UAObject></NodesToAdd>",
       Good, true},
      {"kept", organised, Good, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows reuse ids 5 and 6, so a shared address space would turn the later ones into
    // duplicates.
    IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
    EXPECT_EQ(ImportText(Document(ReferenceTypes() + c.body), *space).Value(), c.expected);
    // A failed final check does not remove the node: in the two rows with a differing replacement
    // the import is bad and node 5 is still found.
    EXPECT_EQ(Find(*space, 5, 1).is_set(), c.standsAtTheEnd);
  }
}

}  // namespace
