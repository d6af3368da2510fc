#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_VARIABLE_TYPE_NODE_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_VARIABLE_TYPE_NODE_H

#include <cstdint>

#include "addressspace/byte_array_node_of_class.h"
#include "addressspace/i_variable_type_node.h"

namespace travo {

class ByteArrayRecordWriter_t;

// The VariableType node of a byte array. Class entries: DataType (0; the null NodeId
// when absent), ValueRank (1; -2 when absent), ArrayDimensions (2), IsAbstract (3;
// false when absent), Value (4); entry 5 is reserved and written absent.
class ByteArrayVariableTypeNode_t
  : public ByteArrayNodeOfClass_t<ByteArrayVariableTypeNode_t, IVariableTypeNode_t, 6> {
public:
  static constexpr uint32_t kDataTypeEntry = 0;
  static constexpr uint32_t kValueRankEntry = 1;
  static constexpr uint32_t kArrayDimensionsEntry = 2;
  static constexpr uint32_t kIsAbstractEntry = 3;
  static constexpr uint32_t kValueEntry = 4;
  static constexpr int32_t kAbsentValueRank = -2;

  ~ByteArrayVariableTypeNode_t() override {}

  Status_t Value(const IntrusivePtr_t<const DataValue_t>& value) override;
  IntrusivePtr_t<const DataValue_t> Value() const override;
  Status_t DataType(const IntrusivePtr_t<const NodeId_t>& dataType) override;
  IntrusivePtr_t<const NodeId_t> DataType() const override;
  Status_t ValueRank(int32_t valueRank) override;
  int32_t ValueRank() const override;
  Status_t ArrayDimensions(const IntrusivePtr_t<const ArrayUA_t<UInt32_t>>& arrayDimensions) override;
  IntrusivePtr_t<const ArrayUA_t<UInt32_t>> ArrayDimensions() const override;
  Status_t IsAbstract(bool isAbstract) override;
  bool IsAbstract() const override;

  // Whether each class entry is absent or decodes; the import's check of a record.
  static Status_t CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries);
  static Status_t EncodeClassAttributes(const IVariableTypeNode_t& node, ByteArrayRecordWriter_t& writer);
};

}  // namespace travo

#endif
