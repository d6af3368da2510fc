#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_NODE_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_NODE_H

#include <cstdint>

#include "addressspace/byte_array_record.h"
#include "addressspace/node_base.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

class IReference_t;

// A read-only node that lives in a record of an imported byte array: the object holds
// little more than where its record lies, and every getter decodes its attribute from
// the record again (nothing is cached), so a large node set costs little memory and
// some time on each read. Every change, listener registration and reference operation
// answers BadNotSupported. The record never changes and each decode works on its own
// window and codec, so any number of threads may read the node without a lock.
//
// WriteMask and UserWriteMask are not stored and read 0; the node is never hidden and
// never removed. The address space keeps the byte array alive as long as it exists.
class ByteArrayNode_t : public NodeBase_t, public Allocatable_t {
public:
  class ReferenceIterator_t;

  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  const void* RuntimeCast(const void* typeTag) const override;
  void* RuntimeCast(const void* typeTag) override;

  ByteArrayNode_t() {}
  ~ByteArrayNode_t() override {}
  ByteArrayNode_t(const ByteArrayNode_t&) = delete;
  ByteArrayNode_t& operator=(const ByteArrayNode_t&) = delete;

  // The record is not owned; it must stay where it is while the node lives.
  virtual Status_t Initialise(const ByteArrayRecord_t& record);
  const ByteArrayRecord_t& Record() const { return record_; }

  // The class a record stands for, as a NodeClass number; 0 when it cannot be read.
  static int32_t ReadNodeClass(const ByteArrayRecord_t& record, Status_t& status)
  {
    return record.NodeClass(status);
  }

  // Class entry k of this node's record.
  template <typename T>
  IntrusivePtr_t<T> DecodeClassAttribute(uint32_t k, Status_t& status) const
  {
    uint32_t position = 0;
    status = record_.ClassEntriesPosition(position);
    if (status.IsBad()) return IntrusivePtr_t<T>();
    return record_.Decode<T>(position, k, status);
  }
  // The number of a class entry whose class keeps it in Value(), or the fallback when
  // the entry is absent or does not decode.
  template <typename T, typename V>
  V ClassValueOr(uint32_t k, V fallback) const
  {
    Status_t status;
    IntrusivePtr_t<T> value = DecodeClassAttribute<T>(k, status);
    return value.is_set() ? static_cast<V>(value->Value()) : fallback;
  }

  // Reference i of the record, as a new reference object each time.
  IntrusivePtr_t<IReference_t> DecodeReference(uint32_t index, Status_t& status) const;
  // Entry 6: how many references the record lists.
  Status_t ReferenceCount(uint32_t& count) const { return record_.ReferenceCount(count); }

  IntrusivePtr_t<const NodeId_t> NodeId() const override;
  NodeClass_t NodeClass() const override;
  Status_t BrowseName(const IntrusivePtr_t<const QualifiedName_t>& browseName) override;
  IntrusivePtr_t<const QualifiedName_t> BrowseName() const override;
  Status_t DisplayName(const IntrusivePtr_t<ILocalizableText_t>& displayName) override;
  // The stored text whatever locales are asked for; without one, the BrowseName's name.
  IntrusivePtr_t<const LocalizedText_t> DisplayName(const ArrayUA_t<String_t>& localeIds,
                                                    Status_t& status) const override;
  Status_t Description(const IntrusivePtr_t<ILocalizableText_t>& description) override;
  // BadNotFound and an empty text when the record has none.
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
  // Empty, with BadNotSupported: a byte-array node has nothing to remove.
  IntrusivePtr_t<IIterator_t<IReference_t>> ReferencesMutableIterator(Status_t& status) override;
  Status_t ReferencesRemoveAllReferences() override;
  Status_t ReferencesRemoveReference(const IntrusivePtr_t<IReference_t>& reference) override;
  Status_t ReferencesChangedListenerAdd(const IntrusivePtr_t<INodeReferencesChangedListener_t>& listener) override;
  Status_t ReferencesChangedListenerRemove(const IntrusivePtr_t<INodeReferencesChangedListener_t>& listener) override;
  // Empty, with BadNotSupported.
  IntrusivePtr_t<IReference_t> ReferencesAddReference(const IntrusivePtr_t<const NodeId_t>& referenceTypeId,
                                                      const IntrusivePtr_t<const NodeId_t>& targetId, bool isInverse,
                                                      Status_t& status) override;
  IntrusivePtr_t<IReference_t> ReferencesAddReference(const IntrusivePtr_t<IReferenceTypeNode_t>& referenceType,
                                                      const IntrusivePtr_t<INode_t>& target, bool isInverse,
                                                      Status_t& status) override;
  // A walk of the record's references: they are decoded as they are read.
  IntrusivePtr_t<IReference_t> ReferencesFindReference(const NodeId_t& referenceTypeId, const NodeId_t& targetId,
                                                       bool isInverse, Status_t& status) const override;

private:
  ByteArrayRecord_t record_;
};

}  // namespace travo

#endif
