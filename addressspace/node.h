#ifndef TRAVO_ADDRESSSPACE_NODE_H
#define TRAVO_ADDRESSSPACE_NODE_H

#include <atomic>
#include <cstdint>

#include "addressspace/i_iterator.h"
#include "addressspace/i_node_attribute_about_to_be_read_listener.h"
#include "addressspace/i_node_attribute_changed_listener.h"
#include "addressspace/i_node_references_changed_listener.h"
#include "addressspace/i_reference.h"
#include "addressspace/listener_list.h"
#include "addressspace/node_base.h"
#include "addressspace/reference_list.h"
#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/scoped_lock.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "types/i_localizable_text.h"
#include "types/node_class.h"
#include "types/node_id.h"
#include "types/qualified_name.h"
#include "types/write_mask.h"

namespace travo {

class ILocalizableText_t;
class NodeIdGuid_t;
class QualifiedName_t;

// The in-memory node: the common attributes, the server-side flags, the listeners and
// the references of every node class, guarded by the node's one lock. Each access takes
// the lock for itself; listeners, reader/writers and permissions are called with it
// released, except the references-removed listeners (the lock is re-entrant, so they
// may call back into the node).
//
// References are copy on write: iterators share the node's reference list, and the node
// changes the list in place only while nobody else holds it, otherwise a copy that
// then becomes the node's list. An iterator therefore walks the references as they were
// when it was made, however other threads add and remove them meanwhile.
class Node_t : public NodeBase_t, public Allocatable_t {
public:
  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  const void* RuntimeCast(const void* typeTag) const override;
  void* RuntimeCast(const void* typeTag) override;

  Node_t();
  ~Node_t() override;
  Node_t(const Node_t&) = delete;
  Node_t& operator=(const Node_t&) = delete;

  Status_t Initialise(const IntrusivePtr_t<const NodeId_t>& nodeId);
  // The same, and a forward HasComponent reference to the given node.
  Status_t Initialise(const IntrusivePtr_t<const NodeId_t>& nodeId, const NodeIdGuid_t& componentId);

  IntrusivePtr_t<const NodeId_t> NodeId() const override;
  Status_t BrowseName(const IntrusivePtr_t<const QualifiedName_t>& browseName) override;
  IntrusivePtr_t<const QualifiedName_t> BrowseName() const override;
  Status_t DisplayName(const IntrusivePtr_t<ILocalizableText_t>& displayName) override;
  IntrusivePtr_t<const LocalizedText_t> DisplayName(const ArrayUA_t<String_t>& localeIds,
                                                    Status_t& status) const override;
  Status_t Description(const IntrusivePtr_t<ILocalizableText_t>& description) override;
  IntrusivePtr_t<const LocalizedText_t> Description(const ArrayUA_t<String_t>& localeIds,
                                                    Status_t& status) const override;
  Status_t WriteMask(const WriteMask_t& writeMask) override;
  WriteMask_t WriteMask() const override;
  Status_t UserWriteMask(const WriteMask_t& writeMask, const IUserPermissions_t& userPermissions) override;
  WriteMask_t UserWriteMask(const IUserPermissions_t& userPermissions) const override;
  Status_t Alias(const IntrusivePtr_t<const NodeId_t>& alias) override;
  IntrusivePtr_t<const NodeId_t> Alias() const override;
  Status_t Hide(bool hide) override;
  bool Hide() const override;
  Status_t RequiresSecureTransportLayer(bool requiresSecureTransportLayer) override;
  bool RequiresSecureTransportLayer() const override;
  Status_t ApplicationContextHandle(const IntrusivePtr_t<IRefCount_t>& handle) override;
  IntrusivePtr_t<IRefCount_t> ApplicationContextHandle() const override;
  bool UserVisibility(const IUserPermissions_t& userPermissions) const override;
  bool IsRemoved() const override;
  Status_t SetAttributeAboutToBeReadListener(
      const IntrusivePtr_t<INodeAttributeAboutToBeReadListener_t>& listener) override;
  Status_t AttributeChangedListenerAdd(const IntrusivePtr_t<INodeAttributeChangedListener_t>& listener) override;
  Status_t AttributeChangedListenerRemove(const IntrusivePtr_t<INodeAttributeChangedListener_t>& listener) override;

  IntrusivePtr_t<const IIterator_t<IReference_t>> ReferencesIterator(Status_t& status) const override;
  IntrusivePtr_t<IIterator_t<IReference_t>> ReferencesMutableIterator(Status_t& status) override;
  using INode_t::VisitReferences;
  Status_t VisitReferences(IReferenceVisitor_t& visitor) const override;
  Status_t ReferencesRemoveAllReferences() override;
  Status_t ReferencesRemoveReference(const IntrusivePtr_t<IReference_t>& reference) override;
  Status_t ReferencesChangedListenerAdd(const IntrusivePtr_t<INodeReferencesChangedListener_t>& listener) override;
  Status_t ReferencesChangedListenerRemove(const IntrusivePtr_t<INodeReferencesChangedListener_t>& listener) override;
  IntrusivePtr_t<IReference_t> ReferencesAddReference(const IntrusivePtr_t<const NodeId_t>& referenceTypeId,
                                                      const IntrusivePtr_t<const NodeId_t>& targetId, bool isInverse,
                                                      Status_t& status) override;
  IntrusivePtr_t<IReference_t> ReferencesAddReference(const IntrusivePtr_t<IReferenceTypeNode_t>& referenceType,
                                                      const IntrusivePtr_t<INode_t>& target, bool isInverse,
                                                      Status_t& status) override;
  IntrusivePtr_t<IReference_t> ReferencesFindReference(const NodeId_t& referenceTypeId, const NodeId_t& targetId,
                                                       bool isInverse, Status_t& status) const override;

  IntrusivePtr_t<const NodeId_t> KeyNodeId() const override { return nodeId_; }
  IntrusivePtr_t<const NodeId_t> KeyAlias() const override;
  Status_t ReplaceAlias(const IntrusivePtr_t<const NodeId_t>& alias,
                        IntrusivePtr_t<const NodeId_t>& previous) override;
  Status_t ClearAlias(const NodeId_t& alias) override;
  Status_t MarkRemoved() override;

  // Reference iterators of this node that are still alive.
  int32_t OpenIteratorCount() const { return openIterators_.load(); }

protected:
  class ReferenceIterator_t;

  // Each node class hands the node, as its class interface, to the listener's
  // operation for that class.
  virtual void DispatchAttributeAboutToBeRead(INodeAttributeAboutToBeReadListener_t& listener,
                                              uint32_t attributeId) const = 0;
  virtual void DispatchAttributeChanged(INodeAttributeChangedListener_t& listener, uint32_t attributeId) = 0;
  virtual void DispatchReferencesChanged(INodeReferencesChangedListener_t& listener, bool added,
                                         const IntrusivePtr_t<IReference_t>& reference) = 0;

  // The read hook: asks the about-to-be-read listener, when one is set and the
  // attribute is of interest to it. Called before the getter takes the lock.
  void NotifyAttributeAboutToBeRead(uint32_t attributeId) const;
  // Tells the attribute-changed listeners to which the attribute is of interest.
  // Called after the setter has released the lock.
  void NotifyAttributeChanged(uint32_t attributeId);

  // A getter: the read hook, then a copy under the lock.
  template <typename T>
  T ReadAttribute(const T& field, uint32_t attributeId) const
  {
    NotifyAttributeAboutToBeRead(attributeId);
    ScopedLock_t lock(lock_);
    return field;
  }
  // A setter: the store under the lock, then the change notification.
  template <typename T>
  Status_t WriteAttribute(T& field, const T& value, uint32_t attributeId)
  {
    {
      ScopedLock_t lock(lock_);
      field = value;
    }
    NotifyAttributeChanged(attributeId);
    return Status_t();
  }
  // The same for a small field that every Read of the node asks for (a variable's access
  // level): an atomic of its own, so that the many readers of a node never take its lock,
  // which would move between their cores at every read.
  template <typename T>
  T ReadAttribute(const std::atomic<T>& field, uint32_t attributeId) const
  {
    NotifyAttributeAboutToBeRead(attributeId);
    return field.load(std::memory_order_acquire);
  }
  template <typename T>
  Status_t WriteAttribute(std::atomic<T>& field, const T& value, uint32_t attributeId)
  {
    field.store(value, std::memory_order_release);
    NotifyAttributeChanged(attributeId);
    return Status_t();
  }
  // A setter that refuses an empty value and changes nothing then.
  template <typename T>
  Status_t WriteRequiredAttribute(IntrusivePtr_t<T>& field, const IntrusivePtr_t<T>& value, uint32_t attributeId,
                                  const char* functionName)
  {
    if (!value.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
    return WriteAttribute(field, value, attributeId);
  }
  // Fields without hook or notification.
  template <typename T>
  T ReadField(const T& field) const
  {
    ScopedLock_t lock(lock_);
    return field;
  }
  template <typename T>
  Status_t WriteField(T& field, const T& value)
  {
    ScopedLock_t lock(lock_);
    field = value;
    return Status_t();
  }

  Lock_t& NodeLock() const { return lock_; }

private:
  typedef ReferenceList_t<IReference_t> References_t;

  // key: the reference's ReferenceKey, made before the lock is taken.
  IntrusivePtr_t<IReference_t> AddReference(const IntrusivePtr_t<IReference_t>& reference, uint32_t key,
                                            Status_t& status);
  // Under the lock: makes the reference list safe to change in place, copying it while
  // anybody else holds it.
  Status_t OwnReferences(const char* functionName);
  // Under the lock: removes the reference, filed under key, from the node's own list.
  Status_t RemoveFromReferences(const IntrusivePtr_t<IReference_t>& reference, uint32_t key,
                                const char* functionName);
  void NotifyReferencesChanged(bool added, const IntrusivePtr_t<IReference_t>& reference);
  // Under the lock, after any listener is set, added or removed.
  void UpdateListening();
  bool IsListenedTo(uint8_t kind) const;
  IntrusivePtr_t<const LocalizedText_t> ReadText(const IntrusivePtr_t<ILocalizableText_t>& text, uint32_t attributeId,
                                                 const ArrayUA_t<String_t>& localeIds, Status_t& status) const;

  // The kinds of listener the node has: reads and changes of a node nobody listens to
  // find that out without the lock.
  enum : uint8_t { kReadListener = 1, kAttributeChangedListeners = 2, kReferencesChangedListeners = 4 };

  mutable std::atomic<int32_t> openIterators_;
  std::atomic<uint8_t> listening_;
  IntrusivePtr_t<const NodeId_t> nodeId_;
  IntrusivePtr_t<ILocalizableText_t> displayName_;
  IntrusivePtr_t<ILocalizableText_t> description_;
  uint32_t writeMask_;
  IntrusivePtr_t<const NodeId_t> alias_;
  IntrusivePtr_t<IRefCount_t> applicationContextHandle_;
  IntrusivePtr_t<INodeAttributeAboutToBeReadListener_t> aboutToBeReadListener_;
  ListenerList_t<INodeAttributeChangedListener_t> attributeChangedListeners_;
  IntrusivePtr_t<References_t> references_;
  ListenerList_t<INodeReferencesChangedListener_t> referencesChangedListeners_;
  mutable Lock_t lock_;
  // Shared and never changed: a new name is a new object, so readers take it as is.
  IntrusivePtr_t<const QualifiedName_t> browseName_;
  // Read for every reference a Browse returns: each an atomic of its own, not the lock.
  std::atomic<bool> hide_;
  std::atomic<bool> requiresSecureTransportLayer_;
  std::atomic<bool> removed_;
};

}  // namespace travo

#endif
