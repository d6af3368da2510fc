#include "addressspace/byte_array_variable_node.h"

#include "addressspace/byte_array_record_writer.h"
#include "core/i_user_permissions.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/data_value.h"
#include "types/duration.h"
#include "types/node_id.h"
#include "types/numbers.h"

namespace travo {

Status_t ByteArrayVariableNode_t::Initialise(const ByteArrayRecord_t& record)
{
  Status_t status = ByteArrayNode_t::Initialise(record);
  if (status.IsBad()) return status;
  return lock_.Initialise();
}

Status_t ByteArrayVariableNode_t::Value(const IntrusivePtr_t<const DataValue_t>& value)
{
  ScopedLock_t lock(lock_);
  if (readerWriter_.is_set()) return TRAVO_REPORT("travo::ByteArrayVariableNode_t::Value", BadInvalidState);
  value_ = value;
  return Status_t();
}

IntrusivePtr_t<const DataValue_t> ByteArrayVariableNode_t::Value() const
{
  {
    ScopedLock_t lock(lock_);
    if (value_.is_set() || readerWriter_.is_set()) return value_;
  }
  Status_t status;
  return DecodeClassAttribute<DataValue_t>(kValueEntry, status);
}

Status_t ByteArrayVariableNode_t::DataType(const IntrusivePtr_t<const NodeId_t>&)
{
  return TRAVO_REPORT("travo::ByteArrayVariableNode_t::DataType", BadNotSupported);
}

IntrusivePtr_t<const NodeId_t> ByteArrayVariableNode_t::DataType() const
{
  Status_t status;
  return DecodeClassAttribute<NodeId_t>(kDataTypeEntry, status);
}

Status_t ByteArrayVariableNode_t::ValueRank(int32_t)
{
  return TRAVO_REPORT("travo::ByteArrayVariableNode_t::ValueRank", BadNotSupported);
}

int32_t ByteArrayVariableNode_t::ValueRank() const
{
  return ClassValueOr<Int32_t, int32_t>(kValueRankEntry, kAbsentValueRank);
}

Status_t ByteArrayVariableNode_t::ArrayDimensions(const IntrusivePtr_t<const ArrayUA_t<UInt32_t>>&)
{
  return TRAVO_REPORT("travo::ByteArrayVariableNode_t::ArrayDimensions", BadNotSupported);
}

IntrusivePtr_t<const ArrayUA_t<UInt32_t>> ByteArrayVariableNode_t::ArrayDimensions() const
{
  Status_t status;
  return DecodeClassAttribute<ArrayUA_t<UInt32_t>>(kArrayDimensionsEntry, status);
}

Status_t ByteArrayVariableNode_t::AccessLevel(const AccessLevel_t&)
{
  return TRAVO_REPORT("travo::ByteArrayVariableNode_t::AccessLevel", BadNotSupported);
}

AccessLevel_t ByteArrayVariableNode_t::AccessLevel() const
{
  return AccessLevel_t(ClassValueOr<AccessLevel_t, uint8_t>(kAccessLevelEntry, 0));
}

Status_t ByteArrayVariableNode_t::UserAccessLevel(const AccessLevel_t&, const IUserPermissions_t&)
{
  return TRAVO_REPORT("travo::ByteArrayVariableNode_t::UserAccessLevel", BadNotSupported);
}

AccessLevel_t ByteArrayVariableNode_t::UserAccessLevel(const IUserPermissions_t& userPermissions) const
{
  uint8_t own = AccessLevel().Value();
  AccessLevel_t user(0);
  // Fails closed: a user whose rights cannot be had may neither read nor write.
  if (userPermissions.GetVariableNodeUserAccessLevel(*this, user).IsBad()) return AccessLevel_t(0);
  return AccessLevel_t(static_cast<uint8_t>(user.Value() & own));
}

Status_t ByteArrayVariableNode_t::MinimumSamplingInterval(const Duration_t&)
{
  return TRAVO_REPORT("travo::ByteArrayVariableNode_t::MinimumSamplingInterval", BadNotSupported);
}

Duration_t ByteArrayVariableNode_t::MinimumSamplingInterval() const
{
  return Duration_t(ClassValueOr<Duration_t, double>(kMinimumSamplingIntervalEntry, kAbsentMinimumSamplingInterval));
}

Status_t ByteArrayVariableNode_t::Historizing(bool)
{
  return TRAVO_REPORT("travo::ByteArrayVariableNode_t::Historizing", BadNotSupported);
}

bool ByteArrayVariableNode_t::Historizing() const { return ClassValueOr<Boolean_t, bool>(kHistorizingEntry, false); }

Status_t ByteArrayVariableNode_t::DisableSampling(bool)
{
  return TRAVO_REPORT("travo::ByteArrayVariableNode_t::DisableSampling", BadNotSupported);
}

bool ByteArrayVariableNode_t::DisableSampling() const
{
  return ClassValueOr<Boolean_t, bool>(kDisableSamplingEntry, false);
}

Status_t ByteArrayVariableNode_t::ValueAttributeReaderWriter(
    const IntrusivePtr_t<INodeValueAttributeReaderWriter_t>& readerWriter)
{
  ScopedLock_t lock(lock_);
  if (value_.is_set()) {
    return TRAVO_REPORT("travo::ByteArrayVariableNode_t::ValueAttributeReaderWriter", BadInvalidState);
  }
  readerWriter_ = readerWriter;
  return Status_t();
}

IntrusivePtr_t<INodeValueAttributeReaderWriter_t> ByteArrayVariableNode_t::ValueAttributeReaderWriter() const
{
  return CurrentReaderWriter();
}

IntrusivePtr_t<INodeValueAttributeReaderWriter_t> ByteArrayVariableNode_t::CurrentReaderWriter() const
{
  ScopedLock_t lock(lock_);
  return readerWriter_;
}

Status_t ByteArrayVariableNode_t::CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries)
{
  return record.CheckEntries<NodeId_t, Int32_t, ArrayUA_t<UInt32_t>, AccessLevel_t, Duration_t, Boolean_t, Boolean_t, DataValue_t>(classEntries);
}

Status_t ByteArrayVariableNode_t::EncodeClassAttributes(const IVariableNode_t& node, ByteArrayRecordWriter_t& writer)
{
  Status_t status = writer.EncodeAttribute(node.DataType());
  if (status.IsBad()) return status;
  status = writer.EncodeAttribute(Int32_t(node.ValueRank()));
  if (status.IsBad()) return status;
  status = writer.EncodeAttribute(node.ArrayDimensions());
  if (status.IsBad()) return status;
  status = writer.EncodeAttribute(node.AccessLevel());
  if (status.IsBad()) return status;
  status = writer.EncodeAttribute(node.MinimumSamplingInterval());
  if (status.IsBad()) return status;
  status = writer.EncodeAttribute(Boolean_t(node.Historizing()));
  if (status.IsBad()) return status;
  status = writer.EncodeAttribute(Boolean_t(node.DisableSampling()));
  if (status.IsBad()) return status;
  return writer.EncodeAttribute(node.Value());
}

}  // namespace travo
