#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_OBJECT_TYPE_NODE_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_OBJECT_TYPE_NODE_H

#include "addressspace/byte_array_abstract_type_node.h"
#include "addressspace/i_object_type_node.h"

namespace travo {

// The ObjectType node of a byte array.
class ByteArrayObjectTypeNode_t
  : public ByteArrayAbstractTypeNode_t<ByteArrayObjectTypeNode_t, IObjectTypeNode_t> {
public:
  ~ByteArrayObjectTypeNode_t() override {}
};

}  // namespace travo

#endif
