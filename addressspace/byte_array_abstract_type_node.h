#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_ABSTRACT_TYPE_NODE_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_ABSTRACT_TYPE_NODE_H

#include <cstdint>

#include "addressspace/byte_array_node_of_class.h"
#include "addressspace/byte_array_record_writer.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "types/boolean.h"

namespace travo {

// The byte-array form of a type node whose one class attribute is IsAbstract (class
// entry 0): the DataType and ObjectType nodes. A missing or undecodable entry reads
// false.
template <typename X, typename I>
class ByteArrayAbstractTypeNode_t : public ByteArrayNodeOfClass_t<X, I, 1> {
public:
  static constexpr uint32_t kIsAbstractEntry = 0;

  ~ByteArrayAbstractTypeNode_t() override {}

  Status_t IsAbstract(bool) override
  {
    return TRAVO_REPORT("travo::ByteArrayAbstractTypeNode_t::IsAbstract", BadNotSupported);
  }
  bool IsAbstract() const override { return this->template ClassValueOr<Boolean_t, bool>(kIsAbstractEntry, false); }

  static Status_t CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries)
  {
    return record.CheckEntries<Boolean_t>(classEntries);
  }
  static Status_t EncodeClassAttributes(const I& node, ByteArrayRecordWriter_t& writer)
  {
    return writer.EncodeAttribute(Boolean_t(node.IsAbstract()));
  }
};

}  // namespace travo

#endif
