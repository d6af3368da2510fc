#include "tests/session/support/session_fakes.h"

#include "runtime/safe_ref_count.h"
#include "types/string.h"

namespace travo_test {

namespace {

// The length is tested before the conversion to size_t, which would turn a negative length into a
// huge one. Strings of zero and negative length both come out empty, so a test cannot tell them
// apart.
std::string Text(const travo::String_t& text)
{
  if (text.Length() <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(text.Payload().Data()), size_t(text.Length()));
}

}  // namespace

travo::Status_t FakeTimerProvider_t::Create(uint32_t interval, bool periodic,
                                            const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>& callback,
                                            travo::IntrusivePtr_t<travo::ITimer_t>& timer)
{
  travo::IntrusivePtr_t<FakeTimer_t> made(new travo::SafeRefCount_t<FakeTimer_t>());
  made->interval = interval;
  made->periodic = periodic;
  made->callback = callback;
  // The position in this list is the index used by Fire and At, so timers are numbered in order of
  // creation, one-shot and periodic together.
  timers_.push_back(made);
  timer = made;
  return travo::Status_t();
}

travo::Status_t FakeTimerProvider_t::CreateOneShotTimer(
    uint32_t interval, const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>& callback,
    travo::IntrusivePtr_t<travo::ITimer_t>& timer)
{
  return Create(interval, false, callback, timer);
}

travo::Status_t FakeTimerProvider_t::CreatePeriodicTimer(
    uint32_t interval, const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>& callback,
    travo::IntrusivePtr_t<travo::ITimer_t>& timer)
{
  return Create(interval, true, callback, timer);
}

// The timer is marked and not erased, so the indexes of the others stay as they were. Dropping the
// callback releases whatever object it kept alive. A timer that is not in the list changes nothing
// and gives the same status.
travo::Status_t FakeTimerProvider_t::DeleteTimer(travo::ITimer_t& timer)
{
  for (travo::IntrusivePtr_t<FakeTimer_t>& kept : timers_) {
    if (kept.get() == &timer) {
      kept->deleted = true;
      kept->callback.reset();
    }
  }
  return travo::Status_t();
}

void FakeTimerProvider_t::RestartTimer(travo::ITimer_t& timer)
{
  for (travo::IntrusivePtr_t<FakeTimer_t>& kept : timers_) {
    if (kept.get() == &timer) ++kept->restarts;
  }
}

// A new interval restarts the countdown, as the real provider's does.
void FakeTimerProvider_t::ModifyTimer(travo::ITimer_t& timer, uint32_t interval)
{
  for (travo::IntrusivePtr_t<FakeTimer_t>& kept : timers_) {
    if (kept.get() == &timer) {
      kept->interval = interval;
      ++kept->restarts;
    }
  }
}

// The index must be below Count(). A deleted timer does nothing.
void FakeTimerProvider_t::Fire(size_t index)
{
  // A copy of the pointer, because the callback may delete this very timer, and DeleteTimer resets
  // the timer's own reference while the call is still running.
  travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t> callback = timers_[index]->callback;
  if (callback.is_set() && !timers_[index]->deleted) callback->TimerElapsed();
}

// There are three outcomes: a bad answer is returned with the permissions left alone, a good
// answer with withoutPermissions set reports success yet also leaves them alone, and otherwise a
// new object carrying the configured user name is handed out.
travo::Status_t FakePermissionsProvider_t::Answer(travo::IntrusivePtr_t<travo::IUserPermissions_t>& permissions)
{
  if (travo::Status_t(answer).IsBad() || withoutPermissions) return travo::Status_t(answer);
  travo::IntrusivePtr_t<FakePermissions_t> made(new travo::SafeRefCount_t<FakePermissions_t>());
  made->user = user;
  permissions = made;
  return travo::Status_t();
}

travo::Status_t FakePermissionsProvider_t::GetUserPermissions(
    const travo::IntrusivePtr_t<const travo::NodeId_t>&, const travo::AnonymousIdentityToken_t&,
    travo::IntrusivePtr_t<travo::IUserPermissions_t>& permissions)
{
  ++anonymousCalls;
  return Answer(permissions);
}

// Certificate tokens are refused whatever the answer field says, and the call is not counted.
travo::Status_t FakePermissionsProvider_t::GetUserPermissions(
    const travo::IntrusivePtr_t<const travo::NodeId_t>&, const travo::X509IdentityToken_t&,
    travo::IntrusivePtr_t<travo::IUserPermissions_t>&)
{
  return travo::Status_t(travo::BadNotSupported);
}

travo::Status_t FakePermissionsProvider_t::GetUserPermissions(
    const travo::IntrusivePtr_t<const travo::NodeId_t>&, const travo::String_t& userName,
    const travo::String_t& password, travo::IntrusivePtr_t<travo::IUserPermissions_t>& permissions)
{
  ++userNameCalls;
  lastUserName = Text(userName);
  lastPassword = Text(password);
  return Answer(permissions);
}

// The settings are recorded before the answer is looked at, so they count attempts while
// subscriptions counts successes. After one refusal and one success there are two settings and one
// subscription, and their indexes no longer match.
travo::Status_t FakeSubscriptionFactory_t::CreateSubscription(
    const travo::SubscriptionSettings_t& requested, travo::IntrusivePtr_t<travo::IActiveObject_t>& subscription)
{
  settings.push_back(requested);
  if (travo::Status_t(answer).IsBad()) return travo::Status_t(answer);
  travo::IntrusivePtr_t<EventSink_t> made(new travo::SafeRefCount_t<EventSink_t>());
  subscriptions.push_back(made);
  subscription = made;
  return travo::Status_t();
}

}  // namespace travo_test
