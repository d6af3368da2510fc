#ifndef TRAVO_HELPERS_INSTRUMENT_RANGE_READER_WRITER_H
#define TRAVO_HELPERS_INSTRUMENT_RANGE_READER_WRITER_H

#include <cstdint>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/array.h"
#include "runtime/index_range.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

class DataValue_t;

// Serves the Value of a data item that has an InstrumentRange: the value is kept here,
// and a write is taken only when every number it carries lies within the range the
// InstrumentRange property holds at the time of the write (both bounds inclusive). A
// refused write leaves the value as it was. Reads and writes of one item may come from
// several workers at once; the lock serialises them.
class NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t : public INodeValueAttributeReaderWriter_t,
                                                                    public Allocatable_t {
public:
  NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t() {}
  ~NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t() override {}
  NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t(
      const NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t&) = delete;
  NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t& operator=(
      const NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t&) = delete;

  // Takes a copy of the variable's former value (none for an empty holder).
  Status_t Initialize(IntrusivePtr_t<const DataValue_t> initialValue,
                      const IntrusivePtr_t<IVariableNode_t>& instrumentRangeProperty);

  // The value cut to the range, always with Good status.
  Status_t ReadValue(const Array_t<IndexRange_t>& indexRange, bool returnSourceTimestamp,
                     IntrusivePtr_t<DataValue_t>& result);
  Status_t WriteValue(const Array_t<IndexRange_t>& indexRange, const DataValue_t& dataValue);

  bool CanReadSynchronously(const IVariableNode_t& node) override;
  Status_t ReadValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node, uint32_t maxAge,
                                   bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                                   const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId,
                                   uint32_t timeoutHint,
                                   const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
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
  Status_t WriteValueAttribute(IVariableNode_t& node, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                               const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
                               IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) override;

private:
  Status_t CheckAgainstRange(const DataValue_t& dataValue);
  Status_t CopyFieldsFrom(const DataValue_t& dataValue, DataValue_t& target);

  Lock_t lock;
  IntrusivePtr_t<DataValue_t> value;
  IntrusivePtr_t<IVariableNode_t> instrumentRangeProperty;
};

}  // namespace travo

#endif
