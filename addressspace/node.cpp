/*
 * Implements what nodes of every class share: setup, the common attributes, the server-side flags,
 * the attribute listeners and removal. Initialise has to succeed first, because it readies the
 * lock and the reference list that the rest relies on. Attribute getters raise the read hook
 * before they touch a field, and attribute setters notify after the store. Both first test a small
 * bit mask, rebuilt whenever a listener is set, added or removed, and then hand the listener to
 * the Dispatch operations, which each node class supplies.
 */
#include "addressspace/node.h"

#include <new>

#include "addressspace/attribute_ids.h"
#include "core/i_user_permissions.h"
#include "runtime/safe_ref_count.h"
#include "types/array_ua.h"
#include "types/attribute_id_mask.h"
#include "types/i_localizable_text.h"
#include "types/localized_text.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"
#include "types/qualified_name.h"
#include "types/write_mask.h"

namespace travo {

namespace {
// The standard HasComponent reference type.
constexpr uint32_t kHasComponent = 47;
}  // namespace

// A new node is hidden until Hide(false) is called. The lock is not usable yet; Initialise
// prepares it.
Node_t::Node_t()
  : openIterators_(0),
    listening_(0),
    writeMask_(0),
    hide_(true),
    requiresSecureTransportLayer_(false),
    removed_(false)
{
}

Node_t::~Node_t() {}

const void* Node_t::RuntimeCast(const void* typeTag) const
{
  // The pointer is converted to Node_t before it becomes void, because base classes may lie at
  // different addresses. The caller must cast it back to exactly Node_t.
  if (typeTag == Node_t::TypeTag()) return static_cast<const Node_t*>(this);
  return NodeBase_t::RuntimeCast(typeTag);
}

void* Node_t::RuntimeCast(const void* typeTag)
{
  if (typeTag == Node_t::TypeTag()) return static_cast<Node_t*>(this);
  return NodeBase_t::RuntimeCast(typeTag);
}

Status_t Node_t::Initialise(const IntrusivePtr_t<const NodeId_t>& nodeId)
{
  // The lock comes first, as the stores below already take it.
  Status_t status = lock_.Initialise();
  if (status.IsBad()) return status;
  if (!nodeId.is_set()) return TRAVO_REPORT("travo::Node_t::Initialise", BadUnexpectedError);
  IntrusivePtr_t<References_t> references(new (std::nothrow) SafeRefCount_t<References_t>());
  if (!references.is_set()) return TRAVO_REPORT("travo::Node_t::Initialise", BadOutOfMemory);
  // Both fields are stored only after every step that can fail, so a failed call leaves them
  // unset.
  ScopedLock_t lock(lock_);
  references_ = references;
  nodeId_ = nodeId;
  return Status_t();
}

Status_t Node_t::Initialise(const IntrusivePtr_t<const NodeId_t>& nodeId, const NodeIdGuid_t& componentId)
{
  Status_t status = Initialise(nodeId);
  if (status.IsBad()) return status;
  IntrusivePtr_t<NodeIdNumeric_t> referenceType(new (std::nothrow) SafeRefCount_t<NodeIdNumeric_t>());
  if (!referenceType.is_set()) return TRAVO_REPORT("travo::Node_t::Initialise", BadOutOfMemory);
  referenceType->Initialise(0, kHasComponent);
  // The reference needs a counted id of its own, while the caller only lends componentId.
  IntrusivePtr_t<NodeId_t> target;
  status = componentId.Duplicate(target);
  if (status.IsBad()) return status;
  // The returned reference is dropped, since the node's list holds it; success or failure comes
  // back through status. On failure the node keeps its id but lacks the component reference.
  ReferencesAddReference(IntrusivePtr_t<const NodeId_t>(referenceType), IntrusivePtr_t<const NodeId_t>(target), false,
                         status);
  return status;
}

IntrusivePtr_t<const NodeId_t> Node_t::NodeId() const
{
  NotifyAttributeAboutToBeRead(kAttributeNodeId);
  // Set once by Initialise, before anybody else has the node: read without the lock.
  return nodeId_;
}

Status_t Node_t::BrowseName(const IntrusivePtr_t<const QualifiedName_t>& browseName)
{
  if (!browseName.is_set()) return TRAVO_REPORT("travo::Node_t::BrowseName", BadUnexpectedError);
  // A private copy is stored, so later changes to the caller's object cannot reach readers who
  // share the name without a lock.
  IntrusivePtr_t<QualifiedName_t> copy(new (std::nothrow) SafeRefCount_t<QualifiedName_t>());
  if (!copy.is_set()) return TRAVO_REPORT("travo::Node_t::BrowseName", BadOutOfMemory);
  Status_t status = copy->CopyFrom(*browseName);
  if (status.IsBad()) return status;
  return WriteAttribute(browseName_, IntrusivePtr_t<const QualifiedName_t>(copy), kAttributeBrowseName);
}

IntrusivePtr_t<const QualifiedName_t> Node_t::BrowseName() const
{
  IntrusivePtr_t<const QualifiedName_t> name = ReadAttribute(browseName_, kAttributeBrowseName);
  if (name.is_set()) return name;
  // A node that was never named has the empty name.
  return IntrusivePtr_t<const QualifiedName_t>(new (std::nothrow) SafeRefCount_t<QualifiedName_t>());
}

Status_t Node_t::DisplayName(const IntrusivePtr_t<ILocalizableText_t>& displayName)
{
  return WriteRequiredAttribute(displayName_, displayName, kAttributeDisplayName, "travo::Node_t::DisplayName");
}

IntrusivePtr_t<const LocalizedText_t> Node_t::DisplayName(const ArrayUA_t<String_t>& localeIds, Status_t& status) const
{
  return ReadText(displayName_, kAttributeDisplayName, localeIds, status);
}

Status_t Node_t::Description(const IntrusivePtr_t<ILocalizableText_t>& description)
{
  return WriteRequiredAttribute(description_, description, kAttributeDescription, "travo::Node_t::Description");
}

IntrusivePtr_t<const LocalizedText_t> Node_t::Description(const ArrayUA_t<String_t>& localeIds, Status_t& status) const
{
  return ReadText(description_, kAttributeDescription, localeIds, status);
}

IntrusivePtr_t<const LocalizedText_t> Node_t::ReadText(const IntrusivePtr_t<ILocalizableText_t>& text,
                                                       uint32_t attributeId, const ArrayUA_t<String_t>& localeIds,
                                                       Status_t& status) const
{
  NotifyAttributeAboutToBeRead(attributeId);
  // The text parameter refers to the node's own field, so it may be examined only under the lock.
  // GetText also runs with the lock held, which keeps the text from being replaced and released
  // during the call.
  ScopedLock_t lock(lock_);
  if (!text.is_set()) {
    status = TRAVO_REPORT("travo::Node_t::ReadText", BadUnexpectedError);
    return IntrusivePtr_t<const LocalizedText_t>();
  }
  return text->GetText(localeIds, status);
}

Status_t Node_t::WriteMask(const WriteMask_t& writeMask)
{
  return WriteAttribute(writeMask_, writeMask.Value(), kAttributeWriteMask);
}

WriteMask_t Node_t::WriteMask() const { return WriteMask_t(ReadAttribute(writeMask_, kAttributeWriteMask)); }

Status_t Node_t::UserWriteMask(const WriteMask_t& writeMask, const IUserPermissions_t& userPermissions)
{
  Status_t status;
  {
    ScopedLock_t lock(lock_);
    status = userPermissions.SetNodeUserWriteMask(*this, writeMask);
  }
  if (status.IsGood()) NotifyAttributeChanged(kAttributeUserWriteMask);
  return status;
}

WriteMask_t Node_t::UserWriteMask(const IUserPermissions_t& userPermissions) const
{
  // The hook announces the user attribute, although the value read is the node's own mask.
  uint32_t own = ReadAttribute(writeMask_, kAttributeUserWriteMask);
  WriteMask_t user;
  // Fails closed: a user whose rights cannot be had may write nothing.
  if (userPermissions.GetNodeUserWriteMask(*this, user).IsBad()) return WriteMask_t(0);
  // A bit must be set in both masks: with 6 for the node and 3 for the user, the result is 2.
  return WriteMask_t(user.Value() & own);
}

Status_t Node_t::Alias(const IntrusivePtr_t<const NodeId_t>& alias) { return WriteField(alias_, alias); }

IntrusivePtr_t<const NodeId_t> Node_t::Alias() const { return ReadField(alias_); }

IntrusivePtr_t<const NodeId_t> Node_t::KeyAlias() const { return ReadField(alias_); }

// Fetches the old alias and stores the new one under a single lock, so no other change can slip in
// between and be lost from previous.
Status_t Node_t::ReplaceAlias(const IntrusivePtr_t<const NodeId_t>& alias, IntrusivePtr_t<const NodeId_t>& previous)
{
  ScopedLock_t lock(lock_);
  previous = alias_;
  alias_ = alias;
  return Status_t();
}

Status_t Node_t::ClearAlias(const NodeId_t& alias)
{
  ScopedLock_t lock(lock_);
  // Compares by value and clears only a match, so an alias that has meanwhile been replaced by
  // another survives.
  if (alias_.is_set() && *alias_ == alias) alias_.reset();
  return Status_t();
}

Status_t Node_t::Hide(bool hide)
{
  hide_.store(hide, std::memory_order_release);
  return Status_t();
}

bool Node_t::Hide() const { return hide_.load(std::memory_order_acquire); }

Status_t Node_t::RequiresSecureTransportLayer(bool requiresSecureTransportLayer)
{
  requiresSecureTransportLayer_.store(requiresSecureTransportLayer, std::memory_order_release);
  return Status_t();
}

bool Node_t::RequiresSecureTransportLayer() const
{
  return requiresSecureTransportLayer_.load(std::memory_order_acquire);
}

Status_t Node_t::ApplicationContextHandle(const IntrusivePtr_t<IRefCount_t>& handle)
{
  return WriteField(applicationContextHandle_, handle);
}

IntrusivePtr_t<IRefCount_t> Node_t::ApplicationContextHandle() const { return ReadField(applicationContextHandle_); }

// A failed permissions query counts as not visible.
bool Node_t::UserVisibility(const IUserPermissions_t& userPermissions) const
{
  bool visible = false;
  if (userPermissions.GetNodeUserVisibility(*this, visible).IsBad()) return false;
  return visible;
}

bool Node_t::IsRemoved() const { return removed_.load(std::memory_order_acquire); }

Status_t Node_t::SetAttributeAboutToBeReadListener(const IntrusivePtr_t<INodeAttributeAboutToBeReadListener_t>& listener)
{
  ScopedLock_t lock(lock_);
  aboutToBeReadListener_ = listener;
  UpdateListening();
  return Status_t();
}

Status_t Node_t::AttributeChangedListenerAdd(const IntrusivePtr_t<INodeAttributeChangedListener_t>& listener)
{
  if (!listener.is_set()) return TRAVO_REPORT("travo::Node_t::AttributeChangedListenerAdd", BadNothingToDo);
  ScopedLock_t lock(lock_);
  Status_t status = attributeChangedListeners_.Add(listener);
  // Recomputed even after a failed Add; the mask follows the list as it really is.
  UpdateListening();
  return status;
}

Status_t Node_t::AttributeChangedListenerRemove(const IntrusivePtr_t<INodeAttributeChangedListener_t>& listener)
{
  if (!listener.is_set()) return TRAVO_REPORT("travo::Node_t::AttributeChangedListenerRemove", BadNothingToDo);
  ScopedLock_t lock(lock_);
  Status_t status;
  ListenerList_t<INodeAttributeChangedListener_t>::RemoveResult_t removed =
      attributeChangedListeners_.Remove(listener.get(), status);
  UpdateListening();
  switch (removed) {
    case ListenerList_t<INodeAttributeChangedListener_t>::kNoListeners:
      return TRAVO_REPORT("travo::Node_t::AttributeChangedListenerRemove", BadOutOfRange);
    case ListenerList_t<INodeAttributeChangedListener_t>::kNotListed:
      // A bad status here means that the smaller list could not be built: the listener is still
      // registered, and that error is reported instead of BadNotFound.
      if (status.IsBad()) return status;
      return TRAVO_REPORT("travo::Node_t::AttributeChangedListenerRemove", BadNotFound);
    default:
      return status;
  }
}

void Node_t::UpdateListening()
{
  // Built from scratch rather than by flipping bits. With a read listener and a references-changed
  // listener it is 1 | 4 = 5, and a test for attribute-changed listeners gives 5 & 2 = 0.
  uint8_t listening = 0;
  if (aboutToBeReadListener_.is_set()) listening |= kReadListener;
  if (!attributeChangedListeners_.IsEmpty()) listening |= kAttributeChangedListeners;
  if (!referencesChangedListeners_.IsEmpty()) listening |= kReferencesChangedListeners;
  listening_.store(listening, std::memory_order_release);
}

bool Node_t::IsListenedTo(uint8_t kind) const { return (listening_.load(std::memory_order_acquire) & kind) != 0; }

void Node_t::NotifyAttributeAboutToBeRead(uint32_t attributeId) const
{
  if (!IsListenedTo(kReadListener)) return;
  IntrusivePtr_t<INodeAttributeAboutToBeReadListener_t> listener = ReadField(aboutToBeReadListener_);
  // The listener may have been taken away between the mask test and the locked copy.
  if (!listener.is_set()) return;
  if (!IsAttributeOfInterest(listener->AttributesOfInterest(*this).Value(), attributeId)) return;
  DispatchAttributeAboutToBeRead(*listener, attributeId);
}

void Node_t::NotifyAttributeChanged(uint32_t attributeId)
{
  if (!IsListenedTo(kAttributeChangedListeners)) return;
  IntrusivePtr_t<const ListenerList_t<INodeAttributeChangedListener_t>::Set_t> listeners;
  {
    ScopedLock_t lock(lock_);
    listeners = attributeChangedListeners_.Snapshot();
  }
  if (!listeners.is_set()) return;
  // Walks the snapshot without the lock, so a listener removed during the walk may still be told.
  // Only the attribute id is passed on; a listener that reads the node may find a newer value.
  for (uint32_t i = 0; i < listeners->Count(); ++i) {
    INodeAttributeChangedListener_t& listener = (*listeners)[i];
    if (IsAttributeOfInterest(listener.AttributesOfInterest(*this).Value(), attributeId)) {
      DispatchAttributeChanged(listener, attributeId);
    }
  }
}

Status_t Node_t::MarkRemoved()
{
  // References go first, so whoever sees IsRemoved answer true also sees this step finished. The
  // flag is set even when the step fails, and its status is returned.
  Status_t status = ReferencesRemoveAllReferences();
  removed_.store(true, std::memory_order_release);
  return status;
}

}  // namespace travo
