#ifndef TRAVO_SERVICES_READ_JOB_H
#define TRAVO_SERVICES_READ_JOB_H

#include <cstdint>

#include "services/operation_job.h"
#include "services/read_completed_event.h"
#include "services/read_event.h"
#include "types/data_value.h"
#include "types/read_messages.h"

namespace travo {

// Carries out one Read: checks each ReadValueId against the address space for the
// session's user and reads it. Whatever a node can give at once is read on the worker
// that runs the job, without a further event; a Value that its reader/writer delivers
// later is started with a ReadCompletion_t, and the job answers when the last of those
// has come back as a ReadCompletedEvent_t. The job never blocks.
class ReadJob_t : public OperationJob_t<ReadJob_t, ReadRequest_t, ReadResponse_t, DataValue_t> {
public:
  ReadJob_t() : OperationJob_t(&ServerConfiguration_t::LentAttributeServiceDirector) {}
  ~ReadJob_t() override {}

private:
  friend class OperationJob_t<ReadJob_t, ReadRequest_t, ReadResponse_t, DataValue_t>;

  class Initial_t : public ActorState_t {
  public:
    explicit Initial_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnReadRequest(ReadEvent_t& event) override
    {
      return Actor().HandleRequest(event, "travo::ReadJob_t::Initial_t::HandleRead",
                                   "travo::ReadJob_t::ProcessRequest");
    }
  };
  class AwaitingCompletion_t : public ActorState_t {
  public:
    explicit AwaitingCompletion_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnReadCompleted(ReadCompletedEvent_t& event) override { return Actor().HandleReadCompleted(event); }
  };

  Status_t HandleReadCompleted(ReadCompletedEvent_t& event);

  static const ArrayUA_t<ReadValueId_t>& Operations(const ReadRequest_t& request) { return request.NodesToRead(); }
  static uint32_t MaxOperations(ServerConfiguration_t& configuration) { return configuration.GetMaxNodesPerRead(); }
  static IntrusivePtr_t<IServiceListener_t> Listener(ServerConfiguration_t& configuration)
  {
    return configuration.GetReadListener();
  }
  Status_t CheckRequest();
  // The checks and the read of one entry.
  Status_t ProcessOperation(uint32_t index, const ReadValueId_t& entry, IntrusivePtr_t<DataValue_t>& result);

  // The entry is finished with this status in its result.
  Status_t SettleWith(DataValue_t& result, Status_t status);
  bool WantsServerTimestamp() const;
};

}  // namespace travo

#endif
