/*
 * Implements the recording side of the event sink. Post has each event dispatch itself to a small
 * handler that notes which of its overrides was called, and stores the event together with that
 * number. The sink's typed lookups compare the stored number with the kId of the class asked for
 * and then cast without a further check, so each override must report the number of the event
 * class it takes.
 */
#include "tests/session/support/event_sink.h"

#include "session/session_events.h"
#include "session/session_activated_event.h"
#include "session/session_created_event.h"

namespace travo_test {

namespace {

// Learns an event's number by letting it dispatch itself: the tests build without
// run-time type information.
class EventNumber_t : public travo::ActorEventHandler_t {
public:
  // The number stays at Reserved1 when the event dispatches to a handler that is not overridden in
  // this class. An event class new to the tests therefore needs an override here, or lookups by
  // its class will not find it.
  EventNumber_t() : id(travo::ActorEventId_t::Reserved1) {}
  // The number follows the parameter type and not the method name: SessionClosedEvent_t arrives
  // through a handler named for removing a session from a channel.
  travo::Status_t OnRemoveSessionFromChannel(travo::SessionClosedEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::SessionClosed);
  }
  travo::Status_t OnActivateSessionResult(travo::SessionActivatedEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::SessionActivated);
  }
  travo::Status_t OnCreateSessionResult(travo::SessionCreatedEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::SessionCreated);
  }
  travo::Status_t OnPublishResponseReady(travo::PublishResponseEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::PublishResponse);
  }
  // Another pair whose names differ: the notice carries a SubscriptionClosedEvent_t, so that is
  // the number recorded.
  travo::Status_t OnSubscriptionNotice(travo::SubscriptionClosedEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::SubscriptionClosed);
  }
  travo::Status_t OnPublishRequestNeeded(travo::PublishRequestNeededEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::PublishRequestNeeded);
  }
  travo::Status_t OnGetMonitoredItems(travo::GetMonitoredItemsEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::GetMonitoredItems);
  }
  // This is the event sent to a single subscription, apart from DeleteSubscriptionsRequest, which
  // carries the client's list of ids to the session. Tests count this one to see how often a
  // subscription was told.
  travo::Status_t OnDeleteSubscription(travo::DeleteSubscriptionEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::DeleteSubscription);
  }
  travo::Status_t OnRepublishRequest(travo::RepublishRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::RepublishRequest);
  }
  // The event class says "assigned" where the handler says "available"; the lookups go by the
  // class.
  travo::Status_t OnPublishRequestAvailable(travo::PublishRequestAssignedEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::PublishRequestAssigned);
  }
  travo::Status_t OnPublishRequest(travo::PublishRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::PublishRequest);
  }
  // The session passes this same event class on to its subscriptions, so it can turn up in a
  // subscription's sink and not only at the session.
  travo::Status_t OnSetPublishingModeRequest(travo::SetPublishingModeRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::SetPublishingModeRequest);
  }
  travo::Status_t OnDeleteSubscriptionsRequest(travo::DeleteSubscriptionsRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::DeleteSubscriptionsRequest);
  }
  travo::Status_t OnModifySubscriptionRequest(travo::ModifySubscriptionRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::ModifySubscriptionRequest);
  }
  travo::Status_t OnCreateSubscriptionRequest(travo::CreateSubscriptionRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::CreateSubscriptionRequest);
  }
  travo::Status_t OnSetTriggeringRequest(travo::SetTriggeringRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::SetTriggeringRequest);
  }
  travo::Status_t OnSetMonitoringModeRequest(travo::SetMonitoringModeRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::SetMonitoringModeRequest);
  }
  travo::Status_t OnDeleteMonitoredItemsRequest(travo::DeleteMonitoredItemsRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::DeleteMonitoredItemsRequest);
  }
  travo::Status_t OnModifyMonitoredItemsRequest(travo::ModifyMonitoredItemsRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::ModifyMonitoredItemsRequest);
  }
  travo::Status_t OnCreateMonitoredItemsRequest(travo::CreateMonitoredItemsRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::CreateMonitoredItemsRequest);
  }
  travo::Status_t OnUnregisterNodesRequest(travo::UnregisterNodesEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::UnregisterNodes);
  }
  travo::Status_t OnRegisterNodesRequest(travo::RegisterNodesEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::RegisterNodes);
  }
  travo::Status_t OnTranslateBrowsePathsToNodeIdsRequest(travo::TranslateBrowsePathsEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::TranslateBrowsePaths);
  }
  // BrowseNext and BrowseNextRequest, like Browse and BrowseRequest, are separate event classes.
  // Swapping their numbers would still compile, but the typed lookups would then cast an event to
  // the wrong class.
  travo::Status_t OnBrowseNext(travo::BrowseNextEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::BrowseNext);
  }
  travo::Status_t OnBrowse(travo::BrowseEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::Browse);
  }
  travo::Status_t OnBrowseNextRequest(travo::BrowseNextRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::BrowseNextRequest);
  }
  travo::Status_t OnBrowseRequest(travo::BrowseRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::BrowseRequest);
  }
  travo::Status_t OnCallRequest(travo::CallRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::CallRequest);
  }
  travo::Status_t OnWriteRequest(travo::WriteEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::Write);
  }
  travo::Status_t OnReadRequest(travo::ReadEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::Read);
  }
  travo::Status_t OnCancelRequest(travo::CancelRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::CancelRequest);
  }
  travo::Status_t OnCloseSessionRequest(travo::CloseSessionRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::CloseSessionRequest);
  }
  travo::Status_t OnActivateSessionRequest(travo::ActivateSessionEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::ActivateSession);
  }
  travo::Status_t OnCreateSessionRequest(travo::CreateSessionEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::CreateSession);
  }
  travo::Status_t OnGetEndpointsRequest(travo::GetEndpointsRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::GetEndpointsRequest);
  }
  travo::Status_t OnFindServersRequest(travo::FindServersRequestEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::FindServersRequest);
  }
  travo::Status_t OnChannelClosed(travo::ChannelClosedEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::ChannelClosed);
  }
  // Responses reach a channel as this event, so the tests that read answers from a channel sink
  // depend on this number.
  travo::Status_t OnSendResponse(travo::ResponseEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::Response);
  }
  travo::Status_t OnTimeout(travo::ConnectionTimeoutEvent_t&) override
  {
    return Seen(travo::ActorEventId_t::ConnectionTimeout);
  }

  // Read by Post once Dispatch has returned.
  travo::ActorEventId_t id;

private:
  // Shared by the overrides. The status it returns carries nothing, since Post ignores the result
  // of Dispatch.
  travo::Status_t Seen(travo::ActorEventId_t seen)
  {
    id = seen;
    return travo::Status_t();
  }
};

}  // namespace

// Takes the event over from the caller, whose pointer is empty afterwards. Events are kept in the
// order of posting, which is what index-based checks on order rely on.
void EventSink_t::Post(travo::ScopedPtr_t<travo::ActorEvent_t>& event)
{
  // An empty pointer leaves no entry, so it does not change the counts, and there would be nothing
  // to dispatch.
  if (!event.is_set()) return;
  // A new handler for each event, so that an event without an override shows Reserved1 and not the
  // number of the one before it.
  EventNumber_t number;
  // Has to come before the release below, which empties the caller's pointer.
  event->Dispatch(number);
  Kept_t kept;
  kept.id = number.id;
  // Ownership moves from one smart pointer to the other in a single step, leaving exactly one
  // owner. The sink then deletes the event when it is cleared or destroyed, and pointers obtained
  // from At or Last end with it.
  kept.event.reset(event.release());
  // Kept_t holds a unique_ptr and cannot be copied, so it has to be moved. The event itself stays
  // where it is when the vector grows, so pointers handed out earlier remain valid.
  events_.push_back(std::move(kept));
}

}  // namespace travo_test
