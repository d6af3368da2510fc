#include "services/register_nodes_job.h"

#include <new>

#include "core/i_register_nodes_listener.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/operation_limit.h"

namespace travo {

namespace {

// A request that failed as a whole says so, also where the check that failed left the
// service result alone: a Good answer without its results would be a lie.
Status_t AnswerFailure(ResponseMessage_t& response, Status_t status)
{
  StatusCode_t& serviceResult = response.GetResponseHeader().GetServiceResult();
  if (serviceResult.ToStatus().IsGood()) serviceResult = status;
  return Status_t();
}

}  // namespace

Status_t RegisterNodesJob_t::Initial_t::OnRegisterNodesRequest(RegisterNodesEvent_t& event)
{
  RegisterNodesJob_t& job = Actor();
  return job.AnswerOnce<RegisterNodesResponse_t>(
      event,
      [&job](const RegisterNodesRequest_t& request, RegisterNodesResponse_t& response) -> Status_t {
        Status_t status =
            response.RegisteredNodeIds().Initialise(static_cast<int32_t>(request.NodesToRegister().Count()));
        if (status.IsBad()) return status;
        status = job.ProcessRegisterNodes(request, response);
        // Out of memory goes back to the framework unanswered; any other failure is
        // answered without registered NodeIds.
        if (status.IsBad() && !status.IsOutOfMemory()) {
          response.RegisteredNodeIds().Clear();
          return AnswerFailure(response, status);
        }
        return status;
      },
      "travo::RegisterNodesJob_t::Initial_t::HandleRegisterNodes");
}

Status_t RegisterNodesJob_t::Initial_t::OnUnregisterNodesRequest(UnregisterNodesEvent_t& event)
{
  RegisterNodesJob_t& job = Actor();
  return job.AnswerOnce<UnregisterNodesResponse_t>(
      event,
      [&job](const UnregisterNodesRequest_t& request, UnregisterNodesResponse_t& response) -> Status_t {
        Status_t status = job.ProcessUnregisterNodes(request, response);
        if (status.IsBad() && !status.IsOutOfMemory()) return AnswerFailure(response, status);
        return status;
      },
      "travo::RegisterNodesJob_t::Initial_t::HandleUnregisterNodes");
}

Status_t RegisterNodesJob_t::ProcessRegisterNodes(const RegisterNodesRequest_t& request,
                                                  RegisterNodesResponse_t& response)
{
  static const char* const kName = "travo::RegisterNodesJob_t::ProcessRegisterNodes";
  const IntrusivePtr_t<ServerConfiguration_t>& configuration = ServerConfiguration();
  if (!configuration.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  uint32_t maxNodes = configuration->GetMaxNodesPerRegisterNodes();
  StatusCode_t& serviceResult = response.GetResponseHeader().GetServiceResult();
  if (HasNoSession(request)) {
    serviceResult = BadSessionIdInvalid;
    return TRAVO_REPORT(kName, BadSessionIdInvalid);
  }
  const ArrayUA_t<NodeId_t>& nodes = request.NodesToRegister();
  if (nodes.Count() == 0) {
    serviceResult = BadNothingToDo;
    return Status_t();
  }
  if (ExceedsOperationLimit(*configuration, nodes.Count(), maxNodes)) {
    serviceResult = BadTooManyOperations;
    return TRAVO_REPORT(kName, BadTooManyOperations);
  }
  IntrusivePtr_t<IRegisterNodesListener_t> listener = configuration->GetRegisterNodesListener();
  for (uint32_t i = 0; i < nodes.Count(); ++i) {
    if (!nodes[i].is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
    if (listener.is_set()) {
      // What the application makes of a registration does not change the answer.
      Status_t status = listener->RegisterNode(request.GetSessionId(), IntrusivePtr_t<const NodeId_t>(nodes[i]));
      if (status.IsOutOfMemory()) return status;
    }
    response.RegisteredNodeIds()[i] = nodes[i];
  }
  return Status_t();
}

Status_t RegisterNodesJob_t::ProcessUnregisterNodes(const UnregisterNodesRequest_t& request,
                                                    UnregisterNodesResponse_t& response)
{
  static const char* const kName = "travo::RegisterNodesJob_t::ProcessUnregisterNodes";
  StatusCode_t& serviceResult = response.GetResponseHeader().GetServiceResult();
  if (HasNoSession(request)) {
    serviceResult = BadSessionIdInvalid;
    return TRAVO_REPORT(kName, BadSessionIdInvalid);
  }
  const ArrayUA_t<NodeId_t>& nodes = request.NodesToUnregister();
  if (nodes.Count() == 0) {
    serviceResult = BadNothingToDo;
    return Status_t();
  }
  // Unregistering frees what registering took, so no limit applies to it.
  IntrusivePtr_t<IRegisterNodesListener_t> listener;
  if (ServerConfiguration().is_set()) listener = ServerConfiguration()->GetRegisterNodesListener();
  for (uint32_t i = 0; i < nodes.Count(); ++i) {
    if (!nodes[i].is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
    if (!listener.is_set()) continue;
    Status_t status = listener->UnregisterNode(request.GetSessionId(), IntrusivePtr_t<const NodeId_t>(nodes[i]));
    if (status.IsOutOfMemory()) return status;
  }
  return Status_t();
}

}  // namespace travo
