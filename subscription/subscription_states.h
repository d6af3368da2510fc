#ifndef TRAVO_SUBSCRIPTION_SUBSCRIPTION_STATES_H
#define TRAVO_SUBSCRIPTION_SUBSCRIPTION_STATES_H

#include "core/state.h"
#include "subscription/subscription.h"

namespace travo {

// What every state of a subscription shares: the way to its subscription and its name.
class Subscription_t::StateMachine_t::SubscriptionState_t : public State_t<Subscription_t::StateMachine_t> {
public:
  explicit SubscriptionState_t(StateMachine_t* machine) : State_t(machine) {}
  ~SubscriptionState_t() override {}
  virtual StateId_t Id() const = 0;

protected:
  Subscription_t* Owner() const { return Machine()->Subscription(); }
};

// Normal, Late and KeepAlive alike: the subscription samples, serves its client's
// requests and can be deleted; they differ in their publishing decisions.
class Subscription_t::StateMachine_t::WorkingState_t : public SubscriptionState_t {
public:
  explicit WorkingState_t(StateMachine_t* machine) : SubscriptionState_t(machine) {}
  ~WorkingState_t() override {}

  Status_t OnSamplingTimer(SamplingTickEvent_t& event) override;
  Status_t OnGetMonitoredItems(GetMonitoredItemsEvent_t& event) override;
  Status_t OnDeleteSubscription(DeleteSubscriptionEvent_t& event) override;
  Status_t OnRepublishRequest(RepublishRequestEvent_t& event) override;
  Status_t OnSetPublishingModeRequest(SetPublishingModeRequestEvent_t& event) override;
  Status_t OnModifySubscriptionRequest(ModifySubscriptionRequestEvent_t& event) override;
  Status_t OnSetTriggeringRequest(SetTriggeringRequestEvent_t& event) override;
  Status_t OnSetMonitoringModeRequest(SetMonitoringModeRequestEvent_t& event) override;
  Status_t OnDeleteMonitoredItemsRequest(DeleteMonitoredItemsRequestEvent_t& event) override;
  Status_t OnModifyMonitoredItemsRequest(ModifyMonitoredItemsRequestEvent_t& event) override;
  Status_t OnCreateMonitoredItemsRequest(CreateMonitoredItemsRequestEvent_t& event) override;
};

// Messages go out as the publishing timer ticks.
class Subscription_t::StateMachine_t::Normal_t : public WorkingState_t {
public:
  explicit Normal_t(StateMachine_t* machine) : WorkingState_t(machine) {}
  StateId_t Id() const override { return kNormal; }

  Status_t OnPublishingTimer(PublishTickEvent_t& event) override;
  Status_t OnPublishRequestAvailable(PublishRequestAssignedEvent_t& event) override;
};

// Something is due and no PublishRequest was at hand: the session was asked for one.
class Subscription_t::StateMachine_t::Late_t : public WorkingState_t {
public:
  explicit Late_t(StateMachine_t* machine) : WorkingState_t(machine) {}
  StateId_t Id() const override { return kLate; }

  Status_t Enter() override;
  Status_t OnPublishingTimer(PublishTickEvent_t& event) override;
  Status_t OnPublishRequestAvailable(PublishRequestAssignedEvent_t& event) override;
};

// Nothing to report: keep-alives count down.
class Subscription_t::StateMachine_t::KeepAlive_t : public WorkingState_t {
public:
  explicit KeepAlive_t(StateMachine_t* machine) : WorkingState_t(machine) {}
  StateId_t Id() const override { return kKeepAlive; }

  Status_t OnPublishingTimer(PublishTickEvent_t& event) override;
  Status_t OnPublishRequestAvailable(PublishRequestAssignedEvent_t& event) override;
};

// The lifetime ran out without a PublishRequest at hand: the items and timers are
// gone, and the next request carries the notice to the client.
class Subscription_t::StateMachine_t::LifetimeExpired_t : public SubscriptionState_t {
public:
  explicit LifetimeExpired_t(StateMachine_t* machine) : SubscriptionState_t(machine) {}
  StateId_t Id() const override { return kLifetimeExpired; }

  Status_t Enter() override;
  Status_t OnDeleteSubscription(DeleteSubscriptionEvent_t& event) override;
  Status_t OnPublishRequestAvailable(PublishRequestAssignedEvent_t& event) override;
  // The client is told that the subscription is gone instead of waiting in vain.
  Status_t OnGetMonitoredItems(GetMonitoredItemsEvent_t& event) override;
  Status_t OnModifySubscriptionRequest(ModifySubscriptionRequestEvent_t& event) override;
  Status_t OnSetTriggeringRequest(SetTriggeringRequestEvent_t& event) override;
  Status_t OnSetMonitoringModeRequest(SetMonitoringModeRequestEvent_t& event) override;
  Status_t OnDeleteMonitoredItemsRequest(DeleteMonitoredItemsRequestEvent_t& event) override;
  Status_t OnModifyMonitoredItemsRequest(ModifyMonitoredItemsRequestEvent_t& event) override;
  Status_t OnCreateMonitoredItemsRequest(CreateMonitoredItemsRequestEvent_t& event) override;
};

// Final: the clean-up ran on entry and the actor no longer takes events.
class Subscription_t::StateMachine_t::Closed_t : public SubscriptionState_t {
public:
  explicit Closed_t(StateMachine_t* machine) : SubscriptionState_t(machine) {}
  StateId_t Id() const override { return kClosed; }

  Status_t Enter() override;
};

}  // namespace travo

#endif
