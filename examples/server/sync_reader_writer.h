#ifndef TRAVO_EXAMPLES_SERVER_SYNC_READER_WRITER_H
#define TRAVO_EXAMPLES_SERVER_SYNC_READER_WRITER_H

#include <cstdint>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "types/base_data_type.h"
#include "types/date_time.h"
#include "types/status_code.h"

// Serves a variable's Value only synchronously, from a value, status and source time
// that it keeps itself; the Begin forms are not offered (BadNotSupported). A write takes
// any type. A read hands out the kept value object itself: a later write puts a new
// object in its place and leaves the one handed out unchanged.
class SyncReaderWriter_t : public travo::INodeValueAttributeReaderWriter_t, public travo::Allocatable_t {
public:
  SyncReaderWriter_t() {}
  ~SyncReaderWriter_t() override {}

  // Keeps a copy of the initial value, stamped now with Good; BadInvalidArgument
  // without one.
  travo::Status_t Initialise(travo::IntrusivePtr_t<travo::BaseDataType_t> initialValue);

  bool CanReadSynchronously(const travo::IVariableNode_t& node) override;
  travo::Status_t ReadValueAttributeBegin(
      const travo::IntrusivePtr_t<travo::IVariableNode_t>& node, uint32_t maxAge, bool setSourceTimestamp,
      const travo::IntrusivePtr_t<const travo::ArrayUA_t<travo::String_t>>& localeIds,
      const travo::IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>& indexRange, uint32_t jobId,
      uint32_t timeoutHint,
      const travo::IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  // Only the source-timestamp flag and the result are used.
  travo::Status_t ReadValueAttribute(
      const travo::IVariableNode_t& node, uint32_t maxAge, bool setSourceTimestamp,
      const travo::IntrusivePtr_t<const travo::ArrayUA_t<travo::String_t>>& localeIds,
      const travo::IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>& indexRange, uint32_t jobId,
      uint32_t timeoutHint, travo::IntrusivePtr_t<travo::DataValue_t>& result,
      travo::IntrusivePtr_t<travo::DiagnosticInfo_t>& diagnosticInfo) override;
  bool CanWriteSynchronously(const travo::IVariableNode_t& node) override;
  travo::Status_t WriteValueAttributeBegin(
      const travo::IntrusivePtr_t<travo::IVariableNode_t>& node,
      const travo::IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>& indexRange,
      const travo::IntrusivePtr_t<const travo::DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
      const travo::IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  // Only the data value is used: each of its value, status and source time that is
  // present replaces the kept one.
  travo::Status_t WriteValueAttribute(
      travo::IVariableNode_t& node,
      const travo::IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>& indexRange,
      const travo::IntrusivePtr_t<const travo::DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
      travo::IntrusivePtr_t<travo::DiagnosticInfo_t>& diagnosticInfo) override;

private:
  // Serialises the read and write jobs of concurrent workers.
  travo::Lock_t lock;
  travo::IntrusivePtr_t<travo::BaseDataType_t> value;
  travo::DateTime_t timestamp;
  travo::StatusCode_t status;
};

#endif
