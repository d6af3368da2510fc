#ifndef TRAVO_ADDRESSSPACE_I_VARIABLE_NODE_H
#define TRAVO_ADDRESSSPACE_I_VARIABLE_NODE_H

#include <cstdint>

#include "addressspace/i_node.h"

namespace travo {

class AccessLevel_t;
template <typename T>
class ArrayRef_t;
class DataValue_t;
class DiagnosticInfo_t;
class Duration_t;
class ICallbackNodeValueAttributeAccessCompleted_t;
class INodeValueAttributeReaderWriter_t;
class IndexRange_t;
class TimestampsToReturn_t;
class UInt32_t;

// A node of NodeClass Variable. Its Value is served in one of two ways, never both: a
// value stored in the node (Value get and set), or a reader/writer that serves every
// read and write, at once or later. A caller that reads takes the stored Value when it
// is set and only otherwise goes to the reader/writer through the value-access
// operations, which never look at the stored Value.
//
// The value-access arguments are the calling service's, passed through unchanged:
// maxAge in whole milliseconds, the client's preferred locales, the parsed index range
// (empty for none), the job's operation number and the request's TimeoutHint.
class IVariableNode_t : public virtual INode_t {
public:
  static constexpr uint32_t kNodeClass = 2;
  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  ~IVariableNode_t() override {}

  // BadInvalidState while a reader/writer is installed; empty clears the stored value.
  virtual Status_t Value(const IntrusivePtr_t<const DataValue_t>& value) = 0;
  virtual IntrusivePtr_t<const DataValue_t> Value() const = 0;
  virtual Status_t DataType(const IntrusivePtr_t<const NodeId_t>& dataType) = 0;
  virtual IntrusivePtr_t<const NodeId_t> DataType() const = 0;
  virtual Status_t ValueRank(int32_t valueRank) = 0;
  virtual int32_t ValueRank() const = 0;
  virtual Status_t ArrayDimensions(const IntrusivePtr_t<const ArrayUA_t<UInt32_t>>& arrayDimensions) = 0;
  virtual IntrusivePtr_t<const ArrayUA_t<UInt32_t>> ArrayDimensions() const = 0;
  virtual Status_t AccessLevel(const AccessLevel_t& accessLevel) = 0;
  virtual AccessLevel_t AccessLevel() const = 0;
  // The user's level is kept by the permissions object, not by the node.
  virtual Status_t UserAccessLevel(const AccessLevel_t& accessLevel, const IUserPermissions_t& userPermissions) = 0;
  virtual AccessLevel_t UserAccessLevel(const IUserPermissions_t& userPermissions) const = 0;
  virtual Status_t MinimumSamplingInterval(const Duration_t& minimumSamplingInterval) = 0;
  virtual Duration_t MinimumSamplingInterval() const = 0;
  virtual Status_t Historizing(bool historizing) = 0;
  virtual bool Historizing() const = 0;
  // A server-side flag, no OPC UA attribute.
  virtual Status_t DisableSampling(bool disableSampling) = 0;
  virtual bool DisableSampling() const = 0;

  // BadInvalidState while a Value is stored; empty uninstalls.
  virtual Status_t ValueAttributeReaderWriter(const IntrusivePtr_t<INodeValueAttributeReaderWriter_t>& readerWriter) = 0;
  virtual IntrusivePtr_t<INodeValueAttributeReaderWriter_t> ValueAttributeReaderWriter() const = 0;

  virtual bool CanReadValueSynchronously() const = 0;
  // Good: the completion will be called once, later, possibly on another thread. Bad:
  // the read failed at once and the completion will not be called.
  virtual Status_t BeginReadValue(uint32_t maxAge, const TimestampsToReturn_t& timestampsToReturn,
                                  const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                                  const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId,
                                  uint32_t timeoutHint,
                                  const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) = 0;
  virtual Status_t ReadValue(uint32_t maxAge, const TimestampsToReturn_t& timestampsToReturn,
                             const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                             const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId,
                             uint32_t timeoutHint, IntrusivePtr_t<DataValue_t>& result,
                             IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) const = 0;
  virtual bool CanWriteValueSynchronously() const = 0;
  virtual Status_t BeginWriteValue(const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                   const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
                                   const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) = 0;
  virtual Status_t WriteValue(const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                              const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
                              IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) = 0;
};

}  // namespace travo

#endif
