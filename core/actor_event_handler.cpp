/*
 * Supplies the fallback bodies of ActorEventHandler_t, one for each kind of event an actor can be
 * handed. An event reaches its body through Dispatch, which calls the handler method that the
 * event class named as its template argument. Each body here leaves the event untouched, passes
 * its own qualified name with the status Good to TRAVO_REPORT and returns the outcome. They keep
 * no state and need no order of calls. The event stays owned by the run that took it from the
 * mailbox, which deletes it once processing returns.
 */
#include "core/actor_event_handler.h"

#include "runtime/trace.h"

namespace travo {

// The definitions follow the numbers in the reserved names: this is the first, OnReserved47 the
// forty-seventh, and OnReserved70 the seventieth of seventy-one. Keep that order when adding one,
// or the position stops telling the number. The reserved slots take the base ActorEvent_t, so an
// event class that passes itself as E to ActorEventOf_t cannot name one: the member pointer must
// take E& exactly.
Status_t ActorEventHandler_t::OnReserved1(ActorEvent_t&)
{
  // Good rather than a bad status matters here: ActiveObject_t::Run passes a bad status from
  // ProcessEvent to HandleError, and Actor_t forwards that to the server state listener. The name
  // is a plain string literal, so renaming a method leaves the old name in its report unless both
  // are changed.
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnReserved1", Good);
}

// The parameter has no name because the body reads nothing from it. For the same reason a forward
// declaration of the event type is enough in this file; a body that looks at the payload needs the
// full class definition included.
Status_t ActorEventHandler_t::OnJobFinished(JobFinishedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnJobFinished", Good);
}

// Takes SessionRemovedEvent_t, while the similarly named OnRemoveSessionFromChannel takes
// SessionClosedEvent_t. The parameter type, not the wording of the name, decides which event class
// can be tied to which method.
Status_t ActorEventHandler_t::OnSessionRemovedFromChannel(SessionRemovedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnSessionRemovedFromChannel", Good);
}

Status_t ActorEventHandler_t::OnSessionAssignedToChannel(SessionAssignedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnSessionAssignedToChannel", Good);
}

Status_t ActorEventHandler_t::OnRemoveSessionFromChannel(SessionClosedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnRemoveSessionFromChannel", Good);
}

// The two session results have their own event types, distinct from those of
// OnActivateSessionRequest and OnCreateSessionRequest, so handling a request does not cover its
// result.
Status_t ActorEventHandler_t::OnActivateSessionResult(SessionActivatedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnActivateSessionResult", Good);
}

Status_t ActorEventHandler_t::OnCreateSessionResult(SessionCreatedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnCreateSessionResult", Good);
}

// Nothing is sampled and no timer is touched by this body; the tick is simply used up.
Status_t ActorEventHandler_t::OnSamplingTimer(SamplingTickEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnSamplingTimer", Good);
}

Status_t ActorEventHandler_t::OnPublishingTimer(PublishTickEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnPublishingTimer", Good);
}

Status_t ActorEventHandler_t::OnPublishResponseReady(PublishResponseEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnPublishResponseReady", Good);
}

// The event type is SubscriptionClosedEvent_t, narrower than the method name suggests.
Status_t ActorEventHandler_t::OnSubscriptionNotice(SubscriptionClosedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnSubscriptionNotice", Good);
}

Status_t ActorEventHandler_t::OnPublishRequestNeeded(PublishRequestNeededEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnPublishRequestNeeded", Good);
}

Status_t ActorEventHandler_t::OnGetMonitoredItems(GetMonitoredItemsEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnGetMonitoredItems", Good);
}

Status_t ActorEventHandler_t::OnDeleteSubscription(DeleteSubscriptionEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnDeleteSubscription", Good);
}

Status_t ActorEventHandler_t::OnRepublishRequest(RepublishRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnRepublishRequest", Good);
}

// Tied to PublishRequestAssignedEvent_t; the plain PublishRequestEvent_t goes to OnPublishRequest,
// and PublishRequestNeededEvent_t to OnPublishRequestNeeded.
Status_t ActorEventHandler_t::OnPublishRequestAvailable(PublishRequestAssignedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnPublishRequestAvailable", Good);
}

// No response is posted from here. Whatever the event's payload owns is released when the run
// deletes the event, so a handler that wants to answer later must take what it needs out of the
// event before it returns.
Status_t ActorEventHandler_t::OnPublishRequest(PublishRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnPublishRequest", Good);
}

Status_t ActorEventHandler_t::OnSetPublishingModeRequest(SetPublishingModeRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnSetPublishingModeRequest", Good);
}

Status_t ActorEventHandler_t::OnDeleteSubscriptionsRequest(DeleteSubscriptionsRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnDeleteSubscriptionsRequest", Good);
}

Status_t ActorEventHandler_t::OnModifySubscriptionRequest(ModifySubscriptionRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnModifySubscriptionRequest", Good);
}

Status_t ActorEventHandler_t::OnCreateSubscriptionRequest(CreateSubscriptionRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnCreateSubscriptionRequest", Good);
}

Status_t ActorEventHandler_t::OnSetTriggeringRequest(SetTriggeringRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnSetTriggeringRequest", Good);
}

Status_t ActorEventHandler_t::OnSetMonitoringModeRequest(SetMonitoringModeRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnSetMonitoringModeRequest", Good);
}

Status_t ActorEventHandler_t::OnDeleteMonitoredItemsRequest(DeleteMonitoredItemsRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnDeleteMonitoredItemsRequest", Good);
}

Status_t ActorEventHandler_t::OnModifyMonitoredItemsRequest(ModifyMonitoredItemsRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnModifyMonitoredItemsRequest", Good);
}

Status_t ActorEventHandler_t::OnCreateMonitoredItemsRequest(CreateMonitoredItemsRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnCreateMonitoredItemsRequest", Good);
}

Status_t ActorEventHandler_t::OnUnregisterNodesRequest(UnregisterNodesEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnUnregisterNodesRequest", Good);
}

Status_t ActorEventHandler_t::OnRegisterNodesRequest(RegisterNodesEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnRegisterNodesRequest", Good);
}

Status_t ActorEventHandler_t::OnTranslateBrowsePathsToNodeIdsRequest(TranslateBrowsePathsEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnTranslateBrowsePathsToNodeIdsRequest", Good);
}

Status_t ActorEventHandler_t::OnBrowseNext(BrowseNextEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnBrowseNext", Good);
}

// Browsing has two pairs of slots: BrowseEvent_t and BrowseNextEvent_t come here and to
// OnBrowseNext, while the types with Request in their name go to OnBrowseRequest and
// OnBrowseNextRequest.
Status_t ActorEventHandler_t::OnBrowse(BrowseEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnBrowse", Good);
}

Status_t ActorEventHandler_t::OnBrowseNextRequest(BrowseNextRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnBrowseNextRequest", Good);
}

Status_t ActorEventHandler_t::OnBrowseRequest(BrowseRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnBrowseRequest", Good);
}

Status_t ActorEventHandler_t::OnCallRequest(CallRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnCallRequest", Good);
}

Status_t ActorEventHandler_t::OnWriteRequest(WriteEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnWriteRequest", Good);
}

// For example, a ReadEvent_t declared with &ActorEventHandler_t::OnReadRequest casts itself to
// ReadEvent_t& in Dispatch and calls this method on the handler it was given. The completion is a
// separate event, ReadCompletedEvent_t, with its own method OnReadCompleted.
Status_t ActorEventHandler_t::OnReadRequest(ReadEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnReadRequest", Good);
}

Status_t ActorEventHandler_t::OnCancelRequest(CancelRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnCancelRequest", Good);
}

Status_t ActorEventHandler_t::OnCloseSessionRequest(CloseSessionRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnCloseSessionRequest", Good);
}

Status_t ActorEventHandler_t::OnActivateSessionRequest(ActivateSessionEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnActivateSessionRequest", Good);
}

Status_t ActorEventHandler_t::OnCreateSessionRequest(CreateSessionEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnCreateSessionRequest", Good);
}

Status_t ActorEventHandler_t::OnGetEndpointsRequest(GetEndpointsRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnGetEndpointsRequest", Good);
}

Status_t ActorEventHandler_t::OnFindServersRequest(FindServersRequestEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnFindServersRequest", Good);
}

// Takes DirectorSendEvent_t, whereas ChannelSendEvent_t goes to OnCloseConnection; neither default
// sends or closes anything.
Status_t ActorEventHandler_t::OnSendAndClose(DirectorSendEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnSendAndClose", Good);
}

Status_t ActorEventHandler_t::OnChannelAttached(ChannelAssignedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnChannelAttached", Good);
}

Status_t ActorEventHandler_t::OnOpenChannel(OpenChannelEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnOpenChannel", Good);
}

Status_t ActorEventHandler_t::OnNewTcpConnection(NewTcpConnectionEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnNewTcpConnection", Good);
}

// Slots 47 and 48 sit between the connection and completion events. Removing them would shift the
// definitions after them away from their numbers.
Status_t ActorEventHandler_t::OnReserved47(ActorEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnReserved47", Good);
}

Status_t ActorEventHandler_t::OnReserved48(ActorEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnReserved48", Good);
}

Status_t ActorEventHandler_t::OnCallCompleted(CallCompletedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnCallCompleted", Good);
}

Status_t ActorEventHandler_t::OnWriteCompleted(WriteCompletedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnWriteCompleted", Good);
}

Status_t ActorEventHandler_t::OnReadCompleted(ReadCompletedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnReadCompleted", Good);
}

Status_t ActorEventHandler_t::OnHelloReceived(HelloReceivedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnHelloReceived", Good);
}

Status_t ActorEventHandler_t::OnConnectionTerminated(ConnectionTerminatedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnConnectionTerminated", Good);
}

// ChannelClosedEvent_t arrives here; CloseChannelEvent_t belongs to OnCloseChannel further down.
// Swapping the two in an event class does not compile, since the member pointer's parameter must
// match.
Status_t ActorEventHandler_t::OnChannelClosed(ChannelClosedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnChannelClosed", Good);
}

Status_t ActorEventHandler_t::OnDisplaceSession(DisplaceSessionEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnDisplaceSession", Good);
}

Status_t ActorEventHandler_t::OnAcknowledgeHello(AcknowledgeHelloEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnAcknowledgeHello", Good);
}

Status_t ActorEventHandler_t::OnCreateCertificateStores(CreateCertificateStoresEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnCreateCertificateStores", Good);
}

Status_t ActorEventHandler_t::OnRefreshCertificateStores(RefreshCertificateStoresEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnRefreshCertificateStores", Good);
}

Status_t ActorEventHandler_t::OnCreateSelfSignedCertificate(CreateSelfSignedCertificateEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnCreateSelfSignedCertificate", Good);
}

// Easily confused with OnClose: this one takes ChannelSendEvent_t, and CloseConnectionEvent_t is
// the parameter of OnClose.
Status_t ActorEventHandler_t::OnCloseConnection(ChannelSendEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnCloseConnection", Good);
}

Status_t ActorEventHandler_t::OnSendResponse(ResponseEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnSendResponse", Good);
}

Status_t ActorEventHandler_t::OnMessageChunk(MessageReceivedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnMessageChunk", Good);
}

Status_t ActorEventHandler_t::OnNetworkReady(NetworkReadyEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnNetworkReady", Good);
}

Status_t ActorEventHandler_t::OnDataAvailable(DataAvailableEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnDataAvailable", Good);
}

Status_t ActorEventHandler_t::OnClose(CloseConnectionEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnClose", Good);
}

// Even for a connection error the fallback reports Good, so an actor that relies on it gets no
// HandleError call from this return value.
Status_t ActorEventHandler_t::OnError(ConnectionErrorEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnError", Good);
}

Status_t ActorEventHandler_t::OnClosed(ConnectionClosedEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnClosed", Good);
}

Status_t ActorEventHandler_t::OnReserved68(ActorEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnReserved68", Good);
}

Status_t ActorEventHandler_t::OnCloseChannel(CloseChannelEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnCloseChannel", Good);
}

Status_t ActorEventHandler_t::OnReserved70(ActorEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnReserved70", Good);
}

// Seventy-first and last in the sequence. The connection is left as it is: a timeout has an effect
// only where a handler gives it one.
Status_t ActorEventHandler_t::OnTimeout(ConnectionTimeoutEvent_t&)
{
  return TRAVO_REPORT("travo::ActorEventHandler_t::OnTimeout", Good);
}

}  // namespace travo
