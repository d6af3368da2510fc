/*
 * Passes reads and writes of a variable's value to a DataSource_t, together with the completion
 * object through which the outcome is to be delivered. Initialise must supply the source first;
 * until then both Begin methods refuse. The two Can methods answer false and the direct forms
 * return BadNotSupported, which leaves the Begin methods as the one way to the value.
 */
#include "examples/server/async_reader_writer.h"

#include "addressspace/i_callback_node_value_attribute_access_completed.h"

using travo::IntrusivePtr_t;
using travo::Status_t;

Status_t AsyncReaderWriter_t::Initialise(IntrusivePtr_t<DataSource_t> source)
{
  // A refused call leaves any source set earlier in place.
  if (!source.is_set()) return travo::BadInvalidArgument;
  dataSource = source;
  return Status_t();
}

bool AsyncReaderWriter_t::CanReadSynchronously(const travo::IVariableNode_t&) { return false; }

Status_t AsyncReaderWriter_t::ReadValueAttributeBegin(
    const IntrusivePtr_t<travo::IVariableNode_t>&, uint32_t, bool setSourceTimestamp,
    const IntrusivePtr_t<const travo::ArrayUA_t<travo::String_t>>&,
    const IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>&, uint32_t, uint32_t,
    const IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  // Tested before queueing, so a refused request never reaches the source and the caller learns of
  // it from the returned status alone.
  if (!completion.is_set() || !dataSource.is_set()) return travo::BadInvalidArgument;
  return dataSource->EnqueueRead(setSourceTimestamp, completion);
}

Status_t AsyncReaderWriter_t::ReadValueAttribute(const travo::IVariableNode_t&, uint32_t, bool,
                                                 const IntrusivePtr_t<const travo::ArrayUA_t<travo::String_t>>&,
                                                 const IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>&,
                                                 uint32_t, uint32_t, IntrusivePtr_t<travo::DataValue_t>&,
                                                 IntrusivePtr_t<travo::DiagnosticInfo_t>&)
{
  // The result and diagnostic holders are left as they were.
  return travo::BadNotSupported;
}

bool AsyncReaderWriter_t::CanWriteSynchronously(const travo::IVariableNode_t&) { return false; }

Status_t AsyncReaderWriter_t::WriteValueAttributeBegin(
    const IntrusivePtr_t<travo::IVariableNode_t>&, const IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>&,
    const IntrusivePtr_t<const travo::DataValue_t>& value, uint32_t, uint32_t,
    const IntrusivePtr_t<travo::ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  if (!value.is_set() || !completion.is_set() || !dataSource.is_set()) return travo::BadInvalidArgument;
  // The value is passed on without a check of its type; the returned status is the one
  // EnqueueWrite gives.
  return dataSource->EnqueueWrite(value, completion);
}

Status_t AsyncReaderWriter_t::WriteValueAttribute(travo::IVariableNode_t&,
                                                  const IntrusivePtr_t<const travo::ArrayRef_t<travo::IndexRange_t>>&,
                                                  const IntrusivePtr_t<const travo::DataValue_t>&, uint32_t, uint32_t,
                                                  IntrusivePtr_t<travo::DiagnosticInfo_t>&)
{
  return travo::BadNotSupported;
}
