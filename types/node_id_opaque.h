#ifndef TRAVO_TYPES_NODE_ID_OPAQUE_H
#define TRAVO_TYPES_NODE_ID_OPAQUE_H

#include <cstdint>

#include "types/byte_string.h"
#include "types/node_id_kind.h"

namespace travo {

class NodeIdOpaque_t : public NodeIdKind_t<NodeIdOpaque_t, ByteString_t, NodeId_t::kOpaqueIdentifier> {
public:
  static constexpr const char* kCopyFromName = "travo::NodeIdOpaque_t::CopyFrom";

  NodeIdOpaque_t() {}
  ~NodeIdOpaque_t() override {}

  bool IsNull() const override { return Identifier().IsNull(); }
  uint32_t Hash() const override;

  // Kept for callers that pass a context; the context is not used.
  virtual Status_t CopyFromKind(const NodeIdOpaque_t& source, const void* context)
  {
    (void)context;
    return CopyFrom(source);
  }
};

}  // namespace travo

#endif
