#ifndef TRAVO_HELPERS_VALUE_AS_TEXT_READER_WRITER_H
#define TRAVO_HELPERS_VALUE_AS_TEXT_READER_WRITER_H

#include <cstdint>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

class BaseDataType_t;
class DataValue_t;
class MultiStateValueDiscrete_t;

// Serves the ValueAsText property of a multi-state value discrete variable: every read
// looks the variable's current integer value up among its EnumValues and answers a copy
// of the first matching element's DisplayName. Nothing is cached, so a new value or new
// EnumValues show at the next read. Writes are refused.
//
// It holds the variable node, not the builder: the property node holds this object, and
// a builder would hold the whole address space from inside one of its nodes, so that
// neither could ever be released.
class ValueAsTextValueAttributeReaderWriter_t : public INodeValueAttributeReaderWriter_t, public Allocatable_t {
public:
  ValueAsTextValueAttributeReaderWriter_t() {}
  ~ValueAsTextValueAttributeReaderWriter_t() override {}
  ValueAsTextValueAttributeReaderWriter_t(const ValueAsTextValueAttributeReaderWriter_t&) = delete;
  ValueAsTextValueAttributeReaderWriter_t& operator=(const ValueAsTextValueAttributeReaderWriter_t&) = delete;

  // Serves the builder's variable; an empty builder serves nothing.
  Status_t Initialize(const IntrusivePtr_t<MultiStateValueDiscrete_t>& builder);

  // The text of the current value as a new LocalizedText; empty whenever result is bad.
  IntrusivePtr_t<BaseDataType_t> ComputeValueAsText(Status_t& result);
  // The holder changes only when a text is found.
  Status_t ReadDataValue(const IVariableNode_t& node, bool setSourceTimestamp, IntrusivePtr_t<DataValue_t>& dataValue);
  Status_t ReadDataValueBegin(const IntrusivePtr_t<const IVariableNode_t>& node, bool setSourceTimestamp,
                              const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion);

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
  // The variable's EnumValues property as it is now: found along the variable's own
  // references, else the one it had when this object was made.
  IntrusivePtr_t<const IVariableNode_t> CurrentEnumValues() const;

  Lock_t lock;
  IntrusivePtr_t<const IVariableNode_t> variable;
  IntrusivePtr_t<const IVariableNode_t> initialEnumValues;
};

}  // namespace travo

#endif
