/*
 * Supplies the fakes a server core is tested against: the parts object that makes its directors,
 * the directors themselves, listeners that record their calls, and providers that do next to
 * nothing. FakeParts_t ties them together: it gives each director it makes the shared log and the
 * name of its kind, and keeps a plain pointer through which a test reads the director's flags.
 * Creation, initialisation and termination of all directors thus end up in one ordered log.
 * Failures are chosen in public fields of FakeParts_t, which have to be set before the core is
 * initialised. One source file of the test program must define FakeDirector_t::live.
 */
#ifndef TRAVO_TESTS_CORE_SERVER_SERVER_CORE_FAKES_H
#define TRAVO_TESTS_CORE_SERVER_SERVER_CORE_FAKES_H

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/actor.h"
#include "core/actor_start_guard.h"
#include "core/core_director.h"
#include "core/i_operation_complete_listener.h"
#include "core/i_server_core_parts.h"
#include "core/i_server_state_listener.h"
#include "core/i_user_permissions_provider.h"
#include "core/new_tcp_connection_event.h"
#include "core/server_configuration.h"
#include "core/state.h"
#include "core/state_machine_base.h"
#include "platform/i_tcp_connection_platform.h"
#include "platform/i_timer_provider.h"
#include "runtime/safe_ref_count.h"

namespace travo_test {

// SafeRefCount_t adds the reference count around T, so T needs a default constructor but no
// counting of its own.
template <typename T>
travo::IntrusivePtr_t<T> MakeObject()
{
  return travo::IntrusivePtr_t<T>(new travo::SafeRefCount_t<T>(), true);
}

// What the directors of one test did, in order: "create Session", "initialise View",
// "terminate Method" ...
class DirectorLog_t {
public:
  void Add(const std::string& entry)
  {
    std::lock_guard<std::mutex> guard(mutex_);
    entries_.push_back(entry);
  }
  // Returns a copy made under the lock, so the caller can walk it while another thread adds.
  std::vector<std::string> Entries()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return entries_;
  }
  // The entries that start with this word, without it.
  std::vector<std::string> Of(const std::string& word)
  {
    // Takes no lock here: Entries locks for itself, and locking a std::mutex twice on one thread
    // is undefined.
    std::vector<std::string> found;
    for (const std::string& entry : Entries()) {
      // The blank is part of the comparison, so a longer word with the same beginning does not
      // match. For "create" and the entry "create Session", seven characters are compared and
      // "Session" is kept.
      if (entry.compare(0, word.size() + 1, word + " ") == 0) found.push_back(entry.substr(word.size() + 1));
    }
    return found;
  }

private:
  std::mutex mutex_;
  std::vector<std::string> entries_;
};

// Indexed by the value of DirectorKind_t and cut by kDirectorCount, so the order and the number of
// names must follow that enumeration.
const char* const kDirectorNames[] = {"Session", "Channel", "Connection", "Discovery", "Attribute", "View", "Method"};

// A director in the shape of the real ones: a nested machine whose initial state takes
// new connections, its own Initialise over the configuration, Terminate that stops it.
class FakeDirector_t : public travo::Actor_t {
public:
  class StateMachine_t : public travo::StateMachineBase_t<StateMachine_t> {
  public:
    class Initial_t : public travo::State_t<StateMachine_t> {
    public:
      explicit Initial_t(StateMachine_t* machine) : State_t(machine) {}
      travo::Status_t Enter() override
      {
        // Goes through the back pointer, which must therefore be set before the machine is
        // initialised.
        Machine()->director->entered = true;
        return travo::Status_t();
      }
      travo::Status_t OnNewTcpConnection(travo::NewTcpConnectionEvent_t& event) override
      {
        // The stored pointers keep the connections alive as long as the director, in the order
        // they came.
        Machine()->director->connections.push_back(event.Connection());
        return travo::Status_t();
      }
    };
    travo::Status_t Initialise()
    {
      return EnterInitialState<Initial_t>("travo_test::FakeDirector_t::StateMachine_t::Initialise");
    }
    FakeDirector_t* director = nullptr;
  };

  FakeDirector_t() { ++live; }
  ~FakeDirector_t() override { --live; }

  // The log entry and sawPool are written before the chosen failure is returned, so a test can see
  // that a failing director was reached. Its initialised flag stays false.
  travo::Status_t Initialise(travo::IntrusivePtr_t<travo::ServerConfiguration_t>& configuration)
  {
    travo::ActorStartGuard_t guard(this);
    log->Add(std::string("initialise ") + name);
    // Binding reads the pool and the timer provider: they must be in the registry now.
    sawPool = configuration->GetThreadPool().is_set() && configuration->GetTimerProvider().is_set();
    if (initialiseAnswer != travo::Good) return initialiseAnswer;
    // The configuration serves as the actor registry that the base class binds to.
    travo::Status_t status = Actor_t::Initialise(travo::IntrusivePtr_t<travo::IActorRegistry_t>(configuration));
    if (status.IsBad()) return status;
    // Tells that binding worked; entered is separate and tells that the machine reached its
    // initial state.
    initialised = true;
    // Must come before the next line, because Enter of the initial state writes through this
    // pointer.
    machine_.director = this;
    return machine_.Initialise();
  }
  travo::Status_t ProcessEvent(travo::EventQueueItem_t& event) override { return machine_.ProcessEvent(event); }
  void Terminate() override
  {
    log->Add(std::string("terminate ") + name);
    Stop();
  }

  // FakeParts_t sets this right after creation. Initialise and Terminate use it unchecked, so the
  // log must outlive the last call to the director.
  DirectorLog_t* log = nullptr;
  const char* name = "";
  // A value other than Good is returned by Initialise before it binds to the registry.
  uint32_t initialiseAnswer = travo::Good;
  bool initialised = false;
  bool entered = false;
  bool sawPool = false;
  std::vector<travo::IntrusivePtr_t<travo::ITcpConnectionPlatform_t>> connections;
  // Directors alive in the whole process; atomic because the last reference may be dropped on
  // another thread.
  static std::atomic<int> live;

private:
  StateMachine_t machine_;
};

// The parts of a core under test: a Server object builder that only counts, and fake
// directors that can be made to fail at a chosen kind.
class FakeParts_t : public travo::IServerCoreParts_t {
public:
  travo::Status_t BuildServerObject(travo::IntrusivePtr_t<travo::ServerConfiguration_t> configuration) override
  {
    log.Add("build ServerObject");
    // Catches the registry as it is at this moment, since later on the pool is there and the order
    // could no longer be seen.
    registryEmptyAtBuild = !configuration->GetThreadPool().is_set();
    return buildAnswer;
  }
  travo::Status_t CreateDirector(travo::DirectorKind_t kind, travo::CoreDirector_t& director) override
  {
    uint32_t index = static_cast<uint32_t>(kind);
    // Logged before the chosen failure, so a refused creation counts too: with failCreateAt at 2
    // the log holds three create entries.
    log.Add(std::string("create ") + kDirectorNames[index]);
    if (index == failCreateAt) return createAnswer;
    travo::Status_t status = travo::CreateCoreDirector<FakeDirector_t>(director, "travo_test::FakeParts_t::Create");
    if (status.IsBad()) return status;
    // Holds because the call above made a FakeDirector_t.
    FakeDirector_t* made = static_cast<FakeDirector_t*>(director.actor.get());
    made->log = &log;
    made->name = kDirectorNames[index];
    if (index == failInitialiseAt) made->initialiseAnswer = initialiseAnswer;
    // A plain pointer that does not keep the director alive. Tests may follow it as long as the
    // configuration still has the director registered.
    directors[index] = made;
    return status;
  }

  DirectorLog_t log;
  uint32_t buildAnswer = travo::Good;
  bool registryEmptyAtBuild = false;
  // Beyond the indexes 0 to 6 of the directors, so nothing fails unless a test says so.
  uint32_t failCreateAt = 99;
  uint32_t createAnswer = travo::BadOutOfMemory;
  uint32_t failInitialiseAt = 99;
  uint32_t initialiseAnswer = travo::BadUnexpectedError;
  // Null for a kind whose creation was refused or not reached.
  FakeDirector_t* directors[travo::kDirectorCount] = {};
};

// Both lists grow under one lock, so equal positions belong to the same call. The thread shows
// whether the core called back from inside the caller's own call.
class RecordingCompletion_t : public travo::IOperationCompleteListener_t {
public:
  void OperationComplete(travo::Status_t status) override
  {
    std::lock_guard<std::mutex> guard(mutex_);
    statuses_.push_back(status.Value());
    threads_.push_back(std::this_thread::get_id());
  }
  std::vector<uint32_t> Statuses()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return statuses_;
  }
  std::vector<std::thread::id> Threads()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return threads_;
  }

private:
  std::mutex mutex_;
  std::vector<uint32_t> statuses_;
  std::vector<std::thread::id> threads_;
};

// Keeps the states in the order they were announced; bad statuses passed to the listener are
// dropped.
class StateRecorder_t : public travo::IServerStateListener_t {
public:
  void ServerStateChanged(int32_t state) override
  {
    std::lock_guard<std::mutex> guard(mutex_);
    states_.push_back(state);
  }
  void UnhandledBadStatus(travo::Status_t) override {}
  std::vector<int32_t> States()
  {
    std::lock_guard<std::mutex> guard(mutex_);
    return states_;
  }

private:
  std::mutex mutex_;
  std::vector<int32_t> states_;
};

// All three overloads answer BadNotSupported and leave the permissions argument alone. It serves
// where a provider merely has to be present, as in the checks of Initialise.
class AdmitEveryone_t : public travo::IUserPermissionsProvider_t {
public:
  travo::Status_t GetUserPermissions(const travo::IntrusivePtr_t<const travo::NodeId_t>&,
                                     const travo::AnonymousIdentityToken_t&,
                                     travo::IntrusivePtr_t<travo::IUserPermissions_t>&) override
  {
    return travo::BadNotSupported;
  }
  travo::Status_t GetUserPermissions(const travo::IntrusivePtr_t<const travo::NodeId_t>&,
                                     const travo::X509IdentityToken_t&,
                                     travo::IntrusivePtr_t<travo::IUserPermissions_t>&) override
  {
    return travo::BadNotSupported;
  }
  travo::Status_t GetUserPermissions(const travo::IntrusivePtr_t<const travo::NodeId_t>&, const travo::String_t&,
                                     const travo::String_t&,
                                     travo::IntrusivePtr_t<travo::IUserPermissions_t>&) override
  {
    return travo::BadNotSupported;
  }
};

// Creates no timer: both create calls fail and leave the out pointer as it was, so no elapsed
// callback comes from here.
class IdleTimerProvider_t : public travo::ITimerProvider_t {
public:
  travo::Status_t CreateOneShotTimer(uint32_t, const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>&,
                                     travo::IntrusivePtr_t<travo::ITimer_t>&) override
  {
    return travo::BadNotSupported;
  }
  travo::Status_t CreatePeriodicTimer(uint32_t, const travo::IntrusivePtr_t<travo::ICallbackTimerElapsed_t>&,
                                      travo::IntrusivePtr_t<travo::ITimer_t>&) override
  {
    return travo::BadNotSupported;
  }
  travo::Status_t DeleteTimer(travo::ITimer_t&) override { return travo::BadNotSupported; }
  void ModifyTimer(travo::ITimer_t&, uint32_t) override {}
  void RestartTimer(travo::ITimer_t&) override {}
  travo::Status_t Operate() override { return travo::Status_t(); }
  travo::Status_t Terminate() override { return travo::Status_t(); }
};

// A platform connection that only stands for one in events.
class PlaceholderConnection_t : public travo::ITcpConnectionPlatform_t {
public:
  travo::IntrusivePtr_t<travo::IPEndpoint_t> GetRemoteEndpoint() override
  {
    return travo::IntrusivePtr_t<travo::IPEndpoint_t>();
  }
  void SetConnectionCore(travo::IntrusivePtr_t<travo::ITcpConnectionCore_t>) override {}
  travo::Status_t Close() override { return travo::Status_t(); }
  travo::Status_t Send(travo::IntrusivePtr_t<travo::IBuffer_t>) override { return travo::GoodCallAgain; }
  travo::Status_t SendMany(travo::IntrusivePtr_t<travo::IBuffer_t>*, uint32_t count, uint32_t& done) override
  {
    // Reports all buffers as taken, so the caller has none left over to offer again.
    done = count;
    return travo::GoodCallAgain;
  }
  travo::Status_t Receive(travo::IBuffer_t&) override { return travo::Status_t(); }
  void RequestDataAvailableNotification() override {}
  void RequestNetworkReadyNotification() override {}
};

}  // namespace travo_test

#endif
