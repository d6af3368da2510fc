// The supertype links kept by the address space for climbs up the type tree follow every
// change to it, and climbs that meet what the tree does not keep are walked.
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/i_iterator.h"
#include "addressspace/i_reference.h"
#include "helpers/address_space_utilities.h"
#include "tests/helpers/helpers_fixture.h"
#include "types/node_id_string.h"

namespace {

using namespace helpers_test;
typedef AddressSpaceUtilities_t U;

// The cases' steps are lambdas that build through the fixture.
class TypeTreeTest : public SpaceTest_t {
public:
  using SpaceTest_t::LinkById;
  using SpaceTest_t::ObjectType;
  using SpaceTest_t::space;
  using SpaceTest_t::Subtype;

  IntrusivePtr_t<INode_t> Node(uint32_t id, uint16_t namespaceIndex)
  {
    Status_t status;
    return space->FindNode(*Id(id, namespaceIndex), status);
  }
  // The first inverse HasSubtype reference of the node.
  static IntrusivePtr_t<IReference_t> SupertypeReference(INode_t& node)
  {
    Status_t status;
    IntrusivePtr_t<const IIterator_t<IReference_t>> references = node.ReferencesIterator(status);
    for (IntrusivePtr_t<IReference_t> reference = references->Next(); reference.is_set();
         reference = references->Next()) {
      if (reference->IsInverse() && *reference->ReferenceTypeId() == *Id(45, 0)) return reference;
    }
    return IntrusivePtr_t<IReference_t>();
  }
};

// Each case asks twice before a change (so that the links are kept) and once after: a
// link kept past the change gives the old answer the third time.
TEST_F(TypeTreeTest, AnswersFollowEveryChangeToTheTree)
{
  typedef std::function<void(TypeTreeTest&)> Step_t;
  struct Case_t {
    const char* change;
    Step_t before;
    Step_t after;
    IntrusivePtr_t<const NodeId_t> type;
    IntrusivePtr_t<const NodeId_t> supertype;
    bool expectedBefore;
  };
  const Step_t nothing = [](TypeTreeTest&) {};
  const Case_t kCases[] = {
      {"a supertype reference by NodeId added", [](TypeTreeTest& t) { t.ObjectType(500); },
       [](TypeTreeTest& t) { t.LinkById(t.Node(500, 1), 45, Id(33, 0), true); }, Id(500), Id(33, 0), false},
      {"a supertype reference by pointer added", [](TypeTreeTest& t) { t.ObjectType(501); },
       [](TypeTreeTest& t) { t.Subtype(t.Node(501, 1), t.Node(44, 0)); }, Id(501), Id(31, 0), false},
      {"a supertype reference removed", [](TypeTreeTest& t) { t.Subtype(IntrusivePtr_t<INode_t>(t.ObjectType(502)), t.Node(33, 0)); },
       [](TypeTreeTest& t) {
         IntrusivePtr_t<INode_t> node = t.Node(502, 1);
         ASSERT_TRUE(node->ReferencesRemoveReference(SupertypeReference(*node)).IsGood());
       },
       Id(502), Id(33, 0), true},
      {"a supertype reference removed through the node's only iterator", nothing,
       [](TypeTreeTest& t) {
         Status_t status;
         IntrusivePtr_t<IIterator_t<IReference_t>> references = t.Node(47, 0)->ReferencesMutableIterator(status);
         IntrusivePtr_t<IReference_t> reference = references->Next();
         while (reference.is_set() && !(reference->IsInverse() && *reference->ReferenceTypeId() == *Id(45, 0))) {
           reference = references->Next();
         }
         ASSERT_TRUE(references->RemoveCurrent().IsGood());
       },
       Id(47, 0), Id(33, 0), true},
      {"every reference of a type removed", nothing,
       [](TypeTreeTest& t) { ASSERT_TRUE(t.Node(46, 0)->ReferencesRemoveAllReferences().IsGood()); }, Id(46, 0),
       Id(44, 0), true},
      {"a type on the way up removed", nothing,
       [](TypeTreeTest& t) { ASSERT_TRUE(t.space->RemoveNode(*Id(34, 0)).IsGood()); }, Id(45, 0), Id(33, 0),
       true},
      {"the named supertype's node created",
       [](TypeTreeTest& t) { t.LinkById(IntrusivePtr_t<INode_t>(t.ObjectType(503)), 45, Id(504), true); },
       [](TypeTreeTest& t) { t.ObjectType(504); }, Id(503), Id(504), false},
      {"the named supertype given as an alias of a type",
       [](TypeTreeTest& t) { t.LinkById(IntrusivePtr_t<INode_t>(t.ObjectType(505)), 45, Id(506), true); },
       [](TypeTreeTest& t) { ASSERT_TRUE(t.space->AddNodeAlias(*Id(33, 0), Id(506)).IsGood()); }, Id(505),
       Id(33, 0), false},
      {"the alias a supertype was named by removed",
       [](TypeTreeTest& t) {
         ASSERT_TRUE(t.space->AddNodeAlias(*Id(33, 0), Id(508)).IsGood());
         t.LinkById(IntrusivePtr_t<INode_t>(t.ObjectType(507)), 45, Id(508), true);
       },
       [](TypeTreeTest& t) { ASSERT_TRUE(t.space->RemoveNodeAlias(*Id(508)).IsGood()); }, Id(507), Id(33, 0),
       true},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.change);
    SetUp();
    c.before(*this);
    EXPECT_EQ(c.expectedBefore, U::IsSubtypeOf(*c.type, *c.supertype, *space));
    EXPECT_EQ(c.expectedBefore, U::IsSubtypeOf(*c.type, *c.supertype, *space));
    c.after(*this);
    EXPECT_EQ(!c.expectedBefore, U::IsSubtypeOf(*c.type, *c.supertype, *space));
  }
}

// Readers ask while a writer moves one type in and out of the tree. Once the writer has
// stopped, every reader's next answer is the tree's last state: an answer walked during
// a change and kept past it would give the state before.
TEST_F(TypeTreeTest, ReadersSeeTheLastChangeOnceTheWriterStops)
{
  IntrusivePtr_t<INode_t> moving(ObjectType(600));
  const uint32_t kChanges = 400;
  std::atomic<bool> writing{true};
  std::atomic<int32_t> wrong{0};
  std::vector<std::thread> readers;
  for (uint32_t r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      while (writing.load()) {
        U::IsSubtypeOf(*Id(600), *Id(31, 0), *space);
        // Never touched by the writer, so always answered alike.
        if (!U::IsSubtypeOf(*Id(47, 0), *Id(33, 0), *space)) ++wrong;
      }
      // The writer's last change put the reference in.
      if (!U::IsSubtypeOf(*Id(600), *Id(31, 0), *space)) ++wrong;
    });
  }
  for (uint32_t i = 0; i < kChanges; ++i) {
    LinkById(moving, 45, Id(33, 0), true);
    if (moving->ReferencesRemoveReference(SupertypeReference(*moving)).IsBad()) ++wrong;
  }
  LinkById(moving, 45, Id(33, 0), true);
  writing.store(false);
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(0, wrong.load());
}


// A type whose NodeId the tree does not keep (a string one) is walked wherever it stands
// in the chain, and a chain longer than any the standard nodes have is climbed whole.
TEST_F(TypeTreeTest, ClimbsAnyChainAndWalksWhatItDoesNotKeep)
{
  Status_t status;
  IntrusivePtr_t<NodeIdString_t> namedId = Make<NodeIdString_t>();
  namedId->NamespaceIndex() = 1;
  ASSERT_TRUE(namedId->Identifier().CopyFrom("Named").IsGood());
  IntrusivePtr_t<IObjectTypeNode_t> named =
      space->CreateObjectTypeNode(IntrusivePtr_t<const NodeId_t>(namedId), status);
  ASSERT_TRUE(named.is_set());
  IntrusivePtr_t<INode_t> below = IntrusivePtr_t<INode_t>(ObjectType(700));
  Subtype(below, IntrusivePtr_t<INode_t>(named));
  Subtype(IntrusivePtr_t<INode_t>(named), Node(33, 0));

  const uint32_t kDepth = 40;
  IntrusivePtr_t<INode_t> top = IntrusivePtr_t<INode_t>(ObjectType(800));
  IntrusivePtr_t<INode_t> lower = top;
  for (uint32_t i = 1; i <= kDepth; ++i) {
    IntrusivePtr_t<INode_t> next = IntrusivePtr_t<INode_t>(ObjectType(800 + i));
    Subtype(next, lower);
    lower = next;
  }
  struct Case_t {
    IntrusivePtr_t<const NodeId_t> type;
    IntrusivePtr_t<const NodeId_t> supertype;
    bool expected;
  };
  const Case_t kCases[] = {
      {Id(700), Id(31, 0), true},
      {Id(700), IntrusivePtr_t<const NodeId_t>(namedId), true},
      {IntrusivePtr_t<const NodeId_t>(namedId), Id(33, 0), true},
      {IntrusivePtr_t<const NodeId_t>(namedId), Id(47, 0), false},
      {Id(800 + kDepth), Id(800), true},
      {Id(800 + kDepth), Id(800 + kDepth / 2), true},
      {Id(800 + kDepth / 2), Id(800 + kDepth), false},
      {Id(800 + kDepth), Id(33, 0), false},
  };
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < sizeof(kCases) / sizeof(kCases[0]); ++i) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", case " << i);
      EXPECT_EQ(kCases[i].expected, U::IsSubtypeOf(*kCases[i].type, *kCases[i].supertype, *space));
    }
  }
}

}  // namespace
