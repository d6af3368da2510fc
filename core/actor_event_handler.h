/*
 * Declares how an actor's current state receives events: one virtual method per event number, 1 to
 * 71, in step with ActorEventId_t. An event class names its number and its method here as template
 * arguments, as ConnectionTimeoutEvent_t does with OnTimeout, and a call through that method
 * pointer reaches the override of the state it is made on. A state derives from the class and
 * overrides the methods for the events it acts on. A further event needs a number, a forward
 * declaration and a method here that agree with one another.
 */
#ifndef TRAVO_CORE_ACTOR_EVENT_HANDLER_H
#define TRAVO_CORE_ACTOR_EVENT_HANDLER_H

#include "runtime/status.h"

namespace travo {

// Forward declarations are enough because the methods take their events by reference. They also
// avoid a cycle: an event class names a member such as &ActorEventHandler_t::OnTimeout in its base
// class, so it needs this class to be complete first, and its header cannot be included here. A
// state that reads an event's contents includes that event's own header.
class ActorEvent_t;
class JobFinishedEvent_t;
class SessionRemovedEvent_t;
class SessionAssignedEvent_t;
class SessionClosedEvent_t;
class SessionActivatedEvent_t;
class SessionCreatedEvent_t;
class SamplingTickEvent_t;
class PublishTickEvent_t;
class PublishResponseEvent_t;
class SubscriptionClosedEvent_t;
class PublishRequestNeededEvent_t;
class GetMonitoredItemsEvent_t;
class DeleteSubscriptionEvent_t;
class RepublishRequestEvent_t;
class PublishRequestAssignedEvent_t;
class PublishRequestEvent_t;
class SetPublishingModeRequestEvent_t;
class DeleteSubscriptionsRequestEvent_t;
class ModifySubscriptionRequestEvent_t;
class CreateSubscriptionRequestEvent_t;
class SetTriggeringRequestEvent_t;
class SetMonitoringModeRequestEvent_t;
class DeleteMonitoredItemsRequestEvent_t;
class ModifyMonitoredItemsRequestEvent_t;
class CreateMonitoredItemsRequestEvent_t;
class UnregisterNodesEvent_t;
class RegisterNodesEvent_t;
class TranslateBrowsePathsEvent_t;
class BrowseNextEvent_t;
class BrowseEvent_t;
class BrowseNextRequestEvent_t;
class BrowseRequestEvent_t;
class CallRequestEvent_t;
class WriteEvent_t;
class ReadEvent_t;
class CancelRequestEvent_t;
class CloseSessionRequestEvent_t;
class ActivateSessionEvent_t;
class CreateSessionEvent_t;
class GetEndpointsRequestEvent_t;
class FindServersRequestEvent_t;
class DirectorSendEvent_t;
class ChannelAssignedEvent_t;
class OpenChannelEvent_t;
class NewTcpConnectionEvent_t;
class CallCompletedEvent_t;
class WriteCompletedEvent_t;
class ReadCompletedEvent_t;
class HelloReceivedEvent_t;
class ConnectionTerminatedEvent_t;
class ChannelClosedEvent_t;
class DisplaceSessionEvent_t;
class AcknowledgeHelloEvent_t;
class CreateCertificateStoresEvent_t;
class RefreshCertificateStoresEvent_t;
class CreateSelfSignedCertificateEvent_t;
class ChannelSendEvent_t;
class ResponseEvent_t;
class MessageReceivedEvent_t;
class NetworkReadyEvent_t;
class DataAvailableEvent_t;
class CloseConnectionEvent_t;
class ConnectionErrorEvent_t;
class ConnectionClosedEvent_t;
class CloseChannelEvent_t;
class ConnectionTimeoutEvent_t;

// One handler per actor event, in event-number order; the base of every state. An
// event that the current state does not handle reaches the default, which traces it
// (an error report carrying Good) and drops it: the actor stays in its state.
class ActorEventHandler_t {
public:
  // Virtual, so that deleting a state through a pointer to this base also runs the state's own
  // destructor.
  virtual ~ActorEventHandler_t() {}

  // None of the methods is pure, so a state can leave out what it does not handle. An override
  // must repeat the name and the parameter type exactly: with another event type it would hide
  // this method, and the event would still go to the default. Writing override in the state turns
  // such a slip into a compile error.
  virtual Status_t OnReserved1(ActorEvent_t& event);  // 1
  virtual Status_t OnJobFinished(JobFinishedEvent_t& event);  // 2
  virtual Status_t OnSessionRemovedFromChannel(SessionRemovedEvent_t& event);  // 3
  virtual Status_t OnSessionAssignedToChannel(SessionAssignedEvent_t& event);  // 4
  // Event and method names differ here: a SessionClosedEvent_t arrives at this method. When
  // looking for the handler of an event, go by the parameter type and the number.
  virtual Status_t OnRemoveSessionFromChannel(SessionClosedEvent_t& event);  // 5
  virtual Status_t OnActivateSessionResult(SessionActivatedEvent_t& event);  // 6
  virtual Status_t OnCreateSessionResult(SessionCreatedEvent_t& event);  // 7
  virtual Status_t OnSamplingTimer(SamplingTickEvent_t& event);  // 8
  virtual Status_t OnPublishingTimer(PublishTickEvent_t& event);  // 9
  virtual Status_t OnPublishResponseReady(PublishResponseEvent_t& event);  // 10
  // Takes the SubscriptionClosedEvent_t, number 11, although the method's name does not mention
  // closing.
  virtual Status_t OnSubscriptionNotice(SubscriptionClosedEvent_t& event);  // 11
  virtual Status_t OnPublishRequestNeeded(PublishRequestNeededEvent_t& event);  // 12
  virtual Status_t OnGetMonitoredItems(GetMonitoredItemsEvent_t& event);  // 13
  virtual Status_t OnDeleteSubscription(DeleteSubscriptionEvent_t& event);  // 14
  virtual Status_t OnRepublishRequest(RepublishRequestEvent_t& event);  // 15
  virtual Status_t OnPublishRequestAvailable(PublishRequestAssignedEvent_t& event);  // 16
  virtual Status_t OnPublishRequest(PublishRequestEvent_t& event);  // 17
  virtual Status_t OnSetPublishingModeRequest(SetPublishingModeRequestEvent_t& event);  // 18
  virtual Status_t OnDeleteSubscriptionsRequest(DeleteSubscriptionsRequestEvent_t& event);  // 19
  virtual Status_t OnModifySubscriptionRequest(ModifySubscriptionRequestEvent_t& event);  // 20
  virtual Status_t OnCreateSubscriptionRequest(CreateSubscriptionRequestEvent_t& event);  // 21
  virtual Status_t OnSetTriggeringRequest(SetTriggeringRequestEvent_t& event);  // 22
  virtual Status_t OnSetMonitoringModeRequest(SetMonitoringModeRequestEvent_t& event);  // 23
  virtual Status_t OnDeleteMonitoredItemsRequest(DeleteMonitoredItemsRequestEvent_t& event);  // 24
  virtual Status_t OnModifyMonitoredItemsRequest(ModifyMonitoredItemsRequestEvent_t& event);  // 25
  virtual Status_t OnCreateMonitoredItemsRequest(CreateMonitoredItemsRequestEvent_t& event);  // 26
  virtual Status_t OnUnregisterNodesRequest(UnregisterNodesEvent_t& event);  // 27
  virtual Status_t OnRegisterNodesRequest(RegisterNodesEvent_t& event);  // 28
  virtual Status_t OnTranslateBrowsePathsToNodeIdsRequest(TranslateBrowsePathsEvent_t& event);  // 29
  // Numbers 30 and 31 are separate from 32 and 33, whose names and event types differ just by the
  // word Request. A state that handles one pair still drops the other unless it overrides both.
  virtual Status_t OnBrowseNext(BrowseNextEvent_t& event);  // 30
  virtual Status_t OnBrowse(BrowseEvent_t& event);  // 31
  virtual Status_t OnBrowseNextRequest(BrowseNextRequestEvent_t& event);  // 32
  virtual Status_t OnBrowseRequest(BrowseRequestEvent_t& event);  // 33
  virtual Status_t OnCallRequest(CallRequestEvent_t& event);  // 34
  // The events of 35 and 36 are called Write and Read, without the word Request that their methods
  // carry.
  virtual Status_t OnWriteRequest(WriteEvent_t& event);  // 35
  virtual Status_t OnReadRequest(ReadEvent_t& event);  // 36
  virtual Status_t OnCancelRequest(CancelRequestEvent_t& event);  // 37
  virtual Status_t OnCloseSessionRequest(CloseSessionRequestEvent_t& event);  // 38
  virtual Status_t OnActivateSessionRequest(ActivateSessionEvent_t& event);  // 39
  virtual Status_t OnCreateSessionRequest(CreateSessionEvent_t& event);  // 40
  virtual Status_t OnGetEndpointsRequest(GetEndpointsRequestEvent_t& event);  // 41
  virtual Status_t OnFindServersRequest(FindServersRequestEvent_t& event);  // 42
  // Takes the DirectorSendEvent_t; the closing appears in the method's name alone, not in that of
  // the event.
  virtual Status_t OnSendAndClose(DirectorSendEvent_t& event);  // 43
  virtual Status_t OnChannelAttached(ChannelAssignedEvent_t& event);  // 44
  virtual Status_t OnOpenChannel(OpenChannelEvent_t& event);  // 45
  virtual Status_t OnNewTcpConnection(NewTcpConnectionEvent_t& event);  // 46
  virtual Status_t OnReserved47(ActorEvent_t& event);  // 47
  virtual Status_t OnReserved48(ActorEvent_t& event);  // 48
  // Numbers 49 to 51 are apart from the call, write and read requests at 34 to 36. Overriding a
  // request method therefore does not cover its completion, which needs an override of its own.
  virtual Status_t OnCallCompleted(CallCompletedEvent_t& event);  // 49
  virtual Status_t OnWriteCompleted(WriteCompletedEvent_t& event);  // 50
  virtual Status_t OnReadCompleted(ReadCompletedEvent_t& event);  // 51
  virtual Status_t OnHelloReceived(HelloReceivedEvent_t& event);  // 52
  virtual Status_t OnConnectionTerminated(ConnectionTerminatedEvent_t& event);  // 53
  virtual Status_t OnChannelClosed(ChannelClosedEvent_t& event);  // 54
  virtual Status_t OnDisplaceSession(DisplaceSessionEvent_t& event);  // 55
  virtual Status_t OnAcknowledgeHello(AcknowledgeHelloEvent_t& event);  // 56
  // The event carries a listener, reached through Listener(), for an override to tell once the
  // stores have been created.
  virtual Status_t OnCreateCertificateStores(CreateCertificateStoresEvent_t& event);  // 57
  virtual Status_t OnRefreshCertificateStores(RefreshCertificateStoresEvent_t& event);  // 58
  // Besides the listener, this event carries the request that describes the certificate, as a
  // plain IRefCount_t holder. An override has to know the concrete type behind it.
  virtual Status_t OnCreateSelfSignedCertificate(CreateSelfSignedCertificateEvent_t& event);  // 59
  // Easily confused with number 65: this method takes the ChannelSendEvent_t, while the
  // CloseConnectionEvent_t goes to OnClose.
  virtual Status_t OnCloseConnection(ChannelSendEvent_t& event);  // 60
  virtual Status_t OnSendResponse(ResponseEvent_t& event);  // 61
  virtual Status_t OnMessageChunk(MessageReceivedEvent_t& event);  // 62
  virtual Status_t OnNetworkReady(NetworkReadyEvent_t& event);  // 63
  virtual Status_t OnDataAvailable(DataAvailableEvent_t& event);  // 64
  virtual Status_t OnClose(CloseConnectionEvent_t& event);  // 65
  virtual Status_t OnError(ConnectionErrorEvent_t& event);  // 66
  virtual Status_t OnClosed(ConnectionClosedEvent_t& event);  // 67
  // Reserved slots, like 1, 47, 48 and 70, take the base ActorEvent_t because no event class
  // belongs to them. They keep the methods after them in line with their numbers.
  virtual Status_t OnReserved68(ActorEvent_t& event);  // 68
  virtual Status_t OnCloseChannel(CloseChannelEvent_t& event);  // 69
  virtual Status_t OnReserved70(ActorEvent_t& event);  // 70
  // Serves the time-outs of connections, secure channels and sessions alike. The event carries
  // nothing, so the override has to work out from the actor's own state what has expired.
  virtual Status_t OnTimeout(ConnectionTimeoutEvent_t& event);  // 71
};

}  // namespace travo

#endif
