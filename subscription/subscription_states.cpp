/*
 * Routes the events of a subscription to its operations according to the current state. Handlers
 * reach the subscription through Owner() and the small templates below, which report a missing
 * subscription or request under the handler's name. Normal_t, Late_t and KeepAlive_t inherit their
 * request handling from WorkingState_t and differ in what they do with publishing ticks and
 * PublishRequests. An expired subscription refuses the requests it handles until it is deleted,
 * and Closed_t runs the clean-up on entry.
 */
#include "subscription/subscription_states.h"

#include "runtime/trace.h"
#include "session/complete_method_call.h"
#include "session/create_monitored_items_request_event.h"
#include "session/delete_monitored_items_request_event.h"
#include "session/delete_subscription_event.h"
#include "session/get_monitored_items_event.h"
#include "session/modify_monitored_items_request_event.h"
#include "session/modify_subscription_request_event.h"
#include "session/publish_request_assigned_event.h"
#include "session/republish_request_event.h"
#include "session/set_monitoring_mode_request_event.h"
#include "session/set_publishing_mode_request_event.h"
#include "session/set_triggering_request_event.h"

namespace travo {

namespace {

// A state is always owned by a subscription's machine once the subscription is
// initialised; a machine without one is a programming error that the handlers report
// and survive.
template <typename Work>
Status_t WithSubscription(Subscription_t* subscription, const char* handler, Work work)
{
  // The work runs before this returns, so the handlers' lambdas may capture their event by
  // reference. Without a subscription the work is not run at all.
  if (subscription == nullptr) return TRAVO_REPORT(handler, BadUnexpectedError);
  return work(*subscription);
}

// A request event always carries its request; one without is reported and dropped.
template <typename E, typename Work>
Status_t WithRequest(Subscription_t* subscription, E& event, const char* handler, Work work)
{
  // The subscription is tested first, then the request, and the work gets both as references, so
  // it needs no null test of its own. With both missing there is one report, the one for the
  // subscription.
  return WithSubscription(subscription, handler, [&](Subscription_t& owner) {
    if (!event.Request().is_set()) return TRAVO_REPORT(handler, BadUnexpectedError);
    return work(owner, *event.Request());
  });
}

// A request the subscription carries out with the operation of its class.
template <typename E, typename Q>
Status_t Serve(Subscription_t* subscription, E& event, const char* handler,
               Status_t (Subscription_t::*operation)(const Q&))
{
  // Q is deduced from the operation, so the compiler rejects a handler whose request does not fit
  // the operation it names. The operation's status goes back to the caller unchanged.
  return WithRequest(subscription, event, handler, [operation](Subscription_t& owner, const Q& request) {
    return (owner.*operation)(request);
  });
}

// A publishing tick: the state's decision, then the timer runs on. The decision may
// replace the state, so only the subscription is used after it.
Status_t PublishingTick(Subscription_t* subscription, const char* handler, Status_t (Subscription_t::*decide)())
{
  return WithSubscription(subscription, handler, [decide](Subscription_t& owner) {
    // PublishingTickDone runs after a failed decision too, so one error does not stop the ticks;
    // the status returned is still the decision's.
    Status_t status = (owner.*decide)();
    owner.PublishingTickDone();
    return status;
  });
}

// A PublishRequest the session handed over, to the state's use of it.
Status_t UsePublishRequest(Subscription_t* subscription, PublishRequestAssignedEvent_t& event, const char* handler,
                           Status_t (Subscription_t::*use)(const IntrusivePtr_t<PendingPublishRequest_t>&))
{
  // The request goes on as a counted pointer, not as a reference to its content, so the operation
  // can keep it beyond this event.
  return WithSubscription(subscription, handler,
                          [&event, use](Subscription_t& owner) { return (owner.*use)(event.PendingRequest()); });
}

// The requests that name an expired subscription are refused, each with its own event.
template <typename E>
Status_t RefuseExpired(Subscription_t* subscription, E& event, const char* handler)
{
  // The request is taken as a plain RequestMessage_t, since a refusal needs nothing of its
  // particular kind; one template can thus serve the different request types.
  return WithRequest(subscription, event, handler, [](Subscription_t& owner, const RequestMessage_t& request) {
    return owner.RefuseRequest(request);
  });
}

}  // namespace

Subscription_t::StateId_t Subscription_t::StateMachine_t::CurrentStateId() const
{
  // Before a state has been entered there is none, and the answer is kNoState. The cast below is
  // unchecked: it holds because the states of this machine derive from SubscriptionState_t, and a
  // new state must do so too.
  State_t<StateMachine_t>* current = CurrentState();
  if (current == nullptr) return kNoState;
  return static_cast<SubscriptionState_t*>(current)->Id();
}

Status_t Subscription_t::StateMachine_t::Initialise()
{
  return EnterInitialState<Normal_t>("travo::Subscription_t::StateMachine_t::Initialise");
}

// WorkingState_t: what Normal_t, Late_t and KeepAlive_t share.

Status_t Subscription_t::StateMachine_t::WorkingState_t::OnSamplingTimer(SamplingTickEvent_t&)
{
  return WithSubscription(Owner(), "travo::Subscription_t::StateMachine_t::WorkingState_t::OnSamplingTimer",
                          [](Subscription_t& subscription) { return subscription.SampleAllGroups(); });
}

Status_t Subscription_t::StateMachine_t::WorkingState_t::OnGetMonitoredItems(GetMonitoredItemsEvent_t& event)
{
  const char* const kName = "travo::Subscription_t::StateMachine_t::WorkingState_t::OnGetMonitoredItems";
  return WithSubscription(Owner(), kName, [&](Subscription_t& subscription) {
    // The event must name a subscription and a session and carry a completion before the call is
    // passed on; subscription id 0 counts as missing. An event that lacks one of them is only
    // reported, and its completion is not called from here.
    if (event.SubscriptionId() == 0 || !event.SessionId().is_set() || !event.Completion().is_set()) {
      return TRAVO_REPORT(kName, BadUnexpectedError);
    }
    return subscription.GetMonitoredItems(event);
  });
}

Status_t Subscription_t::StateMachine_t::WorkingState_t::OnDeleteSubscription(DeleteSubscriptionEvent_t&)
{
  // The machine is fetched first and captured by value, so the lambda needs nothing of this state
  // while the transition replaces it. The clean-up follows from Closed_t's Enter.
  StateMachine_t* machine = Machine();
  return WithSubscription(Owner(), "travo::Subscription_t::StateMachine_t::WorkingState_t::OnDeleteSubscription",
                          [machine](Subscription_t&) { return ToClosed_t(machine).Execute(); });
}

Status_t Subscription_t::StateMachine_t::WorkingState_t::OnRepublishRequest(RepublishRequestEvent_t&)
{
  // Only the subscription is checked, not the request, because nothing in the event is read here.
  return WithSubscription(Owner(), "travo::Subscription_t::StateMachine_t::WorkingState_t::OnRepublishRequest",
                          [](Subscription_t& subscription) {
                            // The client is alive: the session answers the request itself.
                            subscription.ResetLifetimeCounter();
                            return Status_t();
                          });
}

Status_t Subscription_t::StateMachine_t::WorkingState_t::OnSetPublishingModeRequest(
    SetPublishingModeRequestEvent_t& event)
{
  // The name is literal text used in reports; a handler copied from this one needs its own name
  // there, or its errors appear under the wrong one.
  return Serve(Owner(), event, "travo::Subscription_t::StateMachine_t::WorkingState_t::OnSetPublishingModeRequest",
               &Subscription_t::SetPublishingMode);
}

Status_t Subscription_t::StateMachine_t::WorkingState_t::OnModifySubscriptionRequest(
    ModifySubscriptionRequestEvent_t& event)
{
  return Serve(Owner(), event, "travo::Subscription_t::StateMachine_t::WorkingState_t::OnModifySubscriptionRequest",
               &Subscription_t::ModifySubscription);
}

Status_t Subscription_t::StateMachine_t::WorkingState_t::OnSetTriggeringRequest(SetTriggeringRequestEvent_t& event)
{
  return Serve(Owner(), event, "travo::Subscription_t::StateMachine_t::WorkingState_t::OnSetTriggeringRequest",
               &Subscription_t::SetTriggering);
}

Status_t Subscription_t::StateMachine_t::WorkingState_t::OnSetMonitoringModeRequest(
    SetMonitoringModeRequestEvent_t& event)
{
  return Serve(Owner(), event, "travo::Subscription_t::StateMachine_t::WorkingState_t::OnSetMonitoringModeRequest",
               &Subscription_t::SetMonitoringMode);
}

Status_t Subscription_t::StateMachine_t::WorkingState_t::OnDeleteMonitoredItemsRequest(
    DeleteMonitoredItemsRequestEvent_t& event)
{
  return Serve(Owner(), event, "travo::Subscription_t::StateMachine_t::WorkingState_t::OnDeleteMonitoredItemsRequest",
               &Subscription_t::DeleteMonitoredItems);
}

Status_t Subscription_t::StateMachine_t::WorkingState_t::OnModifyMonitoredItemsRequest(
    ModifyMonitoredItemsRequestEvent_t& event)
{
  return Serve(Owner(), event, "travo::Subscription_t::StateMachine_t::WorkingState_t::OnModifyMonitoredItemsRequest",
               &Subscription_t::ModifyMonitoredItems);
}

Status_t Subscription_t::StateMachine_t::WorkingState_t::OnCreateMonitoredItemsRequest(
    CreateMonitoredItemsRequestEvent_t& event)
{
  // Normal_t, Late_t and KeepAlive_t override neither this handler nor the other request handlers
  // above, so a change here takes effect in the three of them at once.
  return Serve(Owner(), event, "travo::Subscription_t::StateMachine_t::WorkingState_t::OnCreateMonitoredItemsRequest",
               &Subscription_t::CreateMonitoredItems);
}

// Normal_t

Status_t Subscription_t::StateMachine_t::Normal_t::OnPublishingTimer(PublishTickEvent_t&)
{
  // The working states share the order of steps in PublishingTick and differ only in the decision
  // they name, here NormalDecision.
  return PublishingTick(Owner(), "travo::Subscription_t::StateMachine_t::Normal_t::OnPublishingTimer",
                        &Subscription_t::NormalDecision);
}

Status_t Subscription_t::StateMachine_t::Normal_t::OnPublishRequestAvailable(PublishRequestAssignedEvent_t& event)
{
  return UsePublishRequest(Owner(), event, "travo::Subscription_t::StateMachine_t::Normal_t::OnPublishRequestAvailable",
                           &Subscription_t::PublishRequestInNormal);
}

// Late_t

Status_t Subscription_t::StateMachine_t::Late_t::Enter()
{
  // Asking on entry means that every transition into this state asks the session, whatever led to
  // it. The request then arrives as the event that OnPublishRequestAvailable handles.
  return WithSubscription(Owner(), "travo::Subscription_t::StateMachine_t::Late_t::Enter",
                          [](Subscription_t& subscription) { return subscription.RequestPublishRequest(); });
}

Status_t Subscription_t::StateMachine_t::Late_t::OnPublishingTimer(PublishTickEvent_t&)
{
  return PublishingTick(Owner(), "travo::Subscription_t::StateMachine_t::Late_t::OnPublishingTimer",
                        &Subscription_t::LateDecision);
}

Status_t Subscription_t::StateMachine_t::Late_t::OnPublishRequestAvailable(PublishRequestAssignedEvent_t& event)
{
  return UsePublishRequest(Owner(), event, "travo::Subscription_t::StateMachine_t::Late_t::OnPublishRequestAvailable",
                           &Subscription_t::PublishRequestInLate);
}

// KeepAlive_t

Status_t Subscription_t::StateMachine_t::KeepAlive_t::OnPublishingTimer(PublishTickEvent_t&)
{
  return PublishingTick(Owner(), "travo::Subscription_t::StateMachine_t::KeepAlive_t::OnPublishingTimer",
                        &Subscription_t::KeepAliveDecision);
}

Status_t Subscription_t::StateMachine_t::KeepAlive_t::OnPublishRequestAvailable(PublishRequestAssignedEvent_t& event)
{
  // With nothing to report, this state gives an arriving request to ReturnPublishRequest, while
  // Normal_t and Late_t each name an operation of their own for it.
  return UsePublishRequest(Owner(), event,
                           "travo::Subscription_t::StateMachine_t::KeepAlive_t::OnPublishRequestAvailable",
                           &Subscription_t::ReturnPublishRequest);
}

// LifetimeExpired_t

Status_t Subscription_t::StateMachine_t::LifetimeExpired_t::Enter()
{
  return WithSubscription(Owner(), "travo::Subscription_t::StateMachine_t::LifetimeExpired_t::Enter",
                          [](Subscription_t& subscription) { return subscription.EnterLifetimeExpired(); });
}

Status_t Subscription_t::StateMachine_t::LifetimeExpired_t::OnDeleteSubscription(DeleteSubscriptionEvent_t&)
{
  // This state does not derive from WorkingState_t, so it needs a delete handler of its own to
  // make the same transition to Closed_t.
  StateMachine_t* machine = Machine();
  return WithSubscription(Owner(), "travo::Subscription_t::StateMachine_t::LifetimeExpired_t::OnDeleteSubscription",
                          [machine](Subscription_t&) { return ToClosed_t(machine).Execute(); });
}

Status_t Subscription_t::StateMachine_t::LifetimeExpired_t::OnPublishRequestAvailable(
    PublishRequestAssignedEvent_t& event)
{
  return UsePublishRequest(Owner(), event,
                           "travo::Subscription_t::StateMachine_t::LifetimeExpired_t::OnPublishRequestAvailable",
                           &Subscription_t::PublishRequestInLifetimeExpired);
}

Status_t Subscription_t::StateMachine_t::LifetimeExpired_t::OnGetMonitoredItems(GetMonitoredItemsEvent_t& event)
{
  const char* const kName = "travo::Subscription_t::StateMachine_t::LifetimeExpired_t::OnGetMonitoredItems";
  return WithSubscription(Owner(), kName, [&](Subscription_t&) {
    // Only the completion is needed, as the answer is BadSubscriptionIdInvalid whatever
    // subscription and session the event names. Without a completion there is nobody to answer, so
    // that case is only reported.
    if (!event.Completion().is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
    return CompleteMethodCall(event, BadSubscriptionIdInvalid, kName);
  });
}

Status_t Subscription_t::StateMachine_t::LifetimeExpired_t::OnModifySubscriptionRequest(
    ModifySubscriptionRequestEvent_t& event)
{
  // This handler and the ones after it up to Closed_t differ only in event type and report name.
  // None of them reaches the operation that the same request has in a working state.
  return RefuseExpired(Owner(), event,
                       "travo::Subscription_t::StateMachine_t::LifetimeExpired_t::OnModifySubscriptionRequest");
}

Status_t Subscription_t::StateMachine_t::LifetimeExpired_t::OnSetTriggeringRequest(SetTriggeringRequestEvent_t& event)
{
  return RefuseExpired(Owner(), event,
                       "travo::Subscription_t::StateMachine_t::LifetimeExpired_t::OnSetTriggeringRequest");
}

Status_t Subscription_t::StateMachine_t::LifetimeExpired_t::OnSetMonitoringModeRequest(
    SetMonitoringModeRequestEvent_t& event)
{
  return RefuseExpired(Owner(), event,
                       "travo::Subscription_t::StateMachine_t::LifetimeExpired_t::OnSetMonitoringModeRequest");
}

Status_t Subscription_t::StateMachine_t::LifetimeExpired_t::OnDeleteMonitoredItemsRequest(
    DeleteMonitoredItemsRequestEvent_t& event)
{
  return RefuseExpired(Owner(), event,
                       "travo::Subscription_t::StateMachine_t::LifetimeExpired_t::OnDeleteMonitoredItemsRequest");
}

Status_t Subscription_t::StateMachine_t::LifetimeExpired_t::OnModifyMonitoredItemsRequest(
    ModifyMonitoredItemsRequestEvent_t& event)
{
  return RefuseExpired(Owner(), event,
                       "travo::Subscription_t::StateMachine_t::LifetimeExpired_t::OnModifyMonitoredItemsRequest");
}

Status_t Subscription_t::StateMachine_t::LifetimeExpired_t::OnCreateMonitoredItemsRequest(
    CreateMonitoredItemsRequestEvent_t& event)
{
  // Creation is refused like the other requests, so an expired subscription gains no new items.
  return RefuseExpired(Owner(), event,
                       "travo::Subscription_t::StateMachine_t::LifetimeExpired_t::OnCreateMonitoredItemsRequest");
}

// Closed_t

Status_t Subscription_t::StateMachine_t::Closed_t::Enter()
{
  // Close runs from the entry step, so deleting a working subscription and deleting an expired one
  // end in the same clean-up.
  return WithSubscription(Owner(), "travo::Subscription_t::StateMachine_t::Closed_t::Enter",
                          [](Subscription_t& subscription) { return subscription.Close(); });
}

}  // namespace travo
