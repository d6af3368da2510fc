#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/response_event.h"
#include "subscription/data_change_monitored_item.h"
#include "subscription/subscription.h"
#include "types/monitored_item_messages.h"

namespace travo {

namespace {

constexpr uint32_t kSecurityPolicyNone = 1;
constexpr uint32_t kSignAndEncrypt = 3;

// Nodes that demand an encrypted channel are found only over one.
bool IsSecureChannel(const MessageUA_t& request)
{
  return request.GetSecurityPolicy() > kSecurityPolicyNone && request.GetSecurityMode() == kSignAndEncrypt;
}

// Source, Server, Both and Neither; everything else, also below 0, is refused.
bool IsValidTimestampsToReturn(const TimestampsToReturn_t& timestamps)
{
  return timestamps.Value() >= TimestampsToReturn_t::Source && timestamps.Value() <= TimestampsToReturn_t::Neither;
}

// A request refused as a whole carries no results.
template <typename R>
void ClearResults(R& response)
{
  response.Results().Clear();
}

void ClearResults(SetTriggeringResponse_t& response)
{
  response.AddResults().Clear();
  response.RemoveResults().Clear();
}

// A status that decides the response unless an earlier one already has.
void KeepFirstBad(Status_t& overall, Status_t status)
{
  if (overall.IsGood() && status.IsBad()) overall = status;
}

// A result code for one operation, starting as given.
Status_t NewResult(IntrusivePtr_t<StatusCode_t>& result, uint32_t code, const char* functionName)
{
  result.reset(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
  if (!result.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  *result = code;
  return Status_t();
}

// The items a request names by id: each result starts as BadMonitoredItemIdInvalid and
// turns Good for an item that exists, before work(item, result) acts on that item.
template <typename Work>
Status_t ForEachNamedItem(Subscription_t& subscription, const ArrayUA_t<UInt32_t>& ids,
                          ArrayUA_t<StatusCode_t>& results, const char* functionName, Work work)
{
  for (uint32_t i = 0; i < ids.Count(); ++i) {
    Status_t status = NewResult(results[i], BadMonitoredItemIdInvalid, functionName);
    if (status.IsBad()) return status;
    const IntrusivePtr_t<UInt32_t>& id = ids[i];
    if (!id.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
    IntrusivePtr_t<MonitoredItem_t> item = subscription.FindMonitoredItem(id->Value());
    if (!item.is_set()) continue;
    *results[i] = Good;
    work(item, *results[i]);
  }
  return Status_t();
}

}  // namespace

template <typename R, typename Q, typename Work>
Status_t Subscription_t::AnswerItemRequest(const Q& request, const char* functionName, Work work)
{
  IntrusivePtr_t<R> response(new (std::nothrow) SafeRefCount_t<R>());
  if (!response.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  if (!configuration_.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  response->GetRequestId() = request.GetRequestId();
  response->GetResponseHeader().GetTimestamp() = ServerConfiguration_t::Now();
  response->GetResponseHeader().GetRequestHandle() = request.GetRequestHeader().RequestHandle().Value();
  ScopedPtr_t<ResponseEvent_t> event(new (std::nothrow) ResponseEvent_t());
  if (!event.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);

  Status_t overall = work(*response);
  if (overall.IsOutOfMemory()) return overall;
  if (overall.IsBad()) {
    ClearResults(*response);
    response->GetResponseHeader().GetServiceResult() = overall;
  }
  if (!session_.is_set()) return TRAVO_REPORT(functionName, BadUnexpectedError);
  event->GetResponse() = response;
  SendEvent(session_.get(), event);
  return Status_t();
}

Status_t Subscription_t::CreateOneMonitoredItem(const CreateMonitoredItemsRequest_t& request, uint32_t index,
                                                bool secureChannel, IntrusivePtr_t<MonItemCreateResult_t>& result,
                                                bool& stop)
{
  const char* const kName = "travo::Subscription_t::CreateMonitoredItems";
  const IntrusivePtr_t<MonItemCreateRequest_t>& element = request.ItemsToCreate()[index];
  if (!element.is_set()) {
    stop = true;
    return TRAVO_REPORT(kName, BadUnexpectedError);
  }
  result.reset(new (std::nothrow) SafeRefCount_t<MonItemCreateResult_t>());
  if (!result.is_set()) {
    stop = true;
    return TRAVO_REPORT(kName, BadOutOfMemory);
  }
  // The limit holds for the whole server; the count may have grown past a limit that
  // was lowered meanwhile.
  if (configuration_->GetMonitoredItemCount() >= configuration_->GetMaxMonitoredItems()) {
    result->StatusCode() = TRAVO_REPORT(kName, BadTooManyMonitoredItems);
    return Status_t();
  }
  IntrusivePtr_t<DataChangeMonitoredItem_t> item(new (std::nothrow) SafeRefCount_t<DataChangeMonitoredItem_t>());
  if (!item.is_set()) {
    result->StatusCode() = TRAVO_REPORT(kName, BadOutOfMemory);
    stop = true;
    return Status_t();
  }
  uint32_t id = nextMonitoredItemId_++;
  if (nextMonitoredItemId_ == 0) nextMonitoredItemId_ = 1;

  Status_t status = item->Initialise(id, subscriptionId_, reportQueue_, request.GetUserPermissions(),
                                     request.GetLocaleIds(), request.TimestampsToReturn(), *element,
                                     publishingInterval_, configuration_, secureChannel, *result);
  if (status.IsBad()) {
    item->Abandon();
    stop = true;
    return status;
  }
  if (result->StatusCode().ToStatus().IsBad()) {
    item->Abandon();
    return Status_t();
  }

  IntrusivePtr_t<MonitoredItem_t> created(item);
  status = monitoredItems_.AddToTail(created);
  if (status.IsBad()) {
    result->StatusCode() = status;
    item->Close();
    stop = true;
    return Status_t();
  }
  status = AddItemToSamplingGroup(created);
  if (status.IsBad()) {
    monitoredItems_.DeleteLast();
    result->StatusCode() = status;
    item->Close();
    stop = true;
    return status;
  }
  return Status_t();
}

Status_t Subscription_t::CreateMonitoredItems(const CreateMonitoredItemsRequest_t& request)
{
  const char* const kName = "travo::Subscription_t::CreateMonitoredItems";
  return AnswerItemRequest<CreateMonitoredItemsResponse_t>(
      request, kName, [&](CreateMonitoredItemsResponse_t& response) {
        uint32_t count = request.ItemsToCreate().Count();
        if (count == 0) return TRAVO_REPORT(kName, BadNothingToDo);
        if (configuration_->GetEnforceOperationLimits() && count > configuration_->GetMaxMonitoredItemsPerCall()) {
          return TRAVO_REPORT(kName, BadTooManyMonitoredItems);
        }
        if (!IsValidTimestampsToReturn(request.TimestampsToReturn())) {
          return TRAVO_REPORT(kName, BadTimestampsToReturnInvalid);
        }
        ResetLifetimeCounter();
        Status_t status = response.Results().Initialise(int32_t(count));
        if (status.IsBad()) return status;

        bool secure = IsSecureChannel(request);
        Status_t overall;
        bool stop = false;
        uint32_t i = 0;
        for (; i < count && !stop; ++i) {
          overall = CreateOneMonitoredItem(request, i, secure, response.Results()[i], stop);
        }
        if (overall.IsBad()) return overall;
        // A loop cut short by want of memory still answers every element.
        for (; i < count; ++i) {
          IntrusivePtr_t<MonItemCreateResult_t> rest(new (std::nothrow) SafeRefCount_t<MonItemCreateResult_t>());
          if (!rest.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
          rest->StatusCode() = BadOutOfMemory;
          response.Results()[i] = rest;
        }
        return Status_t();
      });
}

Status_t Subscription_t::ModifyMonitoredItems(const ModifyMonitoredItemsRequest_t& request)
{
  const char* const kName = "travo::Subscription_t::ModifyMonitoredItems";
  return AnswerItemRequest<ModifyMonitoredItemsResponse_t>(
      request, kName, [&](ModifyMonitoredItemsResponse_t& response) {
        uint32_t count = request.ItemsToModify().Count();
        if (count == 0) return TRAVO_REPORT(kName, BadNothingToDo);
        if (configuration_->GetEnforceOperationLimits() && count > configuration_->GetMaxMonitoredItemsPerCall()) {
          return TRAVO_REPORT(kName, BadTooManyOperations);
        }
        if (!IsValidTimestampsToReturn(request.TimestampsToReturn())) {
          return TRAVO_REPORT(kName, BadTimestampsToReturnInvalid);
        }
        ResetLifetimeCounter();
        Status_t status = response.Results().Initialise(int32_t(count));
        if (status.IsBad()) return status;

        Status_t overall;
        for (uint32_t i = 0; i < count; ++i) {
          IntrusivePtr_t<MonItemModifyResult_t> result(new (std::nothrow) SafeRefCount_t<MonItemModifyResult_t>());
          if (!result.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
          result->StatusCode() = BadMonitoredItemIdInvalid;
          response.Results()[i] = result;
          const IntrusivePtr_t<MonItemModifyRequest_t>& element = request.ItemsToModify()[i];
          if (!element.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
          IntrusivePtr_t<MonitoredItem_t> item = FindMonitoredItem(element->MonitoredItemId().Value());
          if (!item.is_set()) continue;
          result->StatusCode() = Good;
          RemoveItemFromSamplingGroup(item);
          status =
              item->Modify(element->RequestedParameters(), request.TimestampsToReturn(), publishingInterval_, *result);
          if (status.IsBad()) return status;
          // An item that found no group is no longer sampled: that must decide the answer,
          // whatever the items after it do.
          KeepFirstBad(overall, AddItemToSamplingGroup(item));
        }
        return overall;
      });
}

Status_t Subscription_t::DeleteMonitoredItems(const DeleteMonitoredItemsRequest_t& request)
{
  const char* const kName = "travo::Subscription_t::DeleteMonitoredItems";
  return AnswerItemRequest<DeleteMonitoredItemsResponse_t>(
      request, kName, [&](DeleteMonitoredItemsResponse_t& response) {
        ResetLifetimeCounter();
        uint32_t count = request.MonitoredItemIds().Count();
        if (count == 0) return TRAVO_REPORT(kName, BadNothingToDo);
        Status_t status = response.Results().Initialise(int32_t(count));
        if (status.IsBad()) return status;
        return ForEachNamedItem(*this, request.MonitoredItemIds(), response.Results(), kName,
                                [this](const IntrusivePtr_t<MonitoredItem_t>& item, StatusCode_t&) {
                                  RemoveItemFromSamplingGroup(item);
                                  monitoredItems_.Remove(item.get());
                                  item->Close();
                                });
      });
}

Status_t Subscription_t::SetMonitoringMode(const SetMonitoringModeRequest_t& request)
{
  const char* const kName = "travo::Subscription_t::SetMonitoringMode";
  return AnswerItemRequest<SetMonitoringModeResponse_t>(request, kName, [&](SetMonitoringModeResponse_t& response) {
    uint32_t count = request.MonitoredItemIds().Count();
    if (count == 0) return TRAVO_REPORT(kName, BadNothingToDo);
    if (configuration_->GetEnforceOperationLimits() && count > configuration_->GetMaxMonitoredItemsPerCall()) {
      return TRAVO_REPORT(kName, BadTooManyOperations);
    }
    // One mode for every item: a mode out of range refuses the request as a whole.
    int32_t mode = request.MonitoringMode().Value();
    if (mode < MonitoredItem_t::kDisabled || mode > MonitoredItem_t::kReporting) {
      return TRAVO_REPORT(kName, BadMonitoringModeInvalid);
    }
    ResetLifetimeCounter();
    Status_t status = response.Results().Initialise(int32_t(count));
    if (status.IsBad()) return status;
    Status_t overall;
    status = ForEachNamedItem(*this, request.MonitoredItemIds(), response.Results(), kName,
                              [&](const IntrusivePtr_t<MonitoredItem_t>& item, StatusCode_t& result) {
                                KeepFirstBad(overall, item->SetMonitoringMode(mode, result));
                              });
    if (status.IsBad()) return status;
    return overall;
  });
}

Status_t Subscription_t::SetTriggering(const SetTriggeringRequest_t& request)
{
  const char* const kName = "travo::Subscription_t::SetTriggering";
  return AnswerItemRequest<SetTriggeringResponse_t>(request, kName, [&](SetTriggeringResponse_t& response) {
    ResetLifetimeCounter();
    uint32_t adds = request.LinksToAdd().Count();
    uint32_t removals = request.LinksToRemove().Count();
    Status_t status = response.AddResults().Initialise(int32_t(adds));
    if (status.IsBad()) return status;
    status = response.RemoveResults().Initialise(int32_t(removals));
    if (status.IsBad()) return status;
    IntrusivePtr_t<MonitoredItem_t> triggering = FindMonitoredItem(request.TriggeringItemId().Value());
    if (!triggering.is_set()) return TRAVO_REPORT(kName, BadMonitoredItemIdInvalid);
    if (adds == 0 && removals == 0) return TRAVO_REPORT(kName, BadNothingToDo);

    // Removals first, so that a link removed and added in one request stays.
    for (uint32_t i = 0; i < removals; ++i) {
      status = NewResult(response.RemoveResults()[i], Good, kName);
      if (status.IsBad()) return status;
      const IntrusivePtr_t<UInt32_t>& id = request.LinksToRemove()[i];
      if (!id.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
      *response.RemoveResults()[i] = triggering->RemoveTriggeredItem(id->Value());
    }
    for (uint32_t i = 0; i < adds; ++i) {
      status = NewResult(response.AddResults()[i], Good, kName);
      if (status.IsBad()) return status;
      const IntrusivePtr_t<UInt32_t>& id = request.LinksToAdd()[i];
      if (!id.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
      IntrusivePtr_t<MonitoredItem_t> linked = FindMonitoredItem(id->Value());
      if (!linked.is_set()) {
        *response.AddResults()[i] = BadMonitoredItemIdInvalid;
        continue;
      }
      *response.AddResults()[i] = triggering->AddTriggeredItem(linked);
    }
    return Status_t();
  });
}

}  // namespace travo
