#ifndef TRAVO_ADDRESSSPACE_DATA_TYPE_NODE_H
#define TRAVO_ADDRESSSPACE_DATA_TYPE_NODE_H

#include "addressspace/i_data_type_node.h"
#include "addressspace/node_of_class.h"

namespace travo {

// The in-memory DataType node.
class DataTypeNode_t : public NodeOfClass_t<DataTypeNode_t, IDataTypeNode_t> {
public:
  DataTypeNode_t() : isAbstract_(false) {}
  ~DataTypeNode_t() override {}

  Status_t IsAbstract(bool isAbstract) override;
  bool IsAbstract() const override;

private:
  bool isAbstract_;
};

}  // namespace travo

#endif
