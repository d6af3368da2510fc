#ifndef TRAVO_SERVICES_WRITE_JOB_H
#define TRAVO_SERVICES_WRITE_JOB_H

#include <cstdint>

#include "runtime/array_ref.h"
#include "runtime/index_range.h"
#include "services/operation_job.h"
#include "services/write_completed_event.h"
#include "services/write_event.h"
#include "types/status_code.h"
#include "types/write_messages.h"

namespace travo {

class INode_t;
class IVariableNode_t;
class IVariableTypeNode_t;

// Carries out one Write: checks each WriteValue against the address space, the node's
// write masks and access levels for the session's user, and writes it through the
// node's setters, or a Variable's Value through its reader/writer. A Value write that
// the reader/writer finishes later is started with a WriteCompletion_t, and the job
// answers when the last of those has come back as a WriteCompletedEvent_t.
class WriteJob_t : public OperationJob_t<WriteJob_t, WriteRequest_t, WriteResponse_t, StatusCode_t> {
public:
  WriteJob_t() : OperationJob_t(&ServerConfiguration_t::LentAttributeServiceDirector) {}
  ~WriteJob_t() override {}

private:
  friend class OperationJob_t<WriteJob_t, WriteRequest_t, WriteResponse_t, StatusCode_t>;
  typedef IntrusivePtr_t<const ArrayRef_t<IndexRange_t>> Ranges_t;

  class Initial_t : public ActorState_t {
  public:
    explicit Initial_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnWriteRequest(WriteEvent_t& event) override
    {
      return Actor().HandleRequest(event, "travo::WriteJob_t::Initial_t::HandleWrite",
                                   "travo::WriteJob_t::ProcessRequest");
    }
  };
  class AwaitingCompletion_t : public ActorState_t {
  public:
    explicit AwaitingCompletion_t(StateMachine_t* machine) : ActorState_t(machine) {}
    Status_t OnWriteCompleted(WriteCompletedEvent_t& event) override { return Actor().HandleWriteCompleted(event); }
  };

  Status_t HandleWriteCompleted(WriteCompletedEvent_t& event);

  static const ArrayUA_t<WriteValue_t>& Operations(const WriteRequest_t& request) { return request.NodesToWrite(); }
  static uint32_t MaxOperations(ServerConfiguration_t& configuration) { return configuration.GetMaxNodesPerWrite(); }
  static IntrusivePtr_t<IServiceListener_t> Listener(ServerConfiguration_t& configuration)
  {
    return configuration.GetWriteListener();
  }
  Status_t CheckRequest() { return Status_t(); }
  // The checks of one WriteValue, then its write or the start of it.
  Status_t ProcessOperation(uint32_t index, const WriteValue_t& entry, IntrusivePtr_t<StatusCode_t>& result);
  Status_t SettleWith(StatusCode_t& result, Status_t status);
  // The written data value, or a copy of it dated now when the client sent no source time.
  static Status_t Dated(const IntrusivePtr_t<const DataValue_t>& written, IntrusivePtr_t<const DataValue_t>& dated);

  // The write of one attribute on the calling worker; the status is the operation's.
  Status_t WriteAttribute(INode_t& node, uint32_t attributeId, const Ranges_t& ranges, uint32_t timeoutHint,
                          const IntrusivePtr_t<const DataValue_t>& value);
  Status_t WriteVariableValue(IVariableNode_t& variable, const Ranges_t& ranges, uint32_t timeoutHint,
                              const IntrusivePtr_t<const DataValue_t>& value);
  Status_t WriteVariableTypeValue(IVariableTypeNode_t& variableType, const Ranges_t& ranges,
                                  const IntrusivePtr_t<const DataValue_t>& value);
};

}  // namespace travo

#endif
