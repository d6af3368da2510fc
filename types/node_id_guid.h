#ifndef TRAVO_TYPES_NODE_ID_GUID_H
#define TRAVO_TYPES_NODE_ID_GUID_H

#include <cstdint>

#include "types/guid.h"
#include "types/node_id_kind.h"

namespace travo {

class NodeIdGuid_t : public NodeIdKind_t<NodeIdGuid_t, Guid_t, NodeId_t::kGuidIdentifier> {
public:
  static constexpr const char* kCopyFromName = "travo::NodeIdGuid_t::CopyFrom";

  NodeIdGuid_t() {}
  ~NodeIdGuid_t() override {}

  bool IsNull() const override { return Identifier().IsNull(); }
  uint32_t Hash() const override;
};

}  // namespace travo

#endif
