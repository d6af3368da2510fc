#ifndef TRAVO_ADDRESSSPACE_I_NODE_VALUE_ATTRIBUTE_READER_WRITER_H
#define TRAVO_ADDRESSSPACE_I_NODE_VALUE_ATTRIBUTE_READER_WRITER_H

#include <cstdint>

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

template <typename T>
class ArrayRef_t;
template <typename T>
class ArrayUA_t;
class DataValue_t;
class DiagnosticInfo_t;
class ICallbackNodeValueAttributeAccessCompleted_t;
class IVariableNode_t;
class IndexRange_t;
class String_t;

// Supplies and accepts the Value of a variable for the application.
//
// The Begin forms return at once. Good means the operation is taken over and the
// completion will be called exactly once, later and perhaps on another thread, with the
// result or a status; a bad status means it failed at once and the completion is never
// called. A form that is not offered answers a bad status (BadNotSupported for an
// asynchronous read, BadNothingToDo for writes that are not taken, BadInvalidArgument
// for a missing completion). The synchronous forms fill the result and return its
// status on the calling thread, and may be used when the matching Can...Synchronously
// answers true. The node calls these without holding its lock, so a reader/writer may
// read the node's other attributes.
class INodeValueAttributeReaderWriter_t : public virtual IRefCount_t {
public:
  ~INodeValueAttributeReaderWriter_t() override {}

  virtual bool CanReadSynchronously(const IVariableNode_t& node) = 0;
  virtual Status_t ReadValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node, uint32_t maxAge,
                                           bool setSourceTimestamp,
                                           const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                                           const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                           uint32_t jobId, uint32_t timeoutHint,
                                           const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) = 0;
  virtual Status_t ReadValueAttribute(const IVariableNode_t& node, uint32_t maxAge, bool setSourceTimestamp,
                                      const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                                      const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId,
                                      uint32_t timeoutHint, IntrusivePtr_t<DataValue_t>& result,
                                      IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) = 0;
  virtual bool CanWriteSynchronously(const IVariableNode_t& node) = 0;
  virtual Status_t WriteValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node,
                                            const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                            const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId,
                                            uint32_t timeoutHint,
                                            const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) = 0;
  virtual Status_t WriteValueAttribute(IVariableNode_t& node,
                                       const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                       const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId,
                                       uint32_t timeoutHint, IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) = 0;
};

}  // namespace travo

#endif
