#ifndef TRAVO_SERVICES_READ_COMPLETION_H
#define TRAVO_SERVICES_READ_COMPLETION_H

#include <cstdint>

#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "runtime/allocatable.h"
#include "services/post_once_completion.h"
#include "services/read_completed_event.h"

namespace travo {

// Handed to a variable's reader/writer for one entry of a Read that it delivers later:
// the value comes back to the Read job as a ReadCompletedEvent_t.
class ReadCompletion_t : public ICallbackNodeValueAttributeAccessCompleted_t,
                         public Allocatable_t,
                         private PostOnceCompletion_t<ReadCompletedEvent_t> {
public:
  ReadCompletion_t() {}
  ~ReadCompletion_t() override {}

  // index: the entry's place in NodesToRead.
  Status_t Initialise(uint32_t index, const IntrusivePtr_t<IActiveObject_t>& job)
  {
    return Prepare(index, job, "travo::ReadCompletion_t::Initialise");
  }

  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value,
                                       const IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return ReadValueAttributeCompleted(value);
  }
  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value) override
  {
    PostOnce([&value](ReadCompletedEvent_t& event) { event.Result() = value; });
    return Status_t();
  }
  // A read has no write to complete.
  Status_t WriteValueAttributeCompleted(Status_t, const IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return TRAVO_REPORT("travo::ReadCompletion_t::WriteValueAttributeCompleted", BadNothingToDo);
  }
  Status_t WriteValueAttributeCompleted(Status_t) override
  {
    return TRAVO_REPORT("travo::ReadCompletion_t::WriteValueAttributeCompleted", BadNothingToDo);
  }
};

}  // namespace travo

#endif
