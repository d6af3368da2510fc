#ifndef TRAVO_SERVEROBJECT_SERVER_VARIABLE_VALUE_H
#define TRAVO_SERVEROBJECT_SERVER_VARIABLE_VALUE_H

#include <cstdint>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

class DataValue_t;

// The value of a Server variable that is computed whenever it is read, from the
// configuration, the clock or a constant. Reads are answered at once on the caller's
// thread, the asynchronous form included (its completion runs inside the call); every
// write is refused. A subclass only computes the value (Read).
class ServerVariableValue_t : public INodeValueAttributeReaderWriter_t {
public:
  ~ServerVariableValue_t() override {}

  bool CanReadSynchronously(const IVariableNode_t& node) override;
  Status_t ReadValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node, uint32_t maxAge,
                                   bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                                   const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId,
                                   uint32_t timeoutHint,
                                   const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  // The value is always computed now and served whole: maximum age, locales and index
  // range change nothing, and no diagnostics are given.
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

  // Puts the value, with a Good status code, into the data value (which is set).
  virtual Status_t Read(IntrusivePtr_t<DataValue_t>& dataValue) = 0;
};

}  // namespace travo

#endif
