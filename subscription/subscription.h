#ifndef TRAVO_SUBSCRIPTION_SUBSCRIPTION_H
#define TRAVO_SUBSCRIPTION_SUBSCRIPTION_H

#include <cstdint>

#include "core/actor.h"
#include "core/publish_tick_event.h"
#include "core/sampling_tick_event.h"
#include "core/server_configuration.h"
#include "core/state.h"
#include "core/state_machine_base.h"
#include "core/timer_event_adapter.h"
#include "core/transition.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_intrusive_queue.h"
#include "session/pending_publish_request.h"
#include "session/subscription_settings.h"
#include "subscription/monitored_item.h"
#include "subscription/subscription_record.h"

namespace travo {

class CreateMonitoredItemsRequest_t;
class DeleteMonitoredItemsRequest_t;
class GetMonitoredItemsEvent_t;
class ModifyMonitoredItemsRequest_t;
class ModifySubscriptionRequest_t;
class PublishResponse_t;
class PublishResponseEvent_t;
class RequestMessage_t;
class SetMonitoringModeRequest_t;
class SetPublishingModeRequest_t;
class SetTriggeringRequest_t;

// The actor of one OPC UA subscription. Its session creates it for a CreateSubscription
// and forwards every later request that names it; it answers ModifySubscription and the
// monitored-item services itself, takes PublishRequests from the session's shared queue
// or is handed them, and sends every PublishResponse to the session. Its states are the
// NORMAL, LATE and KEEPALIVE states of OPC UA, then LifetimeExpired (waiting for the request
// that carries the expiry notice) and Closed.
//
// Two timers drive it: the publishing timer at its publishing interval, and the sampling
// timer at the timer resolution, whose ticks count down the sampling groups. Each keeps
// at most one tick event outstanding.
//
// Only its own events touch its fields; the report queue and the publish request queue
// are shared with other threads and have their own locks.
class Subscription_t : public Actor_t {
public:
  class SamplingGroup_t;

  enum StateId_t { kNoState, kNormal, kLate, kKeepAlive, kLifetimeExpired, kClosed };

  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    class SubscriptionState_t;
    class WorkingState_t;
    class Normal_t;
    class Late_t;
    class KeepAlive_t;
    class LifetimeExpired_t;
    class Closed_t;
    typedef Transition_t<StateMachine_t, Normal_t> ToNormal_t;
    typedef Transition_t<StateMachine_t, Late_t> ToLate_t;
    typedef Transition_t<StateMachine_t, KeepAlive_t> ToKeepAlive_t;
    typedef Transition_t<StateMachine_t, LifetimeExpired_t> ToLifetimeExpired_t;
    typedef Transition_t<StateMachine_t, Closed_t> ToClosed_t;

    StateMachine_t() : subscription_(nullptr) {}
    ~StateMachine_t() override {}

    // Creates Normal_t and enters it.
    Status_t Initialise();
    Subscription_t* Subscription() const { return subscription_; }
    void SetSubscription(Subscription_t* subscription) { subscription_ = subscription; }
    StateId_t CurrentStateId() const;

  private:
    Subscription_t* subscription_;
  };

  typedef SafeIntrusiveQueue_t<PendingPublishRequest_t> PublishRequestQueue_t;
  typedef TimerEventAdapter_t<PublishTickEvent_t> PublishingTimer_t;
  typedef TimerEventAdapter_t<SamplingTickEvent_t> SamplingTimer_t;

  Subscription_t();
  ~Subscription_t() override;

  // Once, right after construction, with the values the session revised. On a bad
  // status the subscription has stopped again and is of no use.
  virtual Status_t Initialise(const SubscriptionSettings_t& settings);
  Status_t ProcessEvent(EventQueueItem_t& event) override;
  // Ends the subscription at once, telling nobody: the session's shutdown.
  void Terminate() override;

  // The management requests (any working state).
  Status_t ModifySubscription(const ModifySubscriptionRequest_t& request);
  Status_t SetPublishingMode(const SetPublishingModeRequest_t& request);
  Status_t GetMonitoredItems(GetMonitoredItemsEvent_t& event);
  // Answers a request that reached the subscription after its lifetime ran out.
  Status_t RefuseRequest(const RequestMessage_t& request);

  // The publish cycle.
  Status_t NormalDecision();
  Status_t LateDecision();
  Status_t KeepAliveDecision();
  // Arms the publishing timer again once a tick has been dealt with.
  void PublishingTickDone();
  void SamplingTickDone();
  Status_t PublishRequestInNormal(const IntrusivePtr_t<PendingPublishRequest_t>& request);
  Status_t PublishRequestInLate(const IntrusivePtr_t<PendingPublishRequest_t>& request);
  Status_t PublishRequestInLifetimeExpired(const IntrusivePtr_t<PendingPublishRequest_t>& request);
  // A request handed over that the subscription has no use for goes back to the session.
  Status_t ReturnPublishRequest(const IntrusivePtr_t<PendingPublishRequest_t>& request);
  Status_t RequestPublishRequest();
  Status_t ReturnNotifications(IntrusivePtr_t<PendingPublishRequest_t> request);
  Status_t SendNotificationMessage(PendingPublishRequest_t& request);
  Status_t SendKeepAlive(PendingPublishRequest_t& request);
  Status_t SendStatusChange(PendingPublishRequest_t& request);
  // Tells the session that the subscription has ended itself.
  Status_t PostSubscriptionClosed();
  Status_t ExpireLifetime();
  // LifetimeExpired_t's Enter: no more ticks, and a request asked for.
  Status_t EnterLifetimeExpired();
  // Closed_t's Enter.
  Status_t Close();

  // Sampling.
  Status_t SampleAllGroups();
  Status_t AddItemToSamplingGroup(const IntrusivePtr_t<MonitoredItem_t>& item);
  void RemoveItemFromSamplingGroup(const IntrusivePtr_t<MonitoredItem_t>& item);

  // The monitored-item services: Good means the response went to the session.
  Status_t CreateMonitoredItems(const CreateMonitoredItemsRequest_t& request);
  Status_t ModifyMonitoredItems(const ModifyMonitoredItemsRequest_t& request);
  Status_t DeleteMonitoredItems(const DeleteMonitoredItemsRequest_t& request);
  Status_t SetMonitoringMode(const SetMonitoringModeRequest_t& request);
  Status_t SetTriggering(const SetTriggeringRequest_t& request);

  IntrusivePtr_t<MonitoredItem_t> FindMonitoredItem(uint32_t monitoredItemId);
  void DeleteAllMonitoredItems();

  void ResetLifetimeCounter() { lifetimeCounter_ = lifetimeCount_; }
  // Never below 0: a lifetime of 0 (a configuration without a keep-alive minimum)
  // simply never runs out.
  void DecrementLifetimeCounter()
  {
    if (lifetimeCounter_ > 0) --lifetimeCounter_;
  }
  void ResetKeepAliveCounter() { keepAliveCounter_ = maxKeepAliveCount_; }

  // What the subscription stands at, for the session's diagnostics and the tests.
  StateId_t CurrentStateId() const { return machine_.CurrentStateId(); }
  uint32_t SubscriptionId() const { return subscriptionId_; }
  uint64_t PublishingInterval() const { return publishingInterval_; }
  uint32_t LifetimeCount() const { return lifetimeCount_; }
  uint32_t MaxKeepAliveCount() const { return maxKeepAliveCount_; }
  uint32_t MaxNotificationsPerPublish() const { return maxNotificationsPerPublish_; }
  uint8_t Priority() const { return priority_; }
  bool MoreNotifications() const { return moreNotifications_; }
  uint32_t LifetimeCounter() const { return lifetimeCounter_; }
  uint32_t KeepAliveCounter() const { return keepAliveCounter_; }
  bool MessageSent() const { return messageSent_; }
  bool PublishingEnabled() const { return publishingEnabled_; }
  uint32_t NextSequenceNumber() const { return nextSequenceNumber_; }
  uint32_t NextMonitoredItemId() const { return nextMonitoredItemId_; }
  uint32_t MonitoredItemCount() const { return monitoredItems_.Count(); }
  uint32_t SamplingGroupCount() const { return samplingGroups_.Count(); }
  // The group of that interval, empty when there is none.
  IntrusivePtr_t<SamplingGroup_t> FindSamplingGroup(uint64_t samplingInterval);
  const IntrusivePtr_t<SubscriptionRecord_t>& ReportQueue() const { return reportQueue_; }
  // For a test that hands the subscription a sequence number near the wrap.
  void SetNextSequenceNumber(uint32_t number) { nextSequenceNumber_ = number; }

private:
  friend class StateMachine_t;

  // Builds the response to a request (its request id, handle and time stamp); the
  // publish responses share steps 1 to 4.
  Status_t StartPublishResponse(PendingPublishRequest_t& request, IntrusivePtr_t<PublishResponse_t>& response,
                                ScopedPtr_t<PublishResponseEvent_t>& event);
  void PostPublishResponse(ScopedPtr_t<PublishResponseEvent_t>& event);
  // Drains the report queue into the message, at most MaxNotificationsPerPublish.
  Status_t CollectReports(PublishResponse_t& response);
  uint32_t TakeSequenceNumber();
  IntrusivePtr_t<PendingPublishRequest_t> TakePublishRequest();
  bool HasReportsAvailable();
  // Everything Closed_t and Terminate let go of.
  void ReleaseAll();
  void StopTimers();
  template <typename R, typename Q, typename Work>
  Status_t AnswerItemRequest(const Q& request, const char* functionName, Work work);
  Status_t CreateOneMonitoredItem(const CreateMonitoredItemsRequest_t& request, uint32_t index, bool secureChannel,
                                  IntrusivePtr_t<MonItemCreateResult_t>& result, bool& stop);

  StateMachine_t machine_;
  uint32_t subscriptionId_;
  uint64_t publishingInterval_;
  uint32_t lifetimeCount_;
  uint32_t maxKeepAliveCount_;
  uint32_t maxNotificationsPerPublish_;
  uint8_t priority_;
  bool moreNotifications_;
  uint32_t lifetimeCounter_;
  uint32_t keepAliveCounter_;
  bool messageSent_;
  bool publishingEnabled_;
  uint32_t nextSequenceNumber_;
  uint32_t nextMonitoredItemId_;
  IntrusivePtr_t<IActiveObject_t> session_;
  IntrusivePtr_t<PublishRequestQueue_t> pendingPublishRequests_;
  IntrusivePtr_t<SubscriptionRecord_t> reportQueue_;
  IntrusivePtr_t<PublishingTimer_t> publishingTimer_;
  IntrusivePtr_t<SamplingTimer_t> samplingTimer_;
  IntrusiveList_t<MonitoredItem_t> monitoredItems_;
  IntrusiveList_t<SamplingGroup_t> samplingGroups_;
  IntrusivePtr_t<ServerConfiguration_t> configuration_;
};

}  // namespace travo

#endif
