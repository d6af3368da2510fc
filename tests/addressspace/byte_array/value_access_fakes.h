#ifndef TRAVO_TESTS_ADDRESSSPACE_BYTE_ARRAY_VALUE_ACCESS_FAKES_H
#define TRAVO_TESTS_ADDRESSSPACE_BYTE_ARRAY_VALUE_ACCESS_FAKES_H

#include <cstdint>
#include <vector>

#include "addressspace/i_callback_call_method_completed.h"
#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_node_method_handler.h"
#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "addressspace/i_variable_node.h"
#include "runtime/allocatable.h"
#include "runtime/array_ref.h"
#include "runtime/intrusive_ptr.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/diagnostic_info.h"
#include "types/method_structures.h"
#include "types/string.h"

namespace ba_test {

using namespace travo;

// Answers every access with its own status and records how it was asked.
class FakeReaderWriter_t : public INodeValueAttributeReaderWriter_t, public Allocatable_t {
public:
  bool CanReadSynchronously(const IVariableNode_t&) override { return synchronous; }
  Status_t ReadValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node, uint32_t, bool setSourceTimestamp,
                                   const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                                   const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t jobId, uint32_t,
                                   const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&) override
  {
    sourceTimestamps.push_back(setSourceTimestamp);
    lastNode = node.get();
    lastJobId = jobId;
    return answer;
  }
  Status_t ReadValueAttribute(const IVariableNode_t& node, uint32_t, bool setSourceTimestamp,
                              const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                              const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t jobId, uint32_t,
                              IntrusivePtr_t<DataValue_t>&, IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    sourceTimestamps.push_back(setSourceTimestamp);
    lastNode = &node;
    lastJobId = jobId;
    return answer;
  }
  bool CanWriteSynchronously(const IVariableNode_t&) override { return synchronous; }
  Status_t WriteValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>& node,
                                    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                    const IntrusivePtr_t<const DataValue_t>&, uint32_t jobId, uint32_t,
                                    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&) override
  {
    lastNode = node.get();
    lastJobId = jobId;
    ++writes;
    return answer;
  }
  Status_t WriteValueAttribute(IVariableNode_t& node, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                               const IntrusivePtr_t<const DataValue_t>&, uint32_t jobId, uint32_t,
                               IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    lastNode = &node;
    lastJobId = jobId;
    ++writes;
    return answer;
  }

  bool synchronous = true;
  Status_t answer = Good;
  std::vector<bool> sourceTimestamps;
  const IVariableNode_t* lastNode = nullptr;
  uint32_t lastJobId = 0;
  int32_t writes = 0;
};

class FakeCompletion_t : public ICallbackNodeValueAttributeAccessCompleted_t, public Allocatable_t {
public:
  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value,
                                       const IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return ReadValueAttributeCompleted(value);
  }
  Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>&) override
  {
    ++calls;
    return Good;
  }
  Status_t WriteValueAttributeCompleted(Status_t result, const IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    return WriteValueAttributeCompleted(result);
  }
  Status_t WriteValueAttributeCompleted(Status_t) override
  {
    ++calls;
    return Good;
  }

  int32_t calls = 0;
};

// Takes every call and remembers the method node it was handed.
class FakeMethodHandler_t : public INodeMethodHandler_t, public Allocatable_t {
public:
  Status_t CallMethodBegin(const IntrusivePtr_t<const NodeId_t>&, uint32_t jobId, const IUserPermissions_t&, uint32_t,
                           const IntrusivePtr_t<IObjectNode_t>&, const IntrusivePtr_t<IMethodNode_t>& methodNode,
                           const IntrusivePtr_t<const CallMethodRequest_t>&, const IntrusivePtr_t<CallMethodResult_t>&,
                           const IntrusivePtr_t<ICallbackCallMethodCompleted_t>&) override
  {
    lastMethod = methodNode.get();
    lastJobId = jobId;
    return answer;
  }

  Status_t answer = Good;
  const IMethodNode_t* lastMethod = nullptr;
  uint32_t lastJobId = 0;
};

}  // namespace ba_test

#endif
