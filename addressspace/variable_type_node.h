/*
 * Declares a VariableType node whose attributes are overload pairs: the form with an argument
 * stores and returns a status, the const form returns the value itself. Object attributes are held
 * through pointers to const, so a change means installing another object, not editing the held one
 * through the node.
 */
#ifndef TRAVO_ADDRESSSPACE_VARIABLE_TYPE_NODE_H
#define TRAVO_ADDRESSSPACE_VARIABLE_TYPE_NODE_H

#include <cstdint>

#include "addressspace/i_variable_type_node.h"
#include "addressspace/node_of_class.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/node_id.h"

namespace travo {

// The in-memory VariableType node. Unlike a variable it starts with ValueRank 0; the
// builders set the rank they mean.
class VariableTypeNode_t : public NodeOfClass_t<VariableTypeNode_t, IVariableTypeNode_t> {
public:
  // The three pointers start unset by their own default constructors; the int and the bool would
  // hold indeterminate values without these initialisers.
  VariableTypeNode_t() : valueRank_(0), isAbstract_(false) {}
  ~VariableTypeNode_t() override {}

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

private:
  IntrusivePtr_t<const DataValue_t> value_;
  IntrusivePtr_t<const NodeId_t> dataType_;
  IntrusivePtr_t<const ArrayUA_t<UInt32_t>> arrayDimensions_;
  int32_t valueRank_;
  bool isAbstract_;
};

}  // namespace travo

#endif
