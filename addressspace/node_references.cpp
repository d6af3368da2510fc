// The reference operations of Node_t and the iterator it hands out.
#include <new>

#include "addressspace/i_reference_type_node.h"
#include "addressspace/node.h"
#include "addressspace/node_id_reference.h"
#include "addressspace/node_reference.h"
#include "addressspace/reference_key.h"
#include "addressspace/type_tree.h"
#include "runtime/safe_ref_count.h"

namespace travo {

// Walks the list that was the node's when the iterator was made and counts itself among
// the node's open iterators while it lives.
class Node_t::ReferenceIterator_t : public IIterator_t<IReference_t>, public Allocatable_t {
public:
  // A new iterator is detached: it has no node and is not counted until ReferencesIterator or
  // ReferencesMutableIterator calls Initialise.
  ReferenceIterator_t() : list_(nullptr) {}
  ~ReferenceIterator_t() override
  {
    // An iterator dropped before Initialise was never counted, so it must not lower the count. The
    // members are released after this body, so the node still exists for the subtraction.
    if (node_.is_set()) node_->openIterators_.fetch_sub(1);
  }

  // Called once per iterator, with the node's lock held, so that the list and the count change
  // together as RemoveCurrent sees them. For a mutable iterator inner and innerMutable are the
  // same object: stepping goes through one and removal through the other, and both share one
  // position. A read-only iterator gets an empty mutableNode and innerMutable.
  void Initialise(const IntrusivePtr_t<const Node_t>& node, const IntrusivePtr_t<Node_t>& mutableNode,
                  const References_t* list, const IntrusivePtr_t<const IIterator_t<IReference_t>>& inner,
                  const IntrusivePtr_t<IIterator_t<IReference_t>>& innerMutable)
  {
    node_ = node;
    mutableNode_ = mutableNode;
    list_ = list;
    inner_ = inner;
    innerMutable_ = innerMutable;
    node_->openIterators_.fetch_add(1);
  }

  IntrusivePtr_t<IReference_t> First() const override
  {
    return inner_.is_set() ? inner_->First() : IntrusivePtr_t<IReference_t>();
  }
  IntrusivePtr_t<IReference_t> Next() const override
  {
    return inner_.is_set() ? inner_->Next() : IntrusivePtr_t<IReference_t>();
  }
  IntrusivePtr_t<IReference_t> Current() const override
  {
    return inner_.is_set() ? inner_->Current() : IntrusivePtr_t<IReference_t>();
  }
  void Reset() const override
  {
    if (inner_.is_set()) inner_->Reset();
  }

  // Removes the current reference from the node. When this iterator is the only one
  // and still walks the node's own list, the list changes in place and nothing is
  // current afterwards (the next step starts at the head again); otherwise the node's
  // list is changed and this iterator goes on over its own, unchanged, one. Either way
  // the removal reaches the node, never just an old copy of its references.
  Status_t RemoveCurrent() override
  {
    // An iterator from ReferencesIterator has no mutable node and so cannot remove.
    if (!mutableNode_.is_set()) {
      return TRAVO_REPORT("travo::Node_t::ReferenceIterator_t::RemoveCurrent", BadUnexpectedError);
    }
    Node_t& node = *mutableNode_;
    // Holding the reference here keeps it alive after the list has let go of it, so that it can
    // still be handed to the listeners.
    IntrusivePtr_t<IReference_t> current = Current();
    // The key asks the reference's nodes for their NodeIds: not under this node's lock.
    uint32_t key = current.is_set() ? ReferenceKey(*current) : 0;
    ScopedLock_t lock(node.lock_);
    if (!node.references_.is_set()) {
      return TRAVO_REPORT("travo::Node_t::ReferenceIterator_t::RemoveCurrent", BadUnexpectedError);
    }
    if (!current.is_set()) return TRAVO_REPORT("travo::Node_t::ReferenceIterator_t::RemoveCurrent", BadNotFound);
    // The count includes this iterator, so 1 means that no other iterator, search or visit is
    // reading. With a second iterator open the count is 2 and the other branch runs: the node gets
    // a copy without the reference, list_ no longer equals the node's list, and later removals
    // through this iterator take that branch as well.
    if (node.references_.get() == list_ && node.openIterators_.load() == 1) {
      if (!innerMutable_.is_set()) {
        return TRAVO_REPORT("travo::Node_t::ReferenceIterator_t::RemoveCurrent", BadUnexpectedError);
      }
      Status_t status = innerMutable_->RemoveCurrent();
      if (status.IsBad()) return status;
      // RemoveFromReferences reports the change to the type tree itself; the removal in place has
      // to do it here.
      TypeTree_t::TypeTreeChanged();
    } else {
      // The iterator does not move, so its current reference stays the same. Removing it a second
      // time looks in the node's new list and gives BadNotFound, unless the node holds it again.
      Status_t status =
          node.RemoveFromReferences(current, key, "travo::Node_t::ReferenceIterator_t::RemoveCurrent");
      if (status.IsBad()) return status;
    }
    node.NotifyReferencesChanged(false, current);
    return Status_t();
  }

private:
  IntrusivePtr_t<Node_t> mutableNode_;
  // The pointer is compared but never read through. Because the list stays alive, its address
  // cannot be reused by a newer list and make the comparison true by accident.
  IntrusivePtr_t<const Node_t> node_;
  // The list walked, to tell whether it is still the node's; the inner iterator keeps
  // it alive.
  const References_t* list_;
  IntrusivePtr_t<IIterator_t<IReference_t>> innerMutable_;
  IntrusivePtr_t<const IIterator_t<IReference_t>> inner_;
};

IntrusivePtr_t<const IIterator_t<IReference_t>> Node_t::ReferencesIterator(Status_t& status) const
{
  // Allocated before the lock is taken. On a later failure it is also freed after the lock is
  // released, and being uninitialised it leaves the count alone.
  IntrusivePtr_t<SafeRefCount_t<ReferenceIterator_t>> iterator(new (std::nothrow) SafeRefCount_t<ReferenceIterator_t>());
  if (!iterator.is_set()) {
    status = TRAVO_REPORT("travo::Node_t::ReferencesIterator", BadOutOfMemory);
    return IntrusivePtr_t<const IIterator_t<IReference_t>>();
  }
  ScopedLock_t lock(lock_);
  if (!references_.is_set()) {
    status = TRAVO_REPORT("travo::Node_t::ReferencesIterator", BadUnexpectedError);
    return IntrusivePtr_t<const IIterator_t<IReference_t>>();
  }
  IntrusivePtr_t<const IIterator_t<IReference_t>> inner = references_->CreateIterator(status);
  if (status.IsBad()) return IntrusivePtr_t<const IIterator_t<IReference_t>>();
  // The iterator holds the node, so the node lives at least as long as the iterator does.
  iterator->Initialise(IntrusivePtr_t<const Node_t>(this), IntrusivePtr_t<Node_t>(), references_.get(), inner,
                       IntrusivePtr_t<IIterator_t<IReference_t>>());
  return iterator;
}

IntrusivePtr_t<IIterator_t<IReference_t>> Node_t::ReferencesMutableIterator(Status_t& status)
{
  IntrusivePtr_t<SafeRefCount_t<ReferenceIterator_t>> iterator(new (std::nothrow) SafeRefCount_t<ReferenceIterator_t>());
  if (!iterator.is_set()) {
    status = TRAVO_REPORT("travo::Node_t::ReferencesMutableIterator", BadOutOfMemory);
    return IntrusivePtr_t<IIterator_t<IReference_t>>();
  }
  ScopedLock_t lock(lock_);
  if (!references_.is_set()) {
    status = TRAVO_REPORT("travo::Node_t::ReferencesMutableIterator", BadUnexpectedError);
    return IntrusivePtr_t<IIterator_t<IReference_t>>();
  }
  // Creating the inner iterator, taking the list's address and raising the count happen under one
  // lock, so no change to the list can come between them.
  IntrusivePtr_t<IIterator_t<IReference_t>> inner = references_->CreateMutableIterator(status);
  if (status.IsBad()) return IntrusivePtr_t<IIterator_t<IReference_t>>();
  iterator->Initialise(IntrusivePtr_t<const Node_t>(this), IntrusivePtr_t<Node_t>(this), references_.get(), inner,
                       inner);
  return iterator;
}

IntrusivePtr_t<IReference_t> Node_t::ReferencesFindReference(const NodeId_t& referenceTypeId,
                                                             const NodeId_t& targetId, bool isInverse,
                                                             Status_t& status) const
{
  // Holding the list raises its reference count, so an add or remove during the search makes
  // OwnReferences copy it. The open iterator count covers the other case, RemoveCurrent, which
  // looks at that count and not at the list's.
  IntrusivePtr_t<const References_t> references;
  {
    ScopedLock_t lock(lock_);
    if (!references_.is_set()) {
      status = TRAVO_REPORT("travo::Node_t::ReferencesFindReference", BadUnexpectedError);
      return IntrusivePtr_t<IReference_t>();
    }
    references = references_;
    // Counted as an open iterator while it reads: no removal then changes this list in
    // place, so the references' nodes are asked without this node's lock.
    openIterators_.fetch_add(1);
  }
  // The key is 32 bits wide, so different references can share one; the predicate decides by type,
  // target and direction.
  IntrusivePtr_t<IReference_t> found =
      references->FindFirst(ReferenceKey(&referenceTypeId, &targetId, isInverse), [&](const IReference_t& held) {
        return ReferenceMatches(held, referenceTypeId, targetId, isInverse);
      });
  // Lowered only once the search is over. Any earlier, an iterator that is otherwise alone could
  // change the list in place while it is being read.
  openIterators_.fetch_sub(1);
  // Good is also the answer when nothing matches, so callers must test the returned pointer as
  // well.
  status = Good;
  return found;
}

// The list is held and counted among the open iterators while it is walked, as
// ReferencesFindReference holds it: no change then touches it in place.
Status_t Node_t::VisitReferences(IReferenceVisitor_t& visitor) const
{
  IntrusivePtr_t<const References_t> references;
  {
    ScopedLock_t lock(lock_);
    if (!references_.is_set()) return TRAVO_REPORT("travo::Node_t::VisitReferences", BadUnexpectedError);
    references = references_;
    openIterators_.fetch_add(1);
  }
  // The visitor runs without this function holding the node's lock. If it adds a reference to this
  // node, the node moves to a copy and the walk goes on over the old list, without the new
  // reference.
  auto visit = [&visitor](IReference_t& reference) { return visitor.Visit(reference); };
  references->VisitItems(visit);
  openIterators_.fetch_sub(1);
  return Status_t();
}

// Makes the node the sole holder of its list before a change, copying the list if someone else
// holds it. Call it with lock_ held: readers take their hold under that lock, so a count of 1
// cannot rise before the change is done. With one iterator open the count is above 1, so the node
// gets a copy and the iterator keeps the old list.
Status_t Node_t::OwnReferences(const char* functionName)
{
  if (!references_.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  if (references_->RefCount() == 1) return Status_t();
  IntrusivePtr_t<References_t> copy(new (std::nothrow) SafeRefCount_t<References_t>());
  if (!copy.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  // The copy is filled before it replaces the list, so a failure leaves the node with its old
  // references.
  Status_t status = copy->AddAll(*references_);
  if (status.IsBad()) return status;
  references_ = copy;
  return Status_t();
}

// Needs lock_ held by the caller, from the look-up through the copy to the removal. The key must
// be the one the reference was added with. The functionName is that of the calling operation, so
// that errors are reported under it.
Status_t Node_t::RemoveFromReferences(const IntrusivePtr_t<IReference_t>& reference, uint32_t key,
                                      const char* functionName)
{
  if (!references_.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  // Look before copying: a reference that is not held costs no copy.
  if (!references_->Contains(reference.get(), key)) return TRAVO_REPORT(functionName, BadNotFound);
  Status_t status = OwnReferences(functionName);
  if (status.IsBad()) return status;
  // The same pointer and key are used again after a possible copy, which relies on the copy
  // holding the same reference objects and not duplicates of them.
  references_->Remove(reference.get(), key);
  TypeTree_t::TypeTreeChanged();
  return Status_t();
}

IntrusivePtr_t<IReference_t> Node_t::AddReference(const IntrusivePtr_t<IReference_t>& reference, uint32_t key,
                                                  Status_t& status)
{
  {
    // The lock covers both taking sole hold of the list and appending to it; otherwise an iterator
    // could start on the list in between and see it change. It is released before the type tree
    // and the listeners are told.
    ScopedLock_t lock(lock_);
    status = OwnReferences("travo::Node_t::ReferencesAddReference");
    if (status.IsGood()) status = references_->AddToTail(reference, key);
    if (status.IsBad()) return IntrusivePtr_t<IReference_t>();
  }
  TypeTree_t::TypeTreeChanged();
  NotifyReferencesChanged(true, reference);
  return reference;
}

IntrusivePtr_t<IReference_t> Node_t::ReferencesAddReference(const IntrusivePtr_t<const NodeId_t>& referenceTypeId,
                                                            const IntrusivePtr_t<const NodeId_t>& targetId,
                                                            bool isInverse, Status_t& status)
{
  IntrusivePtr_t<NodeIdReference_t> reference(new (std::nothrow) SafeRefCount_t<NodeIdReference_t>());
  if (!reference.is_set()) {
    status = TRAVO_REPORT("travo::Node_t::ReferencesAddReference", BadOutOfMemory);
    return IntrusivePtr_t<IReference_t>();
  }
  // Refuses unset NodeIds, so the key below is made from two that are set. Neither is looked up,
  // so the target need not exist in an address space.
  status = reference->Initialise(referenceTypeId, targetId, isInverse);
  if (status.IsBad()) return IntrusivePtr_t<IReference_t>();
  // Made from the NodeIds directly, while removal makes its key from the reference. Both forms
  // must give the same value for the same type, target and direction, or the reference could not
  // be found again.
  return AddReference(reference, ReferenceKey(referenceTypeId.get(), targetId.get(), isInverse), status);
}

IntrusivePtr_t<IReference_t> Node_t::ReferencesAddReference(const IntrusivePtr_t<IReferenceTypeNode_t>& referenceType,
                                                            const IntrusivePtr_t<INode_t>& target, bool isInverse,
                                                            Status_t& status)
{
  // This kind of reference holds the nodes themselves, so adding it keeps the target alive for as
  // long as the reference is held.
  IntrusivePtr_t<NodeReference_t> reference(new (std::nothrow) SafeRefCount_t<NodeReference_t>());
  if (!reference.is_set()) {
    status = TRAVO_REPORT("travo::Node_t::ReferencesAddReference", BadOutOfMemory);
    return IntrusivePtr_t<IReference_t>();
  }
  status = reference->Initialise(referenceType, target, isInverse);
  if (status.IsBad()) return IntrusivePtr_t<IReference_t>();
  // Keyed before the lock is taken: the key asks the type and target nodes.
  return AddReference(reference, ReferenceKey(*reference), status);
}

Status_t Node_t::ReferencesRemoveReference(const IntrusivePtr_t<IReference_t>& reference)
{
  // Made before the lock, since it may ask the reference's nodes for their NodeIds. An unset
  // reference cannot be asked and is looked up with key 0.
  uint32_t key = reference.is_set() ? ReferenceKey(*reference) : 0;
  ScopedLock_t lock(lock_);
  Status_t status = RemoveFromReferences(reference, key, "travo::Node_t::ReferencesRemoveReference");
  if (status.IsBad()) return status;
  NotifyReferencesChanged(false, reference);
  return Status_t();
}

Status_t Node_t::ReferencesRemoveAllReferences()
{
  // Declared before the lock and so destroyed after it: if this is the last hold on the old list,
  // its references, and any nodes they alone keep alive, are released with the lock already free.
  IntrusivePtr_t<References_t> old;
  TypeTree_t::ChangeGuard_t changed;
  ScopedLock_t lock(lock_);
  if (!references_.is_set()) return TRAVO_REPORT("travo::Node_t::ReferencesRemoveAllReferences", BadUnexpectedError);
  // No iterator, search or visit holds the list, so it can be emptied in place.
  if (references_->RefCount() == 1) {
    references_->RemoveAll();
    return Status_t();
  }
  // Others are still reading the old list, so the node switches to a new empty one. Nothing has to
  // be copied, and if the allocation fails the node keeps its references.
  IntrusivePtr_t<References_t> empty(new (std::nothrow) SafeRefCount_t<References_t>());
  if (!empty.is_set()) return TRAVO_REPORT("travo::Node_t::ReferencesRemoveAllReferences", BadOutOfMemory);
  // The old list goes when its last iterator does.
  old = references_;
  references_ = empty;
  return Status_t();
}

Status_t Node_t::ReferencesChangedListenerAdd(const IntrusivePtr_t<INodeReferencesChangedListener_t>& listener)
{
  if (!listener.is_set()) return TRAVO_REPORT("travo::Node_t::ReferencesChangedListenerAdd", BadNothingToDo);
  ScopedLock_t lock(lock_);
  Status_t status = referencesChangedListeners_.Add(listener);
  // Runs under the same lock as the change to the list, and also when Add has failed.
  // NotifyReferencesChanged asks IsListenedTo before it looks at the list, so the two must agree.
  UpdateListening();
  return status;
}

Status_t Node_t::ReferencesChangedListenerRemove(const IntrusivePtr_t<INodeReferencesChangedListener_t>& listener)
{
  if (!listener.is_set()) return TRAVO_REPORT("travo::Node_t::ReferencesChangedListenerRemove", BadNothingToDo);
  ScopedLock_t lock(lock_);
  Status_t status;
  ListenerList_t<INodeReferencesChangedListener_t>::RemoveResult_t removed =
      referencesChangedListeners_.Remove(listener.get(), status);
  UpdateListening();
  // The result tells an empty list (BadOutOfRange) from a listener that is not in it
  // (BadNotFound). In the second case a bad status from Remove itself goes first, so that its
  // cause is not hidden.
  switch (removed) {
    case ListenerList_t<INodeReferencesChangedListener_t>::kNoListeners:
      return TRAVO_REPORT("travo::Node_t::ReferencesChangedListenerRemove", BadOutOfRange);
    case ListenerList_t<INodeReferencesChangedListener_t>::kNotListed:
      if (status.IsBad()) return status;
      return TRAVO_REPORT("travo::Node_t::ReferencesChangedListenerRemove", BadNotFound);
    default:
      return status;
  }
}

void Node_t::NotifyReferencesChanged(bool added, const IntrusivePtr_t<IReference_t>& reference)
{
  // Asked before the lock is taken, so a change on a node without such listeners costs neither the
  // lock nor a snapshot.
  if (!IsListenedTo(kReferencesChangedListeners)) return;
  IntrusivePtr_t<const ListenerList_t<INodeReferencesChangedListener_t>::Set_t> listeners;
  {
    ScopedLock_t lock(lock_);
    // The loop below walks this snapshot and not the member, and the pointer keeps the set alive
    // until the last listener has been called.
    listeners = referencesChangedListeners_.Snapshot();
  }
  if (!listeners.is_set()) return;
  for (uint32_t i = 0; i < listeners->Count(); ++i) DispatchReferencesChanged((*listeners)[i], added, reference);
}

}  // namespace travo
