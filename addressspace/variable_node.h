#ifndef TRAVO_ADDRESSSPACE_VARIABLE_NODE_H
#define TRAVO_ADDRESSSPACE_VARIABLE_NODE_H

#include <atomic>
#include <cstdint>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "addressspace/i_variable_node.h"
#include "addressspace/node_of_class.h"
#include "runtime/array_ref.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/diagnostic_info.h"
#include "types/duration.h"
#include "types/node_id.h"
#include "types/timestamps_to_return.h"

namespace travo {

// The in-memory Variable node. Its Value is either stored in the node or served by a
// reader/writer, never both: installing one while the other is set is BadInvalidState.
// The reader/writer is copied out under the lock and called with it released, so it
// may read the node's other attributes; its completion may come on any thread.
class VariableNode_t : public NodeOfClass_t<VariableNode_t, IVariableNode_t> {
public:
  VariableNode_t();
  ~VariableNode_t() override {}

  Status_t Value(const IntrusivePtr_t<const DataValue_t>& value) override;
  IntrusivePtr_t<const DataValue_t> Value() const override;
  Status_t DataType(const IntrusivePtr_t<const NodeId_t>& dataType) override;
  IntrusivePtr_t<const NodeId_t> DataType() const override;
  Status_t ValueRank(int32_t valueRank) override;
  int32_t ValueRank() const override;
  Status_t ArrayDimensions(const IntrusivePtr_t<const ArrayUA_t<UInt32_t>>& arrayDimensions) override;
  IntrusivePtr_t<const ArrayUA_t<UInt32_t>> ArrayDimensions() const override;
  Status_t AccessLevel(const AccessLevel_t& accessLevel) override;
  AccessLevel_t AccessLevel() const override;
  Status_t UserAccessLevel(const AccessLevel_t& accessLevel, const IUserPermissions_t& userPermissions) override;
  AccessLevel_t UserAccessLevel(const IUserPermissions_t& userPermissions) const override;
  Status_t MinimumSamplingInterval(const Duration_t& minimumSamplingInterval) override;
  Duration_t MinimumSamplingInterval() const override;
  Status_t Historizing(bool historizing) override;
  bool Historizing() const override;
  Status_t DisableSampling(bool disableSampling) override;
  bool DisableSampling() const override;
  Status_t ValueAttributeReaderWriter(const IntrusivePtr_t<INodeValueAttributeReaderWriter_t>& readerWriter) override;
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> ValueAttributeReaderWriter() const override;

  bool CanReadValueSynchronously() const override;
  Status_t BeginReadValue(uint32_t maxAge, const TimestampsToReturn_t& timestampsToReturn,
                          const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                          const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId,
                          uint32_t timeoutHint,
                          const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  Status_t ReadValue(uint32_t maxAge, const TimestampsToReturn_t& timestampsToReturn,
                     const IntrusivePtr_t<const ArrayUA_t<String_t>>& localeIds,
                     const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t jobId,
                     uint32_t timeoutHint, IntrusivePtr_t<DataValue_t>& result,
                     IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) const override;
  bool CanWriteValueSynchronously() const override;
  Status_t BeginWriteValue(const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                           const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
                           const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  Status_t WriteValue(const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                      const IntrusivePtr_t<const DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
                      IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) override;

  // Whether a client that asked for these timestamps wants the source timestamp.
  static bool WantsSourceTimestamp(const TimestampsToReturn_t& timestampsToReturn);

private:
  IntrusivePtr_t<const DataValue_t> value_;
  IntrusivePtr_t<const NodeId_t> dataType_;
  IntrusivePtr_t<const ArrayUA_t<UInt32_t>> arrayDimensions_;
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter_;
  double minimumSamplingInterval_;
  int32_t valueRank_;
  std::atomic<uint8_t> accessLevel_;
  // Whether value_ is set, for the question every Read asks first (can it be answered
  // at once) without the node's lock; value_ itself changes under the lock.
  std::atomic<bool> holdsValue_;
  bool historizing_;
  bool disableSampling_;
};

}  // namespace travo

#endif
