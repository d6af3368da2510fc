#ifndef TRAVO_TYPES_NODE_ID_NUMERIC_H
#define TRAVO_TYPES_NODE_ID_NUMERIC_H

#include <cstdint>

#include "types/node_id_kind.h"
#include "types/numbers.h"

namespace travo {

class NodeIdNumeric_t : public NodeIdKind_t<NodeIdNumeric_t, UInt32_t, NodeId_t::kNumericIdentifier> {
public:
  static constexpr const char* kCopyFromName = "travo::NodeIdNumeric_t::CopyFrom";

  NodeIdNumeric_t() {}
  NodeIdNumeric_t(uint16_t namespaceIndex, uint32_t identifier) { Initialise(namespaceIndex, identifier); }
  ~NodeIdNumeric_t() override {}

  void Initialise(uint16_t namespaceIndex, uint32_t identifier)
  {
    NamespaceIndex() = namespaceIndex;
    Identifier() = identifier;
  }
  void Initialise(uint32_t identifier) { Initialise(0, identifier); }

  bool IsNull() const override { return Identifier().Value() == 0; }
  uint32_t Hash() const override { return Identifier().Value(); }
};

// Whether a DataType attribute names one of the numeric built-in types of namespace 0
// (Integer and the ten number types); data-change filters need one.
bool IsNumericDataType(const BaseDataType_t* dataType);

}  // namespace travo

#endif
