// Answers kept by the address space for walks up the type tree follow every change to it.
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/i_iterator.h"
#include "addressspace/i_reference.h"
#include "helpers/address_space_utilities.h"
#include "tests/helpers/helpers_fixture.h"

namespace {

using namespace helpers_test;
typedef AddressSpaceUtilities_t U;

// The cases' steps are lambdas that build through the fixture.
class SubtypeCacheTest : public SpaceTest_t {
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

// Each case asks twice before a change (so that an answer is kept) and once after: an
// answer kept past the change gives the old answer the third time.
TEST_F(SubtypeCacheTest, AnswersFollowEveryChangeToTheTree)
{
  typedef std::function<void(SubtypeCacheTest&)> Step_t;
  struct Case_t {
    const char* change;
    Step_t before;
    Step_t after;
    IntrusivePtr_t<const NodeId_t> type;
    IntrusivePtr_t<const NodeId_t> supertype;
    bool expectedBefore;
  };
  const Step_t nothing = [](SubtypeCacheTest&) {};
  const Case_t kCases[] = {
      {"a supertype reference by NodeId added", [](SubtypeCacheTest& t) { t.ObjectType(500); },
       [](SubtypeCacheTest& t) { t.LinkById(t.Node(500, 1), 45, Id(33, 0), true); }, Id(500), Id(33, 0), false},
      {"a supertype reference by pointer added", [](SubtypeCacheTest& t) { t.ObjectType(501); },
       [](SubtypeCacheTest& t) { t.Subtype(t.Node(501, 1), t.Node(44, 0)); }, Id(501), Id(31, 0), false},
      {"a supertype reference removed", [](SubtypeCacheTest& t) { t.Subtype(IntrusivePtr_t<INode_t>(t.ObjectType(502)), t.Node(33, 0)); },
       [](SubtypeCacheTest& t) {
         IntrusivePtr_t<INode_t> node = t.Node(502, 1);
         ASSERT_TRUE(node->ReferencesRemoveReference(SupertypeReference(*node)).IsGood());
       },
       Id(502), Id(33, 0), true},
      {"a supertype reference removed through the node's only iterator", nothing,
       [](SubtypeCacheTest& t) {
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
       [](SubtypeCacheTest& t) { ASSERT_TRUE(t.Node(46, 0)->ReferencesRemoveAllReferences().IsGood()); }, Id(46, 0),
       Id(44, 0), true},
      {"a type on the way up removed", nothing,
       [](SubtypeCacheTest& t) { ASSERT_TRUE(t.space->RemoveNode(*Id(34, 0)).IsGood()); }, Id(45, 0), Id(33, 0),
       true},
      {"the named supertype's node created",
       [](SubtypeCacheTest& t) { t.LinkById(IntrusivePtr_t<INode_t>(t.ObjectType(503)), 45, Id(504), true); },
       [](SubtypeCacheTest& t) { t.ObjectType(504); }, Id(503), Id(504), false},
      {"the named supertype given as an alias of a type",
       [](SubtypeCacheTest& t) { t.LinkById(IntrusivePtr_t<INode_t>(t.ObjectType(505)), 45, Id(506), true); },
       [](SubtypeCacheTest& t) { ASSERT_TRUE(t.space->AddNodeAlias(*Id(33, 0), Id(506)).IsGood()); }, Id(505),
       Id(33, 0), false},
      {"the alias a supertype was named by removed",
       [](SubtypeCacheTest& t) {
         ASSERT_TRUE(t.space->AddNodeAlias(*Id(33, 0), Id(508)).IsGood());
         t.LinkById(IntrusivePtr_t<INode_t>(t.ObjectType(507)), 45, Id(508), true);
       },
       [](SubtypeCacheTest& t) { ASSERT_TRUE(t.space->RemoveNodeAlias(*Id(508)).IsGood()); }, Id(507), Id(33, 0),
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
TEST_F(SubtypeCacheTest, ReadersSeeTheLastChangeOnceTheWriterStops)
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

}  // namespace
