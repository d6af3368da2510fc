#ifndef TRAVO_SERVICES_WRITE_COMPLETION_H
#define TRAVO_SERVICES_WRITE_COMPLETION_H

#include <cstdint>

#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "runtime/allocatable.h"
#include "services/post_once_completion.h"
#include "services/write_completed_event.h"

namespace travo {

// Handed to a variable's reader/writer for one Value write that it finishes later: the
// status comes back to the Write job as a WriteCompletedEvent_t.
class WriteCompletion_t : public ICallbackNodeValueAttributeAccessCompleted_t,
                          public Allocatable_t,
                          private PostOnceCompletion_t<WriteCompletedEvent_t> {
public:
  WriteCompletion_t() {}
  ~WriteCompletion_t() override {}

  // index: the WriteValue's place in NodesToWrite.
  Status_t Initialise(uint32_t index, const IntrusivePtr_t<IActiveObject_t>& job)
  {
    return Prepare(index, job, "travo::WriteCompletion_t::Initialise");
  }

  // A write has no value to deliver.
  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>&,
                                       const IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return TRAVO_REPORT("travo::WriteCompletion_t::ReadValueAttributeCompleted", BadNothingToDo);
  }
  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>&) override
  {
    return TRAVO_REPORT("travo::WriteCompletion_t::ReadValueAttributeCompleted", BadNothingToDo);
  }
  Status_t WriteValueAttributeCompleted(Status_t result, const IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return WriteValueAttributeCompleted(result);
  }
  Status_t WriteValueAttributeCompleted(Status_t result) override
  {
    PostOnce([result](WriteCompletedEvent_t& event) { event.Result() = result; });
    return Status_t();
  }
};

}  // namespace travo

#endif
