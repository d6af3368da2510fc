#ifndef TRAVO_SESSION_GET_MONITORED_ITEMS_EVENT_H
#define TRAVO_SESSION_GET_MONITORED_ITEMS_EVENT_H

#include <cstdint>

#include "addressspace/i_callback_call_method_completed.h"
#include "core/actor_event.h"
#include "runtime/intrusive_ptr.h"
#include "types/method_structures.h"
#include "types/node_id.h"

namespace travo {

// One call of the Server object's GetMonitoredItems method on its way from the method
// handler through the session director and the calling session to the subscription,
// which fills the result and completes the call.
class GetMonitoredItemsEvent_t
    : public ActorEventOf_t<GetMonitoredItemsEvent_t, ActorEventId_t::GetMonitoredItems,
                            &ActorEventHandler_t::OnGetMonitoredItems> {
public:
  GetMonitoredItemsEvent_t() : subscriptionId_(0) {}
  ~GetMonitoredItemsEvent_t() override {}

  // The calling session: only its own subscriptions are searched.
  IntrusivePtr_t<const NodeId_t>& SessionId() { return sessionId_; }
  uint32_t& SubscriptionId() { return subscriptionId_; }
  IntrusivePtr_t<CallMethodResult_t>& Result() { return result_; }
  IntrusivePtr_t<ICallbackCallMethodCompleted_t>& Completion() { return completion_; }

  // The four fields of another call, shared.
  void CopyFrom(GetMonitoredItemsEvent_t& other)
  {
    sessionId_ = other.sessionId_;
    subscriptionId_ = other.subscriptionId_;
    result_ = other.result_;
    completion_ = other.completion_;
  }

private:
  IntrusivePtr_t<const NodeId_t> sessionId_;
  uint32_t subscriptionId_;
  IntrusivePtr_t<CallMethodResult_t> result_;
  IntrusivePtr_t<ICallbackCallMethodCompleted_t> completion_;
};

}  // namespace travo

#endif
