#include "tests/services/support/service_fakes.h"

#include "addressspace/i_method_node.h"
#include "addressspace/i_node.h"
#include "addressspace/i_variable_node.h"
#include "runtime/safe_ref_count.h"
#include "types/access_level.h"
#include "types/node_id_numeric.h"
#include "types/write_mask.h"

namespace services_test {

namespace {

uint32_t NumberOf(const INode_t& node)
{
  IntrusivePtr_t<const NodeId_t> id = node.NodeId();
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(id.get());
  return numeric == nullptr ? 0 : numeric->Identifier().Value();
}

}  // namespace

Status_t TestPermissions_t::GetVariableNodeUserAccessLevel(const IVariableNode_t&, AccessLevel_t& level) const
{
  if (failing) return BadInternalError;
  level = AccessLevel_t(accessLevel);
  return Good;
}

Status_t TestPermissions_t::SetVariableNodeUserAccessLevel(const IVariableNode_t&, const AccessLevel_t& level) const
{
  accessLevel = level.Value();
  return Good;
}

Status_t TestPermissions_t::GetNodeUserWriteMask(const INode_t&, WriteMask_t& mask) const
{
  if (failing) return BadInternalError;
  mask = WriteMask_t(writeMask);
  return Good;
}

Status_t TestPermissions_t::SetNodeUserWriteMask(const INode_t&, const WriteMask_t& mask) const
{
  writeMask = mask.Value();
  return Good;
}

Status_t TestPermissions_t::GetNodeUserVisibility(const INode_t& node, bool& visible) const
{
  if (failing) return BadInternalError;
  visible = invisible.count(NumberOf(node)) == 0;
  return Good;
}

Status_t TestPermissions_t::GetMethodNodeUserExecutable(const IMethodNode_t&, bool& value) const
{
  if (failing) return BadInternalError;
  value = executable;
  return Good;
}

Status_t TestPermissions_t::SetMethodNodeUserExecutable(const IMethodNode_t&, bool value) const
{
  executable = value;
  return Good;
}

Status_t ScriptedReaderWriter_t::ReadValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, uint32_t maxAge, bool setSourceTimestamp,
    const IntrusivePtr_t<const ArrayUA_t<String_t>>&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
    uint32_t jobId, uint32_t timeoutHint,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  uint32_t ranges = indexRange.is_set() ? static_cast<uint32_t>(indexRange->Size()) : 0;
  reads.push_back(Access_t{maxAge, setSourceTimestamp, jobId, timeoutHint, ranges, {}, completion});
  if (beginStatus.IsBad()) return beginStatus;
  if (completeInBegin) completion->ReadValueAttributeCompleted(value);
  return Good;
}

Status_t ScriptedReaderWriter_t::ReadValueAttribute(const IVariableNode_t&, uint32_t, bool,
                                                    const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                                                    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t,
                                                    uint32_t, IntrusivePtr_t<DataValue_t>& result,
                                                    IntrusivePtr_t<DiagnosticInfo_t>&)
{
  if (!value.is_set()) return BadNotReadable;
  IntrusivePtr_t<DataValue_t> copy(new SafeRefCount_t<DataValue_t>(), true);
  Status_t status = copy->CopyFrom(*value);
  if (status.IsBad()) return status;
  result = copy;
  return Good;
}

Status_t ScriptedReaderWriter_t::WriteValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
    const IntrusivePtr_t<const DataValue_t>& written, uint32_t jobId, uint32_t timeoutHint,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  uint32_t ranges = indexRange.is_set() ? static_cast<uint32_t>(indexRange->Size()) : 0;
  writes.push_back(Access_t{0, false, jobId, timeoutHint, ranges, written, completion});
  if (beginStatus.IsBad()) return beginStatus;
  if (completeInBegin) completion->WriteValueAttributeCompleted(writeStatus);
  return Good;
}

Status_t ScriptedReaderWriter_t::WriteValueAttribute(IVariableNode_t&,
                                                     const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                                     const IntrusivePtr_t<const DataValue_t>& written, uint32_t jobId,
                                                     uint32_t timeoutHint, IntrusivePtr_t<DiagnosticInfo_t>&)
{
  uint32_t ranges = indexRange.is_set() ? static_cast<uint32_t>(indexRange->Size()) : 0;
  writes.push_back(Access_t{0, false, jobId, timeoutHint, ranges, written, {}});
  return writeStatus;
}

Status_t ScriptedMethodHandler_t::CallMethodBegin(const IntrusivePtr_t<const NodeId_t>& sessionId, uint32_t jobId,
                                                  const IUserPermissions_t&, uint32_t timeoutHint,
                                                  const IntrusivePtr_t<IObjectNode_t>& object,
                                                  const IntrusivePtr_t<IMethodNode_t>&,
                                                  const IntrusivePtr_t<const CallMethodRequest_t>& request,
                                                  const IntrusivePtr_t<CallMethodResult_t>& result,
                                                  const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion)
{
  calls.push_back(Call_t{jobId, timeoutHint, sessionId, object, request, result, completion});
  return beginStatus;
}

Status_t TestStore_t::Add(const IntrusivePtr_t<const BrowseContinuationPoint_t>& point, bool mayEvict)
{
  if (points.size() == capacity) {
    if (!mayEvict) return BadNoContinuationPoints;
    points.erase(points.begin());
    ++evictions;
  }
  if (!point.is_set()) return BadUnexpectedError;
  points.push_back(point);
  return Good;
}

bool TestStore_t::Find(const BrowseContinuationPoint_t& point)
{
  for (const auto& stored : points) {
    if (*stored == point) return true;
  }
  return false;
}

Status_t TestStore_t::Remove(const BrowseContinuationPoint_t& point)
{
  for (auto it = points.begin(); it != points.end(); ++it) {
    if (**it == point) {
      points.erase(it);
      return Good;
    }
  }
  return BadNotFound;
}

void RecordingServiceListener_t::ServiceStarted(uint32_t jobId, uint32_t operationCount)
{
  heard.push_back({1, jobId, operationCount});
}

void RecordingServiceListener_t::ServiceFinished(uint32_t jobId)
{
  heard.push_back({2, jobId});
}

Status_t RecordingRegisterNodesListener_t::RegisterNode(IntrusivePtr_t<const NodeId_t> sessionId,
                                                        IntrusivePtr_t<const NodeId_t> nodeId)
{
  sessions.push_back(sessionId.get());
  registered.push_back(nodeId.get());
  return answer;
}

Status_t RecordingRegisterNodesListener_t::UnregisterNode(IntrusivePtr_t<const NodeId_t> sessionId,
                                                          IntrusivePtr_t<const NodeId_t> nodeId)
{
  sessions.push_back(sessionId.get());
  unregistered.push_back(nodeId.get());
  return answer;
}

}  // namespace services_test
