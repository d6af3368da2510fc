#ifndef TRAVO_TYPES_NODE_ID_H
#define TRAVO_TYPES_NODE_ID_H

#include <cstdint>

#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/base_data_type.h"
#include "types/i_runtime_type.h"
#include "types/numbers.h"

namespace travo {

class IBuffer_t;
class ICodec_t;

// Names a node: a namespace index and an identifier of one of four kinds. Every kind
// reports TypeId 17, so the kind is told by IdentifierType or by a cast. Shared NodeIds
// are treated as constant; a changed one is a new one made by Duplicate.
class NodeId_t : public BaseDataType_t {
  TRAVO_RUNTIME_TYPE(NodeId_t, BaseDataType_t)

public:
  // The numbers of the IdType enumeration.
  static constexpr int32_t kNumericIdentifier = 0;
  static constexpr int32_t kStringIdentifier = 1;
  static constexpr int32_t kGuidIdentifier = 2;
  static constexpr int32_t kOpaqueIdentifier = 3;

  NodeId_t() {}
  ~NodeId_t() override {}

  UInt16_t& NamespaceIndex() { return namespaceIndex_; }
  const UInt16_t& NamespaceIndex() const { return namespaceIndex_; }

  uint32_t TypeId(uint16_t& namespaceIndex) const override
  {
    namespaceIndex = 0;
    return 17;
  }

  // A new heap copy of the same kind; the destination changes only on success.
  virtual Status_t Duplicate(IntrusivePtr_t<NodeId_t>& destination) const = 0;
  virtual int32_t IdentifierType() const = 0;
  virtual BaseDataType_t& IdentifierBase() = 0;
  virtual const BaseDataType_t& IdentifierBase() const = 0;
  // Only the identifier decides; the namespace index plays no part.
  virtual bool IsNull() const = 0;
  // The node table's bucket key. Equal NodeIds hash equally; the namespace index plays
  // no part, so NodeIds that differ only there share a bucket.
  virtual uint32_t Hash() const = 0;

  // Makes the kind that the encoding names; the result changes only on success.
  static Status_t Decode(IBuffer_t& buffer, ICodec_t& decoder, IntrusivePtr_t<NodeId_t>& result);

private:
  UInt16_t namespaceIndex_;
};

}  // namespace travo

#endif
