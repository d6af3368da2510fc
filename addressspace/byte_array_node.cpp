/*
 * Answers questions about one node straight from its encoded record. Initialise stores the record
 * and has to run before the getters, which then decode from it: the node's own attributes at
 * position 0, its references at positions worked out from their index. ReferencesFindReference
 * walks the iterator made by ReferencesIterator, whose steps come back here through
 * DecodeReference. The setters leave record_ alone and refuse, and values that are not read from
 * the record, such as the masks and the alias, are constants.
 */
#include "addressspace/byte_array_node.h"

#include <new>

#include "addressspace/byte_array_node_reference_iterator.h"
#include "addressspace/node_id_reference.h"
#include "addressspace/reference_key.h"
#include "core/i_user_permissions.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/boolean.h"
#include "types/localized_text.h"
#include "types/node_class.h"
#include "types/node_id.h"
#include "types/qualified_name.h"
#include "types/write_mask.h"

namespace travo {

// A tag is the address of a static inside TypeTag(), so comparing two pointers settles the type; a
// tag that is not this class's goes on to the base. The caller gets an untyped pointer and can
// only turn it back into the type the tag stands for, so it must be the address of exactly that
// subobject. With several base classes, as in ByteArrayNodeOfClass_t, that address may differ from
// the start of the whole object.
const void* ByteArrayNode_t::RuntimeCast(const void* typeTag) const
{
  if (typeTag == ByteArrayNode_t::TypeTag()) return static_cast<const ByteArrayNode_t*>(this);
  return NodeBase_t::RuntimeCast(typeTag);
}

// The same search for a mutable node; both overloads must know the same tags, or a cast would
// succeed on a const node and fail on a mutable one.
void* ByteArrayNode_t::RuntimeCast(const void* typeTag)
{
  if (typeTag == ByteArrayNode_t::TypeTag()) return static_cast<ByteArrayNode_t*>(this);
  return NodeBase_t::RuntimeCast(typeTag);
}

// Takes over the record's description without looking into it. ByteArrayNodeOfClass_t::Create
// validates the layout and the attributes before it calls this, so a caller that comes here
// directly has to do that itself.
Status_t ByteArrayNode_t::Initialise(const ByteArrayRecord_t& record)
{
  record_ = record;
  return Status_t();
}

// Builds a reference from three entries at the reference's own position: 0 is the type, 1 the
// target, 2 the direction. The first entry that gives no value ends the work with an empty pointer
// and the status its decode left. The index is not compared with ReferenceCount here; the iterator
// does that before it calls.
IntrusivePtr_t<IReference_t> ByteArrayNode_t::DecodeReference(uint32_t index, Status_t& status) const
{
  uint32_t position = ByteArrayRecord_t::ReferencePosition(index);
  IntrusivePtr_t<NodeId_t> type = record_.Decode<NodeId_t>(position, 0, status);
  if (!type.is_set()) return IntrusivePtr_t<IReference_t>();
  IntrusivePtr_t<NodeId_t> target = record_.Decode<NodeId_t>(position, 1, status);
  if (!target.is_set()) return IntrusivePtr_t<IReference_t>();
  IntrusivePtr_t<Boolean_t> isForward = record_.Decode<Boolean_t>(position, 2, status);
  if (!isForward.is_set()) return IntrusivePtr_t<IReference_t>();
  // The nothrow form yields null when memory runs out, which the test below turns into a status
  // instead of an exception.
  IntrusivePtr_t<NodeIdReference_t> reference(new (std::nothrow) SafeRefCount_t<NodeIdReference_t>());
  if (!reference.is_set()) {
    status = TRAVO_REPORT("travo::ByteArrayNode_t::DecodeReference", BadOutOfMemory);
    return IntrusivePtr_t<IReference_t>();
  }
  // The record keeps the direction as IsForward; the reference is made with IsInverse.
  status = reference->Initialise(IntrusivePtr_t<const NodeId_t>(type), IntrusivePtr_t<const NodeId_t>(target),
                                 !isForward->Value());
  // The new reference is dropped here when its pointer goes out of scope, so a caller never sees
  // one that is only partly set up.
  if (status.IsBad()) return IntrusivePtr_t<IReference_t>();
  return reference;
}

// The interface leaves no way to report a status, so the decode's status is dropped and the caller
// can only test the pointer.
IntrusivePtr_t<const NodeId_t> ByteArrayNode_t::NodeId() const
{
  Status_t status;
  return record_.Decode<NodeId_t>(0, ByteArrayRecord_t::kNodeIdEntry, status);
}

// Serves a node that is not of a ByteArrayNodeOfClass_t class; those override it with a constant
// and do not decode the entry.
NodeClass_t ByteArrayNode_t::NodeClass() const
{
  Status_t status;
  return NodeClass_t(ReadNodeClass(record_, status));
}

// This and the other setters leave their arguments unnamed because they never look at them; the
// status is the whole answer.
Status_t ByteArrayNode_t::BrowseName(const IntrusivePtr_t<const QualifiedName_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::BrowseName", BadNotSupported);
}

IntrusivePtr_t<const QualifiedName_t> ByteArrayNode_t::BrowseName() const
{
  Status_t status;
  return record_.Decode<QualifiedName_t>(0, ByteArrayRecord_t::kBrowseNameEntry, status);
}

Status_t ByteArrayNode_t::DisplayName(const IntrusivePtr_t<ILocalizableText_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::DisplayName", BadNotSupported);
}

// Has two sources: the stored text, and the BrowseName for a record without one. A record with
// BrowseName "Pump" and no display name gives a new text "Pump" on each call, with its locale left
// as constructed.
IntrusivePtr_t<const LocalizedText_t> ByteArrayNode_t::DisplayName(const ArrayUA_t<String_t>&, Status_t& status) const
{
  IntrusivePtr_t<LocalizedText_t> text = record_.Decode<LocalizedText_t>(0, ByteArrayRecord_t::kDisplayNameEntry,
                                                                         status);
  // Only BadNotFound leads on to the fallback. Any other failure goes back with its status, so a
  // text that is present but does not decode is not hidden behind the BrowseName.
  if (text.is_set() || status != BadNotFound) return text;
  // A set exported without display names shows each node by its BrowseName.
  IntrusivePtr_t<const QualifiedName_t> browseName = BrowseName();
  // The status is still the BadNotFound of the first decode, so the caller gets an empty text
  // together with a reason.
  if (!browseName.is_set()) return IntrusivePtr_t<const LocalizedText_t>();
  IntrusivePtr_t<LocalizedText_t> fromName(new (std::nothrow) SafeRefCount_t<LocalizedText_t>());
  if (!fromName.is_set()) {
    status = TRAVO_REPORT("travo::ByteArrayNode_t::DisplayName", BadOutOfMemory);
    return IntrusivePtr_t<const LocalizedText_t>();
  }
  // This also replaces the BadNotFound left by the first decode; without it a good fallback text
  // would be returned with a bad status.
  status = fromName->Text().CopyFrom(browseName->Name());
  if (status.IsBad()) return IntrusivePtr_t<const LocalizedText_t>();
  return fromName;
}

Status_t ByteArrayNode_t::Description(const IntrusivePtr_t<ILocalizableText_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::Description", BadNotSupported);
}

// Has no fallback, unlike DisplayName, and ignores the requested locales as that one does.
IntrusivePtr_t<const LocalizedText_t> ByteArrayNode_t::Description(const ArrayUA_t<String_t>&, Status_t& status) const
{
  return record_.Decode<LocalizedText_t>(0, ByteArrayRecord_t::kDescriptionEntry, status);
}

Status_t ByteArrayNode_t::WriteMask(const WriteMask_t&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::WriteMask", BadNotSupported);
}

// With no bit set no attribute counts as writable, which agrees with the setters' refusal.
WriteMask_t ByteArrayNode_t::WriteMask() const { return WriteMask_t(0); }

Status_t ByteArrayNode_t::UserWriteMask(const WriteMask_t&, const IUserPermissions_t&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::UserWriteMask", BadNotSupported);
}

// The permissions are not consulted: the answer is the same for all users and so never grants more
// than WriteMask does.
WriteMask_t ByteArrayNode_t::UserWriteMask(const IUserPermissions_t&) const { return WriteMask_t(0); }

Status_t ByteArrayNode_t::Alias(const IntrusivePtr_t<const NodeId_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::Alias", BadNotSupported);
}

IntrusivePtr_t<const NodeId_t> ByteArrayNode_t::Alias() const { return IntrusivePtr_t<const NodeId_t>(); }

Status_t ByteArrayNode_t::Hide(bool) { return TRAVO_REPORT("travo::ByteArrayNode_t::Hide", BadNotSupported); }

bool ByteArrayNode_t::Hide() const { return false; }

Status_t ByteArrayNode_t::RequiresSecureTransportLayer(bool)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::RequiresSecureTransportLayer", BadNotSupported);
}

// An absent entry reads as false. Value() is reached only when a Boolean was decoded, because the
// test before it stops at an empty pointer.
bool ByteArrayNode_t::RequiresSecureTransportLayer() const
{
  Status_t status;
  IntrusivePtr_t<Boolean_t> value =
      record_.Decode<Boolean_t>(0, ByteArrayRecord_t::kRequiresSecureTransportLayerEntry, status);
  return value.is_set() && value->Value();
}

Status_t ByteArrayNode_t::ApplicationContextHandle(const IntrusivePtr_t<IRefCount_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::ApplicationContextHandle", BadNotSupported);
}

IntrusivePtr_t<IRefCount_t> ByteArrayNode_t::ApplicationContextHandle() const { return IntrusivePtr_t<IRefCount_t>(); }

// Visibility is not part of the record; the permissions object decides it from this node. If it
// fails, the node counts as invisible, whatever it may have put into the flag.
bool ByteArrayNode_t::UserVisibility(const IUserPermissions_t& userPermissions) const
{
  bool visible = false;
  if (userPermissions.GetNodeUserVisibility(*this, visible).IsBad()) return false;
  return visible;
}

bool ByteArrayNode_t::IsRemoved() const { return false; }

// No listener is stored here or in the two methods below, so the getters have none to call; the
// refusal tells the caller not to wait for notifications.
Status_t ByteArrayNode_t::SetAttributeAboutToBeReadListener(const IntrusivePtr_t<INodeAttributeAboutToBeReadListener_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::SetAttributeAboutToBeReadListener", BadNotSupported);
}

Status_t ByteArrayNode_t::AttributeChangedListenerAdd(const IntrusivePtr_t<INodeAttributeChangedListener_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::AttributeChangedListenerAdd", BadNotSupported);
}

Status_t ByteArrayNode_t::AttributeChangedListenerRemove(const IntrusivePtr_t<INodeAttributeChangedListener_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::AttributeChangedListenerRemove", BadNotSupported);
}

// Makes a new iterator on each call, so separate walks do not move each other's position. The
// status is written only when the allocation fails; otherwise it keeps the value the caller passed
// in.
IntrusivePtr_t<const IIterator_t<IReference_t>> ByteArrayNode_t::ReferencesIterator(Status_t& status) const
{
  IntrusivePtr_t<ReferenceIterator_t> iterator(new (std::nothrow) SafeRefCount_t<ReferenceIterator_t>());
  if (!iterator.is_set()) {
    status = TRAVO_REPORT("travo::ByteArrayNode_t::ReferencesIterator", BadOutOfMemory);
    return IntrusivePtr_t<const IIterator_t<IReference_t>>();
  }
  // A record whose count cannot be read simply lists no references.
  iterator->Initialise(IntrusivePtr_t<const ByteArrayNode_t>(this));
  return iterator;
}

IntrusivePtr_t<IIterator_t<IReference_t>> ByteArrayNode_t::ReferencesMutableIterator(Status_t& status)
{
  status = BadNotSupported;
  return IntrusivePtr_t<IIterator_t<IReference_t>>();
}

Status_t ByteArrayNode_t::ReferencesRemoveAllReferences()
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::ReferencesRemoveAllReferences", BadNotSupported);
}

Status_t ByteArrayNode_t::ReferencesRemoveReference(const IntrusivePtr_t<IReference_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::ReferencesRemoveReference", BadNotSupported);
}

Status_t ByteArrayNode_t::ReferencesChangedListenerAdd(const IntrusivePtr_t<INodeReferencesChangedListener_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::ReferencesChangedListenerAdd", BadNotSupported);
}

Status_t ByteArrayNode_t::ReferencesChangedListenerRemove(const IntrusivePtr_t<INodeReferencesChangedListener_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayNode_t::ReferencesChangedListenerRemove", BadNotSupported);
}

// Neither overload looks at the ids or nodes it is given. The refusal travels in the status, since
// the return value can only be an empty pointer.
IntrusivePtr_t<IReference_t> ByteArrayNode_t::ReferencesAddReference(const IntrusivePtr_t<const NodeId_t>&,
                                                                     const IntrusivePtr_t<const NodeId_t>&, bool,
                                                                     Status_t& status)
{
  status = BadNotSupported;
  return IntrusivePtr_t<IReference_t>();
}

IntrusivePtr_t<IReference_t> ByteArrayNode_t::ReferencesAddReference(const IntrusivePtr_t<IReferenceTypeNode_t>&,
                                                                     const IntrusivePtr_t<INode_t>&, bool,
                                                                     Status_t& status)
{
  status = BadNotSupported;
  return IntrusivePtr_t<IReference_t>();
}

// Compares references in record order and returns the first match. Each step decodes and allocates
// a reference, so the cost grows with the number of references passed. Finding no match is not an
// error: the pointer is empty and the status stays Good.
IntrusivePtr_t<IReference_t> ByteArrayNode_t::ReferencesFindReference(const NodeId_t& referenceTypeId,
                                                                      const NodeId_t& targetId, bool isInverse,
                                                                      Status_t& status) const
{
  // ReferencesIterator leaves the status alone when it succeeds, so a bad status brought in by the
  // caller would otherwise end the search at the test below.
  status = Good;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = ReferencesIterator(status);
  if (status.IsBad() || !references.is_set()) return IntrusivePtr_t<IReference_t>();
  for (IntrusivePtr_t<IReference_t> reference = references->First(); reference.is_set();
       reference = references->Next()) {
    if (ReferenceMatches(*reference, referenceTypeId, targetId, isInverse)) return reference;
  }
  return IntrusivePtr_t<IReference_t>();
}

}  // namespace travo
