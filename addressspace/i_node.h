#ifndef TRAVO_ADDRESSSPACE_I_NODE_H
#define TRAVO_ADDRESSSPACE_I_NODE_H

#include "addressspace/i_iterator.h"
#include "addressspace/i_reference.h"
#include "addressspace/i_reference_visitor.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "types/i_runtime_type.h"

namespace travo {

template <typename T>
class ArrayUA_t;
template <typename T>
class IIterator_t;
class ILocalizableText_t;
class INodeAttributeAboutToBeReadListener_t;
class INodeAttributeChangedListener_t;
class INodeReferencesChangedListener_t;
class IReference_t;
class IReferenceTypeNode_t;
class IUserPermissions_t;
class LocalizedText_t;
class NodeClass_t;
class NodeId_t;
class QualifiedName_t;
class String_t;
class WriteMask_t;

// What every node of the address space offers, whatever its node class and however it
// is stored: the common OPC UA attributes, the server-side flags that decide who finds
// it, the listener hooks and its references. The node-class interfaces derive from it
// virtually, so a node is one INode_t however it is reached.
//
// Getters are const and take the node's own lock for their copy; a read-only node
// answers its setters with BadNotSupported. User-dependent answers fail closed: when
// the user's permissions cannot be had, the user gets nothing.
class INode_t : public IRefCount_t, public IRuntimeType_t {
public:
  ~INode_t() override {}

  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }

  virtual IntrusivePtr_t<const NodeId_t> NodeId() const = 0;
  virtual NodeClass_t NodeClass() const = 0;

  virtual Status_t BrowseName(const IntrusivePtr_t<const QualifiedName_t>& browseName) = 0;
  // Empty when the node has no name.
  virtual IntrusivePtr_t<const QualifiedName_t> BrowseName() const = 0;

  virtual Status_t DisplayName(const IntrusivePtr_t<ILocalizableText_t>& displayName) = 0;
  // The text for the caller's preferred locales, the most preferred first.
  virtual IntrusivePtr_t<const LocalizedText_t> DisplayName(const ArrayUA_t<String_t>& localeIds,
                                                            Status_t& status) const = 0;
  virtual Status_t Description(const IntrusivePtr_t<ILocalizableText_t>& description) = 0;
  virtual IntrusivePtr_t<const LocalizedText_t> Description(const ArrayUA_t<String_t>& localeIds,
                                                            Status_t& status) const = 0;

  virtual Status_t WriteMask(const WriteMask_t& writeMask) = 0;
  virtual WriteMask_t WriteMask() const = 0;
  // The user's mask is kept by the permissions object, not by the node.
  virtual Status_t UserWriteMask(const WriteMask_t& writeMask, const IUserPermissions_t& userPermissions) = 0;
  virtual WriteMask_t UserWriteMask(const IUserPermissions_t& userPermissions) const = 0;

  // A second NodeId under which the address space finds the node; empty clears it.
  virtual Status_t Alias(const IntrusivePtr_t<const NodeId_t>& alias) = 0;
  virtual IntrusivePtr_t<const NodeId_t> Alias() const = 0;
  // A hidden node is not found on behalf of clients.
  virtual Status_t Hide(bool hide) = 0;
  virtual bool Hide() const = 0;
  virtual Status_t RequiresSecureTransportLayer(bool requiresSecureTransportLayer) = 0;
  virtual bool RequiresSecureTransportLayer() const = 0;
  // The application's own object, kept for it and never called.
  virtual Status_t ApplicationContextHandle(const IntrusivePtr_t<IRefCount_t>& handle) = 0;
  virtual IntrusivePtr_t<IRefCount_t> ApplicationContextHandle() const = 0;

  virtual bool UserVisibility(const IUserPermissions_t& userPermissions) const = 0;
  bool IsVisibleToUser(const IUserPermissions_t& userPermissions) const { return UserVisibility(userPermissions); }
  // Whether the node has been taken out of the address space.
  virtual bool IsRemoved() const = 0;

  virtual Status_t SetAttributeAboutToBeReadListener(
      const IntrusivePtr_t<INodeAttributeAboutToBeReadListener_t>& listener) = 0;
  virtual Status_t AttributeChangedListenerAdd(const IntrusivePtr_t<INodeAttributeChangedListener_t>& listener) = 0;
  virtual Status_t AttributeChangedListenerRemove(
      const IntrusivePtr_t<INodeAttributeChangedListener_t>& listener) = 0;

  // Iterators walk the references as they were when the iterator was made: changes to
  // the node afterwards are not seen and never disturb the walk.
  virtual IntrusivePtr_t<const IIterator_t<IReference_t>> ReferencesIterator(Status_t& status) const = 0;
  virtual IntrusivePtr_t<IIterator_t<IReference_t>> ReferencesMutableIterator(Status_t& status) = 0;
  // Lends each reference, in order, to the visitor until it answers false: the
  // references as they were when the walk began, like an iterator's, without an
  // iterator made or a reference counted. This form walks an iterator; the in-memory
  // node lends straight from its list.
  virtual Status_t VisitReferences(IReferenceVisitor_t& visitor) const
  {
    Status_t status;
    IntrusivePtr_t<const IIterator_t<IReference_t>> references = ReferencesIterator(status);
    if (!references.is_set()) {
      return status.IsBad() ? status : TRAVO_REPORT("travo::INode_t::VisitReferences", BadUnexpectedError);
    }
    for (IntrusivePtr_t<IReference_t> reference = references->First(); reference.is_set() && visitor.Visit(*reference);
         reference = references->Next()) {
    }
    return Status_t();
  }
  template <typename F>
  Status_t VisitReferences(F visit) const
  {
    ReferenceVisitorOf_t<F> visitor(visit);
    return VisitReferences(static_cast<IReferenceVisitor_t&>(visitor));
  }
  virtual Status_t ReferencesRemoveAllReferences() = 0;
  virtual Status_t ReferencesRemoveReference(const IntrusivePtr_t<IReference_t>& reference) = 0;
  virtual Status_t ReferencesChangedListenerAdd(const IntrusivePtr_t<INodeReferencesChangedListener_t>& listener) = 0;
  virtual Status_t ReferencesChangedListenerRemove(
      const IntrusivePtr_t<INodeReferencesChangedListener_t>& listener) = 0;
  // isInverse false adds a forward reference from this node to the target. A reference
  // between two nodes is added on each of them, with opposite directions.
  virtual IntrusivePtr_t<IReference_t> ReferencesAddReference(const IntrusivePtr_t<const NodeId_t>& referenceTypeId,
                                                              const IntrusivePtr_t<const NodeId_t>& targetId,
                                                              bool isInverse, Status_t& status) = 0;
  virtual IntrusivePtr_t<IReference_t> ReferencesAddReference(const IntrusivePtr_t<IReferenceTypeNode_t>& referenceType,
                                                              const IntrusivePtr_t<INode_t>& target, bool isInverse,
                                                              Status_t& status) = 0;
  // The first of the node's references, in their order, of that type to that target in
  // that direction, by NodeId value; empty, with Good, when the node holds none. In
  // constant time on an in-memory node, however many references it has.
  virtual IntrusivePtr_t<IReference_t> ReferencesFindReference(const NodeId_t& referenceTypeId,
                                                               const NodeId_t& targetId, bool isInverse,
                                                               Status_t& status) const = 0;
};

}  // namespace travo

#endif
