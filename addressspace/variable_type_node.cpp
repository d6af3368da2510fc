/*
 * Gives the VariableType attributes their setters and getters by handing the member and its
 * attribute id to shared helpers, so no accessor here touches a field directly. A setter returns
 * the helper's status unchanged and a getter returns the helper's value. The two directions of an
 * attribute must name the same member and the same id.
 */
#include "addressspace/variable_type_node.h"

#include "addressspace/attribute_ids.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/node_id.h"

namespace travo {

Status_t VariableTypeNode_t::Value(const IntrusivePtr_t<const DataValue_t>& value)
{
  return WriteAttribute(value_, value, kAttributeValue);
}

IntrusivePtr_t<const DataValue_t> VariableTypeNode_t::Value() const { return ReadAttribute(value_, kAttributeValue); }

Status_t VariableTypeNode_t::DataType(const IntrusivePtr_t<const NodeId_t>& dataType)
{
  // DataType and ArrayDimensions go through WriteRequiredAttribute, which also takes the setter's
  // qualified name; Value, ValueRank and IsAbstract use WriteAttribute without one.
  return WriteRequiredAttribute(dataType_, dataType, kAttributeDataType, "travo::VariableTypeNode_t::DataType");
}

IntrusivePtr_t<const NodeId_t> VariableTypeNode_t::DataType() const
{
  return ReadAttribute(dataType_, kAttributeDataType);
}

Status_t VariableTypeNode_t::ValueRank(int32_t valueRank)
{
  return WriteAttribute(valueRank_, valueRank, kAttributeValueRank);
}

int32_t VariableTypeNode_t::ValueRank() const { return ReadAttribute(valueRank_, kAttributeValueRank); }

Status_t VariableTypeNode_t::ArrayDimensions(const IntrusivePtr_t<const ArrayUA_t<UInt32_t>>& arrayDimensions)
{
  return WriteRequiredAttribute(arrayDimensions_, arrayDimensions, kAttributeArrayDimensions,
                                "travo::VariableTypeNode_t::ArrayDimensions");
}

IntrusivePtr_t<const ArrayUA_t<UInt32_t>> VariableTypeNode_t::ArrayDimensions() const
{
  return ReadAttribute(arrayDimensions_, kAttributeArrayDimensions);
}

Status_t VariableTypeNode_t::IsAbstract(bool isAbstract)
{
  return WriteAttribute(isAbstract_, isAbstract, kAttributeIsAbstract);
}

bool VariableTypeNode_t::IsAbstract() const { return ReadAttribute(isAbstract_, kAttributeIsAbstract); }

}  // namespace travo
