/*
 * Tests how an object node stores, finds, lends and removes its references while iterators,
 * visitors, listeners and other threads are at work on it. Helpers build a node, add references to
 * it and reduce a reference list to its numeric target ids, so a test can compare the node's
 * present list with what an older iterator still walks. An open iterator acts as a snapshot:
 * changing the node through another path leaves the iterator's list alone. Listeners record what
 * they are told as strings, in order, which lets the tests check both who hears of a change and
 * that a refused change stays silent.
 */
#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/node_id_reference.h"
#include "addressspace/node_reference.h"
#include "addressspace/object_node.h"
#include "addressspace/reference_type_node.h"
#include "tests/support/failing_new.h"
#include "tests/addressspace/fixtures.h"
#include "tests/support/trace_recorder.h"

namespace {

using namespace as_test;

// Uses EXPECT rather than ASSERT because the fatal form returns without a value and so cannot be
// used in a function that returns one. After a failed Initialise the test therefore goes on with
// the node it got.
IntrusivePtr_t<ObjectNode_t> NewObject(uint32_t id = 10)
{
  IntrusivePtr_t<ObjectNode_t> node = Make<ObjectNode_t>();
  EXPECT_TRUE(node->Initialise(Id(id)).IsGood());
  return node;
}

// Drops the namespace and answers 0 for a target whose id is not numeric, so the tests here use
// nonzero target numbers to keep the two apart.
uint32_t TargetOf(const IReference_t& reference)
{
  const NodeIdNumeric_t* id = RuntimeCast<const NodeIdNumeric_t*>(reference.TargetNodeId().get());
  return id == nullptr ? 0 : id->Identifier().Value();
}

// Rewinds first, so the result is the whole list wherever the iterator stood, and leaves the
// iterator at its end. A test that wants a current reference afterwards must call Reset and Next
// again.
std::vector<uint32_t> Walk(const IIterator_t<IReference_t>& iterator)
{
  std::vector<uint32_t> targets;
  iterator.Reset();
  for (IntrusivePtr_t<IReference_t> r = iterator.Next(); r.is_set(); r = iterator.Next()) targets.push_back(TargetOf(*r));
  return targets;
}

// Reads the node's list as it is now through a fresh iterator. That iterator is released on
// return, so a call leaves nothing behind in OpenIteratorCount, but it does count as open while
// the walk runs.
std::vector<uint32_t> Targets(const INode_t& node)
{
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = node.ReferencesIterator(status);
  EXPECT_TRUE(status.IsGood());
  return iterator.is_set() ? Walk(*iterator) : std::vector<uint32_t>();
}

// Every reference made here has the type with numeric id 47 in namespace 0, so references added by
// this helper differ in key only by target and direction. The target takes Id's default namespace,
// which the query table further down matches as 1.
IntrusivePtr_t<IReference_t> Add(INode_t& node, uint32_t target, bool isInverse = false)
{
  Status_t status;
  IntrusivePtr_t<IReference_t> reference = node.ReferencesAddReference(Id(47, 0), Id(target), isInverse, status);
  EXPECT_TRUE(status.IsGood());
  return reference;
}

TEST(NodeReferences, AddedReferencesKeepTheirOrderAndDirection)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  Add(*node, 1);
  // Kept so that the direction can be read from the reference itself; the list of targets does not
  // show it.
  IntrusivePtr_t<IReference_t> inverse = Add(*node, 2, true);
  Add(*node, 2);  // duplicates are not looked for
  EXPECT_EQ((std::vector<uint32_t>{1, 2, 2}), Targets(*node));
  EXPECT_TRUE(inverse->IsInverse());
  EXPECT_FALSE(inverse->TargetNode().is_set());  // held by NodeId, not by node
}

// Here the reference is given a type node and a target node instead of two NodeIds. TargetNode
// must then return that very node, while TargetNodeId still yields its id, 11, which is what
// Targets reads.
TEST(NodeReferences, TheNodeOverloadMakesANodeReference)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject(10);
  IntrusivePtr_t<ObjectNode_t> target = NewObject(11);
  IntrusivePtr_t<ReferenceTypeNode_t> type = Make<ReferenceTypeNode_t>();
  ASSERT_TRUE(type->Initialise(Id(47, 0)).IsGood());
  Status_t status;
  IntrusivePtr_t<IReference_t> reference =
      node->ReferencesAddReference(IntrusivePtr_t<IReferenceTypeNode_t>(type), IntrusivePtr_t<INode_t>(target), false,
                                   status);
  ASSERT_TRUE(status.IsGood());
  // The cast turns the object node's pointer into the INode_t pointer that TargetNode holds, so
  // both sides of the comparison have the same type.
  EXPECT_EQ(static_cast<INode_t*>(target.get()), reference->TargetNode().get());
  EXPECT_EQ((std::vector<uint32_t>{11}), Targets(*node));
  // The reference holds the target; dropping the node's references lets it go.
  EXPECT_TRUE(node->ReferencesRemoveAllReferences().IsGood());
}

// Calls both overloads without a reference type. The refusal has to come before the list changes
// and before listeners are told, so the node stays empty and the listener's record does too.
TEST(NodeReferences, MissingTypeOrTargetAddsNothing)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  IntrusivePtr_t<ReferencesListener_t> listener = Make<ReferencesListener_t>();
  ASSERT_TRUE(node->ReferencesChangedListenerAdd(listener).IsGood());
  travo_test::TraceRecorder_t recorder;
  Status_t status;
  EXPECT_FALSE(node->ReferencesAddReference(IntrusivePtr_t<const NodeId_t>(), Id(1), false, status).is_set());
  EXPECT_EQ(BadInvalidArgument, status.Value());
  EXPECT_FALSE(node->ReferencesAddReference(IntrusivePtr_t<IReferenceTypeNode_t>(), IntrusivePtr_t<INode_t>(node),
                                            false, status)
                   .is_set());
  EXPECT_EQ(BadInvalidArgument, status.Value());
  EXPECT_TRUE(Targets(*node).empty());
  EXPECT_TRUE(listener->Calls().empty());
}

// Lets the n-th allocation inside the add fail, for n from 1 to 4, to reach each point where the
// add could stop halfway. Whichever allocation fails, the caller gets no reference,
// BadOutOfMemory, and a node that still lists just target 1.
TEST(NodeReferences, AllocationFailureAddsNothing)
{
  for (uint32_t n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    IntrusivePtr_t<ObjectNode_t> node = NewObject();
    Add(*node, 1);
    Status_t status;
    IntrusivePtr_t<const IIterator_t<IReference_t>> open = node->ReferencesIterator(status);  // forces a copy
    // Both ids are made before the failing scope, so that the counted allocations belong to the
    // add and not to its arguments.
    IntrusivePtr_t<const NodeId_t> type = Id(47, 0);
    IntrusivePtr_t<const NodeId_t> target = Id(2);
    IntrusivePtr_t<IReference_t> reference;
    bool failed = false;
    {
      // The scope ends before the checks, because Targets needs memory itself; the outcome is
      // copied to failed while the object still exists.
      failing_new::FailingNew_t failing(n);
      reference = node->ReferencesAddReference(type, target, false, status);
      failed = failing.Failed();
    }
    // When the add needs fewer than n allocations nothing fails and the reference is really added,
    // so the checks for failure do not apply to this n.
    if (!failed) continue;
    EXPECT_FALSE(reference.is_set());
    EXPECT_EQ(BadOutOfMemory, status.Value());
    EXPECT_EQ((std::vector<uint32_t>{1}), Targets(*node));
  }
}

// The iterator is opened on {1, 2}. Adding 3 and removing 1 gives the node {2, 3}, while the
// iterator still walks {1, 2}, including the reference that was removed.
TEST(NodeReferences, AnOpenIteratorDoesNotSeeLaterChanges)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  IntrusivePtr_t<IReference_t> first = Add(*node, 1);
  Add(*node, 2);
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> before = node->ReferencesIterator(status);
  EXPECT_EQ(1, node->OpenIteratorCount());

  Add(*node, 3);
  ASSERT_TRUE(node->ReferencesRemoveReference(first).IsGood());
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), Walk(*before));
  EXPECT_EQ((std::vector<uint32_t>{2, 3}), Targets(*node));

  // Releasing the last pointer to the iterator is what takes it off the node's count; reaching the
  // end of a walk does not.
  before.reset();
  EXPECT_EQ(0, node->OpenIteratorCount());
}

// The stranger has the same type, target and direction as the held reference but is another
// object. Removal goes by identity, not by equal values, so it answers BadNotFound and leaves the
// list alone.
TEST(NodeReferences, RemovingAReferenceNotHeldTellsNobody)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  Add(*node, 1);
  IntrusivePtr_t<ReferencesListener_t> listener = Make<ReferencesListener_t>();
  ASSERT_TRUE(node->ReferencesChangedListenerAdd(listener).IsGood());
  IntrusivePtr_t<NodeIdReference_t> stranger = Make<NodeIdReference_t>();
  ASSERT_TRUE(stranger->Initialise(Id(47, 0), Id(1), false).IsGood());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadNotFound, node->ReferencesRemoveReference(stranger).Value());
  EXPECT_TRUE(listener->Calls().empty());
  EXPECT_EQ((std::vector<uint32_t>{1}), Targets(*node));
}

// Two additions and one single removal give three calls. The second reference is dropped by
// ReferencesRemoveAllReferences, which adds no fourth entry to the record.
TEST(NodeReferences, ListenersHearOfAdditionsAndRemovalsButNotOfRemoveAll)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  IntrusivePtr_t<ReferencesListener_t> listener = Make<ReferencesListener_t>();
  ASSERT_TRUE(node->ReferencesChangedListenerAdd(listener).IsGood());
  IntrusivePtr_t<IReference_t> one = Add(*node, 1);
  Add(*node, 2);
  ASSERT_TRUE(node->ReferencesRemoveReference(one).IsGood());
  ASSERT_TRUE(node->ReferencesRemoveAllReferences().IsGood());
  EXPECT_EQ((std::vector<std::string>{"added:Object", "added:Object", "removed:Object"}), listener->Calls());
  // Index 2 is the third call, the removal: the listener is handed the same reference object that
  // was taken out.
  EXPECT_EQ(one.get(), listener->References()[2]);
  EXPECT_TRUE(Targets(*node).empty());
}

// The iterator keeps the references it began with even when the node lets go of all of them at
// once, so a walk under way can still finish.
TEST(NodeReferences, RemoveAllWhileIteratingLeavesTheSnapshot)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  Add(*node, 1);
  Add(*node, 2);
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> open = node->ReferencesIterator(status);
  ASSERT_TRUE(node->ReferencesRemoveAllReferences().IsGood());
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), Walk(*open));
  EXPECT_TRUE(Targets(*node).empty());
}

// With no other iterator open, the removal shows in the iterator's own walk as well as in the
// node. The next test has the same call with two iterators, where the walks keep the old list.
TEST(NodeReferences, RemoveCurrentThroughTheOnlyIteratorChangesTheListInPlace)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  Add(*node, 1);
  Add(*node, 2);
  Add(*node, 3);
  IntrusivePtr_t<ReferencesListener_t> listener = Make<ReferencesListener_t>();
  ASSERT_TRUE(node->ReferencesChangedListenerAdd(listener).IsGood());
  Status_t status;
  IntrusivePtr_t<IIterator_t<IReference_t>> iterator = node->ReferencesMutableIterator(status);
  ASSERT_TRUE(status.IsGood());
  // An iterator starts before the head, so two steps make the reference to target 2 the current
  // one.
  iterator->Next();
  iterator->Next();
  ASSERT_TRUE(iterator->RemoveCurrent().IsGood());
  // In place: nothing is current, the next step starts at the head of the changed list.
  EXPECT_EQ((std::vector<uint32_t>{1, 3}), Walk(*iterator));
  EXPECT_EQ((std::vector<uint32_t>{1, 3}), Targets(*node));
  EXPECT_EQ((std::vector<std::string>{"removed:Object"}), listener->Calls());
}

// Two iterators share the list {1, 2}, so removing through one must not alter what either walks.
// The node moves on to {2}, both iterators still give {1, 2}, and the listener hears of the
// removal once.
TEST(NodeReferences, RemoveCurrentWithTwoIteratorsChangesTheNodeNotTheSnapshots)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  Add(*node, 1);
  Add(*node, 2);
  IntrusivePtr_t<ReferencesListener_t> listener = Make<ReferencesListener_t>();
  ASSERT_TRUE(node->ReferencesChangedListenerAdd(listener).IsGood());
  Status_t status;
  IntrusivePtr_t<IIterator_t<IReference_t>> first = node->ReferencesMutableIterator(status);
  IntrusivePtr_t<IIterator_t<IReference_t>> second = node->ReferencesMutableIterator(status);
  first->Next();
  ASSERT_TRUE(first->RemoveCurrent().IsGood());
  EXPECT_EQ((std::vector<uint32_t>{2}), Targets(*node));
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), Walk(*first));
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), Walk(*second));
  EXPECT_EQ((std::vector<std::string>{"removed:Object"}), listener->Calls());

  // The second iterator's current reference is already gone from the node.
  second->Reset();
  second->Next();
  travo_test::TraceRecorder_t recorder;
  // The reference is still in this iterator's snapshot, but the answer depends on the node's own
  // list, so the second removal is BadNotFound and the node keeps {2}.
  EXPECT_EQ(BadNotFound, second->RemoveCurrent().Value());
  EXPECT_EQ((std::vector<uint32_t>{2}), Targets(*node));
}

TEST(NodeReferences, RemoveCurrentAfterTheNodeChangedReachesTheNode)
{
  // The only iterator walks an old copy once the node has changed: the removal must
  // still take the reference out of the node's own list.
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  Add(*node, 1);
  Add(*node, 2);
  Status_t status;
  IntrusivePtr_t<IIterator_t<IReference_t>> iterator = node->ReferencesMutableIterator(status);
  // This add, made while the iterator is open, gives the node {1, 2, 3} and leaves the iterator on
  // {1, 2}. From here on the two lists are different.
  Add(*node, 3);
  // Makes target 1 current in the old list. Removing it must change the node to {2, 3}, while the
  // iterator's own walk stays {1, 2}.
  iterator->Next();
  ASSERT_TRUE(iterator->RemoveCurrent().IsGood());
  EXPECT_EQ((std::vector<uint32_t>{2, 3}), Targets(*node));
  EXPECT_EQ((std::vector<uint32_t>{1, 2}), Walk(*iterator));
}

// A lending walk holds the list it began on as an iterator would: the visitor changing
// the node meanwhile (removing the very reference it is lent through the node's only
// mutable iterator, which otherwise unlinks in place, adding, removing) changes the
// node's list, never the one being walked; answering false ends the walk.
TEST(NodeReferences, AVisitWalksTheReferencesItBeganWith)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  Add(*node, 1);
  Add(*node, 2);
  IntrusivePtr_t<IReference_t> third = Add(*node, 3);
  Status_t status;
  IntrusivePtr_t<IIterator_t<IReference_t>> remover = node->ReferencesMutableIterator(status);
  ASSERT_TRUE(status.IsGood());
  std::vector<uint32_t> seen;
  ASSERT_TRUE(node->VisitReferences([&](IReference_t& reference) {
                    seen.push_back(TargetOf(reference));
                    // Makes the changes once, during the first visit. The remover's first step
                    // lands on target 1, the reference being visited; then 4 is added and 3
                    // removed. The node becomes {2, 4}, yet the visit goes on to 2 and 3.
                    if (seen.size() == 1) {
                      remover->Next();
                      EXPECT_TRUE(remover->RemoveCurrent().IsGood());
                      Add(*node, 4);
                      EXPECT_TRUE(node->ReferencesRemoveReference(third).IsGood());
                    }
                    return true;
                  })
                  .IsGood());
  EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), seen);
  EXPECT_EQ((std::vector<uint32_t>{2, 4}), Targets(*node));
  EXPECT_EQ(1, node->OpenIteratorCount());  // the remover alone

  seen.clear();
  // Answering false at the first reference stops the walk, so of {2, 4} just 2 is seen.
  node->VisitReferences([&](IReference_t& reference) {
    seen.push_back(TargetOf(reference));
    return false;
  });
  EXPECT_EQ((std::vector<uint32_t>{2}), seen);
}

// A new iterator has no current reference until Next is called, so there is nothing to remove: the
// call must answer BadNotFound instead of taking the head of the list.
TEST(NodeReferences, RemoveCurrentWithNothingCurrentIsNotFound)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  Add(*node, 1);
  Status_t status;
  IntrusivePtr_t<IIterator_t<IReference_t>> iterator = node->ReferencesMutableIterator(status);
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadNotFound, iterator->RemoveCurrent().Value());
  EXPECT_EQ((std::vector<uint32_t>{1}), Targets(*node));
}

TEST(NodeReferences, RemovedListenerMayCallBackIntoTheNode)
{
  // Removals are told with the node's lock held; the lock is re-entrant.
  class CallingBack_t : public ReferencesListener_t {
  public:
    void ReferenceRemoved(IObjectNode_t& node, const IntrusivePtr_t<IReference_t>& reference) override
    {
      // Opens an iterator from within the notification, on the thread that is doing the removal.
      // The removed reference is already gone by then, so this reads {2}.
      seen = Targets(node);
      Status_t status;
      // Adding here raises an addition, not another removal, so this callback does not call itself
      // again.
      node.ReferencesAddReference(Id(47, 0), Id(99), false, status);
      // The base class keeps the record of calls, so the override passes the event on to it.
      ReferencesListener_t::ReferenceRemoved(node, reference);
    }
    std::vector<uint32_t> seen;
  };
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  IntrusivePtr_t<IReference_t> one = Add(*node, 1);
  Add(*node, 2);
  IntrusivePtr_t<CallingBack_t> listener = Make<CallingBack_t>();
  ASSERT_TRUE(node->ReferencesChangedListenerAdd(listener).IsGood());
  ASSERT_TRUE(node->ReferencesRemoveReference(one).IsGood());
  EXPECT_EQ((std::vector<uint32_t>{2}), listener->seen);
  EXPECT_EQ((std::vector<uint32_t>{2, 99}), Targets(*node));
}

// Walks through the answers in the order the node's state allows: BadNothingToDo for adding a null
// listener, BadOutOfRange for removing while none is registered, BadNotFound for a stranger while
// others are. One removal undoes one registration, so a listener added twice must be removed
// twice.
TEST(NodeReferences, ReferencesListenerRegistrationStatuses)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  IntrusivePtr_t<ReferencesListener_t> listener = Make<ReferencesListener_t>();
  IntrusivePtr_t<ReferencesListener_t> stranger = Make<ReferencesListener_t>();
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadNothingToDo,
            node->ReferencesChangedListenerAdd(IntrusivePtr_t<INodeReferencesChangedListener_t>()).Value());
  EXPECT_EQ(BadOutOfRange, node->ReferencesChangedListenerRemove(listener).Value());
  ASSERT_TRUE(node->ReferencesChangedListenerAdd(listener).IsGood());
  ASSERT_TRUE(node->ReferencesChangedListenerAdd(listener).IsGood());
  EXPECT_EQ(BadNotFound, node->ReferencesChangedListenerRemove(stranger).Value());
  Add(*node, 1);
  EXPECT_EQ(2u, listener->Calls().size());  // registered twice, told twice
  EXPECT_TRUE(node->ReferencesChangedListenerRemove(listener).IsGood());
  EXPECT_TRUE(node->ReferencesChangedListenerRemove(listener).IsGood());
  EXPECT_EQ(BadOutOfRange, node->ReferencesChangedListenerRemove(listener).Value());
}

// The test gives up its own pointer to the node, yet the walk must still deliver target 1. An
// iterator may therefore outlive the caller's last pointer to the node it came from.
TEST(NodeReferences, IteratorKeepsItsNodeAlive)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  Add(*node, 1);
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> iterator = node->ReferencesIterator(status);
  node.reset();
  EXPECT_EQ((std::vector<uint32_t>{1}), Walk(*iterator));
}

// Fails the first and then the second allocation of opening an iterator. Either way the caller
// gets a null iterator and BadOutOfMemory, and the failed attempt must not stay in the count of
// open iterators.
TEST(NodeReferences, IteratorThatCannotBeMadeSaysOutOfMemory)
{
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  Status_t status;
  {
    failing_new::FailingNew_t failing(1);
    EXPECT_FALSE(node->ReferencesIterator(status).is_set());
  }
  EXPECT_EQ(BadOutOfMemory, status.Value());
  {
    failing_new::FailingNew_t failing(2);  // the list's own iterator
    EXPECT_FALSE(node->ReferencesMutableIterator(status).is_set());
  }
  EXPECT_EQ(BadOutOfMemory, status.Value());
  EXPECT_EQ(0, node->OpenIteratorCount());
}

// A node finds the first of its references of a type to a target in a direction by
// NodeId value, whichever kind of reference holds them and however many references the
// node has; once that one is removed, the next of the same key is found.
TEST(NodeReferences, FindReferenceMatchesTypeTargetAndDirectionByValue)
{
  // One lookup key with its expected answer. The target's namespace is part of the key, so the
  // same number in another namespace is a different target.
  struct Query {
    uint32_t type;
    uint32_t target;
    uint16_t targetNamespace;
    bool isInverse;
    int expected;  // index among the references added below, -1 for none
  };
  const Query kQueries[] = {
      {47, 1, 1, false, 0},  // the first of two equal references
      {47, 1, 1, true, -1},  // direction decides
      {47, 2, 1, true, 1},
      {35, 1, 1, false, 2},  // type decides
      {47, 1, 2, false, -1},  // the target's namespace decides
      {47, 3, 1, false, 4},  // held as nodes, found by their NodeIds
      {46, 1, 1, false, -1},
  };
  // Runs the same lookups on a short list and on one with 1000 references in front. Those use
  // targets 5000 to 5999, alternately forward and inverse, so none has the key of a query.
  for (uint32_t others : {0u, 1000u}) {
    SCOPED_TRACE(others == 0 ? "a few references" : "among a thousand others");
    IntrusivePtr_t<ObjectNode_t> node = NewObject(10);
    for (uint32_t i = 0; i < others; ++i) Add(*node, 5000 + i, i % 2 == 1);
    IntrusivePtr_t<ObjectNode_t> target = NewObject(3);
    IntrusivePtr_t<ReferenceTypeNode_t> type = Make<ReferenceTypeNode_t>();
    ASSERT_TRUE(type->Initialise(Id(47, 0)).IsGood());
    Status_t status;
    // A braced list is evaluated from left to right, so positions in this vector match the order
    // of adding and the expected indexes in the query table. Entries 0 and 3 have equal keys on
    // purpose.
    std::vector<IntrusivePtr_t<IReference_t>> added = {
        Add(*node, 1),
        Add(*node, 2, true),
        node->ReferencesAddReference(Id(35, 0), Id(1), false, status),
        Add(*node, 1),
        node->ReferencesAddReference(IntrusivePtr_t<IReferenceTypeNode_t>(type), IntrusivePtr_t<INode_t>(target),
                                     false, status),
    };
    for (const Query& q : kQueries) {
      SCOPED_TRACE(testing::Message() << "type " << q.type << " target " << q.target << " inverse " << q.isInverse);
      // Starts out bad, so a lookup that never sets the status is noticed. Finding nothing is not
      // an error: the status is good and the reference null.
      Status_t found = BadInternalError;
      IntrusivePtr_t<IReference_t> reference =
          node->ReferencesFindReference(*Id(q.type, 0), *Id(q.target, q.targetNamespace), q.isInverse, found);
      EXPECT_TRUE(found.IsGood());
      EXPECT_EQ(q.expected < 0 ? nullptr : added[size_t(q.expected)].get(), reference.get());
    }
    // Removing entry 0 must uncover entry 3, which has the same type, target and direction.
    ASSERT_TRUE(node->ReferencesRemoveReference(added[0]).IsGood());
    EXPECT_EQ(added[3].get(), node->ReferencesFindReference(*Id(47, 0), *Id(1), false, status).get());
    // A reference added while an iterator holds the old list is found in the new one.
    IntrusivePtr_t<const IIterator_t<IReference_t>> open = node->ReferencesIterator(status);
    IntrusivePtr_t<IReference_t> later = Add(*node, 7);
    EXPECT_EQ(later.get(), node->ReferencesFindReference(*Id(47, 0), *Id(7), false, status).get());
    EXPECT_EQ(1, node->OpenIteratorCount());
  }
}

// Several threads add, remove and walk the references of one node at once. Every walk
// must see a whole list, the iterator made before the changes must keep its old set,
// and the node must end with exactly the references that were not removed.
TEST(NodeReferences, ConcurrentChangesNeverDisturbAWalk)
{
  // Of the 60 initial targets, 1 to 40 are removed by two threads and 41 to 60 stay throughout, so
  // walkers and finders can rely on the latter at any moment.
  const uint32_t kInitial = 60;
  const uint32_t kAddedPerThread = 200;
  IntrusivePtr_t<ObjectNode_t> node = NewObject();
  std::vector<IntrusivePtr_t<IReference_t>> initial;
  for (uint32_t target = 1; target <= kInitial; ++target) initial.push_back(Add(*node, target));
  IntrusivePtr_t<ReferencesListener_t> listener = Make<ReferencesListener_t>();
  ASSERT_TRUE(node->ReferencesChangedListenerAdd(listener).IsGood());

  Status_t status;
  // Opened before the threads start, so it must keep giving targets 1 to 60 whatever happens to
  // the node.
  IntrusivePtr_t<const IIterator_t<IReference_t>> before = node->ReferencesIterator(status);
  std::vector<uint32_t> beforeSet = Walk(*before);

  std::atomic<bool> stop{false};
  std::atomic<int32_t> failures{0};
  std::vector<std::thread> threads;
  // Adders: targets 1000.., 2000..
  for (uint32_t t = 1; t <= 2; ++t) {
    // Copies t, because the loop goes on changing it while the thread runs; the rest is captured
    // by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (uint32_t i = 0; i < kAddedPerThread; ++i) {
        Status_t s;
        // The threads use 1000 to 1199 and 2000 to 2199, ranges that meet neither each other nor
        // the initial targets, so a duplicate in a walk can only mean a damaged list.
        if (!node->ReferencesAddReference(Id(47, 0), Id(t * 1000 + i), false, s).is_set()) ++failures;
      }
    });
  }
  // Removers by reference: the odd initial targets up to 40.
  threads.emplace_back([&] {
    for (uint32_t target = 1; target <= 40; target += 2) {
      // Targets count from 1 and the vector from 0, hence the shift: target 39 is initial[38].
      if (node->ReferencesRemoveReference(initial[target - 1]).IsBad()) ++failures;
    }
  });
  // Removers through mutable iterators: the even initial targets up to 40.
  threads.emplace_back([&] {
    for (uint32_t target = 2; target <= 40; target += 2) {
      Status_t s;
      // A fresh iterator for each target begins with the list as it is at that moment. It is
      // released at the end of the round, so it adds nothing to the final count of open iterators.
      IntrusivePtr_t<IIterator_t<IReference_t>> iterator = node->ReferencesMutableIterator(s);
      bool removed = false;
      // After a removal the step expression still runs Next once before the condition sees removed
      // and ends the loop; what it returns is not used.
      for (IntrusivePtr_t<IReference_t> r = iterator->Next(); r.is_set() && !removed; r = iterator->Next()) {
        if (TargetOf(*r) == target) removed = iterator->RemoveCurrent().IsGood();
      }
      if (!removed) ++failures;
    }
  });
  // Walkers: a whole list each time, no target twice, never fewer than the initial
  // references that nobody removes.
  for (int w = 0; w < 2; ++w) {
    threads.emplace_back([&] {
      while (!stop.load()) {
        // One walk takes one snapshot, so additions and removals made meanwhile by others may be
        // in it or not, but the list has to be whole.
        std::vector<uint32_t> seen = Targets(*node);
        std::set<uint32_t> unique(seen.begin(), seen.end());
        if (unique.size() != seen.size()) ++failures;
        for (uint32_t target = 41; target <= kInitial; ++target) {
          if (unique.count(target) == 0) ++failures;
        }
      }
    });
  }
  // The old iterator, walked again and again from another thread.
  threads.emplace_back([&] {
    while (!stop.load()) {
      // Walking moves the iterator's position, so while the threads run this is the one thread
      // that uses it. The main thread walks it before they start and after they are joined.
      if (Walk(*before) != beforeSet) ++failures;
    }
  });
  // Finders: the references nobody removes are always found, in place or in a copy.
  threads.emplace_back([&] {
    while (!stop.load()) {
      for (uint32_t target = 41; target <= kInitial; ++target) {
        Status_t s;
        if (!node->ReferencesFindReference(*Id(47, 0), *Id(target), false, s).is_set() || s.IsBad()) ++failures;
      }
    }
  });

  // The order of creation matters here: threads 0 to 3 are the two adders and two removers, which
  // end by themselves. The others loop until stop is set, so joining one of them earlier would
  // wait forever.
  for (size_t i = 0; i < 4; ++i) threads[i].join();
  stop = true;
  for (size_t i = 4; i < threads.size(); ++i) threads[i].join();

  EXPECT_EQ(0, failures.load());
  std::vector<uint32_t> final = Targets(*node);
  // Threads interleave, so the order of additions is not fixed; a multiset ignores order but still
  // catches a reference held twice. Expected are 20 initial targets and 400 added ones.
  std::multiset<uint32_t> expected;
  for (uint32_t target = 41; target <= kInitial; ++target) expected.insert(target);
  for (uint32_t t = 1; t <= 2; ++t) {
    for (uint32_t i = 0; i < kAddedPerThread; ++i) expected.insert(t * 1000 + i);
  }
  EXPECT_EQ(expected, std::multiset<uint32_t>(final.begin(), final.end()));
  EXPECT_EQ(beforeSet, Walk(*before));
  // The listener was registered after the initial 60 were added, so it hears of 400 additions and
  // 40 removals, 440 calls in all.
  EXPECT_EQ(size_t(2 * kAddedPerThread + 40), listener->Calls().size());
  before.reset();
  EXPECT_EQ(0, node->OpenIteratorCount());
}

}  // namespace
