/*
 * Declares the adapter between a variable's value access and a queue of work. An object is
 * constructed empty, given its source by Initialise and then used through the two Begin methods,
 * which share that source. Several adapters may be given the same source.
 */
#ifndef TRAVO_EXAMPLES_SERVER_ASYNC_READER_WRITER_H
#define TRAVO_EXAMPLES_SERVER_ASYNC_READER_WRITER_H

#include <cstdint>

#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "examples/server/data_source.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"

// Serves a variable's Value only asynchronously, through a DataSource_t: reads and
// writes are queued there and completed on its worker. The synchronous forms are not
// offered (BadNotSupported).
class AsyncReaderWriter_t : public travo::INodeValueAttributeReaderWriter_t, public travo::Allocatable_t {
public:
  // Leaves the source unset; until Initialise succeeds, both Begin methods return
  // BadInvalidArgument.
  AsyncReaderWriter_t() {}
  ~AsyncReaderWriter_t() override {}

  // BadInvalidArgument without a source.
  travo::Status_t Initialise(travo::IntrusivePtr_t<DataSource_t> source);

  // False for every node, which tells the caller to use ReadValueAttributeBegin.
  bool CanReadSynchronously(const travo::IVariableNode_t& node) override;
  // Only the source-timestamp flag and the completion are used.
  travo::Status_t ReadValueAttributeBegin(
      const travo::IntrusivePtr_t<travo::IVariableNode_t>& node, uint32_t maxAge, bool setSourceTimestamp,
      const travo::IntrusivePtr_t<const travo::ArrayUA_t<travo::String_t>>& localeIds,
      const travo::IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>& indexRange, uint32_t jobId,
      uint32_t timeoutHint,
      const travo::IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  // Ignores its arguments and leaves result and diagnosticInfo untouched, so a caller must check
  // the status before using either.
  travo::Status_t ReadValueAttribute(
      const travo::IVariableNode_t& node, uint32_t maxAge, bool setSourceTimestamp,
      const travo::IntrusivePtr_t<const travo::ArrayUA_t<travo::String_t>>& localeIds,
      const travo::IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>& indexRange, uint32_t jobId,
      uint32_t timeoutHint, travo::IntrusivePtr_t<travo::DataValue_t>& result,
      travo::IntrusivePtr_t<travo::DiagnosticInfo_t>& diagnosticInfo) override;
  // False for every node, as for reads; writes go through WriteValueAttributeBegin.
  bool CanWriteSynchronously(const travo::IVariableNode_t& node) override;
  // Only the data value and the completion are used.
  travo::Status_t WriteValueAttributeBegin(
      const travo::IntrusivePtr_t<travo::IVariableNode_t>& node,
      const travo::IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>& indexRange,
      const travo::IntrusivePtr_t<const travo::DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
      const travo::IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t>& completion) override;
  // Writes nothing and does not fill diagnosticInfo.
  travo::Status_t WriteValueAttribute(
      travo::IVariableNode_t& node,
      const travo::IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>& indexRange,
      const travo::IntrusivePtr_t<const travo::DataValue_t>& value, uint32_t jobId, uint32_t timeoutHint,
      travo::IntrusivePtr_t<travo::DiagnosticInfo_t>& diagnosticInfo) override;

private:
  // A counted reference, so the source lives at least as long as this object holds it. No lock
  // guards the holder: set it through Initialise before requests can arrive.
  travo::IntrusivePtr_t<DataSource_t> dataSource;
};

#endif
