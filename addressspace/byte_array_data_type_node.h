#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_DATA_TYPE_NODE_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_DATA_TYPE_NODE_H

#include "addressspace/byte_array_abstract_type_node.h"
#include "addressspace/i_data_type_node.h"

namespace travo {

// The DataType node of a byte array.
class ByteArrayDataTypeNode_t : public ByteArrayAbstractTypeNode_t<ByteArrayDataTypeNode_t, IDataTypeNode_t> {
public:
  ~ByteArrayDataTypeNode_t() override {}
};

}  // namespace travo

#endif
