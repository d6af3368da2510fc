/*
 * Routes the end of an asynchronous sample read back to the item that started it. Both read
 * overloads end in the item's CompleteRead, along with the read number given at Initialise; both
 * write overloads end in BadNothingToDo.
 */
#include "subscription/sample_read_completion.h"

#include "runtime/trace.h"

namespace travo {

Status_t SampleReadCompletion_t::ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value,
                                                             const IntrusivePtr_t<DiagnosticInfo_t>&)
{
  return ReadValueAttributeCompleted(value);
}

Status_t SampleReadCompletion_t::ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value)
{
  // Unset until Initialise has run; a completion used before that reports an error instead of
  // following a null pointer.
  if (!item_.is_set()) return TRAVO_REPORT("travo::SampleReadCompletion_t::ReadValueAttributeCompleted", BadUnexpectedError);
  return item_->CompleteRead(read_, value);
}

Status_t SampleReadCompletion_t::WriteValueAttributeCompleted(Status_t result,
                                                              const IntrusivePtr_t<DiagnosticInfo_t>&)
{
  return WriteValueAttributeCompleted(result);
}

Status_t SampleReadCompletion_t::WriteValueAttributeCompleted(Status_t)
{
  return TRAVO_REPORT("travo::SampleReadCompletion_t::WriteValueAttributeCompleted", BadNothingToDo);
}

}  // namespace travo
