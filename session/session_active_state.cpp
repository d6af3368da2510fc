/*
 * Takes the events that reach a session while it is active and passes them on, doing no service
 * work itself. Every handler except OnDisplaceSession goes through WithSession, which hands the
 * owning Session_t to a callable. Service requests then go one of three ways: to a director picked
 * from the server configuration, to a subscription, or to a method of the session itself. No
 * handler stores anything in the state object, so whatever must last belongs in Session_t.
 * OnDisplaceSession does nothing, so the session keeps its place; when the director handles the
 * activation, it retries the CreateSession that was waiting for that place.
 */
#include "session/session_states.h"

#include "session/session_events.h"
#include "session/session_routing.h"
#include "session/session_state_support.h"
#include "types/session_messages.h"
#include "types/subscription_messages.h"

namespace travo {

using session_states::WithSession;

namespace {

// Short name for the nested state class, used as the qualifier of the member definitions below.
typedef Session_t::StateMachine_t::Active_t Active_t;

// E is the event type the session receives and D the second type given to ForwardToDirector; they
// are the same unless a caller says otherwise. The director is chosen by a pointer to a const
// getter of ServerConfiguration_t, so a new forwarded service needs only a handler that names its
// getter.
template <typename E, typename D = E>
Status_t ToDirector(Session_t* session, E& event, const char* requestName,
                    IActiveObject_t* (ServerConfiguration_t::*director)() const)
{
  // The lambda captures the parameters by reference, so it is valid only during this call and must
  // not be kept for later. The location string is the same for every forwarded request;
  // requestName is what tells them apart.
  return WithSession(session, "travo::Session_t::StateMachine_t::Active_t::ForwardToDirector",
                     [&](Session_t& owner) { return owner.ForwardToDirector<E, D>(event, requestName, director); });
}

// Takes no getter, unlike ToDirector: the target depends on the request's content, so finding it
// is left to the session.
template <typename E>
Status_t ToSubscription(Session_t* session, E& event, const char* requestName)
{
  return WithSession(session, "travo::Session_t::StateMachine_t::Active_t::ForwardToSubscription",
                     [&](Session_t& owner) { return owner.ForwardToSubscription(event, requestName); });
}

}  // namespace

// The status of EnterActive is returned as the outcome of entering the state, so a failure there
// reaches whoever made the transition.
Status_t Active_t::Enter()
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::Enter",
                     [](Session_t& session) { return session.EnterActive(); });
}

// Only the channel's id is handed on. A session can move to another channel through a later
// ActivateSession, so the closed channel need not be the one the session uses now.
Status_t Active_t::OnChannelClosed(ChannelClosedEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnChannelClosed",
                     [&event](Session_t& session) { return session.HandleChannelClosed(event.ChannelId()); });
}

// Asked before the director heard of the activation; it hears of it now.
Status_t Active_t::OnDisplaceSession(DisplaceSessionEvent_t&) { return Status_t(); }

// Requests carried out by the service directors.

Status_t Active_t::OnReadRequest(ReadEvent_t& event)
{
  // Read and Write share the attribute director; the event type and the request name keep them
  // apart.
  return ToDirector(Owner(), event, "ReadRequest", &ServerConfiguration_t::LentAttributeServiceDirector);
}
Status_t Active_t::OnWriteRequest(WriteEvent_t& event)
{
  return ToDirector(Owner(), event, "WriteRequest", &ServerConfiguration_t::LentAttributeServiceDirector);
}
Status_t Active_t::OnCallRequest(CallRequestEvent_t& event)
{
  return ToDirector(Owner(), event, "CallRequest", &ServerConfiguration_t::LentMethodServiceDirector);
}
Status_t Active_t::OnBrowseRequest(BrowseRequestEvent_t& event)
{
  // D cannot be deduced from the arguments, so both types are spelled out: a BrowseRequestEvent_t
  // comes in and BrowseEvent_t is the type for the director's side. Leaving them out would make D
  // equal to E.
  return ToDirector<BrowseRequestEvent_t, BrowseEvent_t>(Owner(), event, "BrowseRequest",
                                                         &ServerConfiguration_t::LentViewServiceDirector);
}
Status_t Active_t::OnBrowseNextRequest(BrowseNextRequestEvent_t& event)
{
  // Differs from its neighbours in the same way as Browse: BrowseNextRequestEvent_t in,
  // BrowseNextEvent_t for the director.
  return ToDirector<BrowseNextRequestEvent_t, BrowseNextEvent_t>(Owner(), event, "BrowseNextRequest",
                                                                 &ServerConfiguration_t::LentViewServiceDirector);
}
Status_t Active_t::OnTranslateBrowsePathsToNodeIdsRequest(TranslateBrowsePathsEvent_t& event)
{
  // The request name is shorter than the handler's, so a search for the full service name does not
  // find this string.
  return ToDirector(Owner(), event, "TranslateRequest", &ServerConfiguration_t::LentViewServiceDirector);
}
Status_t Active_t::OnRegisterNodesRequest(RegisterNodesEvent_t& event)
{
  return ToDirector(Owner(), event, "RegisterNodesRequest", &ServerConfiguration_t::LentViewServiceDirector);
}
Status_t Active_t::OnUnregisterNodesRequest(UnregisterNodesEvent_t& event)
{
  return ToDirector(Owner(), event, "UnregisterNodesRequest", &ServerConfiguration_t::LentViewServiceDirector);
}
Status_t Active_t::OnFindServersRequest(FindServersRequestEvent_t& event)
{
  return ToDirector(Owner(), event, "FindServersRequest", &ServerConfiguration_t::LentDiscoveryServiceDirector);
}
Status_t Active_t::OnGetEndpointsRequest(GetEndpointsRequestEvent_t& event)
{
  return ToDirector(Owner(), event, "GetEndpointsRequest", &ServerConfiguration_t::LentDiscoveryServiceDirector);
}

// Requests carried out by the subscription they name.

Status_t Active_t::OnCreateMonitoredItemsRequest(CreateMonitoredItemsRequestEvent_t& event)
{
  return ToSubscription(Owner(), event, "CreateMonitoredItemsRequest");
}
Status_t Active_t::OnModifyMonitoredItemsRequest(ModifyMonitoredItemsRequestEvent_t& event)
{
  return ToSubscription(Owner(), event, "ModifyMonitoredItemsRequest");
}
Status_t Active_t::OnDeleteMonitoredItemsRequest(DeleteMonitoredItemsRequestEvent_t& event)
{
  return ToSubscription(Owner(), event, "DeleteMonitoredItemsRequest");
}
Status_t Active_t::OnSetMonitoringModeRequest(SetMonitoringModeRequestEvent_t& event)
{
  return ToSubscription(Owner(), event, "SetMonitoringModeRequest");
}
Status_t Active_t::OnSetTriggeringRequest(SetTriggeringRequestEvent_t& event)
{
  return ToSubscription(Owner(), event, "SetTriggeringRequest");
}
// Changes one existing subscription, so that subscription handles it, whereas creating, deleting
// and setting the publishing mode stay with the session.
Status_t Active_t::OnModifySubscriptionRequest(ModifySubscriptionRequestEvent_t& event)
{
  return ToSubscription(Owner(), event, "ModifySubscriptionRequest");
}

// Requests the session answers itself.

Status_t Active_t::OnCreateSubscriptionRequest(CreateSubscriptionRequestEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnCreateSubscriptionRequest",
                     [&event](Session_t& session) { return session.AnswerCreateSubscription(event); });
}

// One request can list several subscriptions, so no single one of them could give the answer.
Status_t Active_t::OnDeleteSubscriptionsRequest(DeleteSubscriptionsRequestEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnDeleteSubscriptionsRequest",
                     [&event](Session_t& session) {
                       // The response type appears in no argument from which it could be deduced,
                       // so it is named here. AnswerRequest supplies the response object, and the
                       // inner callable fills it in and reports a status.
                       return session.AnswerRequest<DeleteSubscriptionsResponse_t>(
                           event, "DeleteSubscriptionsRequest", [&](DeleteSubscriptionsResponse_t& response) {
                             // The request is dereferenced here, so the event must carry one by
                             // the time this callable runs. SetPublishingMode and Republish are
                             // given the pointer itself.
                             return session.DeleteSubscriptions(*event.Request(), response);
                           });
                     });
}

Status_t Active_t::OnSetPublishingModeRequest(SetPublishingModeRequestEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnSetPublishingModeRequest",
                     [&event](Session_t& session) {
                       return session.AnswerRequest<SetPublishingModeResponse_t>(
                           event, "SetPublishingModeRequest", [&](SetPublishingModeResponse_t& response) {
                             return session.SetPublishingMode(event.Request(), response);
                           });
                     });
}

Status_t Active_t::OnRepublishRequest(RepublishRequestEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnRepublishRequest",
                     [&event](Session_t& session) {
                       return session.AnswerRequest<RepublishResponse_t>(
                           event, "RepublishRequest",
                           [&](RepublishResponse_t& response) { return session.Republish(event.Request(), response); });
                     });
}

// The answer may come much later than the request: a Publish can wait for a subscription to have
// something to send, and the result then arrives through OnPublishResponseReady.
Status_t Active_t::OnPublishRequest(PublishRequestEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnPublishRequest",
                     [&event](Session_t& session) { return session.AnswerPublish(event); });
}

// The director drops its record of the session only when it handles a SessionClosedEvent_t. Until
// then the session still counts towards the limit; with a limit of 2 and two recorded sessions, a
// third CreateSession finds no free place even if one of them is already closing.
Status_t Active_t::OnCloseSessionRequest(CloseSessionRequestEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnCloseSessionRequest",
                     [&event](Session_t& session) { return session.AnswerCloseSession(event); });
}

Status_t Active_t::OnCancelRequest(CancelRequestEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnCancelRequest",
                     [&event](Session_t& session) { return session.AnswerCancel(event); });
}

// Reached because the director forwards an ActivateSession to whichever session has its token,
// without checking whether that session is active already. A repeated activation therefore arrives
// here and is handled as a reactivation.
Status_t Active_t::OnActivateSessionRequest(ActivateSessionEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnActivateSessionRequest",
                     [&event](Session_t& session) { return session.HandleReactivation(event); });
}

// Events of the subscriptions and the GetMonitoredItems method.

Status_t Active_t::OnPublishResponseReady(PublishResponseEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnPublishResponseReady",
                     [&event](Session_t& session) {
                       // The pending request goes along with the response, so the session knows
                       // which Publish is being answered. OnSendResponse passes a response alone.
                       return session.HandlePublishResponse(event.PendingRequest(), event.Response());
                     });
}

Status_t Active_t::OnSubscriptionNotice(SubscriptionClosedEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnSubscriptionNotice",
                     [&event](Session_t& session) { return session.HandleSubscriptionClosed(event.SubscriptionId()); });
}

Status_t Active_t::OnPublishRequestNeeded(PublishRequestNeededEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnPublishRequestNeeded",
                     [&event](Session_t& session) {
                       // The priority goes with the id, so the session can weigh subscriptions
                       // against each other when several want a Publish request.
                       return session.HandlePublishRequestNeeded(event.SubscriptionId(), event.Priority());
                     });
}

// The event type speaks of an assigned request, but the session handles it as one coming back: the
// pending Publish goes to HandlePublishRequestReturned.
Status_t Active_t::OnPublishRequestAvailable(PublishRequestAssignedEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnPublishRequestAvailable",
                     [&event](Session_t& session) { return session.HandlePublishRequestReturned(event.PendingRequest()); });
}

// By this point the director has completed calls with subscription id 0 or an unknown session
// itself. What arrives is its copy of the event, and the method's caller waits until that call is
// completed, so failures have to complete it too.
Status_t Active_t::OnGetMonitoredItems(GetMonitoredItemsEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnGetMonitoredItems",
                     [&event](Session_t& session) { return session.HandleGetMonitoredItems(event); });
}

Status_t Active_t::OnSendResponse(ResponseEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Active_t::OnSendResponse",
                     [&event](Session_t& session) { return session.HandleSubscriptionResponse(event.GetResponse()); });
}

}  // namespace travo
