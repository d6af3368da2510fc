#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_NODE_OF_CLASS_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_NODE_OF_CLASS_H

#include <cstdint>
#include <new>

#include "addressspace/byte_array_node.h"
#include "addressspace/byte_array_record.h"
#include "addressspace/byte_array_record_writer.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "types/node_class.h"

namespace travo {

class IBuffer_t;

// What a byte-array node class X with class interface I and kEntries class entries adds
// to ByteArrayNode_t beyond its own getters: its constant NodeClass (the record's entry
// is not consulted), its type tag (a cast finds X, I, ByteArrayNode_t, NodeBase_t and
// INode_t), the import's creator and the frame of the export's writer.
template <typename X, typename I, uint32_t kEntries>
class ByteArrayNodeOfClass_t : public I, public ByteArrayNode_t {
public:
  static constexpr uint32_t kClassEntryCount = kEntries;

  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  const void* RuntimeCast(const void* typeTag) const override
  {
    if (typeTag == TypeTag()) return static_cast<const X*>(this);
    if (typeTag == I::TypeTag()) return static_cast<const I*>(this);
    return ByteArrayNode_t::RuntimeCast(typeTag);
  }
  void* RuntimeCast(const void* typeTag) override
  {
    if (typeTag == TypeTag()) return static_cast<X*>(this);
    if (typeTag == I::TypeTag()) return static_cast<I*>(this);
    return ByteArrayNode_t::RuntimeCast(typeTag);
  }

  ~ByteArrayNodeOfClass_t() override {}

  NodeClass_t NodeClass() const override { return NodeClass_t(static_cast<int32_t>(I::kNodeClass)); }

  // A node over a record of the import. The record is checked first: its layout for
  // this class and every attribute, the class entries by X::CheckClassAttributes
  // (BadDecodingError or the codec's status for a record that does not hold them).
  static IntrusivePtr_t<X> Create(const ByteArrayRecord_t& record, Status_t& status)
  {
    status = record.Validate(kEntries);
    if (status.IsBad()) return IntrusivePtr_t<X>();
    uint32_t classEntries = 0;
    status = record.ClassEntriesPosition(classEntries);
    if (status.IsBad()) return IntrusivePtr_t<X>();
    status = X::CheckClassAttributes(record, classEntries);
    if (status.IsBad()) return IntrusivePtr_t<X>();
    IntrusivePtr_t<X> node(new (std::nothrow) SafeRefCount_t<X>());
    if (!node.is_set()) {
      status = TRAVO_REPORT("travo::ByteArrayNodeOfClass_t::Create", BadOutOfMemory);
      return IntrusivePtr_t<X>();
    }
    status = node->Initialise(record);
    if (status.IsBad()) return IntrusivePtr_t<X>();
    return node;
  }

  // The node's record at the buffer's write position: the common part, then the class
  // entries that X::EncodeClassAttributes writes in their order.
  static Status_t Encode(const I& node, bool storeDisplayNames, IBuffer_t& buffer)
  {
    ByteArrayRecordWriter_t writer(buffer);
    Status_t status = writer.EncodeCommonAttributes(node, kEntries, storeDisplayNames);
    if (status.IsBad()) return status;
    status = X::EncodeClassAttributes(node, writer);
    if (status.IsBad()) return status;
    return writer.Finish();
  }
};

}  // namespace travo

#endif
