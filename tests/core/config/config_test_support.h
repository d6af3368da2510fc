/*
 * Supplies what the configuration tests share: builders that return counted objects in an
 * intrusive pointer, string helpers, and fakes for the interfaces a configuration can be given.
 * The fakes do little more than answer Good or BadNotSupported, or record their calls for later
 * checks. They also inherit hooks that fire on destruction, which lets a test see when the
 * configuration has dropped its last reference.
 */
#ifndef TRAVO_TESTS_CORE_CONFIG_CONFIG_TEST_SUPPORT_H
#define TRAVO_TESTS_CORE_CONFIG_CONFIG_TEST_SUPPORT_H

#include <cstdint>
#include <functional>
#include <thread>
#include <new>
#include <string>
#include <vector>

#include "addressspace/i_address_space.h"
#include "core/actor_event.h"
#include "core/i_active_object.h"
#include "core/i_monitored_item_listener.h"
#include "core/i_register_nodes_listener.h"
#include "core/i_server_state_listener.h"
#include "core/i_service_listener.h"
#include "core/i_session_listener.h"
#include "core/i_user_permissions_provider.h"
#include "core/server_configuration.h"
#include "platform/i_thread_pool.h"
#include "platform/i_timer_provider.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "types/string.h"

namespace config_test {

using namespace travo;

// A configuration as the core's factory makes it.
inline IntrusivePtr_t<ServerConfiguration_t> NewConfiguration()
{
  IntrusivePtr_t<ServerConfiguration_t> configuration(new (std::nothrow) SafeRefCount_t<ServerConfiguration_t>(),
                                                      true);
  // The nothrow new yields null when memory is refused; Initialise is then skipped and the caller
  // gets an unset pointer.
  if (configuration.is_set()) configuration->Initialise();
  return configuration;
}

// T is built without arguments, so a test fills in public members such as destroyed or onChange
// afterwards. When memory is refused the result is an unset pointer, not an exception.
template <typename T>
IntrusivePtr_t<T> Make()
{
  return IntrusivePtr_t<T>(new (std::nothrow) SafeRefCount_t<T>(), true);
}

// The text must not be null; MakeText below is the form for callers that may pass null.
inline IntrusivePtr_t<String_t> MakeString(const char* text)
{
  IntrusivePtr_t<String_t> value = Make<String_t>();
  value->CopyFrom(text);
  return value;
}

// A null string for a null text.
inline IntrusivePtr_t<String_t> MakeText(const char* text)
{
  IntrusivePtr_t<String_t> value = Make<String_t>();
  if (text != nullptr) value->CopyFrom(text);
  return value;
}

// Copies by length and not up to a terminator, so zero bytes inside the value survive. A length of
// zero or below gives an empty result before the data pointer is touched.
inline std::string Text(const String_t& value)
{
  if (value.Length() <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(value.View().data), static_cast<size_t>(value.Length()));
}

// Counts its destruction, so a test sees when the last reference went.
class Lifetime_t {
public:
  // Both hooks are optional. The counter goes up first, so onDestroy already sees the new value.
  // As this is a base class, the members of the derived fake are gone by then: a FakeActor_t has
  // released its configuration before onDestroy runs.
  ~Lifetime_t()
  {
    if (destroyed != nullptr) ++*destroyed;
    if (onDestroy) onDestroy();
  }
  // Points at a counter owned by the test, which must outlive the object.
  int* destroyed = nullptr;
  std::function<void()> onDestroy;
};

class FakeThreadPool_t : public IThreadPool_t, public Lifetime_t {
public:
  // Lets the runnable go on return without running it, so an actor bound to this pool never
  // handles what is posted to it.
  Status_t Schedule(IntrusivePtr_t<IRunnable_t>) override { return Good; }
  Status_t Operate() override { return Good; }
  Status_t Terminate() override { return Good; }
};

class FakeTimerProvider_t : public ITimerProvider_t, public Lifetime_t {
public:
  // Refuses without writing the timer output, so code under test gets no ticks from this provider.
  Status_t CreateOneShotTimer(uint32_t, const IntrusivePtr_t<ICallbackTimerElapsed_t>&,
                              IntrusivePtr_t<ITimer_t>&) override
  {
    return BadNotSupported;
  }
  Status_t CreatePeriodicTimer(uint32_t, const IntrusivePtr_t<ICallbackTimerElapsed_t>&,
                               IntrusivePtr_t<ITimer_t>&) override
  {
    return BadNotSupported;
  }
  Status_t DeleteTimer(ITimer_t&) override { return Good; }
  void ModifyTimer(ITimer_t&, uint32_t) override {}
  void RestartTimer(ITimer_t&) override {}
  Status_t Operate() override { return Good; }
  Status_t Terminate() override { return Good; }
};

// A director that holds the configuration, as every actor does: the registry holding
// it closes a reference cycle.
class FakeActor_t : public IActiveObject_t, public Lifetime_t {
public:
  void Run() override {}
  // Post takes the event over from the caller; with no queue here, it is dropped at once.
  void Post(IActiveObject_t*, ScopedPtr_t<ActorEvent_t>& event) override { event.reset(); }
  void Post(ScopedPtr_t<ActorEvent_t>& event) override { event.reset(); }
  // Letting go of the configuration is what breaks the cycle: without this call the two would keep
  // each other alive. The counter lets a test tell one termination from two.
  void Terminate() override
  {
    ++terminated;
    configuration.reset();
  }
  void SetNext(const IntrusivePtr_t<IRunnable_t>& next) override { link_ = next; }
  IntrusivePtr_t<IRunnable_t>& NextLink() override { return link_; }

  IntrusivePtr_t<ServerConfiguration_t> configuration;
  int terminated = 0;

private:
  IntrusivePtr_t<IRunnable_t> link_;
};

class RecordingStateListener_t : public IServerStateListener_t, public Lifetime_t {
public:
  void ServerStateChanged(int32_t state) override
  {
    states.push_back(state);
    // Runs after the state is recorded, so the callback finds this change already in states.
    if (onChange) onChange(state);
  }
  void UnhandledBadStatus(Status_t status) override { statuses.push_back(status.Value()); }
  std::vector<int32_t> states;
  std::vector<uint32_t> statuses;
  std::function<void(int32_t)> onChange;
};

class RecordingSessionListener_t : public ISessionListener_t, public Lifetime_t {
public:
  struct Call_t {
    std::string kind;
    // An address without a reference: good for checking identity, and to be followed only while
    // the test keeps the id alive.
    const NodeId_t* sessionId;
  };
  void SessionCreated(IntrusivePtr_t<const NodeId_t> sessionId) override { Record("created", sessionId); }
  void SessionActivated(IntrusivePtr_t<const NodeId_t> sessionId) override { Record("activated", sessionId); }
  void SessionClosed(IntrusivePtr_t<const NodeId_t> sessionId) override { Record("closed", sessionId); }
  std::vector<Call_t> calls;
  std::function<void()> onCall;
  // Shared with other listeners, to see the order in which several were told.
  std::vector<const RecordingSessionListener_t*>* order = nullptr;

private:
  // Extends its own log first, then the shared order, then calls back, so onCall sees both up to
  // date. A listener told twice appears twice in the shared order.
  void Record(const char* kind, const IntrusivePtr_t<const NodeId_t>& sessionId)
  {
    calls.push_back(Call_t{kind, sessionId.get()});
    if (order != nullptr) order->push_back(this);
    if (onCall) onCall();
  }
};

class FakeUserPermissionsProvider_t : public IUserPermissionsProvider_t, public Lifetime_t {
public:
  // This and the two overloads below refuse and leave the permissions output untouched; the fake
  // serves to be stored and released, not to grant anything.
  Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>&, const AnonymousIdentityToken_t&,
                              IntrusivePtr_t<IUserPermissions_t>&) override
  {
    return BadNotSupported;
  }
  Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>&, const X509IdentityToken_t&,
                              IntrusivePtr_t<IUserPermissions_t>&) override
  {
    return BadNotSupported;
  }
  Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>&, const String_t&, const String_t&,
                              IntrusivePtr_t<IUserPermissions_t>&) override
  {
    return BadNotSupported;
  }
};

class FakeServiceListener_t : public IServiceListener_t, public Lifetime_t {
public:
  void ServiceStarted(uint32_t, uint32_t) override {}
  void ServiceFinished(uint32_t) override {}
};

class FakeRegisterNodesListener_t : public IRegisterNodesListener_t, public Lifetime_t {
public:
  Status_t RegisterNode(IntrusivePtr_t<const NodeId_t>, IntrusivePtr_t<const NodeId_t>) override { return Good; }
  Status_t UnregisterNode(IntrusivePtr_t<const NodeId_t>, IntrusivePtr_t<const NodeId_t>) override { return Good; }
};

class FakeMonitoredItemListener_t : public IMonitoredItemListener_t, public Lifetime_t {
public:
  void MonitoredItemCreated(const INode_t&, uint32_t, uint64_t, const TimestampsToReturn_t&,
                            const MonitoringMode_t&) override
  {
  }
  void MonitoringModeChanged(const INode_t&, uint32_t, const MonitoringMode_t&) override {}
  void MonitoredItemModified(const INode_t&, uint32_t, uint64_t, const TimestampsToReturn_t&,
                             const MonitoringMode_t&) override
  {
  }
  void MonitoredItemDeleted(const INode_t&, uint32_t) override {}
};

// Any counted object, for the settings that take one.
class FakeObject_t : public IRefCount_t, public Lifetime_t {
};

}  // namespace config_test

#endif
