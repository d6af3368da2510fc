#ifndef TRAVO_HELPERS_SYNCHRONOUS_VALUE_READER_WRITER_H
#define TRAVO_HELPERS_SYNCHRONOUS_VALUE_READER_WRITER_H

#include <cstdint>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

class BaseDataType_t;

// The base of an application's reader/writer that has a variable's value at hand: the
// application gives ReadValue and WriteValue, whole values as built-in types, and the
// base serves them on the worker that asks. The Begin forms are not offered
// (BadNotSupported), and neither is a part of a value: a read or write with an index
// range is BadNotSupported (the read service applies a range to the whole value itself).
//
// Several workers may call ReadValue and WriteValue at once: the application guards its
// own state.
class SynchronousValueReaderWriter_t : public INodeValueAttributeReaderWriter_t, public Allocatable_t {
public:
  SynchronousValueReaderWriter_t() {}
  ~SynchronousValueReaderWriter_t() override {}
  SynchronousValueReaderWriter_t(const SynchronousValueReaderWriter_t&) = delete;
  SynchronousValueReaderWriter_t& operator=(const SynchronousValueReaderWriter_t&) = delete;

  // The node's value now, as a value object of its own: the reader may keep it.
  virtual Status_t ReadValue(const IVariableNode_t& node, IntrusivePtr_t<BaseDataType_t>& value) = 0;
  // A new value for the node. A client's value has been held to the node's DataType and
  // ValueRank first; the status and timestamps written with it are not passed on.
  virtual Status_t WriteValue(IVariableNode_t& node, const BaseDataType_t& value) = 0;

  bool CanReadSynchronously(const IVariableNode_t& node) override;
  Status_t ReadValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node, uint32_t maxAge,
                                   bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                                   const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId,
                                   uint32_t timeoutHint,
                                   const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  // ReadValue's value in a new data value with Good status and, when asked for, the
  // current time as its source timestamp. The result changes only on success.
  Status_t ReadValueAttribute(const IVariableNode_t& node, uint32_t maxAge, bool setSourceTimestamp,
                              const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                              const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId,
                              uint32_t timeoutHint, IntrusivePtr_t<DataValue_t>& result,
                              IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) override;
  bool CanWriteSynchronously(const IVariableNode_t& node) override;
  Status_t WriteValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node,
                                    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                    const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId,
                                    uint32_t timeoutHint,
                                    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  // The data value's value through WriteValue; one without a value is BadTypeMismatch.
  Status_t WriteValueAttribute(IVariableNode_t& node, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                               const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
                               IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) override;
};

}  // namespace travo

#endif
