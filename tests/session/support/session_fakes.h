#ifndef TRAVO_TESTS_SESSION_SUPPORT_SESSION_FAKES_H
#define TRAVO_TESTS_SESSION_SUPPORT_SESSION_FAKES_H

#include <cstdint>
#include <string>
#include <vector>

#include "addressspace/i_callback_call_method_completed.h"
#include "core/i_user_permissions.h"
#include "core/i_user_permissions_provider.h"
#include "platform/i_timer_provider.h"
#include "runtime/intrusive_ptr.h"
#include "session/i_subscription_factory.h"
#include "session/subscription_settings.h"
#include "types/method_structures.h"
#include "tests/session/support/event_sink.h"

namespace travo_test {

// A timer that only falls due when the test fires it.
class FakeTimer_t : public travo::ITimer_t {
public:
  uint32_t interval = 0;  // the latest, as created or modified
  bool periodic = false;
  // Set by DeleteTimer; the entry stays in the provider's list, so a test can check that a timer
  // was given up.
  bool deleted = false;
  // Counts restarts through RestartTimer and also changes of interval through ModifyTimer, as both
  // begin the countdown again.
  int restarts = 0;
  // Unset once the timer is deleted.
  travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t> callback;
};

// Finds a timer by comparing its address with those in its list, so only timers made here and not
// yet cleared react to a call. Creating, changing and deleting a timer run no callback.
class FakeTimerProvider_t : public travo::ITimerProvider_t {
public:
  travo::Status_t CreateOneShotTimer(uint32_t interval,
                                     const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>& callback,
                                     travo::IntrusivePtr_t<travo::ITimer_t>& timer) override;
  travo::Status_t CreatePeriodicTimer(uint32_t interval,
                                      const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>& callback,
                                      travo::IntrusivePtr_t<travo::ITimer_t>& timer) override;
  travo::Status_t DeleteTimer(travo::ITimer_t& timer) override;
  void ModifyTimer(travo::ITimer_t& timer, uint32_t interval) override;
  void RestartTimer(travo::ITimer_t& timer) override;
  travo::Status_t Operate() override { return travo::Status_t(); }
  travo::Status_t Terminate() override { return travo::Status_t(); }

  // Calls the index-th timer's callback as the timer thread would.
  void Fire(size_t index);
  // Includes deleted timers, so it tells how many were created since the last Clear and not how
  // many are running.
  size_t Count() const { return timers_.size(); }
  FakeTimer_t& At(size_t index) { return *timers_[index]; }
  // Starts the indexes again from 0. A timer still referenced elsewhere lives on, but deleting,
  // modifying or restarting it here no longer has an effect.
  void Clear() { timers_.clear(); }

private:
  travo::Status_t Create(uint32_t interval, bool periodic,
                         const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>& callback,
                         travo::IntrusivePtr_t<travo::ITimer_t>& timer);
  std::vector<travo::IntrusivePtr_t<FakeTimer_t>> timers_;
};

// A user known by name: two permissions are the same user when their names are equal.
class FakePermissions_t : public travo::IUserPermissions_t {
public:
  std::string user;

  // The cast is unchecked, so the other object must be a FakePermissions_t as well. That holds as
  // long as the permissions compared in a test come from the fake provider.
  bool operator==(const travo::IUserPermissions_t& other) const override
  {
    return user == static_cast<const FakePermissions_t&>(other).user;
  }
  bool operator!=(const travo::IUserPermissions_t& other) const override { return !(*this == other); }
  // This and the access methods below report back without writing to their output parameters, so a
  // caller sees whatever value it put there before the call.
  travo::Status_t GetVariableNodeUserAccessLevel(const travo::IVariableNode_t&, travo::AccessLevel_t&) const override
  {
    return travo::Status_t();
  }
  travo::Status_t SetVariableNodeUserAccessLevel(const travo::IVariableNode_t&,
                                                 const travo::AccessLevel_t&) const override
  {
    return travo::Status_t();
  }
  travo::Status_t GetNodeUserWriteMask(const travo::INode_t&, travo::WriteMask_t&) const override
  {
    return travo::Status_t();
  }
  travo::Status_t SetNodeUserWriteMask(const travo::INode_t&, const travo::WriteMask_t&) const override
  {
    return travo::Status_t();
  }
  travo::Status_t GetNodeUserVisibility(const travo::INode_t&, bool&) const override { return travo::Status_t(); }
  travo::Status_t SetNodeUserVisibility(const travo::INode_t&, bool) const override { return travo::Status_t(); }
  travo::Status_t GetMethodNodeUserExecutable(const travo::IMethodNode_t&, bool&) const override
  {
    return travo::Status_t();
  }
  travo::Status_t SetMethodNodeUserExecutable(const travo::IMethodNode_t&, bool) const override
  {
    return travo::Status_t();
  }
};

// The application's identity check: admits whom the test says, under the name the
// test says, and remembers what it was asked.
class FakePermissionsProvider_t : public travo::IUserPermissionsProvider_t {
public:
  travo::Status_t GetUserPermissions(const travo::IntrusivePtr_t<const travo::NodeId_t>& sessionId,
                                     const travo::AnonymousIdentityToken_t& token,
                                     travo::IntrusivePtr_t<travo::IUserPermissions_t>& permissions) override;
  travo::Status_t GetUserPermissions(const travo::IntrusivePtr_t<const travo::NodeId_t>& sessionId,
                                     const travo::X509IdentityToken_t& token,
                                     travo::IntrusivePtr_t<travo::IUserPermissions_t>& permissions) override;
  travo::Status_t GetUserPermissions(const travo::IntrusivePtr_t<const travo::NodeId_t>& sessionId,
                                     const travo::String_t& userName, const travo::String_t& password,
                                     travo::IntrusivePtr_t<travo::IUserPermissions_t>& permissions) override;

  // What to answer.
  uint32_t answer = travo::Good;
  // Copied into each permissions object when it is made. Changing it between two activations makes
  // the second one a different user, while permissions already given out keep their name.
  std::string user = "anonymous";
  // Makes a good answer come without a permissions object, for the case where the application
  // reports success but supplies nothing. It makes no difference when the answer is bad.
  bool withoutPermissions = false;
  // What was asked.
  int anonymousCalls = 0;
  // Counts calls with a user name whether they are admitted or refused.
  int userNameCalls = 0;
  std::string lastUserName;
  // Holds the password as it reached the provider, so a test can compare it with what the client
  // meant to send.
  std::string lastPassword;

private:
  // Shared by the anonymous and user name checks, so one set of answer fields governs both.
  travo::Status_t Answer(travo::IntrusivePtr_t<travo::IUserPermissions_t>& permissions);
};

// Makes each subscription an event sink and keeps what the session asked for.
class FakeSubscriptionFactory_t : public travo::ISubscriptionFactory_t {
public:
  travo::Status_t CreateSubscription(const travo::SubscriptionSettings_t& settings,
                                     travo::IntrusivePtr_t<travo::IActiveObject_t>& subscription) override;

  // Checked on each call, so a test can let some subscriptions through and then have the next one
  // refused.
  uint32_t answer = travo::Good;
  // One entry per request, including refused ones.
  std::vector<travo::SubscriptionSettings_t> settings;
  // Holds only the subscriptions that were made, in order of creation. These references keep the
  // sinks readable after the session has dropped a subscription.
  std::vector<travo::IntrusivePtr_t<EventSink_t>> subscriptions;
  // Empties both lists together, so that their indexes start again from 0 side by side; the
  // configured answer is kept.
  void Clear()
  {
    settings.clear();
    subscriptions.clear();
  }
};

// Records the completion of a method call. The overload with diagnostics drops them and forwards
// to the other, so a completion counts once whichever of the two is used.
class FakeCompletion_t : public travo::ICallbackCallMethodCompleted_t {
public:
  travo::Status_t CallMethodCompleted(const travo::IntrusivePtr_t<travo::CallMethodResult_t>& result,
                                      const travo::IntrusivePtr_t<travo::DiagnosticInfo_t>&) override
  {
    return CallMethodCompleted(result);
  }
  travo::Status_t CallMethodCompleted(const travo::IntrusivePtr_t<travo::CallMethodResult_t>& result) override
  {
    ++calls;
    last = result;
    return travo::Status_t();
  }

  // Lets a test tell a call that has not completed, at 0, from one completed more than once.
  int calls = 0;
  // The result of the latest completion only; an earlier one is replaced.
  travo::IntrusivePtr_t<travo::CallMethodResult_t> last;
};

}  // namespace travo_test

#endif
