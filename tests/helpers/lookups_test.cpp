// Finding properties, references, targets and types.
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/i_method_node.h"
#include "addressspace/i_object_type_node.h"
#include "helpers/address_space_utilities.h"
#include "runtime/intrusive_list.h"
#include "tests/helpers/helpers_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/node_class.h"

namespace {

using namespace helpers_test;
typedef AddressSpaceUtilities_t U;

class LookupsTest : public SpaceTest_t {};

TEST_F(LookupsTest, PropertyIsFoundByNameAloneFirstInReferenceOrder)
{
  IntrusivePtr_t<INode_t> item = Variable(1);
  IntrusivePtr_t<IVariableNode_t> first = Variable(2, "EURange");
  IntrusivePtr_t<IVariableNode_t> second = Variable(3, "EURange");
  IntrusivePtr_t<IVariableNode_t> foreign = Variable(4);
  // Named in a separate step to put the browse name into namespace 7. The lookup below passes only
  // the text and must still find it.
  Name(*foreign, "Definition", 7);
  Link(item, 46, IntrusivePtr_t<INode_t>(first));
  Link(item, 46, IntrusivePtr_t<INode_t>(second));
  Link(item, 46, IntrusivePtr_t<INode_t>(foreign));

  IntrusivePtr_t<IVariableNode_t> found;
  ASSERT_TRUE(U::GetProperty(*item, *space, *Text("EURange"), found).IsGood());
  // Nodes 2 and 3 share the name; node 2 was linked first and wins.
  EXPECT_EQ(first.get(), found.get());
  ASSERT_TRUE(U::GetProperty(*item, *space, *Text("Definition"), found).IsGood());
  EXPECT_EQ(foreign.get(), found.get());

  const INode_t& constItem = *item;
  const IAddressSpace_t& constSpace = *space;
  IntrusivePtr_t<const IVariableNode_t> constFound;
  ASSERT_TRUE(U::GetProperty(constItem, constSpace, *Text("EURange"), constFound).IsGood());
  EXPECT_EQ(first.get(), constFound.get());

  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadNotFound, U::GetProperty(*item, *space, *Text("Missing"), found).Value());
  EXPECT_EQ(BadNotFound, U::GetProperty(constItem, constSpace, *Text("Missing"), constFound).Value());
  // One report for each of the two failing calls, the mutable and the const one.
  EXPECT_EQ(2u, recorder.CountReports(BadNotFound));
  // A failed lookup does not clear the result: it still holds the node from the last successful
  // mutable call.
  EXPECT_EQ(foreign.get(), found.get());
}

TEST_F(LookupsTest, OnlyForwardReferencesOfTheTypeAreSearched)
{
  IntrusivePtr_t<INode_t> item = Variable(1);
  IntrusivePtr_t<IVariableNode_t> component = Variable(2, "Value");
  IntrusivePtr_t<IVariableNode_t> parent = Variable(3, "Parent");
  Link(item, 47, IntrusivePtr_t<INode_t>(component));
  // Gives item an inverse reference of type 46 to parent. The type and the name match below, so
  // only the direction can rule it out.
  Link(IntrusivePtr_t<INode_t>(parent), 46, item);
  IntrusivePtr_t<IVariableNode_t> found;
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadNotFound, U::GetProperty(*item, *space, *Text("Value"), found).Value());
  EXPECT_EQ(BadNotFound, U::GetProperty(*item, *space, *Text("Parent"), found).Value());
  IntrusivePtr_t<INode_t> node;
  // The same name is found once the type asked for is 47, which shows that the type alone made the
  // property lookup fail.
  EXPECT_TRUE(U::GetNodeWithReferenceType(*item, *space, *Text("Value"), 47, node).IsGood());
  EXPECT_EQ(static_cast<INode_t*>(component.get()), node.get());
}

TEST_F(LookupsTest, MutableLookupWantsTheFirstMatchToBeAVariable)
{
  IntrusivePtr_t<INode_t> item = Variable(1);
  IntrusivePtr_t<INode_t> object = Object(2, "Limits");
  IntrusivePtr_t<INode_t> variable = Variable(3, "Limits");
  // The object has to be linked before the variable of the same name, or the mutable lookup would
  // succeed.
  Link(item, 47, object);
  Link(item, 47, variable);
  IntrusivePtr_t<INode_t> found;
  travo_test::TraceRecorder_t recorder;
  // The search stops at the first name match, object 2, and does not go on to variable 3.
  EXPECT_EQ(BadTypeMismatch, U::GetNodeWithReferenceType(*item, *space, *Text("Limits"), 47, found).Value());
  EXPECT_EQ(1u, recorder.CountReports(BadTypeMismatch));
  EXPECT_FALSE(found.is_set());
  // The const form takes a node of any class.
  IntrusivePtr_t<const INode_t> constFound;
  const INode_t& constItem = *item;
  ASSERT_TRUE(U::GetNodeWithReferenceType(constItem, *space, *Text("Limits"), 47, constFound).IsGood());
  EXPECT_EQ(object.get(), constFound.get());
  // A property that is no variable leaves the const result as it was.
  IntrusivePtr_t<INode_t> objectProperty = Object(4, "Odd");
  Link(item, 46, objectProperty);
  IntrusivePtr_t<const IVariableNode_t> property;
  // The status is good although nothing was handed out, so a caller of the const form must test
  // the pointer as well as the status.
  EXPECT_TRUE(U::GetProperty(constItem, *space, *Text("Odd"), property).IsGood());
  EXPECT_FALSE(property.is_set());
}

// The folder ends up with three references of type 47: forward to a, forward to b, and inverse to
// parent. The flag chooses the direction, and within a direction the order of linking decides.
TEST_F(LookupsTest, ReferenceAndTargetAreTheFirstOfTypeAndDirection)
{
  IntrusivePtr_t<INode_t> folder = Object(1);
  IntrusivePtr_t<INode_t> a = Variable(2);
  IntrusivePtr_t<INode_t> b = Variable(3);
  IntrusivePtr_t<INode_t> parent = Object(4);
  Link(folder, 47, a);
  Link(folder, 47, b);
  Link(parent, 47, folder);

  IntrusivePtr_t<IReference_t> reference;
  ASSERT_TRUE(U::GetReference(*folder, 47, true, reference).IsGood());
  EXPECT_EQ(a.get(), reference->TargetNode().get());
  ASSERT_TRUE(U::GetReference(*folder, 47, false, reference).IsGood());
  EXPECT_EQ(parent.get(), reference->TargetNode().get());
  EXPECT_EQ(BadNotFound, U::GetReference(*folder, 46, true, reference).Value());

  // Without the flag, GetTarget looks forward.
  EXPECT_EQ(a.get(), U::GetTarget(*folder, *space, 47).get());
  EXPECT_EQ(parent.get(), U::GetTarget(*folder, *space, 47, false).get());
  const INode_t& constFolder = *folder;
  const IAddressSpace_t& constSpace = *space;
  EXPECT_EQ(a.get(), U::GetTarget(constFolder, constSpace, 47).get());
  EXPECT_EQ(parent.get(), U::GetTarget(constFolder, constSpace, 47, false).get());
  // GetTarget returns no status; an unset pointer is the only sign that nothing matched.
  EXPECT_FALSE(U::GetTarget(*folder, *space, 46).is_set());
}

TEST_F(LookupsTest, TargetsAreAppendedSkippingMissingNodes)
{
  IntrusivePtr_t<INode_t> folder = Object(1);
  IntrusivePtr_t<INode_t> a = Variable(2);
  IntrusivePtr_t<INode_t> b = Variable(3);
  IntrusivePtr_t<INode_t> earlier = Variable(9);
  Link(folder, 47, a);
  // No node has the id 404. This target must be passed over without failing the call or ending the
  // loop, or b after it would be lost.
  LinkById(folder, 47, Id(404));
  // Names b by its id only, so it has to be resolved through the address space.
  LinkById(folder, 47, Id(3));
  // A reference of another type to a node that is already in the list. If types were mixed up, the
  // count below would be 4 instead of 3.
  Link(folder, 46, earlier);

  IntrusiveList_t<const INode_t> targets;
  // Put in beforehand to show that GetTargets adds behind what the list already holds.
  ASSERT_TRUE(targets.AddToTail(IntrusivePtr_t<const INode_t>(earlier)).IsGood());
  ASSERT_TRUE(U::GetTargets(*folder, *space, 47, targets).IsGood());
  ASSERT_EQ(3u, targets.Count());
  EXPECT_EQ(earlier.get(), targets.GetFirst().get());
  EXPECT_EQ(a.get(), targets.GetNext().get());
  EXPECT_EQ(b.get(), targets.GetNext().get());

  IntrusiveList_t<const INode_t> inverse;
  // Uses the inverse half that Link left at a.
  ASSERT_TRUE(U::GetTargets(*a, *space, 47, false, inverse).IsGood());
  ASSERT_EQ(1u, inverse.Count());
  EXPECT_EQ(folder.get(), inverse.GetFirst().get());

  // Room for one entry: a fits, b is refused and the call fails, but a stays in the list. After an
  // error the list may therefore hold part of the targets.
  IntrusiveList_t<const INode_t> small(1);
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadOutOfRange, U::GetTargets(*folder, *space, 47, small).Value());
  EXPECT_EQ(1u, small.Count());
}

TEST_F(LookupsTest, TypeDefinitionOfANodeWithoutOneIsNotFound)
{
  IntrusivePtr_t<INode_t> item = Variable(1);
  IntrusivePtr_t<NodeId_t> result;
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadNotFound, U::GetTypeDefinition(*item, *space, result).Value());
  EXPECT_EQ(1u, recorder.CountReports(BadNotFound));
  EXPECT_FALSE(result.is_set());
}

// Each case walks upwards from the type through inverse HasSubtype references. The reference types
// come from SetUp, and the object types below add a cycle that the walk must survive.
TEST_F(LookupsTest, SubtypesFollowTheHasSubtypeChain)
{
  // Two types that name each other as supertype, and a third whose chain runs into them.
  IntrusivePtr_t<INode_t> a = ObjectType(100);
  IntrusivePtr_t<INode_t> b = ObjectType(101);
  IntrusivePtr_t<INode_t> c = ObjectType(102);
  // After these three calls the chains run 100 to 101 to 100, and 102 to 100 to 101 and round
  // again. A walk that only looked out for its own starting node would stop for 100 but never for
  // 102.
  Subtype(a, b);
  Subtype(b, a);
  Subtype(c, a);
  struct Case_t {
    IntrusivePtr_t<const NodeId_t> type;
    IntrusivePtr_t<const NodeId_t> supertype;
    bool expected;
  };
  const Case_t kCases[] = {
      {Id(33, 0), Id(31, 0), true},   // HierarchicalReferences is a References
      {Id(47, 0), Id(33, 0), true},   // HasComponent through Aggregates and HasChild
      {Id(45, 0), Id(34, 0), true},
      {Id(40, 0), Id(33, 0), false},  // HasTypeDefinition is not hierarchical
      {Id(33, 0), Id(47, 0), false},  // a supertype is no subtype of its subtype
      {Id(31, 0), Id(4711), true},    // References counts as a subtype of anything
      {Id(4711), Id(4711), true},     // equal even without a node
      {Id(4711), Id(31, 0), false},   // no node: nothing to walk
      {Id(100), Id(101), true},
      {Id(100), Id(999), false},      // the cycle ends the walk
      {Id(102), Id(999), false},      // also when the start is not in it
      {Id(102), Id(101), true},
  };
  for (size_t i = 0; i < sizeof(kCases) / sizeof(kCases[0]); ++i) {
    // Names the failing row by its index, as the ids alone do not appear in the message.
    SCOPED_TRACE(i);
    EXPECT_EQ(kCases[i].expected, U::IsSubtypeOf(*kCases[i].type, *kCases[i].supertype, *space));
  }
}

TEST(IsAttributeValidForNodeClass, MatchesTheAttributesOfEachNodeClass)
{
  // Per node class, the attribute ids 8..22 it carries (1..7 belong to every class).
  struct Case_t {
    // A plain integer, so that the table can also hold values that are no node class.
    int32_t nodeClass;
    std::vector<uint32_t> own;
  };
  // The classes are single bits from 1 to 128. The last three rows are no class: none, two bits at
  // once (3 = 1 + 2), and the bit above the highest.
  const Case_t kCases[] = {
      {1, {12}},
      {2, {13, 14, 15, 16, 17, 18, 19, 20}},
      {4, {21, 22}},
      {8, {8}},
      {16, {8, 13, 14, 15, 16}},
      {32, {8, 9, 10}},
      {64, {8}},
      {128, {11, 12}},
      {0, {}},
      {3, {}},
      {256, {}},
  };
  for (const Case_t& c : kCases) {
    // 0 and 23 lie just outside the attribute range and must be refused for every class.
    for (uint32_t attribute = 0; attribute <= 23; ++attribute) {
      SCOPED_TRACE(testing::Message() << "class " << c.nodeClass << " attribute " << attribute);
      // An empty list marks a value that is no class, which gets not even the common attributes.
      // For class 4, attribute 5 is common, 21 is its own and 13 is neither; for class 3,
      // attribute 5 is refused too.
      bool common = attribute >= 1 && attribute <= 7 && !c.own.empty();
      bool own = false;
      for (uint32_t id : c.own) own = own || id == attribute;
      EXPECT_EQ(common || own, U::IsAttributeValidForNodeClass(attribute, c.nodeClass));
      // The overload that takes a NodeClass_t must agree with the integer one, also for values
      // that are no class.
      EXPECT_EQ(common || own, U::IsAttributeValidForNodeClass(attribute, NodeClass_t(c.nodeClass)));
    }
  }
}

class MethodOwnerTest : public SpaceTest_t {};

TEST_F(MethodOwnerTest, MethodBelongsToTheObjectThatHasItAsComponent)
{
  IntrusivePtr_t<IMethodNode_t> method = Method(10);
  IntrusivePtr_t<INode_t> owner = Object(1);
  IntrusivePtr_t<INode_t> stranger = Object(2);
  IntrusivePtr_t<INode_t> child = Object(3);
  Link(owner, 47, IntrusivePtr_t<INode_t>(method));
  // The method's own inverse reference, and a property, do not make an owner.
  Link(IntrusivePtr_t<INode_t>(method), 47, child);
  Link(stranger, 46, IntrusivePtr_t<INode_t>(method));
  EXPECT_TRUE(U::IsMethodOfObject(*method, *owner, *space));
  EXPECT_FALSE(U::IsMethodOfObject(*method, *stranger, *space));
  // A reference of type 47 does join the two, but it starts at the method, so child holds only the
  // inverse side.
  EXPECT_FALSE(U::IsMethodOfObject(*method, *child, *space));
  // A reference by NodeId counts as well.
  LinkById(stranger, 47, Id(10));
  // The same pair was refused above, when stranger had only the reference of type 46.
  EXPECT_TRUE(U::IsMethodOfObject(*method, *stranger, *space));
}

TEST_F(MethodOwnerTest, SupertypesAreSearchedUpToTheStopType)
{
  IntrusivePtr_t<IMethodNode_t> method = Method(10);
  IntrusivePtr_t<INode_t> base = ObjectType(20);
  IntrusivePtr_t<INode_t> root = ObjectType(19);
  IntrusivePtr_t<INode_t> middle = ObjectType(21);
  IntrusivePtr_t<INode_t> leaf = ObjectType(22);
  // The chain from the bottom up is 22, 21, 20, 19, with the method at 20, two steps above the
  // leaf and one below the root.
  Subtype(base, root);
  Subtype(middle, base);
  Subtype(leaf, middle);
  Link(base, 47, IntrusivePtr_t<INode_t>(method));
  // Stop types are namespace 0; 58 is BaseObjectType and lies outside this chain.
  EXPECT_TRUE(U::IsMethodOfObjectOrSupertypes(*method, *leaf, *space, true, 58));
  // With the flag off only the given node is searched, so the leaf fails here while base, which
  // holds the method itself, succeeds.
  EXPECT_FALSE(U::IsMethodOfObjectOrSupertypes(*method, *leaf, *space, false, 58));
  EXPECT_TRUE(U::IsMethodOfObjectOrSupertypes(*method, *base, *space, false, 58));
  // The walk goes up only: a method of a subtype does not belong to its supertype.
  EXPECT_FALSE(U::IsMethodOfObjectOrSupertypes(*method, *root, *space, true, 58));

  // The stop type itself is not searched.
  IntrusivePtr_t<IMethodNode_t> second = Method(11);
  Status_t status;
  // Created directly in the space, because ObjectType makes nodes in namespace 1 only.
  IntrusivePtr_t<IObjectTypeNode_t> stopInZero = space->CreateObjectTypeNode(Id(58, 0), status);
  // This is 31 in namespace 1, a different node from the reference type 31 in namespace 0.
  IntrusivePtr_t<INode_t> below = ObjectType(31);
  Subtype(below, IntrusivePtr_t<INode_t>(stopInZero));
  Link(IntrusivePtr_t<INode_t>(stopInZero), 47, IntrusivePtr_t<INode_t>(second));
  EXPECT_FALSE(U::IsMethodOfObjectOrSupertypes(*second, *below, *space, true, 58));
  // Only the stop number differs from the call above. With 59 the walk no longer halts before node
  // 58, and the method there is found.
  EXPECT_TRUE(U::IsMethodOfObjectOrSupertypes(*second, *below, *space, true, 59));
}

TEST_F(MethodOwnerTest, SupertypeCycleEndsTheSearch)
{
  IntrusivePtr_t<IMethodNode_t> method = Method(10);
  IntrusivePtr_t<INode_t> a = ObjectType(20);
  IntrusivePtr_t<INode_t> b = ObjectType(21);
  Subtype(a, b);
  Subtype(b, a);
  // Neither node is the stop type and neither has the method, so only the detection of the cycle
  // can end this call.
  EXPECT_FALSE(U::IsMethodOfObjectOrSupertypes(*method, *a, *space, true, 58));
}

}  // namespace
