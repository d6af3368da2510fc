#ifndef TRAVO_ADDRESSSPACE_BYTE_ARRAY_VARIABLE_NODE_H
#define TRAVO_ADDRESSSPACE_BYTE_ARRAY_VARIABLE_NODE_H

#include <cstdint>

#include "addressspace/byte_array_node_of_class.h"
#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "addressspace/i_variable_node.h"
#include "platform/lock.h"
#include "types/data_value.h"

namespace travo {

class ByteArrayRecordWriter_t;

// The Variable node of a byte array. Its attributes are class entries of the record:
//
//   0 DataType (null NodeId when absent)   1 ValueRank (-2)   2 ArrayDimensions
//   3 AccessLevel (0)   4 MinimumSamplingInterval (-1.0)   5 Historizing (false)
//   6 DisableSampling (false)   7 Value
//
// Only the Value can be served otherwise: by a value the application sets in memory or
// by a reader/writer it attaches, never both (the other is refused with
// BadInvalidState until the first is cleared). With neither, the Value getter answers
// the value stored in the record, while the value-access operations, which never look
// at a stored value, answer BadNotReadable and BadNotWritable. The lock guards the two
// pointers only; the reader/writer is copied out under it and called without it.
class ByteArrayVariableNode_t : public ByteArrayNodeOfClass_t<ByteArrayVariableNode_t, IVariableNode_t, 8> {
public:
  static constexpr uint32_t kDataTypeEntry = 0;
  static constexpr uint32_t kValueRankEntry = 1;
  static constexpr uint32_t kArrayDimensionsEntry = 2;
  static constexpr uint32_t kAccessLevelEntry = 3;
  static constexpr uint32_t kMinimumSamplingIntervalEntry = 4;
  static constexpr uint32_t kHistorizingEntry = 5;
  static constexpr uint32_t kDisableSamplingEntry = 6;
  static constexpr uint32_t kValueEntry = 7;
  static constexpr int32_t kAbsentValueRank = -2;
  static constexpr double kAbsentMinimumSamplingInterval = -1.0;

  ByteArrayVariableNode_t() {}
  ~ByteArrayVariableNode_t() override {}

  Status_t Initialise(const ByteArrayRecord_t& record) override;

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
  // AccessLevel and what the user's permissions grant; nothing when they cannot be had.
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

  // The record keeps the Value the node answers: one set in memory, else the stored
  // one; a value served only by a reader/writer is not stored (entry 7 is 0).
  // Whether each class entry is absent or decodes; the import's check of a record.
  static Status_t CheckClassAttributes(const ByteArrayRecord_t& record, uint32_t classEntries);
  static Status_t EncodeClassAttributes(const IVariableNode_t& node, ByteArrayRecordWriter_t& writer);

private:
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> CurrentReaderWriter() const;

  mutable Lock_t lock_;
  IntrusivePtr_t<const DataValue_t> value_;
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter_;
};

}  // namespace travo

#endif
