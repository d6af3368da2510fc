#include "session/session_states.h"

#include "session/session_events.h"
#include "session/session_routing.h"
#include "session/session_state_support.h"

namespace travo {

using session_states::WithSession;

Session_t::StateId_t Session_t::StateMachine_t::CurrentStateId() const
{
  State_t<StateMachine_t>* current = CurrentState();
  if (current == nullptr) return kNoState;
  return static_cast<SessionState_t*>(current)->Id();
}

Status_t Session_t::StateMachine_t::Initialise()
{
  return EnterInitialState<New_t>("travo::Session_t::StateMachine_t::Initialise");
}

// OpenState_t: what New_t, Created_t and Active_t share.

Status_t Session_t::StateMachine_t::OpenState_t::OnTimeout(ConnectionTimeoutEvent_t&)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::OpenState_t::OnTimeout",
                     [](Session_t& session) { return session.Close(); });
}

// NotActivatedState_t: what New_t and Created_t share.

Status_t Session_t::StateMachine_t::NotActivatedState_t::OnChannelClosed(ChannelClosedEvent_t&)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::NotActivatedState_t::OnChannelClosed",
                     [](Session_t& session) { return session.HandleChannelClosedBeforeActivation(); });
}

Status_t Session_t::StateMachine_t::NotActivatedState_t::OnDisplaceSession(DisplaceSessionEvent_t&)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::NotActivatedState_t::OnDisplaceSession",
                     [](Session_t& session) { return session.HandleDisplaced(); });
}

// New_t

Status_t Session_t::StateMachine_t::New_t::OnCreateSessionRequest(CreateSessionEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::New_t::OnCreateSessionRequest",
                     [&event](Session_t& session) { return session.HandleCreateSession(event); });
}

// Created_t

Status_t Session_t::StateMachine_t::Created_t::Enter()
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Created_t::Enter",
                     [](Session_t& session) { return session.EnterCreated(); });
}

Status_t Session_t::StateMachine_t::Created_t::OnActivateSessionRequest(ActivateSessionEvent_t& event)
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Created_t::OnActivateSessionRequest",
                     [&event](Session_t& session) { return session.HandleFirstActivation(event); });
}

namespace {

template <typename E>
Status_t Refuse(Session_t* session, E& event)
{
  return WithSession(session, "travo::Session_t::StateMachine_t::Created_t::HandleRequest",
                     [&event](Session_t& owner) { return owner.RefuseBeforeActivation(event); });
}

}  // namespace

Status_t Session_t::StateMachine_t::Created_t::OnRepublishRequest(RepublishRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnPublishRequest(PublishRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnSetPublishingModeRequest(SetPublishingModeRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnDeleteSubscriptionsRequest(DeleteSubscriptionsRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnModifySubscriptionRequest(ModifySubscriptionRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnCreateSubscriptionRequest(CreateSubscriptionRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnSetTriggeringRequest(SetTriggeringRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnSetMonitoringModeRequest(SetMonitoringModeRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnDeleteMonitoredItemsRequest(
    DeleteMonitoredItemsRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnModifyMonitoredItemsRequest(
    ModifyMonitoredItemsRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnCreateMonitoredItemsRequest(
    CreateMonitoredItemsRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnUnregisterNodesRequest(UnregisterNodesEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnRegisterNodesRequest(RegisterNodesEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnTranslateBrowsePathsToNodeIdsRequest(
    TranslateBrowsePathsEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnBrowseNextRequest(BrowseNextRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnBrowseRequest(BrowseRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnCallRequest(CallRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnWriteRequest(WriteEvent_t& event) { return Refuse(Owner(), event); }
Status_t Session_t::StateMachine_t::Created_t::OnReadRequest(ReadEvent_t& event) { return Refuse(Owner(), event); }
Status_t Session_t::StateMachine_t::Created_t::OnCancelRequest(CancelRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnCloseSessionRequest(CloseSessionRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnGetEndpointsRequest(GetEndpointsRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}
Status_t Session_t::StateMachine_t::Created_t::OnFindServersRequest(FindServersRequestEvent_t& event)
{
  return Refuse(Owner(), event);
}

// Closed_t

Status_t Session_t::StateMachine_t::Closed_t::Enter()
{
  return WithSession(Owner(), "travo::Session_t::StateMachine_t::Closed_t::Enter",
                     [](Session_t& session) { return session.EnterClosed(); });
}

}  // namespace travo
