#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/node_id_reference.h"
#include "addressspace/reference_list.h"
#include "tests/support/failing_new.h"
#include "tests/addressspace/fixtures.h"
#include "tests/support/trace_recorder.h"

namespace {

using namespace as_test;
typedef ReferenceList_t<IReference_t> List_t;

IntrusivePtr_t<IReference_t> Reference(uint32_t target)
{
  IntrusivePtr_t<NodeIdReference_t> reference = Make<NodeIdReference_t>();
  EXPECT_TRUE(reference->Initialise(Id(47, 0), Id(target), false).IsGood());
  return reference;
}

// The targets of the references the iterator yields with Next from where it stands.
std::vector<uint32_t> Walk(const IIterator_t<IReference_t>& iterator)
{
  std::vector<uint32_t> targets;
  for (IntrusivePtr_t<IReference_t> r = iterator.Next(); r.is_set(); r = iterator.Next()) {
    const NodeIdNumeric_t* id = RuntimeCast<const NodeIdNumeric_t*>(r->TargetNodeId().get());
    targets.push_back(id->Identifier().Value());
  }
  return targets;
}

std::vector<uint32_t> Contents(const List_t& list)
{
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = list.CreateIterator(status);
  EXPECT_TRUE(status.IsGood());
  return Walk(*iterator);
}

// Walks backwards from the tail to check the chain's back links.
std::vector<uint32_t> BackwardContents(const List_t& list)
{
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = list.CreateIterator(status);
  std::vector<uint32_t> forward = Walk(*iterator);
  std::vector<uint32_t> backward;
  const List_t::ReferenceIterator_t* typed = static_cast<const List_t::ReferenceIterator_t*>(iterator.get());
  // Position on the tail, then step back.
  iterator->Reset();
  for (size_t i = 0; i < forward.size(); ++i) iterator->Next();
  for (IntrusivePtr_t<IReference_t> r = iterator->Current(); r.is_set(); r = typed->Previous()) {
    backward.push_back(RuntimeCast<const NodeIdNumeric_t*>(r->TargetNodeId().get())->Identifier().Value());
    if (backward.size() > forward.size()) break;
  }
  return backward;
}

TEST(ReferenceList, EmptyListYieldsNothingAgainAndAgain)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = list->CreateIterator(status);
  ASSERT_TRUE(status.IsGood());
  EXPECT_FALSE(iterator->Next().is_set());
  EXPECT_FALSE(iterator->Next().is_set());
  EXPECT_FALSE(iterator->First().is_set());
  EXPECT_FALSE(list->Front().is_set());
}

TEST(ReferenceList, NextAfterTheEndStartsAgainAtTheHead)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  ASSERT_TRUE(list->AddToTail(Reference(1)).IsGood());
  ASSERT_TRUE(list->AddToTail(Reference(2)).IsGood());
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = list->CreateIterator(status);
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), Walk(*iterator));
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), Walk(*iterator));
  iterator->Next();
  iterator->Reset();
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), Walk(*iterator));
}

TEST(ReferenceList, AddToHeadAndTailKeepTheChainIntactBothWays)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  ASSERT_TRUE(list->AddToHead(Reference(2)).IsGood());
  ASSERT_TRUE(list->AddToTail(Reference(3)).IsGood());
  ASSERT_TRUE(list->AddToHead(Reference(1)).IsGood());
  EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), Contents(*list));
  EXPECT_EQ((std::vector<uint32_t>{3, 2, 1}), BackwardContents(*list));

  // Removing the old head after AddToHead leaves both directions linked.
  Status_t status;
  IntrusivePtr_t<IIterator_t<IReference_t>> iterator = list->CreateMutableIterator(status);
  iterator->Next();
  iterator->Next();
  ASSERT_TRUE(iterator->RemoveCurrent().IsGood());
  EXPECT_EQ((std::vector<uint32_t>{1, 3}), Contents(*list));
  EXPECT_EQ((std::vector<uint32_t>{3, 1}), BackwardContents(*list));
}

TEST(ReferenceList, RemoveCurrentUnlinksHeadMiddleTailAndOnly)
{
  struct Case {
    const char* name;
    std::vector<uint32_t> start;
    int steps;  // Next calls before RemoveCurrent
    std::vector<uint32_t> left;
  };
  const Case kCases[] = {
      {"only", {1}, 1, {}},
      {"head", {1, 2, 3}, 1, {2, 3}},
      {"middle", {1, 2, 3}, 2, {1, 3}},
      {"tail", {1, 2, 3}, 3, {1, 2}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<List_t> list = Make<List_t>();
    for (uint32_t target : c.start) ASSERT_TRUE(list->AddToTail(Reference(target)).IsGood());
    Status_t status;
    IntrusivePtr_t<IIterator_t<IReference_t>> iterator = list->CreateMutableIterator(status);
    for (int i = 0; i < c.steps; ++i) iterator->Next();
    ASSERT_TRUE(iterator->RemoveCurrent().IsGood());
    EXPECT_FALSE(iterator->Current().is_set());
    EXPECT_EQ(c.left, Contents(*list));
    std::vector<uint32_t> reversed(c.left.rbegin(), c.left.rend());
    EXPECT_EQ(reversed, BackwardContents(*list));
    EXPECT_EQ(c.left.empty(), list->IsEmpty());
  }
}

TEST(ReferenceList, RemoveCurrentWithNothingCurrentIsNotFound)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  ASSERT_TRUE(list->AddToTail(Reference(1)).IsGood());
  Status_t status;
  IntrusivePtr_t<IIterator_t<IReference_t>> iterator = list->CreateMutableIterator(status);
  travo_test::TraceRecorder_t recorder;

  EXPECT_EQ(BadNotFound, iterator->RemoveCurrent().Value());  // before the first step
  iterator->Next();
  iterator->Reset();
  EXPECT_EQ(BadNotFound, iterator->RemoveCurrent().Value());  // after Reset
  iterator->Next();
  iterator->Next();
  EXPECT_EQ(BadNotFound, iterator->RemoveCurrent().Value());  // after the end
  iterator->Next();
  EXPECT_TRUE(iterator->RemoveCurrent().IsGood());
  EXPECT_EQ(BadNotFound, iterator->RemoveCurrent().Value());  // twice in a row
  EXPECT_EQ(4u, recorder.CountReports(BadNotFound));
}

TEST(ReferenceList, RemovingLoopVisitsEveryElementThatStays)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  for (uint32_t target = 1; target <= 6; ++target) ASSERT_TRUE(list->AddToTail(Reference(target)).IsGood());
  Status_t status;
  IntrusivePtr_t<IIterator_t<IReference_t>> iterator = list->CreateMutableIterator(status);
  std::vector<uint32_t> seen;
  for (IntrusivePtr_t<IReference_t> r = iterator->Next(); r.is_set(); r = iterator->Next()) {
    uint32_t target = RuntimeCast<const NodeIdNumeric_t*>(r->TargetNodeId().get())->Identifier().Value();
    seen.push_back(target);
    if (target % 2 == 0) {
      ASSERT_TRUE(iterator->RemoveCurrent().IsGood());
    }
  }
  EXPECT_EQ((std::vector<uint32_t>{1, 3, 5}), Contents(*list));
  for (uint32_t kept : {1u, 3u, 5u}) EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), kept));
}

TEST(ReferenceList, RemoveTakesTheSameObjectOnlyNeverAnEqualOne)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  IntrusivePtr_t<IReference_t> listed = Reference(1);
  IntrusivePtr_t<IReference_t> equal = Reference(1);
  ASSERT_TRUE(list->AddToTail(listed).IsGood());
  ASSERT_TRUE(list->AddToTail(listed).IsGood());

  EXPECT_FALSE(list->Remove(equal.get()).is_set());
  EXPECT_EQ((std::vector<uint32_t>{1, 1}), Contents(*list));
  EXPECT_EQ(listed.get(), list->Remove(listed.get()).get());
  EXPECT_EQ((std::vector<uint32_t>{1}), Contents(*list));
  EXPECT_TRUE(list->Contains(listed.get()));
}

TEST(ReferenceList, AddAllCopiesInOrderAndShares)
{
  IntrusivePtr_t<List_t> source = Make<List_t>();
  for (uint32_t target = 1; target <= 3; ++target) ASSERT_TRUE(source->AddToTail(Reference(target)).IsGood());
  IntrusivePtr_t<List_t> copy = Make<List_t>();
  ASSERT_TRUE(copy->AddToTail(Reference(9)).IsGood());
  ASSERT_TRUE(copy->AddAll(*source).IsGood());
  EXPECT_EQ((std::vector<uint32_t>{9, 1, 2, 3}), Contents(*copy));
  EXPECT_TRUE(copy->Contains(source->Front().get()));
}

TEST(ReferenceList, AddAllStopsAtTheFirstFailedElement)
{
  IntrusivePtr_t<List_t> source = Make<List_t>();
  for (uint32_t target = 1; target <= 3; ++target) ASSERT_TRUE(source->AddToTail(Reference(target)).IsGood());
  IntrusivePtr_t<List_t> copy = Make<List_t>();
  travo_test::TraceRecorder_t recorder;
  {
    failing_new::FailingNew_t failing(2);
    EXPECT_EQ(BadOutOfMemory, copy->AddAll(*source).Value());
  }
  EXPECT_EQ((std::vector<uint32_t>{1}), Contents(*copy));
  EXPECT_EQ(1u, recorder.CountReports(BadOutOfMemory));
}

TEST(ReferenceList, IteratorKeepsTheListAliveAfterItsOwnerLetsGo)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  ASSERT_TRUE(list->AddToTail(Reference(1)).IsGood());
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = list->CreateIterator(status);
  list.reset();
  EXPECT_EQ((std::vector<uint32_t>{1}), Walk(*iterator));
}

TEST(ReferenceList, IteratorsThatCannotBeMadeSayOutOfMemory)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  Status_t status;
  failing_new::FailingNew_t failing(1);
  EXPECT_FALSE(list->CreateIterator(status).is_set());
  EXPECT_EQ(BadOutOfMemory, status.Value());
  failing_new::FailAllocation(1);
  EXPECT_FALSE(list->CreateMutableIterator(status).is_set());
  EXPECT_EQ(BadOutOfMemory, status.Value());
}

TEST(ReferenceListDeathTest, RemoveCurrentOnReadOnlyIteratorHalts)
{
  IntrusivePtr_t<List_t> list = Make<List_t>();
  ASSERT_TRUE(list->AddToTail(Reference(1)).IsGood());
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = list->CreateIterator(status);
  iterator->Next();
  IIterator_t<IReference_t>& writable = const_cast<IIterator_t<IReference_t>&>(*iterator);
  EXPECT_DEATH(writable.RemoveCurrent(), "");
}

}  // namespace
