/*
 * Checks the two kinds of reference, one that holds NodeIds and one that holds the nodes
 * themselves, mostly through the interface they share. The fixture sets up an address space with
 * one reference type node and one object node, and ByIds and ByNodes build references to them.
 * Lookups come in a plain form and in a checked form that takes permissions, whether the channel
 * is secure, and a status to fill in. The tests compare node pointers, so a lookup has to return
 * the very node that the address space created.
 */
#include <gtest/gtest.h>

#include "addressspace/address_space.h"
#include "addressspace/node_id_reference.h"
#include "addressspace/node_reference.h"
#include "tests/addressspace/fixtures.h"
#include "tests/support/trace_recorder.h"

namespace {

using namespace as_test;

// Gives each test a new address space, new nodes and new permissions, so flags that one test
// changes do not reach the next.
class ReferenceTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    addressSpace = Make<AddressSpace_t>();
    ASSERT_TRUE(addressSpace->Initialise(31).IsGood());
    Status_t status;
    referenceType = addressSpace->CreateReferenceTypeNode(Id(47, 0), status);
    target = addressSpace->CreateObjectNode(Id(100), status);
    ASSERT_TRUE(status.IsGood());
    // The checked lookups refuse hidden nodes, so both nodes are shown here and a test that needs
    // a hidden one hides it itself.
    target->Hide(false);
    referenceType->Hide(false);
  }

  // Stores only the ids, so the nodes they name need not exist or be of the right kind; some tests
  // rely on that.
  IntrusivePtr_t<NodeIdReference_t> ByIds(const IntrusivePtr_t<const NodeId_t>& type,
                                          const IntrusivePtr_t<const NodeId_t>& to, bool isInverse = false)
  {
    IntrusivePtr_t<NodeIdReference_t> reference = Make<NodeIdReference_t>();
    EXPECT_TRUE(reference->Initialise(type, to, isInverse).IsGood());
    return reference;
  }
  IntrusivePtr_t<NodeReference_t> ByNodes(bool isInverse = false)
  {
    // Shares the fixture's own nodes, so a later change to their flags is seen through the
    // reference as well.
    IntrusivePtr_t<NodeReference_t> reference = Make<NodeReference_t>();
    EXPECT_TRUE(reference->Initialise(referenceType, target, isInverse).IsGood());
    return reference;
  }

  IntrusivePtr_t<AddressSpace_t> addressSpace;
  IntrusivePtr_t<IReferenceTypeNode_t> referenceType;
  IntrusivePtr_t<IObjectNode_t> target;
  Permissions_t permissions;
};

TEST_F(ReferenceTest, BothKindsAnswerTypeTargetAndDirection)
{
  IntrusivePtr_t<IReference_t> kinds[] = {ByIds(Id(47, 0), Id(100), true), ByNodes(true)};
  for (const IntrusivePtr_t<IReference_t>& reference : kinds) {
    EXPECT_TRUE(*reference->ReferenceTypeId() == *Id(47, 0));
    EXPECT_TRUE(*reference->TargetNodeId() == *Id(100));
    EXPECT_TRUE(reference->IsInverse());
    EXPECT_FALSE(reference->IsForward());
    EXPECT_EQ(target.get(), reference->TargetNode(*addressSpace).get());
    EXPECT_EQ(referenceType.get(), reference->ReferenceTypeNode(*addressSpace).get());
    // Const access to the reference and the address space selects the const overloads, which must
    // give the same nodes.
    const IAddressSpace_t& constSpace = *addressSpace;
    const IReference_t& constReference = *reference;
    EXPECT_EQ(target.get(), constReference.TargetNode(constSpace).get());
    EXPECT_EQ(referenceType.get(), constReference.ReferenceTypeNode(constSpace).get());
  }
}

TEST_F(ReferenceTest, OnlyANodeReferenceAnswersWithoutAnAddressSpace)
{
  IntrusivePtr_t<NodeIdReference_t> byIds = ByIds(Id(47, 0), Id(100));
  // Holding only ids, this kind has nothing to search without an address space and answers with an
  // unset pointer.
  EXPECT_FALSE(byIds->TargetNode().is_set());
  EXPECT_FALSE(byIds->ReferenceTypeNode().is_set());
  EXPECT_FALSE(static_cast<const IReference_t&>(*byIds).TargetNode().is_set());
  EXPECT_FALSE(static_cast<const IReference_t&>(*byIds).ReferenceTypeNode().is_set());

  IntrusivePtr_t<NodeReference_t> byNodes = ByNodes();
  EXPECT_EQ(target.get(), byNodes->TargetNode().get());
  EXPECT_EQ(referenceType.get(), byNodes->ReferenceTypeNode().get());
  EXPECT_EQ(target.get(), static_cast<const IReference_t&>(*byNodes).TargetNode().get());
}

TEST_F(ReferenceTest, InitialiseRefusesMissingTypeOrTarget)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<NodeIdReference_t> byIds = Make<NodeIdReference_t>();
  EXPECT_EQ(BadInvalidArgument, byIds->Initialise(IntrusivePtr_t<const NodeId_t>(), Id(1), false).Value());
  EXPECT_EQ(BadInvalidArgument, byIds->Initialise(Id(47, 0), IntrusivePtr_t<const NodeId_t>(), false).Value());
  // A refused Initialise must not keep the argument that was valid: the target is still unset
  // after the call that got a target but no type.
  EXPECT_FALSE(byIds->TargetNodeId().is_set());
  IntrusivePtr_t<NodeReference_t> byNodes = Make<NodeReference_t>();
  EXPECT_EQ(BadInvalidArgument,
            byNodes->Initialise(IntrusivePtr_t<IReferenceTypeNode_t>(), IntrusivePtr_t<INode_t>(target), false).Value());
  EXPECT_EQ(BadInvalidArgument, byNodes->Initialise(referenceType, IntrusivePtr_t<INode_t>(), false).Value());
  EXPECT_FALSE(byNodes->TargetNodeId().is_set());
  // Two refusals for each kind, one report each.
  EXPECT_EQ(4u, recorder.CountReports(BadInvalidArgument));
}

TEST_F(ReferenceTest, TargetRemovedFromTheAddressSpaceIsNoLongerFound)
{
  IntrusivePtr_t<NodeIdReference_t> reference = ByIds(Id(47, 0), Id(100));
  ASSERT_TRUE(addressSpace->RemoveNode(*Id(100)).IsGood());
  EXPECT_TRUE(*reference->TargetNodeId() == *Id(100));
  EXPECT_FALSE(reference->TargetNode(*addressSpace).is_set());
  // Starts from an arbitrary value to show that the checked lookup leaves the status alone when
  // the node does not exist. A caller must therefore test the pointer, since a good status does
  // not mean that a node was found.
  Status_t status(0x12345678u);
  EXPECT_FALSE(reference->TargetNode(*addressSpace, permissions, true, status).is_set());
  EXPECT_EQ(0x12345678u, status.Value());
}

TEST_F(ReferenceTest, ReferenceTypeLookupFindsOnlyReferenceTypeNodes)
{
  // The target is an object, not a reference type.
  IntrusivePtr_t<NodeIdReference_t> reference = ByIds(Id(100), Id(100));
  EXPECT_FALSE(reference->ReferenceTypeNode(*addressSpace).is_set());
  Status_t status;
  EXPECT_FALSE(reference->ReferenceTypeNode(*addressSpace, permissions, true, status).is_set());
  EXPECT_TRUE(status.IsGood());
}

TEST_F(ReferenceTest, CheckedLookupRefusesWhatAClientMayNotReach)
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
  // Each refused case has one cause. The hidden node is asked for over a secure channel, so only
  // the flag can refuse it, and in the last case visible is true while the status is bad, so the
  // failed query alone has to refuse.
  const Case kCases[] = {
      {"reachable", false, false, false, true, Good, true},
      {"hidden", true, false, true, true, Good, false},
      {"secure-only over a plain channel", false, true, false, true, Good, false},
      {"secure-only over an encrypted channel", false, true, true, true, Good, true},
      {"not visible to the user", false, false, true, false, Good, false},
      {"visibility cannot be had", false, false, true, true, BadInternalError, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    target->Hide(c.hide);
    target->RequiresSecureTransportLayer(c.requiresSecure);
    permissions.visible = c.visible;
    permissions.getStatus = c.visibilityStatus;
    // Both kinds must apply the checks; holding the node directly is no way round them.
    IntrusivePtr_t<IReference_t> kinds[] = {ByIds(Id(47, 0), Id(100)), ByNodes()};
    for (const IntrusivePtr_t<IReference_t>& reference : kinds) {
      Status_t status;
      IntrusivePtr_t<INode_t> found = reference->TargetNode(*addressSpace, permissions, c.secureChannel, status);
      EXPECT_EQ(c.found, found.is_set());
      // Every refusal gives the same code, so the status does not tell which check failed.
      EXPECT_EQ(c.found ? Good : BadNodeIdUnknown, status.Value());
      // The unchecked lookup finds it whatever the flags.
      EXPECT_TRUE(reference->TargetNode(*addressSpace).is_set());
    }
  }
}

TEST_F(ReferenceTest, CheckedTypeLookupAppliesTheSameChecks)
{
  // Hides only the type node, so the refusal has to come from the type's own flags and not from
  // the target's.
  referenceType->Hide(true);
  IntrusivePtr_t<IReference_t> kinds[] = {ByIds(Id(47, 0), Id(100)), ByNodes()};
  for (const IntrusivePtr_t<IReference_t>& reference : kinds) {
    Status_t status;
    EXPECT_FALSE(reference->ReferenceTypeNode(*addressSpace, permissions, true, status).is_set());
    EXPECT_EQ(BadNodeIdUnknown, status.Value());
  }
}

TEST_F(ReferenceTest, ViewListMembership)
{
  IntrusivePtr_t<NodeIdReference_t> reference = ByIds(Id(47, 0), Id(100));
  NodeIdNumeric_t nullId;
  // With no views listed, even a null id is not a member.
  EXPECT_FALSE(reference->IsInView(nullId));
  EXPECT_FALSE(reference->IsInView(*Id(500)));

  IntrusivePtr_t<const NodeId_t> view = Id(500);
  ASSERT_TRUE(reference->AddView(view).IsGood());
  // Views are not merged: adding the same one twice lists it twice, and it takes two removals to
  // leave the view.
  ASSERT_TRUE(reference->AddView(view).IsGood());
  EXPECT_TRUE(reference->IsInView(*Id(500)));  // equality, not identity
  EXPECT_FALSE(reference->IsInView(*Id(501)));

  travo_test::TraceRecorder_t recorder;
  // IsInView compares by value but RemoveView by identity, so the caller needs the very object
  // that was added.
  EXPECT_EQ(BadNotFound, reference->RemoveView(*Id(500)).Value());  // an equal NodeId in another object
  EXPECT_TRUE(reference->RemoveView(*view).IsGood());
  EXPECT_TRUE(reference->IsInView(*Id(500)));  // listed twice
  EXPECT_TRUE(reference->RemoveView(*view).IsGood());
  EXPECT_FALSE(reference->IsInView(*Id(500)));
  // The list is empty by now, which gives BadOutOfRange, whereas a list that merely lacks the
  // object gave BadNotFound above.
  EXPECT_EQ(BadOutOfRange, reference->RemoveView(*view).Value());
  EXPECT_EQ(BadNothingToDo, reference->AddView(IntrusivePtr_t<const NodeId_t>()).Value());
  EXPECT_EQ(1u, recorder.CountReports(BadNotFound));
  EXPECT_EQ(1u, recorder.CountReports(BadOutOfRange));
  EXPECT_EQ(1u, recorder.CountReports(BadNothingToDo));
}

TEST_F(ReferenceTest, NodeReferenceKeepsItsNodesAlive)
{
  IntrusivePtr_t<NodeReference_t> reference = ByNodes();
  ASSERT_TRUE(addressSpace->RemoveNode(*Id(100)).IsGood());
  // Kept only to compare addresses; it does not hold the node. After the reset below, neither the
  // fixture nor the address space keeps the node, so it lives on through the reference.
  INode_t* held = target.get();
  target.reset();
  EXPECT_EQ(held, reference->TargetNode().get());
  // The node stays usable but knows that it was taken out of its address space.
  EXPECT_TRUE(reference->TargetNode()->IsRemoved());
}

}  // namespace
