// The value-access operations of the byte-array Variable node: they hand every read and
// write to the attached reader/writer and never look at a stored value.
#include "addressspace/byte_array_variable_node.h"

#include "addressspace/variable_node.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "types/data_value.h"
#include "types/timestamps_to_return.h"

namespace travo {

bool ByteArrayVariableNode_t::CanReadValueSynchronously() const
{
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter;
  {
    ScopedLock_t lock(lock_);
    if (value_.is_set()) return true;
    readerWriter = readerWriter_;
  }
  return readerWriter.is_set() && readerWriter->CanReadSynchronously(*this);
}

bool ByteArrayVariableNode_t::CanWriteValueSynchronously() const
{
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter;
  {
    ScopedLock_t lock(lock_);
    if (value_.is_set()) return true;
    readerWriter = readerWriter_;
  }
  return readerWriter.is_set() && readerWriter->CanWriteSynchronously(*this);
}

Status_t ByteArrayVariableNode_t::BeginReadValue(
    uint32_t maxAge, const TimestampsToReturn_t& timestampsToReturn,
    const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId, uint32_t timeoutHint,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  if (!completion.is_set()) return TRAVO_REPORT("travo::ByteArrayVariableNode_t::BeginReadValue", BadUnexpectedError);
  IntrusivePtr_t<IVariableNode_t> self(this);
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter = CurrentReaderWriter();
  if (!readerWriter.is_set()) return TRAVO_REPORT("travo::ByteArrayVariableNode_t::BeginReadValue", BadNotReadable);
  return readerWriter->ReadValueAttributeBegin(self, maxAge, VariableNode_t::WantsSourceTimestamp(timestampsToReturn),
                                               localeIds, indexRange, jobId, timeoutHint, completion);
}

Status_t ByteArrayVariableNode_t::ReadValue(uint32_t maxAge, const TimestampsToReturn_t& timestampsToReturn,
                                            const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                                            const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                            uint32_t jobId, uint32_t timeoutHint, IntrusivePtr_t<DataValue_t>& result,
                                            IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) const
{
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter = CurrentReaderWriter();
  if (!readerWriter.is_set()) return TRAVO_REPORT("travo::ByteArrayVariableNode_t::ReadValue", BadNotReadable);
  return readerWriter->ReadValueAttribute(*this, maxAge, VariableNode_t::WantsSourceTimestamp(timestampsToReturn),
                                          localeIds, indexRange, jobId, timeoutHint, result, diagnosticInfo);
}

Status_t ByteArrayVariableNode_t::BeginWriteValue(
    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, const IntrusivePtr_t<const DataValue_t>& value,
    uint32_t jobId, uint32_t timeoutHint, const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  if (!value.is_set()) return TRAVO_REPORT("travo::ByteArrayVariableNode_t::BeginWriteValue", BadUnexpectedError);
  if (!completion.is_set()) return TRAVO_REPORT("travo::ByteArrayVariableNode_t::BeginWriteValue", BadUnexpectedError);
  IntrusivePtr_t<IVariableNode_t> self(this);
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter = CurrentReaderWriter();
  if (!readerWriter.is_set()) return TRAVO_REPORT("travo::ByteArrayVariableNode_t::BeginWriteValue", BadNotWritable);
  return readerWriter->WriteValueAttributeBegin(self, indexRange, value, jobId, timeoutHint, completion);
}

Status_t ByteArrayVariableNode_t::WriteValue(const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                             const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId,
                                             uint32_t timeoutHint, IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo)
{
  if (!value.is_set()) return TRAVO_REPORT("travo::ByteArrayVariableNode_t::WriteValue", BadUnexpectedError);
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter = CurrentReaderWriter();
  if (!readerWriter.is_set()) return TRAVO_REPORT("travo::ByteArrayVariableNode_t::WriteValue", BadNotWritable);
  return readerWriter->WriteValueAttribute(*this, indexRange, value, jobId, timeoutHint, diagnosticInfo);
}

}  // namespace travo
