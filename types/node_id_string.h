#ifndef TRAVO_TYPES_NODE_ID_STRING_H
#define TRAVO_TYPES_NODE_ID_STRING_H

#include <cstdint>

#include "types/node_id_kind.h"
#include "types/string.h"

namespace travo {

class NodeIdString_t : public NodeIdKind_t<NodeIdString_t, String_t, NodeId_t::kStringIdentifier> {
public:
  static constexpr const char* kCopyFromName = "travo::NodeIdString_t::CopyFrom";

  NodeIdString_t() {}
  ~NodeIdString_t() override {}

  bool IsNull() const override { return Identifier().IsNull(); }
  // Read straight from the bytes: a hash that needed memory could differ between
  // inserting a node and looking it up.
  uint32_t Hash() const override;

  // Kept for callers that pass a context; the context is not used.
  virtual Status_t CopyFromKind(const NodeIdString_t& source, const void* context)
  {
    (void)context;
    return CopyFrom(source);
  }
};

}  // namespace travo

#endif
