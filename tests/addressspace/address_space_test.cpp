/*
 * Tests the address space's node table: creating, finding, aliasing and removing nodes, the
 * listeners told of it, the clean-up at the end of its life and its use from several threads. Most
 * tests run on a fixture that sets up an address space of its own for each of them. Lookups and
 * EntryCount are often checked together, because a node has one entry under its NodeId and another
 * under its alias, and the count includes both.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/address_space.h"
#include "addressspace/node_reference.h"
#include "addressspace/object_node.h"
#include "encoding/storage_buffer.h"
#include "tests/support/failing_new.h"
#include "tests/addressspace/fixtures.h"
#include "tests/support/trace_recorder.h"
#include "types/node_class.h"

namespace {

using namespace as_test;

// The test framework builds a new fixture for each test, so nodes, aliases and listeners do not
// carry over from one test to the next.
class AddressSpaceTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    addressSpace = Make<AddressSpace_t>();
    ASSERT_TRUE(addressSpace->Initialise(101).IsGood());
  }

  IntrusivePtr_t<IObjectNode_t> Object(uint32_t id, bool visible = true)
  {
    Status_t status;
    IntrusivePtr_t<IObjectNode_t> node = addressSpace->CreateObjectNode(Id(id), status);
    EXPECT_TRUE(status.IsGood());
    // Hide(false) lets the lookups with permissions find the node; pass false for visible to leave
    // it as it was created.
    if (node.is_set() && visible) node->Hide(false);
    return node;
  }

  IntrusivePtr_t<AddressSpace_t> addressSpace;
  // Answers the visibility question in the checked lookups. Unchanged, it lets the user see a
  // node; the table of refusals below sets its fields.
  Permissions_t permissions;
};

// Both the zero and the negative count must be refused, and the refused address space must stay
// unusable: creating a node in it yields neither a node nor a good status. The call without an
// argument shows that the default count is accepted.
TEST(AddressSpaceInitialise, BucketCountMustBePositive)
{
  travo_test::TraceRecorder_t recorder;
  for (int32_t count : {0, -1}) {
    SCOPED_TRACE(count);
    IntrusivePtr_t<AddressSpace_t> addressSpace = Make<AddressSpace_t>();
    EXPECT_EQ(BadInvalidArgument, addressSpace->Initialise(count).Value());
    Status_t status;
    EXPECT_FALSE(addressSpace->CreateObjectNode(Id(1), status).is_set());
    EXPECT_TRUE(status.IsBad());
  }
  IntrusivePtr_t<AddressSpace_t> addressSpace = Make<AddressSpace_t>();
  EXPECT_TRUE(addressSpace->Initialise().IsGood());
  Status_t status;
  EXPECT_TRUE(addressSpace->CreateObjectNode(Id(1), status).is_set());
}

TEST_F(AddressSpaceTest, UnknownNodeIdIsBadNodeIdUnknownInEveryForm)
{
  Status_t status;
  EXPECT_FALSE(addressSpace->FindNode(*Id(5), status).is_set());
  EXPECT_EQ(BadNodeIdUnknown, status.Value());
  const IAddressSpace_t& constSpace = *addressSpace;
  // Setting the status back to Good makes each lookup prove that it writes the error itself; the
  // value left by the one before would otherwise pass the check.
  status = Good;
  EXPECT_FALSE(constSpace.FindNode(*Id(5), status).is_set());
  EXPECT_EQ(BadNodeIdUnknown, status.Value());
  status = Good;
  EXPECT_FALSE(addressSpace->FindNode(*Id(5), permissions, true, status).is_set());
  EXPECT_EQ(BadNodeIdUnknown, status.Value());
  status = Good;
  EXPECT_FALSE(addressSpace->FindVariableNode(*Id(5), status).is_set());
  EXPECT_EQ(BadNodeIdUnknown, status.Value());
}

// A node of another class is no error: the typed finder returns an empty pointer with a good
// status, whereas an unknown NodeId gives BadNodeIdUnknown. Callers must therefore test the
// pointer and not only the status.
TEST_F(AddressSpaceTest, TypedFinderOnAnotherClassIsEmptyAndGood)
{
  IntrusivePtr_t<IObjectNode_t> object = Object(1);
  Status_t status;
  EXPECT_FALSE(addressSpace->FindVariableNode(*Id(1), status).is_set());
  EXPECT_TRUE(status.IsGood());
  EXPECT_FALSE(static_cast<const IAddressSpace_t&>(*addressSpace).FindMethodNode(*Id(1), status).is_set());
  EXPECT_TRUE(status.IsGood());
  EXPECT_FALSE(addressSpace->FindViewNode(*Id(1), permissions, false, status).is_set());
  EXPECT_TRUE(status.IsGood());
  EXPECT_EQ(object.get(), addressSpace->FindObjectNode(*Id(1), status).get());
  EXPECT_EQ(object.get(), addressSpace->FindObjectNode(*Id(1), permissions, false, status).get());
  EXPECT_EQ(object.get(), static_cast<const IAddressSpace_t&>(*addressSpace).FindObjectNode(*Id(1), status).get());
}

// Each row sets the conditions of a checked lookup and says whether the node is still found. A
// refused node gives the same BadNodeIdUnknown as one that does not exist, so the status does not
// tell a client that something is hidden.
TEST_F(AddressSpaceTest, CheckedLookupHidesWhatAClientMayNotReach)
{
  struct Case {
    const char* name;
    bool hide;
    bool requiresSecure;
    bool secureChannel;
    bool visible;
    Status_t visibilityStatus;
    bool found;
  };
  // In the second row only the hide flag stands in the way. The third and fourth rows differ only
  // in the channel: plain refuses, encrypted finds. In the last row visible is true, yet the bad
  // status alone is enough to refuse.
  const Case kCases[] = {
      {"reachable", false, false, false, true, Good, true},
      {"hidden", true, false, true, true, Good, false},
      {"secure-only over a plain channel", false, true, false, true, Good, false},
      {"secure-only over an encrypted channel", false, true, true, true, Good, true},
      {"not visible to the user", false, false, true, false, Good, false},
      {"visibility cannot be had", false, false, true, true, BadInternalError, false},
  };
  IntrusivePtr_t<IObjectNode_t> node = Object(1);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The rows share one node, so each must set every flag; otherwise the second row's hide would
    // carry into the third.
    node->Hide(c.hide);
    node->RequiresSecureTransportLayer(c.requiresSecure);
    permissions.visible = c.visible;
    permissions.getStatus = c.visibilityStatus;
    Status_t status;
    EXPECT_EQ(c.found, addressSpace->FindNode(*Id(1), permissions, c.secureChannel, status).is_set());
    EXPECT_EQ(c.found ? Good : BadNodeIdUnknown, status.Value());
    EXPECT_EQ(c.found, addressSpace->FindNodeForUser(*Id(1), permissions, c.secureChannel, status).is_set());
    // The plain lookups see it whatever the flags.
    EXPECT_EQ(node.get(), addressSpace->FindNode(*Id(1), status).get());
    EXPECT_TRUE(status.IsGood());
  }
}

// The refusals have their own codes: BadInvalidArgument for no NodeId at all, BadNodeIdInvalid for
// identifier 0, even in namespace 3, and BadNodeIdExists for one already taken.
TEST_F(AddressSpaceTest, CreationRefusesMissingNullAndTakenNodeIds)
{
  travo_test::TraceRecorder_t recorder;
  Status_t status;
  EXPECT_FALSE(addressSpace->CreateVariableNode(IntrusivePtr_t<const NodeId_t>(), status).is_set());
  EXPECT_EQ(BadInvalidArgument, status.Value());
  EXPECT_FALSE(addressSpace->CreateVariableNode(Id(0, 3), status).is_set());
  EXPECT_EQ(BadNodeIdInvalid, status.Value());

  IntrusivePtr_t<IObjectNode_t> first = Object(1);
  EXPECT_FALSE(addressSpace->CreateVariableNode(Id(1), status).is_set());
  EXPECT_EQ(BadNodeIdExists, status.Value());
  EXPECT_EQ(first.get(), addressSpace->FindNode(*Id(1), status).get());
  EXPECT_EQ(1u, addressSpace->EntryCount());

  // The same identifier in another namespace is another NodeId.
  EXPECT_TRUE(addressSpace->CreateVariableNode(Id(1, 2), status).is_set());
  // Only the clash on Id(1) may be reported with this code; the two refusals before it have other
  // codes.
  EXPECT_EQ(1u, recorder.CountReports(BadNodeIdExists));
}

TEST_F(AddressSpaceTest, NodeKeepsItsOwnCopyOfTheNodeId)
{
  IntrusivePtr_t<NodeIdNumeric_t> id = Make<NodeIdNumeric_t>();
  id->Initialise(1, 7);
  Status_t status;
  IntrusivePtr_t<IObjectNode_t> node = addressSpace->CreateObjectNode(id, status);
  ASSERT_TRUE(status.IsGood());
  // Changing the caller's NodeId from 7 to 8 must not reach the filed node. With a shared object
  // the node would have been filed under 7 while its key now read 8, and lookups could no longer
  // be relied on.
  id->Initialise(1, 8);
  EXPECT_EQ(node.get(), addressSpace->FindNode(*Id(7), status).get());
  EXPECT_FALSE(addressSpace->FindNode(*Id(8), status).is_set());
  EXPECT_NE(static_cast<const NodeId_t*>(id.get()), node->NodeId().get());
}

// Makes an allocation fail during creation, a later one in each round, until a round gets through
// without meeting the failure or six have been tried. A failed round must leave no entry and no
// listener call behind, which also lets the next round use the same NodeId.
TEST_F(AddressSpaceTest, FailedCreationLeavesTheTableUnchanged)
{
  IntrusivePtr_t<AddressSpaceListener_t> listener = Make<AddressSpaceListener_t>();
  ASSERT_TRUE(addressSpace->AddressSpaceListenerAdd(listener).IsGood());
  // Made before the loop, so that its own allocation is not among those made to fail.
  IntrusivePtr_t<const NodeId_t> id = Id(1);
  for (uint32_t n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    Status_t status;
    IntrusivePtr_t<IVariableNode_t> node;
    bool failed = false;
    {
      // The inner block ends the forced failure before the checks below, which may allocate
      // themselves.
      failing_new::FailingNew_t failing(n);
      node = addressSpace->CreateVariableNode(id, status);
      failed = failing.Failed();
    }
    if (!failed) {
      ASSERT_TRUE(node.is_set());
      break;
    }
    EXPECT_FALSE(node.is_set());
    EXPECT_EQ(BadOutOfMemory, status.Value());
    EXPECT_EQ(0u, addressSpace->EntryCount());
    EXPECT_TRUE(listener->Calls().empty());
  }
}

// The vendor node is not in the table: each lookup builds a new one, so two lookups give different
// objects and EntryCount stays 0. Code that wants to recognise this node must compare NodeIds, not
// pointers.
TEST_F(AddressSpaceTest, VendorInformationNodeIsMadeAfreshForEveryLookup)
{
  const NodeId_t& vendorId = addressSpace->VendorNodeId();
  EXPECT_EQ(1, vendorId.NamespaceIndex().Value());
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> first = addressSpace->FindVariableNode(vendorId, status);
  ASSERT_TRUE(first.is_set());
  IntrusivePtr_t<IVariableNode_t> second = addressSpace->FindVariableNode(vendorId, status);
  ASSERT_TRUE(second.is_set());
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(0u, addressSpace->EntryCount());

  EXPECT_FALSE(first->Hide());
  EXPECT_TRUE(*first->NodeId() == vendorId);
  EXPECT_TRUE(*first->DataType() == *Id(12, 0));
  EXPECT_EQ(1, first->BrowseName()->NamespaceIndex().Value());
  EXPECT_EQ("travo", TextOf(first->BrowseName()->Name()));
  const String_t* value = RuntimeCast<const String_t*>(first->Value()->Value().get());
  ASSERT_NE(nullptr, value);
  EXPECT_NE(std::string::npos, TextOf(*value).find("travo"));
  ArrayUA_t<String_t> noLocales;
  EXPECT_EQ("travo", TextOf(first->DisplayName(noLocales, status)->Text()));

  EXPECT_TRUE(addressSpace->FindNode(vendorId, permissions, false, status).is_set());
  EXPECT_TRUE(static_cast<const IAddressSpace_t&>(*addressSpace).FindNode(vendorId, status).is_set());

  // A node filed under the vendor NodeId could never be reached.
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<NodeId_t> copy;
  ASSERT_TRUE(vendorId.Duplicate(copy).IsGood());
  EXPECT_FALSE(addressSpace->CreateObjectNode(copy, status).is_set());
  EXPECT_EQ(BadNodeIdExists, status.Value());
}

// Creating the object with identifier 2295 in namespace 0 adds the reference without any call for
// it here: type 47 in namespace 0, which is HasComponent, pointing forward to the vendor node.
TEST_F(AddressSpaceTest, VendorServerInfoGetsAComponentReferenceToTheVendorNode)
{
  Status_t status;
  IntrusivePtr_t<IObjectNode_t> vendorInfo = addressSpace->CreateObjectNode(Id(2295, 0), status);
  ASSERT_TRUE(status.IsGood());
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = vendorInfo->ReferencesIterator(status);
  IntrusivePtr_t<IReference_t> reference = references->Next();
  ASSERT_TRUE(reference.is_set());
  EXPECT_TRUE(*reference->ReferenceTypeId() == *Id(47, 0));
  EXPECT_FALSE(reference->IsInverse());
  EXPECT_TRUE(*reference->TargetNodeId() == addressSpace->VendorNodeId());
  // The vendor node has no entry, so the reference can only be followed through the address space,
  // which makes the node on lookup. Node class 2 is Variable.
  IntrusivePtr_t<INode_t> target = reference->TargetNode(*addressSpace);
  ASSERT_TRUE(target.is_set());
  EXPECT_EQ(2, target->NodeClass().Value());

  IntrusivePtr_t<IObjectNode_t> other = Object(2296);
  references = other->ReferencesIterator(status);
  EXPECT_FALSE(references->Next().is_set());
}

TEST_F(AddressSpaceTest, AliasFindsTheNodeUntilRemoved)
{
  IntrusivePtr_t<IObjectNode_t> node = Object(1);
  ASSERT_TRUE(addressSpace->AddNodeAlias(*Id(1), TextId("pump")).IsGood());
  Status_t status;
  EXPECT_EQ(node.get(), addressSpace->FindNode(*Id(1), status).get());
  EXPECT_EQ(node.get(), addressSpace->FindNode(*TextId("pump"), status).get());
  EXPECT_TRUE(*node->Alias() == *TextId("pump"));
  EXPECT_EQ(2u, addressSpace->EntryCount());

  ASSERT_TRUE(addressSpace->RemoveNodeAlias(*TextId("pump")).IsGood());
  EXPECT_EQ(node.get(), addressSpace->FindNode(*Id(1), status).get());
  EXPECT_FALSE(addressSpace->FindNode(*TextId("pump"), status).is_set());
  EXPECT_FALSE(node->Alias().is_set());
  EXPECT_EQ(1u, addressSpace->EntryCount());
}

// A key in the table belongs to one node, whether it is a NodeId or an alias; the checks below try
// the clashes in both directions.
TEST_F(AddressSpaceTest, AliasRules)
{
  IntrusivePtr_t<IObjectNode_t> pump = Object(1);
  IntrusivePtr_t<IObjectNode_t> valve = Object(2);
  travo_test::TraceRecorder_t recorder;
  Status_t status;

  // An alias that another node already answers to is refused: neither may hide the other.
  EXPECT_EQ(BadNodeIdExists, addressSpace->AddNodeAlias(*Id(1), Id(2)).Value());
  ASSERT_TRUE(addressSpace->AddNodeAlias(*Id(2), TextId("valve")).IsGood());
  EXPECT_EQ(BadNodeIdExists, addressSpace->AddNodeAlias(*Id(1), TextId("valve")).Value());
  EXPECT_EQ(valve.get(), addressSpace->FindNode(*TextId("valve"), status).get());
  // Nor may a new node take an alias's key.
  EXPECT_FALSE(addressSpace->CreateObjectNode(TextId("valve"), status).is_set());
  EXPECT_EQ(BadNodeIdExists, status.Value());

  // The node's own NodeId as alias changes nothing; the same alias again is no error.
  EXPECT_TRUE(addressSpace->AddNodeAlias(*Id(1), Id(1)).IsGood());
  EXPECT_FALSE(pump->Alias().is_set());
  EXPECT_TRUE(addressSpace->AddNodeAlias(*Id(2), TextId("valve")).IsGood());
  // Two nodes and the one alias of valve make 3; neither the repeated alias nor the node's own
  // NodeId added an entry.
  EXPECT_EQ(3u, addressSpace->EntryCount());

  EXPECT_EQ(BadInvalidArgument, addressSpace->AddNodeAlias(*Id(1), IntrusivePtr_t<const NodeId_t>()).Value());
  EXPECT_EQ(BadNodeIdUnknown, addressSpace->AddNodeAlias(*Id(9), TextId("x")).Value());
  EXPECT_EQ(BadNodeIdUnknown, addressSpace->RemoveNodeAlias(*TextId("x")).Value());
  // A NodeId is no alias: its entry stays.
  EXPECT_EQ(BadNotFound, addressSpace->RemoveNodeAlias(*Id(1)).Value());
  EXPECT_EQ(pump.get(), addressSpace->FindNode(*Id(1), status).get());
}

TEST_F(AddressSpaceTest, NewAliasReplacesTheOldOne)
{
  IntrusivePtr_t<IObjectNode_t> node = Object(1);
  ASSERT_TRUE(addressSpace->AddNodeAlias(*Id(1), TextId("old")).IsGood());
  ASSERT_TRUE(addressSpace->AddNodeAlias(*Id(1), TextId("new")).IsGood());
  Status_t status;
  EXPECT_FALSE(addressSpace->FindNode(*TextId("old"), status).is_set());
  EXPECT_EQ(node.get(), addressSpace->FindNode(*TextId("new"), status).get());
  // The count is 2 and not 3, since setting the new alias took the old one out. Removing the node
  // then clears both entries.
  EXPECT_EQ(2u, addressSpace->EntryCount());
  ASSERT_TRUE(addressSpace->RemoveNode(*Id(1)).IsGood());
  EXPECT_EQ(0u, addressSpace->EntryCount());
}

TEST_F(AddressSpaceTest, RemoveNodeTakesOutEveryEntryAndTellsListenersFirst)
{
  IntrusivePtr_t<IObjectNode_t> node = Object(1);
  Status_t status;
  // Nodes 2 and 3 are never created: a reference can name a target that has no node. The two
  // references are what the listener counts below.
  node->ReferencesAddReference(Id(47, 0), Id(2), false, status);
  node->ReferencesAddReference(Id(47, 0), Id(3), false, status);
  ASSERT_TRUE(addressSpace->AddNodeAlias(*Id(1), TextId("pump")).IsGood());
  IntrusivePtr_t<AddressSpaceListener_t> listener = Make<AddressSpaceListener_t>();
  ASSERT_TRUE(addressSpace->AddressSpaceListenerAdd(listener).IsGood());

  ASSERT_TRUE(addressSpace->RemoveNode(*Id(1)).IsGood());
  EXPECT_EQ((std::vector<std::string>{"removed"}), listener->Calls());
  EXPECT_EQ(2, listener->referencesAtRemoval);  // told before the references went
  // The local pointer keeps the node alive after it has left the table, so its state can still be
  // read: marked as removed and without references.
  EXPECT_TRUE(node->IsRemoved());
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = node->ReferencesIterator(status);
  EXPECT_FALSE(references->Next().is_set());
  EXPECT_FALSE(addressSpace->FindNode(*Id(1), status).is_set());
  EXPECT_FALSE(addressSpace->FindNode(*TextId("pump"), status).is_set());
  EXPECT_EQ(0u, addressSpace->EntryCount());
  EXPECT_EQ(BadNodeIdUnknown, addressSpace->RemoveNode(*Id(1)).Value());
}

// Removal by alias must find the NodeId's entry too. Were only the alias taken out, one entry
// would stay and Id(1) would still be found.
TEST_F(AddressSpaceTest, RemoveNodeByItsAliasTakesOutEveryEntry)
{
  IntrusivePtr_t<IObjectNode_t> node = Object(1);
  ASSERT_TRUE(addressSpace->AddNodeAlias(*Id(1), TextId("pump")).IsGood());
  ASSERT_TRUE(addressSpace->RemoveNode(*TextId("pump")).IsGood());
  Status_t status;
  EXPECT_FALSE(addressSpace->FindNode(*Id(1), status).is_set());
  EXPECT_EQ(0u, addressSpace->EntryCount());
  EXPECT_TRUE(node->IsRemoved());
}

TEST_F(AddressSpaceTest, ListenersHearOnlyTheClassesInTheirMask)
{
  IntrusivePtr_t<AddressSpaceListener_t> all = Make<AddressSpaceListener_t>();
  // 0xFF & ~2 is 0xFD: the mask keeps the other class bits and drops 2, the bit of Variable.
  IntrusivePtr_t<AddressSpaceListener_t> noVariables = AddressSpaceListenerFor(0xFFu & ~2u);
  ASSERT_TRUE(addressSpace->AddressSpaceListenerAdd(all).IsGood());
  ASSERT_TRUE(addressSpace->AddressSpaceListenerAdd(noVariables).IsGood());
  // Added a second time on purpose: a listener registered twice is told twice.
  ASSERT_TRUE(addressSpace->AddressSpaceListenerAdd(all).IsGood());
  Status_t status;
  addressSpace->CreateVariableNode(Id(1), status);
  addressSpace->CreateObjectNode(Id(2), status);
  addressSpace->CreateViewNode(Id(3), status);
  addressSpace->CreateMethodNode(Id(4), status);
  addressSpace->CreateObjectTypeNode(Id(5), status);
  addressSpace->CreateVariableTypeNode(Id(6), status);
  addressSpace->CreateDataTypeNode(Id(7), status);
  addressSpace->CreateReferenceTypeNode(Id(8), status);
  ASSERT_TRUE(addressSpace->RemoveNode(*Id(1)).IsGood());
  ASSERT_TRUE(addressSpace->RemoveNode(*Id(2)).IsGood());

  // Eight creations and two removals, each told twice, make 20 calls. The other listener hears
  // neither the creation nor the removal of the variable, which leaves it seven additions and one
  // removal.
  const std::vector<std::string> everything = {"added:Variable",     "added:Variable",      "added:Object",
                                               "added:Object",       "added:View",          "added:View",
                                               "added:Method",       "added:Method",        "added:ObjectType",
                                               "added:ObjectType",   "added:VariableType",  "added:VariableType",
                                               "added:DataType",     "added:DataType",      "added:ReferenceType",
                                               "added:ReferenceType", "removed",            "removed",
                                               "removed",            "removed"};
  EXPECT_EQ(everything, all->Calls());
  EXPECT_EQ((std::vector<std::string>{"added:Object", "added:View", "added:Method", "added:ObjectType",
                                      "added:VariableType", "added:DataType", "added:ReferenceType", "removed"}),
            noVariables->Calls());
}

// Removing a listener that is not registered gives BadUnexpectedError, both before it was added
// and after it was taken out; an empty pointer gives BadInvalidArgument for adding and removing
// alike.
TEST_F(AddressSpaceTest, ListenerRegistrationStatuses)
{
  IntrusivePtr_t<AddressSpaceListener_t> listener = Make<AddressSpaceListener_t>();
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadUnexpectedError, addressSpace->AddressSpaceListenerRemove(listener).Value());
  EXPECT_EQ(BadInvalidArgument, addressSpace->AddressSpaceListenerAdd(IntrusivePtr_t<IAddressSpaceListener_t>()).Value());
  EXPECT_EQ(BadInvalidArgument,
            addressSpace->AddressSpaceListenerRemove(IntrusivePtr_t<IAddressSpaceListener_t>()).Value());
  ASSERT_TRUE(addressSpace->AddressSpaceListenerAdd(listener).IsGood());
  EXPECT_TRUE(addressSpace->AddressSpaceListenerRemove(listener).IsGood());
  EXPECT_EQ(BadUnexpectedError, addressSpace->AddressSpaceListenerRemove(listener).Value());
  Object(1);
  EXPECT_TRUE(listener->Calls().empty());
}

// The address space must call its listeners without holding a lock that a lookup or creation on
// the same thread would wait for; otherwise this test would hang. A true found also shows that the
// node is filed before the listener hears of it.
TEST_F(AddressSpaceTest, ListenerMayCallBackIntoTheAddressSpace)
{
  class Finder_t : public AddressSpaceListener_t {
  public:
    void NodeAdded(const IntrusivePtr_t<IObjectNode_t>& node) override
    {
      Status_t status;
      found = space->FindNode(*node->NodeId(), status).is_set();
      // Creates a variable and not an object: this override is for objects only, so the callback
      // does not set itself off again.
      space->CreateVariableNode(Id(500), status);
    }
    AddressSpace_t* space = nullptr;
    bool found = false;
  };
  IntrusivePtr_t<Finder_t> listener = Make<Finder_t>();
  listener->space = addressSpace.get();
  ASSERT_TRUE(addressSpace->AddressSpaceListenerAdd(listener).IsGood());
  Object(1);
  EXPECT_TRUE(listener->found);
  Status_t status;
  EXPECT_TRUE(addressSpace->FindVariableNode(*Id(500), status).is_set());
}

// AddNode files a node that was made and initialised elsewhere. Unlike the Create methods it makes
// no listener call, and adding the same node again is refused like any other taken NodeId.
TEST_F(AddressSpaceTest, AddNodeFilesAForeignNodeWithoutTellingListeners)
{
  IntrusivePtr_t<AddressSpaceListener_t> listener = Make<AddressSpaceListener_t>();
  ASSERT_TRUE(addressSpace->AddressSpaceListenerAdd(listener).IsGood());
  IntrusivePtr_t<ObjectNode_t> node = Make<ObjectNode_t>();
  ASSERT_TRUE(node->Initialise(Id(3)).IsGood());
  ASSERT_TRUE(addressSpace->AddNode(node).IsGood());
  Status_t status;
  EXPECT_EQ(static_cast<INode_t*>(node.get()), addressSpace->FindNode(*Id(3), status).get());
  EXPECT_TRUE(listener->Calls().empty());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadNodeIdExists, addressSpace->AddNode(node).Value());
}

// A refused second buffer must not displace the first, which stays in place for the address
// space's lifetime.
TEST_F(AddressSpaceTest, OnlyOneImportedBufferForALifetime)
{
  IntrusivePtr_t<StorageBuffer_t> first = Make<StorageBuffer_t>();
  IntrusivePtr_t<StorageBuffer_t> second = Make<StorageBuffer_t>();
  EXPECT_FALSE(addressSpace->ImportedBuffer().is_set());
  ASSERT_TRUE(addressSpace->KeepImportedBuffer(first).IsGood());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadInvalidState, addressSpace->KeepImportedBuffer(second).Value());
  EXPECT_EQ(static_cast<IBuffer_t*>(first.get()), addressSpace->ImportedBuffer().get());
}

// Each node holds the other through its reference, so counting alone would never free them. The
// end of the address space must clear the references to break the circle.
TEST(AddressSpaceLifetime, NodesThatHoldEachOtherGoWithTheAddressSpace)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = Make<AddressSpace_t>();
  ASSERT_TRUE(addressSpace->Initialise(7).IsGood());
  Status_t status;
  IntrusivePtr_t<IReferenceTypeNode_t> type = addressSpace->CreateReferenceTypeNode(Id(47, 0), status);
  IntrusivePtr_t<IObjectNode_t> a = addressSpace->CreateObjectNode(Id(1), status);
  IntrusivePtr_t<IObjectNode_t> b = addressSpace->CreateObjectNode(Id(2), status);
  a->ReferencesAddReference(type, IntrusivePtr_t<INode_t>(b), false, status);
  b->ReferencesAddReference(type, IntrusivePtr_t<INode_t>(a), true, status);
  ASSERT_TRUE(status.IsGood());
  addressSpace.reset();
  // A node still held outside is left without references; the leak checker of the
  // sanitizer build sees whether the cycle was broken.
  EXPECT_TRUE(a->IsRemoved());
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = a->ReferencesIterator(status);
  EXPECT_FALSE(references->Next().is_set());
}

// Threads create, find and remove nodes of one address space at once.
TEST(AddressSpaceConcurrency, CreateFindAndRemoveFromSeveralThreads)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace = Make<AddressSpace_t>();
  ASSERT_TRUE(addressSpace->Initialise(53).IsGood());
  const uint32_t kPerThread = 300;
  std::atomic<int32_t> failures{0};
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop changes it while the threads run;
    // the rest is shared by reference and outlives them, as they are joined below.
    threads.emplace_back([&, t] {
      Permissions_t permissions;
      for (uint32_t i = 0; i < kPerThread; ++i) {
        // The ranges do not overlap: thread 0 uses 1 to 300 and thread 3 uses 30001 to 30300. No
        // other thread changes a thread's own nodes, which is why the strict checks below can
        // hold.
        uint32_t id = t * 10000 + i + 1;
        Status_t status;
        IntrusivePtr_t<IVariableNode_t> node = addressSpace->CreateVariableNode(Id(id), status);
        if (!node.is_set()) ++failures;
        if (node.is_set()) node->Hide(false);
        if (addressSpace->FindNode(*Id(id), permissions, false, status).get() != node.get()) ++failures;
        if (i % 3 == 0 && addressSpace->RemoveNode(*Id(id)).IsBad()) ++failures;
        // Another thread's nodes: found or not, never a crash.
        addressSpace->FindNode(*Id(((t + 1) % 4) * 10000 + i + 1), status);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(0, failures.load());
  // Each thread removes its nodes at i = 0, 3, up to 297, which is 100 of 300, so 4 * 200 = 800
  // entries remain.
  EXPECT_EQ(4 * (kPerThread - kPerThread / 3), addressSpace->EntryCount());
}

}  // namespace
