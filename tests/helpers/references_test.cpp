// Making references and taking a node out of its neighbours' references.
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/i_reference_type_node.h"
#include "helpers/address_space_utilities.h"
#include "tests/helpers/helpers_fixture.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"

namespace {

using namespace helpers_test;
// Checks how AddressSpaceUtilities_t joins two nodes with a forward reference at the source and an
// inverse one at the target, and how it removes the references that lead back to a node. Each test
// builds a small graph and compares what ReferencesOf reports. A Seen_t gives the reference type,
// the id of the node at the other end, whether the reference is inverse, and whether it holds that
// node itself rather than only its NodeId. CreateReference takes node pointers and makes
// references that hold nodes; CreateSlowReference takes NodeIds and makes references that must be
// resolved through the address space.
typedef AddressSpaceUtilities_t U;

class ReferencesTest : public SpaceTest_t {};

TEST_F(ReferencesTest, CreateReferenceMakesBothHalvesHoldingTheNodes)
{
  IntrusivePtr_t<INode_t> folder = Object(1);
  IntrusivePtr_t<INode_t> item = Variable(2);
  ASSERT_TRUE(U::CreateReference(*space, folder, item, 47).IsGood());
  EXPECT_EQ(std::vector<Seen_t>({{47, 2, false, true}}), ReferencesOf(*folder));
  EXPECT_EQ(std::vector<Seen_t>({{47, 1, true, true}}), ReferencesOf(*item));
}

TEST_F(ReferencesTest, ViewIsCarriedByBothHalves)
{
  IntrusivePtr_t<INode_t> folder = Object(1);
  IntrusivePtr_t<INode_t> item = Variable(2);
  IntrusivePtr_t<const NodeId_t> view = Id(77);
  ASSERT_TRUE(U::CreateReference(*space, folder, item, 47, view).IsGood());
  IntrusivePtr_t<const IReference_t> forward;
  IntrusivePtr_t<const IReference_t> inverse;
  // The flag picks the direction: true finds the forward half at the source, false the inverse
  // half at the target.
  ASSERT_TRUE(U::GetReference(*folder, 47, true, forward).IsGood());
  ASSERT_TRUE(U::GetReference(*item, 47, false, inverse).IsGood());
  EXPECT_TRUE(forward->IsInView(*view));
  EXPECT_TRUE(inverse->IsInView(*view));
  // Shows that the view is really compared, since a reference that counted as part of every view
  // would pass the two checks above.
  EXPECT_FALSE(forward->IsInView(*Id(78)));
}

TEST_F(ReferencesTest, CreateReferenceRefusesWhatItCannotMakeAndAddsNothing)
{
  IntrusivePtr_t<INode_t> folder = Object(1);
  IntrusivePtr_t<INode_t> item = Variable(2);
  // Placed in namespace 0, where the numeric reference types are looked up. Type 900 is therefore
  // found but has the wrong class, while 4711 is not found at all, and the two get different
  // status codes.
  Object(900, nullptr, 0);  // an object where a reference type is asked for
  struct Case_t {
    const char* what;
    IntrusivePtr_t<INode_t> source;
    IntrusivePtr_t<INode_t> target;
    uint32_t type;
    uint32_t expected;
  };
  const Case_t kCases[] = {
      {"no source", IntrusivePtr_t<INode_t>(), item, 47, BadInvalidArgument},
      {"no target", folder, IntrusivePtr_t<INode_t>(), 47, BadInvalidArgument},
      {"unknown type", folder, item, 4711, BadNodeIdUnknown},
      {"type names an object", folder, item, 900, BadReferenceTypeIdInvalid},
  };
  // All cases share the same two nodes, so a half left behind by one case would also show up in
  // those that follow.
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.expected, U::CreateReference(*space, c.source, c.target, c.type).Value());
    EXPECT_TRUE(ReferencesOf(*folder).empty());
    EXPECT_TRUE(ReferencesOf(*item).empty());
  }
}

TEST_F(ReferencesTest, TargetThatKeepsNoReferencesGetsOnlyTheForwardHalf)
{
  IntrusivePtr_t<INode_t> folder = Object(1);
  IntrusivePtr_t<INode_t> fixed = Fixed(2);
  // The pointer pair tolerates the missing half ...
  EXPECT_TRUE(U::CreateReference(*space, folder, fixed, 47).IsGood());
  EXPECT_EQ(std::vector<Seen_t>({{47, 2, false, true}}), ReferencesOf(*folder));
  // ... the NodeId pair does not, after the forward half is made.
  IntrusivePtr_t<INode_t> other = Object(3);
  // A bad status does not mean that nothing changed here: the forward reference from 3 to 2 is not
  // taken back, as the next check shows.
  EXPECT_EQ(BadNotSupported, U::CreateSlowReference(*space, Id(3), Id(2), 47).Value());
  EXPECT_EQ(std::vector<Seen_t>({{47, 2, false, false}}), ReferencesOf(*other));
}

TEST_F(ReferencesTest, SlowReferenceHoldsNodeIdsResolvedThroughTheAddressSpace)
{
  IntrusivePtr_t<INode_t> folder = Object(1);
  IntrusivePtr_t<INode_t> item = Variable(2);
  ASSERT_TRUE(U::CreateSlowReference(*space, Id(1), Id(2), 47, Id(77)).IsGood());
  EXPECT_EQ(std::vector<Seen_t>({{47, 2, false, false}}), ReferencesOf(*folder));
  EXPECT_EQ(std::vector<Seen_t>({{47, 1, true, false}}), ReferencesOf(*item));
  // The reference holds only a NodeId, so GetTarget needs the address space to find the node.
  // Comparing addresses proves that it is the same node.
  EXPECT_EQ(item.get(), U::GetTarget(*folder, *space, 47).get());
  IntrusivePtr_t<const IReference_t> inverse;
  ASSERT_TRUE(U::GetReference(*item, 47, false, inverse).IsGood());
  EXPECT_TRUE(inverse->IsInView(*Id(77)));
}

TEST_F(ReferencesTest, SlowReferenceNeedsBothNodes)
{
  IntrusivePtr_t<INode_t> folder = Object(1);
  travo_test::TraceRecorder_t recorder;
  // The missing node is tried as target and as source. With 2 as the missing target, node 1 must
  // still stay without a forward half, so both nodes have to be found before a reference is added.
  EXPECT_EQ(BadNodeIdUnknown, U::CreateSlowReference(*space, Id(1), Id(2), 47).Value());
  EXPECT_EQ(BadNodeIdUnknown, U::CreateSlowReference(*space, Id(2), Id(1), 47).Value());
  EXPECT_EQ(BadInvalidArgument, U::CreateSlowReference(*space, Id(1), IntrusivePtr_t<const NodeId_t>(), 47).Value());
  // Only the null NodeId is reported under this status; the two unknown nodes above fail with
  // another one.
  EXPECT_EQ(1u, recorder.CountReports(BadInvalidArgument));
  EXPECT_TRUE(ReferencesOf(*folder).empty());
}

TEST_F(ReferencesTest, TypeDefinitionOutsideTheAddressSpaceIsNamedOneWay)
{
  IntrusivePtr_t<INode_t> item = Variable(2);
  // Type 63 has no node here, so there is no place for an inverse half. The call still succeeds
  // and leaves a single reference of type 40 that names the type by NodeId.
  ASSERT_TRUE(U::CreateHasTypeDefintion(*space, item, 63).IsGood());
  EXPECT_EQ(std::vector<Seen_t>({{40, 63, false, false}}), ReferencesOf(*item));
  IntrusivePtr_t<NodeId_t> typeDefinition;
  ASSERT_TRUE(U::GetTypeDefinition(*item, *space, typeDefinition).IsGood());
  EXPECT_TRUE(*typeDefinition == *Id(63, 0));
  // The result is a copy, not the reference's own NodeId.
  IntrusivePtr_t<const IReference_t> reference;
  ASSERT_TRUE(U::GetReference(*item, 40, true, reference).IsGood());
  EXPECT_NE(static_cast<const NodeId_t*>(typeDefinition.get()), reference->TargetNodeId().get());
}

TEST_F(ReferencesTest, TypeDefinitionInTheAddressSpaceGetsBothHalves)
{
  IntrusivePtr_t<INode_t> item = Variable(2);
  Status_t status;
  // Must exist before the reference is made: its presence is what turns the one-way reference by
  // NodeId of the test above into a pair that holds the nodes.
  IntrusivePtr_t<IVariableTypeNode_t> type = space->CreateVariableTypeNode(Id(63, 0), status);
  ASSERT_TRUE(U::CreateHasTypeDefintion(*space, item, 63).IsGood());
  EXPECT_EQ(std::vector<Seen_t>({{40, 63, false, true}}), ReferencesOf(*item));
  EXPECT_EQ(std::vector<Seen_t>({{40, 2, true, true}}), ReferencesOf(*type));
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadInvalidArgument, U::CreateHasTypeDefintion(*space, IntrusivePtr_t<INode_t>(), 63).Value());
  EXPECT_EQ(1u, recorder.CountReports(BadInvalidArgument));
}

// Whatever allocation fails, no node is left with an inverse half whose forward half is
// missing, and the failure is BadOutOfMemory.
TEST_F(ReferencesTest, OutOfMemoryNeverLeavesAnInverseWithoutItsForwardHalf)
{
  bool made = false;
  // Each round allows one more allocation than the last, so every allocation in the call gets its
  // turn to fail until one round succeeds. The limit of 100 ends the loop if none does, and made
  // then stays false and fails the test.
  for (int32_t allowed = 0; !made && allowed < 100; ++allowed) {
    SCOPED_TRACE(allowed);
    // New nodes for every round, 1000 and 1001, then 1002 and 1003, so a half left by a failed
    // round can't be counted in the next.
    IntrusivePtr_t<INode_t> folder = Object(1000 + uint32_t(allowed) * 2);
    IntrusivePtr_t<INode_t> item = Variable(1001 + uint32_t(allowed) * 2);
    Status_t status;
    {
      // The inner block ends the refusal before ReferencesOf builds its vectors, which need memory
      // themselves.
      travo_test::RefusingNew_t refusing(allowed);
      status = U::CreateReference(*space, folder, item, 47, Id(77));
    }
    std::vector<Seen_t> forward = ReferencesOf(*folder);
    std::vector<Seen_t> inverse = ReferencesOf(*item);
    if (status.IsGood()) {
      made = true;
      EXPECT_EQ(1u, forward.size());
      EXPECT_EQ(1u, inverse.size());
    } else {
      EXPECT_EQ(BadOutOfMemory, status.Value());
      // Each node has at most one reference here, so this allows neither half, the forward half
      // alone or both, and rules out an inverse half alone.
      EXPECT_LE(inverse.size(), forward.size());
    }
  }
  EXPECT_TRUE(made);
}

class RemoveInverseReferencesTest : public SpaceTest_t {};

TEST_F(RemoveInverseReferencesTest, NeighboursLoseTheirWayBackTheNodeKeepsItsOwn)
{
  IntrusivePtr_t<INode_t> folder = Object(1);
  IntrusivePtr_t<INode_t> item = Variable(2);
  IntrusivePtr_t<INode_t> type = Object(3);
  IntrusivePtr_t<INode_t> property = Variable(4);
  IntrusivePtr_t<INode_t> watcher = Object(5);
  Link(folder, 47, item);
  Link(item, 40, type);
  Link(item, 46, property);
  // A folder the item holds no reference to keeps its forward reference.
  LinkOneWay(watcher, 33, item);
  // Taken before the call, because the node's own list must come out unchanged: it still names the
  // neighbours after they have dropped their way back.
  std::vector<Seen_t> own = ReferencesOf(*item);

  // The neighbours are found through the item's own references in both directions. The watcher is
  // not among them, so its forward reference stays.
  ASSERT_TRUE(U::RemoveAllInverseReferences(item).IsGood());
  EXPECT_TRUE(ReferencesOf(*folder).empty());
  EXPECT_TRUE(ReferencesOf(*type).empty());
  EXPECT_TRUE(ReferencesOf(*property).empty());
  EXPECT_EQ(std::vector<Seen_t>({{33, 2, false, true}}), ReferencesOf(*watcher));
  EXPECT_EQ(own, ReferencesOf(*item));
}

TEST_F(RemoveInverseReferencesTest, FirstWayBackOfAnotherTypeKeepsEveryWayBack)
{
  IntrusivePtr_t<INode_t> item = Variable(2);
  IntrusivePtr_t<INode_t> other = Object(3);
  // The order matters: this puts a reference of type 46 ahead of the inverse one of type 47 in the
  // other node's list. The first reference leading back to the item then has a type that doesn't
  // match the item's own, and neither is removed.
  LinkOneWay(other, 46, item);
  Link(item, 47, other);
  std::vector<Seen_t> before = ReferencesOf(*other);
  // Makes sure there is something to keep, as two empty lists would compare equal as well.
  ASSERT_EQ(2u, before.size());
  ASSERT_TRUE(U::RemoveAllInverseReferences(item).IsGood());
  EXPECT_EQ(before, ReferencesOf(*other));
}

TEST_F(RemoveInverseReferencesTest, WayBackByNodeIdIsFoundByValue)
{
  IntrusivePtr_t<INode_t> item = Variable(2);
  IntrusivePtr_t<INode_t> shared = Object(3);
  IntrusivePtr_t<INode_t> separate = Object(4);
  // Only the item's forward halves are made here, so that the ways back can be added by hand in
  // two different forms.
  LinkOneWay(item, 47, shared);
  LinkOneWay(item, 47, separate);
  // One way back uses the type node's own NodeId, the other separate but equal NodeIds.
  Status_t status;
  IntrusivePtr_t<IReferenceTypeNode_t> hasComponent = space->FindReferenceTypeNode(*Id(47, 0), status);
  shared->ReferencesAddReference(hasComponent->NodeId(), item->NodeId(), true, status);
  // Id(2) is a separate object equal to the item's NodeId. A search that compared only addresses
  // would find the way back in shared and miss this one.
  LinkById(separate, 47, Id(2), true);
  ASSERT_TRUE(U::RemoveAllInverseReferences(item).IsGood());
  EXPECT_TRUE(ReferencesOf(*shared).empty());
  EXPECT_TRUE(ReferencesOf(*separate).empty());
}

TEST_F(RemoveInverseReferencesTest, ReferencesByNodeIdAreNotFollowed)
{
  IntrusivePtr_t<INode_t> item = Variable(2);
  IntrusivePtr_t<INode_t> target = Object(3);
  ASSERT_TRUE(U::CreateSlowReference(*space, Id(2), Id(3), 47).IsGood());
  // The item's reference carries only a NodeId and this call is given no address space to resolve
  // it with. It succeeds all the same, and the target keeps its inverse reference.
  ASSERT_TRUE(U::RemoveAllInverseReferences(item).IsGood());
  EXPECT_EQ(std::vector<Seen_t>({{47, 2, true, false}}), ReferencesOf(*target));
}

TEST_F(RemoveInverseReferencesTest, NodeIsRequired)
{
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadInvalidArgument, U::RemoveAllInverseReferences(IntrusivePtr_t<INode_t>()).Value());
  EXPECT_EQ(1u, recorder.CountReports(BadInvalidArgument));
}

}  // namespace
