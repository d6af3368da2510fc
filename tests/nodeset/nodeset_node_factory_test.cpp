/*
 * Checks the factory that turns parsed nodeset records into address space nodes and references,
 * and that maps a document's URI tables to the server's. The tests build small records by hand
 * with Id and ObjectRecord, hand them to a factory and compare both the returned status and what
 * Find or CountReferences then sees in the space. Cases that need nodes make their own empty
 * address space, so no state passes between tests. The URI matching and value comparison cases
 * work without any address space.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "nodeset/nodeset_node_factory.h"
#include "nodeset/xml_node_ref.h"
#include "nodeset/xml_nodeset_record.h"
#include "nodeset/xml_ua_object.h"
#include "nodeset/xml_ua_variable.h"
#include "tests/nodeset/nodeset_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/node_id_numeric.h"
#include "types/qualified_name.h"
#include "types/status_code.h"

namespace {

using namespace travo;
using nodeset_test::CountReferences;
using nodeset_test::Find;

// The identifier comes first here, while Initialise takes the namespace index first. The namespace
// defaults to 1, so standard nodes need an explicit 0, as in Id(47, 0).
IntrusivePtr_t<const NodeId_t> Id(uint32_t identifier, uint16_t namespaceIndex = 1)
{
  IntrusivePtr_t<NodeIdNumeric_t> nodeId(new SafeRefCount_t<NodeIdNumeric_t>());
  nodeId->Initialise(namespaceIndex, identifier);
  return nodeId;
}

// A null name leaves BrowseName unset rather than empty, which is how the tests reach the failure
// for a record without one.
IntrusivePtr_t<XmlUAObject_t> ObjectRecord(uint32_t identifier, const char* name)
{
  IntrusivePtr_t<XmlUAObject_t> record(new SafeRefCount_t<XmlUAObject_t>());
  record->NodeId() = Id(identifier);
  if (name != nullptr) {
    record->BrowseName() = new SafeRefCount_t<QualifiedName_t>();
    record->BrowseName()->Name().CopyFrom(name);
  }
  return record;
}

TEST(NodesetNodeFactory, CreationNeedsARecordAndAnAddressSpace)
{
  // With no address space a valid record gives BadUnexpectedError, but an unset record still gives
  // BadInvalidArgument: the argument error wins when both are wrong.
  NodesetNodeFactory_t detached(nullptr, true);
  IntrusivePtr_t<INode_t> node;
  EXPECT_EQ(detached.CreateObject(ObjectRecord(1, "A"), node).Value(), BadUnexpectedError);
  EXPECT_EQ(detached.CreateObject(IntrusivePtr_t<XmlUAObject_t>(), node).Value(), BadInvalidArgument);
  EXPECT_EQ(detached.VerifyObject(ObjectRecord(1, "A")).Value(), BadUnexpectedError);
  // Neither failed call may leave a node in the out parameter.
  EXPECT_FALSE(node.is_set());

  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  NodesetNodeFactory_t factory(space.get(), true);
  // A record without a browse name fails after its node was made; nothing is undone.
  EXPECT_EQ(factory.CreateObject(ObjectRecord(2, nullptr), node).Value(), BadInvalidArgument);
  EXPECT_TRUE(Find(*space, 2, 1).is_set());
  ASSERT_EQ(factory.CreateObject(ObjectRecord(3, "C"), node).Value(), Good);
  // The out parameter must be the very node the space holds, not a second object with the same
  // NodeId.
  EXPECT_EQ(node.get(), Find(*space, 3, 1).get());
  EXPECT_EQ(factory.VerifyObject(ObjectRecord(3, "C")).Value(), Good);
  // Verification compares contents as well as existence. Node 3 exists with the name C, so Other
  // is refused, and the status is the same as for node 4, which does not exist at all. Callers
  // cannot tell the two cases apart by the code.
  EXPECT_EQ(factory.VerifyObject(ObjectRecord(3, "Other")).Value(), BadInternalError);
  EXPECT_EQ(factory.VerifyObject(ObjectRecord(4, "Missing")).Value(), BadInternalError);
}

// A reference whose type is known only by NodeId to a resolved target is still made,
// by the two NodeIds, rather than dropped.
TEST(NodesetNodeFactory, AReferenceWithAnUnresolvedTypeIsMadeByNodeId)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  NodesetNodeFactory_t factory(space.get(), true);
  IntrusivePtr_t<INode_t> source;
  IntrusivePtr_t<INode_t> target;
  ASSERT_EQ(factory.CreateObject(ObjectRecord(1, "A"), source).Value(), Good);
  ASSERT_EQ(factory.CreateObject(ObjectRecord(2, "B"), target).Value(), Good);
  // The space holds just the two objects, so there is no node for reference type 47. The record
  // therefore carries a TypeId without a resolved type, next to a target that is resolved.
  IntrusivePtr_t<XmlNodesetRecord_t> reference(new SafeRefCount_t<XmlNodesetRecord_t>());
  reference->TypeId() = Id(47, 0);
  reference->TargetNode() = target;
  EXPECT_EQ(factory.AddReference(source, reference).Value(), Good);
  // The final false asks for forward references: from node 1, type 47 in namespace 0, to node 2 in
  // namespace 1.
  EXPECT_EQ(CountReferences(*source, 47, 2, 1, false), 1u);
  // Adding it again finds it.
  EXPECT_EQ(factory.AddReference(source, reference).Value(), Good);
  EXPECT_EQ(CountReferences(*source, 47, 2, 1, false), 1u);

  // A record with neither type nor target leaves nothing to build a reference from. That is a
  // different failure from the unset source node below, which is refused as a bad argument
  // although its reference is usable.
  IntrusivePtr_t<XmlNodesetRecord_t> empty(new SafeRefCount_t<XmlNodesetRecord_t>());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(factory.AddReference(source, empty).Value(), BadUnexpectedError);
  EXPECT_EQ(factory.AddReferenceAndInverse(IntrusivePtr_t<INode_t>(), reference).Value(), BadInvalidArgument);
}

// A field missing on one side counts as no difference, so a value compared with an empty
// DataValue_t, or with a null pointer, is Good. Two values that are both present must match, and
// so must two status codes.
TEST(NodesetNodeFactory, DataValuesDifferOnlyWhereBothHoldAField)
{
  IntrusivePtr_t<DataValue_t> one(new SafeRefCount_t<DataValue_t>());
  IntrusivePtr_t<DataValue_t> other(new SafeRefCount_t<DataValue_t>());
  IntrusivePtr_t<DataValue_t> empty(new SafeRefCount_t<DataValue_t>());
  one->Value() = new SafeRefCount_t<Int32_t>();
  other->Value() = new SafeRefCount_t<Int32_t>();
  // Changes just the second value to 2; the first keeps what a new Int32_t holds, so the pair
  // differs.
  RuntimeCast<Int32_t*>(other->Value().get())->Value(2);
  EXPECT_EQ(NodesetNodeFactory_t::CompareDataValues(one.get(), one.get()).Value(), Good);
  EXPECT_EQ(NodesetNodeFactory_t::CompareDataValues(one.get(), empty.get()).Value(), Good);
  EXPECT_EQ(NodesetNodeFactory_t::CompareDataValues(nullptr, one.get()).Value(), Good);
  EXPECT_EQ(NodesetNodeFactory_t::CompareDataValues(one.get(), other.get()).Value(), BadInternalError);
  IntrusivePtr_t<DataValue_t> good(new SafeRefCount_t<DataValue_t>());
  IntrusivePtr_t<DataValue_t> bad(new SafeRefCount_t<DataValue_t>());
  good->StatusCode() = new SafeRefCount_t<StatusCode_t>();
  bad->StatusCode() = new SafeRefCount_t<StatusCode_t>();
  *bad->StatusCode() = uint32_t(BadNoData);
  EXPECT_EQ(NodesetNodeFactory_t::CompareDataValues(good.get(), bad.get()).Value(), BadInternalError);
}

// Copies the map into a vector so that a whole map is compared, and printed on failure, in one
// expectation.
std::vector<uint32_t> MapOf(const Array_t<uint32_t>& map)
{
  std::vector<uint32_t> entries;
  for (int32_t i = 0; i < map.Size(); ++i) entries.push_back(map[uint32_t(i)]);
  return entries;
}

// Each URI gets its own string object and goes to the tail, so the list keeps the document's
// order, on which the index mapping depends.
void AddUri(IntrusiveList_t<String_t>& list, const char* uri)
{
  IntrusivePtr_t<String_t> text(new SafeRefCount_t<String_t>());
  text->CopyFrom(uri);
  list.AddToTail(text);
}

TEST(NodesetNodeFactory, KnownUrisKeepTheirIndexAndNewOnesFollowInOrder)
{
  NodesetNodeFactory_t factory(nullptr, false);
  IntrusivePtr_t<ArrayUA_t<String_t>> known(new SafeRefCount_t<ArrayUA_t<String_t>>());
  const char* const table[] = {"ua", "a", "b", "c"};
  known->Initialise(4);
  for (uint32_t i = 0; i < 4; ++i) {
    (*known)[i] = new SafeRefCount_t<String_t>();
    (*known)[i]->CopyFrom(table[i]);
  }
  IntrusiveList_t<String_t> document;
  for (const char* uri : {"c", "new1", "a", "new2"}) AddUri(document, uri);
  Array_t<uint32_t> map;
  // Five entries with new indexes starting at 4: entry 0 stays 0, and entries 1 to 4 get 4, 5, 6
  // and 7.
  ASSERT_EQ(factory.InitialiseNamespaceMap(map, 5, 4).Value(), Good);
  EXPECT_EQ(MapOf(map), (std::vector<uint32_t>{0, 4, 5, 6, 7}));
  // Document URI n sets map entry n, counting from 1. The known table has c at 3 and a at 1, so
  // those entries become 3 and 1. The two new URIs take the free indexes after the four known ones
  // in document order: new1 gets 4 and new2 gets 5.
  ASSERT_EQ(factory.MatchUris(*known, document, map, NodesetNodeFactory_t::kRemap).Value(), Good);
  EXPECT_EQ(MapOf(map), (std::vector<uint32_t>{0, 3, 4, 1, 5}));
  // Removal follows remapping because it shortens the list: the known c and a go, and positions in
  // what is left no longer match the map's entries.
  ASSERT_EQ(factory.MatchUris(*known, document, map, NodesetNodeFactory_t::kRemove).Value(), Good);
  ASSERT_EQ(document.Count(), 2u);
  EXPECT_EQ(nodeset_test::TextOf(*document.GetAt(0)), "new1");
  EXPECT_EQ(nodeset_test::TextOf(*document.GetAt(1)), "new2");
  // An empty known table is refused, even with URIs left in the document list.
  ArrayUA_t<String_t> none;
  EXPECT_EQ(factory.MatchUris(none, document, map, NodesetNodeFactory_t::kRemove).Value(), BadInvalidArgument);
}

TEST(NodesetNodeFactory, TheUriTableVariablesAreKnownOnlyOnceTheyExist)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  NodesetNodeFactory_t factory(space.get(), true);
  NodeIdNumeric_t serverArray(0, 2254);
  NodeIdNumeric_t other(0, 2256);
  EXPECT_EQ(factory.IsKnownUriArrayVariable(serverArray).Value(), BadNodeIdUnknown);
  IntrusivePtr_t<XmlUAVariable_t> record(new SafeRefCount_t<XmlUAVariable_t>());
  // Namespace 0 must be given here, or the record would describe another node than serverArray.
  record->NodeId() = Id(2254, 0);
  record->BrowseName() = new SafeRefCount_t<QualifiedName_t>();
  IntrusivePtr_t<INode_t> node;
  ASSERT_EQ(factory.CreateVariable(record, node).Value(), Good);
  ASSERT_TRUE(node.is_set());
  EXPECT_EQ(factory.IsKnownUriArrayVariable(serverArray).Value(), Good);
  EXPECT_EQ(factory.IsKnownUriArrayVariable(other).Value(), BadNodeIdUnknown);
  // A second element for it is skipped, whatever the check-existing flag says.
  IntrusivePtr_t<INode_t> again;
  EXPECT_EQ(factory.CreateVariable(record, again).Value(), Good);
  // Good does not promise a node: for a skipped element the holder stays unset, so a caller has to
  // test it before use.
  EXPECT_FALSE(again.is_set());
  // Writing the tables needs both variables.
  AddUri(factory.NamespaceUris(), "http://opcfoundation.org/UA/");
  AddUri(factory.ServerUris(), "urn:me");
  // Variable 2254 exists by now but 2255 was never created, so the update is refused although both
  // URI lists have an entry.
  EXPECT_EQ(factory.UpdateUriArrays().Value(), BadNodeIdUnknown);
}

// An unset reference and a reference to an absent node fail with different codes. The default data
// type is answered even though this space has no nodes.
TEST(NodesetNodeFactory, DeletingAnUnknownNodeIsRefused)
{
  IntrusivePtr_t<AddressSpace_t> space = nodeset_test::NewAddressSpace();
  NodesetNodeFactory_t factory(space.get(), true);
  IntrusivePtr_t<XmlNodeRef_t> missing(new SafeRefCount_t<XmlNodeRef_t>());
  missing->Node() = Id(5);
  EXPECT_EQ(factory.DeleteNode(missing).Value(), BadNodeIdUnknown);
  EXPECT_EQ(factory.DeleteNode(IntrusivePtr_t<XmlNodeRef_t>()).Value(), BadInvalidArgument);
  IntrusivePtr_t<const NodeId_t> dataType;
  ASSERT_EQ(factory.GetDefaultDataType(dataType).Value(), Good);
  EXPECT_TRUE(*dataType == NodeIdNumeric_t(0, 24));
}

}  // namespace
