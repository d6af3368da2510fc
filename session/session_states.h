#ifndef TRAVO_SESSION_SESSION_STATES_H
#define TRAVO_SESSION_SESSION_STATES_H

#include "core/state.h"
#include "session/session.h"

namespace travo {

// What every state of a session shares: the way to its session and its name.
class Session_t::StateMachine_t::SessionState_t : public State_t<Session_t::StateMachine_t> {
public:
  explicit SessionState_t(StateMachine_t* machine) : State_t(machine) {}
  ~SessionState_t() override {}
  virtual StateId_t Id() const = 0;

protected:
  Session_t* Owner() const { return Machine()->Session(); }
};

// New, Created and Active alike: the time-out ends the session.
class Session_t::StateMachine_t::OpenState_t : public SessionState_t {
public:
  explicit OpenState_t(StateMachine_t* machine) : SessionState_t(machine) {}
  ~OpenState_t() override {}

  Status_t OnTimeout(ConnectionTimeoutEvent_t& event) override;
};

// New and Created: a session never activated. Only the channel that created it knows
// of it, and no other channel may activate it first, so it closes with that channel;
// and it gives way to a new session when the director runs out of room.
class Session_t::StateMachine_t::NotActivatedState_t : public OpenState_t {
public:
  explicit NotActivatedState_t(StateMachine_t* machine) : OpenState_t(machine) {}
  ~NotActivatedState_t() override {}

  Status_t OnChannelClosed(ChannelClosedEvent_t& event) override;
  Status_t OnDisplaceSession(DisplaceSessionEvent_t& event) override;
};

// Created by the director, waiting for the CreateSession it forwards.
class Session_t::StateMachine_t::New_t : public NotActivatedState_t {
public:
  explicit New_t(StateMachine_t* machine) : NotActivatedState_t(machine) {}
  StateId_t Id() const override { return kNew; }

  Status_t OnCreateSessionRequest(CreateSessionEvent_t& event) override;
};

// Answered CreateSession, waiting for the first ActivateSession: any other request
// closes the session.
class Session_t::StateMachine_t::Created_t : public NotActivatedState_t {
public:
  explicit Created_t(StateMachine_t* machine) : NotActivatedState_t(machine) {}
  StateId_t Id() const override { return kCreated; }

  Status_t Enter() override;
  Status_t OnActivateSessionRequest(ActivateSessionEvent_t& event) override;

  Status_t OnRepublishRequest(RepublishRequestEvent_t& event) override;
  Status_t OnPublishRequest(PublishRequestEvent_t& event) override;
  Status_t OnSetPublishingModeRequest(SetPublishingModeRequestEvent_t& event) override;
  Status_t OnDeleteSubscriptionsRequest(DeleteSubscriptionsRequestEvent_t& event) override;
  Status_t OnModifySubscriptionRequest(ModifySubscriptionRequestEvent_t& event) override;
  Status_t OnCreateSubscriptionRequest(CreateSubscriptionRequestEvent_t& event) override;
  Status_t OnSetTriggeringRequest(SetTriggeringRequestEvent_t& event) override;
  Status_t OnSetMonitoringModeRequest(SetMonitoringModeRequestEvent_t& event) override;
  Status_t OnDeleteMonitoredItemsRequest(DeleteMonitoredItemsRequestEvent_t& event) override;
  Status_t OnModifyMonitoredItemsRequest(ModifyMonitoredItemsRequestEvent_t& event) override;
  Status_t OnCreateMonitoredItemsRequest(CreateMonitoredItemsRequestEvent_t& event) override;
  Status_t OnUnregisterNodesRequest(UnregisterNodesEvent_t& event) override;
  Status_t OnRegisterNodesRequest(RegisterNodesEvent_t& event) override;
  Status_t OnTranslateBrowsePathsToNodeIdsRequest(TranslateBrowsePathsEvent_t& event) override;
  Status_t OnBrowseNextRequest(BrowseNextRequestEvent_t& event) override;
  Status_t OnBrowseRequest(BrowseRequestEvent_t& event) override;
  Status_t OnCallRequest(CallRequestEvent_t& event) override;
  Status_t OnWriteRequest(WriteEvent_t& event) override;
  Status_t OnReadRequest(ReadEvent_t& event) override;
  Status_t OnCancelRequest(CancelRequestEvent_t& event) override;
  Status_t OnCloseSessionRequest(CloseSessionRequestEvent_t& event) override;
  Status_t OnGetEndpointsRequest(GetEndpointsRequestEvent_t& event) override;
  Status_t OnFindServersRequest(FindServersRequestEvent_t& event) override;
};

// Activated: every request of the client is served or routed on.
class Session_t::StateMachine_t::Active_t : public OpenState_t {
public:
  explicit Active_t(StateMachine_t* machine) : OpenState_t(machine) {}
  StateId_t Id() const override { return kActive; }

  Status_t Enter() override;

  // The session outlives its channel, for its client to take it up on another.
  Status_t OnChannelClosed(ChannelClosedEvent_t& event) override;
  // An activated session is never displaced.
  Status_t OnDisplaceSession(DisplaceSessionEvent_t& event) override;

  // From the subscriptions and the GetMonitoredItems method.
  Status_t OnPublishResponseReady(PublishResponseEvent_t& event) override;
  Status_t OnSubscriptionNotice(SubscriptionClosedEvent_t& event) override;
  Status_t OnPublishRequestNeeded(PublishRequestNeededEvent_t& event) override;
  // A PublishRequest a subscription handed back unused.
  Status_t OnPublishRequestAvailable(PublishRequestAssignedEvent_t& event) override;
  Status_t OnGetMonitoredItems(GetMonitoredItemsEvent_t& event) override;
  Status_t OnSendResponse(ResponseEvent_t& event) override;

  // From the client.
  Status_t OnRepublishRequest(RepublishRequestEvent_t& event) override;
  Status_t OnPublishRequest(PublishRequestEvent_t& event) override;
  Status_t OnSetPublishingModeRequest(SetPublishingModeRequestEvent_t& event) override;
  Status_t OnDeleteSubscriptionsRequest(DeleteSubscriptionsRequestEvent_t& event) override;
  Status_t OnModifySubscriptionRequest(ModifySubscriptionRequestEvent_t& event) override;
  Status_t OnCreateSubscriptionRequest(CreateSubscriptionRequestEvent_t& event) override;
  Status_t OnSetTriggeringRequest(SetTriggeringRequestEvent_t& event) override;
  Status_t OnSetMonitoringModeRequest(SetMonitoringModeRequestEvent_t& event) override;
  Status_t OnDeleteMonitoredItemsRequest(DeleteMonitoredItemsRequestEvent_t& event) override;
  Status_t OnModifyMonitoredItemsRequest(ModifyMonitoredItemsRequestEvent_t& event) override;
  Status_t OnCreateMonitoredItemsRequest(CreateMonitoredItemsRequestEvent_t& event) override;
  Status_t OnUnregisterNodesRequest(UnregisterNodesEvent_t& event) override;
  Status_t OnRegisterNodesRequest(RegisterNodesEvent_t& event) override;
  Status_t OnTranslateBrowsePathsToNodeIdsRequest(TranslateBrowsePathsEvent_t& event) override;
  Status_t OnBrowseNextRequest(BrowseNextRequestEvent_t& event) override;
  Status_t OnBrowseRequest(BrowseRequestEvent_t& event) override;
  Status_t OnCallRequest(CallRequestEvent_t& event) override;
  Status_t OnWriteRequest(WriteEvent_t& event) override;
  Status_t OnReadRequest(ReadEvent_t& event) override;
  Status_t OnCancelRequest(CancelRequestEvent_t& event) override;
  Status_t OnCloseSessionRequest(CloseSessionRequestEvent_t& event) override;
  Status_t OnActivateSessionRequest(ActivateSessionEvent_t& event) override;
  Status_t OnGetEndpointsRequest(GetEndpointsRequestEvent_t& event) override;
  Status_t OnFindServersRequest(FindServersRequestEvent_t& event) override;
};

// Final: the clean-up ran on entry and the actor no longer takes events.
class Session_t::StateMachine_t::Closed_t : public SessionState_t {
public:
  explicit Closed_t(StateMachine_t* machine) : SessionState_t(machine) {}
  StateId_t Id() const override { return kClosed; }

  Status_t Enter() override;
};

}  // namespace travo

#endif
