/*
 * Holds a variable's attributes and directs access to its value. The value has one of two sources,
 * value_ kept in the node or readerWriter_, an object that answers for it, and the setter of each
 * refuses while the other is present. The other attributes pass through shared helpers that take
 * the attribute's id. The four read and write methods at the end forward to the reader/writer
 * alone and do not look at value_, whereas the two questions about synchronous access cover both
 * sources.
 */
#include "addressspace/variable_node.h"

#include "addressspace/attribute_ids.h"
#include "core/i_user_permissions.h"
#include "runtime/array_ref.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/diagnostic_info.h"
#include "types/duration.h"
#include "types/node_id.h"
#include "types/timestamps_to_return.h"

namespace travo {

namespace {
// The TimestampsToReturn members that ask for the source timestamp.
constexpr int32_t kSource = 0;
constexpr int32_t kBoth = 2;
}  // namespace

// A new node has neither value source, so either setter may come first. As accessLevel_ starts at
// 1, UserAccessLevel can grant no other bit until AccessLevel is set.
VariableNode_t::VariableNode_t()
  : minimumSamplingInterval_(-1.0),
    valueRank_(-1),
    accessLevel_(1),
    holdsValue_(false),
    historizing_(false),
    disableSampling_(false)
{
}

Status_t VariableNode_t::Value(const IntrusivePtr_t<const DataValue_t>& value)
{
  {
    ScopedLock_t lock(NodeLock());
    // Refuses even a null value while a reader/writer is attached; that has to be taken off first
    // by setting it to null.
    if (readerWriter_.is_set()) return TRAVO_REPORT("travo::VariableNode_t::Value", BadInvalidState);
    value_ = value;
    // holdsValue_ mirrors value_ for readers that do not take the lock, so both change in the same
    // locked block. A null value clears the flag and makes room for a reader/writer.
    holdsValue_.store(value.is_set(), std::memory_order_release);
  }
  // Reached only after a successful change, and outside the locked block, so this method does not
  // hold the node lock during the notification.
  NotifyAttributeChanged(kAttributeValue);
  return Status_t();
}

IntrusivePtr_t<const DataValue_t> VariableNode_t::Value() const { return ReadAttribute(value_, kAttributeValue); }

Status_t VariableNode_t::DataType(const IntrusivePtr_t<const NodeId_t>& dataType)
{
  return WriteRequiredAttribute(dataType_, dataType, kAttributeDataType, "travo::VariableNode_t::DataType");
}

IntrusivePtr_t<const NodeId_t> VariableNode_t::DataType() const { return ReadAttribute(dataType_, kAttributeDataType); }

Status_t VariableNode_t::ValueRank(int32_t valueRank)
{
  return WriteAttribute(valueRank_, valueRank, kAttributeValueRank);
}

int32_t VariableNode_t::ValueRank() const { return ReadAttribute(valueRank_, kAttributeValueRank); }

Status_t VariableNode_t::ArrayDimensions(const IntrusivePtr_t<const ArrayUA_t<UInt32_t>>& arrayDimensions)
{
  return WriteRequiredAttribute(arrayDimensions_, arrayDimensions, kAttributeArrayDimensions,
                                "travo::VariableNode_t::ArrayDimensions");
}

IntrusivePtr_t<const ArrayUA_t<UInt32_t>> VariableNode_t::ArrayDimensions() const
{
  return ReadAttribute(arrayDimensions_, kAttributeArrayDimensions);
}

Status_t VariableNode_t::AccessLevel(const AccessLevel_t& accessLevel)
{
  // Only the raw byte is kept. The getter wraps it again, and UserAccessLevel uses it as a mask.
  return WriteAttribute(accessLevel_, accessLevel.Value(), kAttributeAccessLevel);
}

AccessLevel_t VariableNode_t::AccessLevel() const
{
  return AccessLevel_t(ReadAttribute(accessLevel_, kAttributeAccessLevel));
}

// The user's level is stored by userPermissions, not in this node. It is passed on as given, even
// where it exceeds AccessLevel; the getter cuts it down.
Status_t VariableNode_t::UserAccessLevel(const AccessLevel_t& accessLevel, const IUserPermissions_t& userPermissions)
{
  Status_t status;
  {
    ScopedLock_t lock(NodeLock());
    // Runs with the node lock held, which an implementation has to reckon with if it calls back
    // into the node.
    status = userPermissions.SetVariableNodeUserAccessLevel(*this, accessLevel);
  }
  if (status.IsGood()) NotifyAttributeChanged(kAttributeUserAccessLevel);
  return status;
}

AccessLevel_t VariableNode_t::UserAccessLevel(const IUserPermissions_t& userPermissions) const
{
  uint8_t own = ReadAttribute(accessLevel_, kAttributeUserAccessLevel);
  AccessLevel_t user;
  // Fails closed: a user whose rights cannot be had may neither read nor write.
  if (userPermissions.GetVariableNodeUserAccessLevel(*this, user).IsBad()) return AccessLevel_t(0);
  // A user gets a right only if the node has it too: user 3 with own 1 gives 1, and user 2 with
  // own 1 gives 0.
  return AccessLevel_t(static_cast<uint8_t>(user.Value() & own));
}

Status_t VariableNode_t::MinimumSamplingInterval(const Duration_t& minimumSamplingInterval)
{
  return WriteAttribute(minimumSamplingInterval_, minimumSamplingInterval.Value(), kAttributeMinimumSamplingInterval);
}

Duration_t VariableNode_t::MinimumSamplingInterval() const
{
  return Duration_t(ReadAttribute(minimumSamplingInterval_, kAttributeMinimumSamplingInterval));
}

Status_t VariableNode_t::Historizing(bool historizing)
{
  return WriteAttribute(historizing_, historizing, kAttributeHistorizing);
}

bool VariableNode_t::Historizing() const { return ReadAttribute(historizing_, kAttributeHistorizing); }

// Written as a plain field with no attribute id, unlike Historizing, because it is a setting of
// the node and not one of its attributes.
Status_t VariableNode_t::DisableSampling(bool disableSampling) { return WriteField(disableSampling_, disableSampling); }

bool VariableNode_t::DisableSampling() const { return ReadField(disableSampling_); }

Status_t VariableNode_t::ValueAttributeReaderWriter(const IntrusivePtr_t<INodeValueAttributeReaderWriter_t>& readerWriter)
{
  ScopedLock_t lock(NodeLock());
  // The other half of the rule in Value: a held value has to be cleared before this call. Passing
  // null detaches the reader/writer, after which a value may be set.
  if (value_.is_set()) return TRAVO_REPORT("travo::VariableNode_t::ValueAttributeReaderWriter", BadInvalidState);
  readerWriter_ = readerWriter;
  return Status_t();
}

IntrusivePtr_t<INodeValueAttributeReaderWriter_t> VariableNode_t::ValueAttributeReaderWriter() const
{
  return ReadField(readerWriter_);
}

// Source and Both give true. Any other value gives false without an error, so 1 asks the
// reader/writer for no source timestamp.
bool VariableNode_t::WantsSourceTimestamp(const TimestampsToReturn_t& timestampsToReturn)
{
  return timestampsToReturn.Value() == kSource || timestampsToReturn.Value() == kBoth;
}

bool VariableNode_t::CanReadValueSynchronously() const
{
  // A set flag answers without the lock, for the common case of a held value. A clear flag settles
  // nothing yet, so value_ is looked at again under the lock.
  if (holdsValue_.load(std::memory_order_acquire)) return true;
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter;
  {
    // The pointer is copied under the lock and called after its release. The copy keeps the
    // reader/writer alive if another thread replaces it meanwhile, and its code does not run under
    // a lock taken here.
    ScopedLock_t lock(NodeLock());
    if (value_.is_set()) return true;
    readerWriter = readerWriter_;
  }
  // False also covers a node with no source at all, for which BeginReadValue then answers
  // BadNotReadable.
  return readerWriter.is_set() && readerWriter->CanReadSynchronously(*this);
}

// Tells how a write would run, not whether it is permitted: a held value gives true whatever the
// access level is.
bool VariableNode_t::CanWriteValueSynchronously() const
{
  if (holdsValue_.load(std::memory_order_acquire)) return true;
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter;
  {
    ScopedLock_t lock(NodeLock());
    if (value_.is_set()) return true;
    readerWriter = readerWriter_;
  }
  return readerWriter.is_set() && readerWriter->CanWriteSynchronously(*this);
}

Status_t VariableNode_t::BeginReadValue(uint32_t maxAge, const TimestampsToReturn_t& timestampsToReturn,
                                        const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                                        const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                        uint32_t jobId, uint32_t timeoutHint,
                                        const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  if (!completion.is_set()) return TRAVO_REPORT("travo::VariableNode_t::BeginReadValue", BadUnexpectedError);
  // A counted reference, so the reader/writer can hold on to the node until a pending read
  // completes. The node must therefore be owned by intrusive pointers.
  IntrusivePtr_t<IVariableNode_t> self(this);
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter = ReadField(readerWriter_);
  // A node that holds its value directly ends here as well, since it can have no reader/writer.
  // The completion is not called.
  if (!readerWriter.is_set()) return TRAVO_REPORT("travo::VariableNode_t::BeginReadValue", BadNotReadable);
  return readerWriter->ReadValueAttributeBegin(self, maxAge, WantsSourceTimestamp(timestampsToReturn), localeIds,
                                               indexRange, jobId, timeoutHint, completion);
}

// Access levels are not consulted here or in the other three forwarding methods; a caller that has
// to honour them asks UserAccessLevel itself.
Status_t VariableNode_t::ReadValue(uint32_t maxAge, const TimestampsToReturn_t& timestampsToReturn,
                                   const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                                   const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId,
                                   uint32_t timeoutHint, IntrusivePtr_t<DataValue_t>& result,
                                   IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) const
{
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter = ReadField(readerWriter_);
  if (!readerWriter.is_set()) return TRAVO_REPORT("travo::VariableNode_t::ReadValue", BadNotReadable);
  // On this path result and diagnosticInfo are left to the reader/writer; the early return above
  // does not touch them.
  return readerWriter->ReadValueAttribute(*this, maxAge, WantsSourceTimestamp(timestampsToReturn), localeIds,
                                          indexRange, jobId, timeoutHint, result, diagnosticInfo);
}

Status_t VariableNode_t::BeginWriteValue(const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                         const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId,
                                         uint32_t timeoutHint,
                                         const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  // The arguments are checked before the source, so a null value gives BadUnexpectedError even on
  // a node that has no reader/writer.
  if (!value.is_set()) return TRAVO_REPORT("travo::VariableNode_t::BeginWriteValue", BadUnexpectedError);
  if (!completion.is_set()) return TRAVO_REPORT("travo::VariableNode_t::BeginWriteValue", BadUnexpectedError);
  IntrusivePtr_t<IVariableNode_t> self(this);
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter = ReadField(readerWriter_);
  if (!readerWriter.is_set()) return TRAVO_REPORT("travo::VariableNode_t::BeginWriteValue", BadNotWritable);
  return readerWriter->WriteValueAttributeBegin(self, indexRange, value, jobId, timeoutHint, completion);
}

Status_t VariableNode_t::WriteValue(const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                    const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId,
                                    uint32_t timeoutHint, IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo)
{
  if (!value.is_set()) return TRAVO_REPORT("travo::VariableNode_t::WriteValue", BadUnexpectedError);
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter = ReadField(readerWriter_);
  if (!readerWriter.is_set()) return TRAVO_REPORT("travo::VariableNode_t::WriteValue", BadNotWritable);
  // The node is passed by reference and not as a counted pointer, so it is the caller who keeps it
  // alive during the write.
  return readerWriter->WriteValueAttribute(*this, indexRange, value, jobId, timeoutHint, diagnosticInfo);
}

}  // namespace travo
