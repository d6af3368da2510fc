#include "addressspace/byte_array_variable_type_node.h"

#include "addressspace/byte_array_record_writer.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/data_value.h"
#include "types/node_id.h"
#include "types/numbers.h"

namespace travo {

Status_t ByteArrayVariableTypeNode_t::Value(const IntrusivePtr_t<const DataValue_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayVariableTypeNode_t::Value", BadNotSupported);
}

IntrusivePtr_t<const DataValue_t> ByteArrayVariableTypeNode_t::Value() const
{
  Status_t status;
  return DecodeClassAttribute<DataValue_t>(kValueEntry, status);
}

Status_t ByteArrayVariableTypeNode_t::DataType(const IntrusivePtr_t<const NodeId_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayVariableTypeNode_t::DataType", BadNotSupported);
}

IntrusivePtr_t<const NodeId_t> ByteArrayVariableTypeNode_t::DataType() const
{
  Status_t status;
  return DecodeClassAttribute<NodeId_t>(kDataTypeEntry, status);
}

Status_t ByteArrayVariableTypeNode_t::ValueRank(int32_t)
{
  return TRAVO_REPORT("travo::ByteArrayVariableTypeNode_t::ValueRank", BadNotSupported);
}

int32_t ByteArrayVariableTypeNode_t::ValueRank() const
{
  return ClassValueOr<Int32_t, int32_t>(kValueRankEntry, kAbsentValueRank);
}

Status_t ByteArrayVariableTypeNode_t::ArrayDimensions(const IntrusivePtr_t<const ArrayUA_t<UInt32_t>>&)
{
  return TRAVO_REPORT("travo::ByteArrayVariableTypeNode_t::ArrayDimensions", BadNotSupported);
}

IntrusivePtr_t<const ArrayUA_t<UInt32_t>> ByteArrayVariableTypeNode_t::ArrayDimensions() const
{
  Status_t status;
  return DecodeClassAttribute<ArrayUA_t<UInt32_t>>(kArrayDimensionsEntry, status);
}

Status_t ByteArrayVariableTypeNode_t::IsAbstract(bool)
{
  return TRAVO_REPORT("travo::ByteArrayVariableTypeNode_t::IsAbstract", BadNotSupported);
}

bool ByteArrayVariableTypeNode_t::IsAbstract() const { return ClassValueOr<Boolean_t, bool>(kIsAbstractEntry, false); }

Status_t ByteArrayVariableTypeNode_t::CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries)
{
  return record.CheckEntries<NodeId_t, Int32_t, ArrayUA_t<UInt32_t>, Boolean_t, DataValue_t>(classEntries);
}

Status_t ByteArrayVariableTypeNode_t::EncodeClassAttributes(const IVariableTypeNode_t& node,
                                                            ByteArrayRecordWriter_t& writer)
{
  Status_t status = writer.EncodeAttribute(node.DataType());
  if (status.IsBad()) return status;
  status = writer.EncodeAttribute(Int32_t(node.ValueRank()));
  if (status.IsBad()) return status;
  status = writer.EncodeAttribute(node.ArrayDimensions());
  if (status.IsBad()) return status;
  status = writer.EncodeAttribute(Boolean_t(node.IsAbstract()));
  if (status.IsBad()) return status;
  status = writer.EncodeAttribute(node.Value());
  if (status.IsBad()) return status;
  return writer.EncodeAbsent();
}

}  // namespace travo
