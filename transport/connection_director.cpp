#include "transport/connection_director.h"

#include <new>

#include "core/actor_start_guard.h"
#include "core/new_tcp_connection_event.h"
#include "core/server_configuration.h"
#include "core/server_state.h"
#include "core/state.h"
#include "platform/clock.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "transport/close_connection_event.h"
#include "transport/connection_terminated_event.h"
#include "transport/handshake_deadline.h"
#include "transport/hello_received_event.h"
#include "transport/tcp_binary_connection.h"

namespace travo {

class ConnectionDirector_t::StateMachine_t::Initial_t : public State_t<StateMachine_t> {
public:
  explicit Initial_t(StateMachine_t* machine) : State_t(machine) {}

  // A refused connection is closed before any of its bytes are read: no Error, no trace.
  Status_t OnNewTcpConnection(NewTcpConnectionEvent_t& event) override
  {
    ConnectionDirector_t* director = Machine()->director;
    if (director == nullptr || !director->config_.is_set()) {
      return TRAVO_REPORT("travo::ConnectionDirector_t::HandleNewTcpConnection", BadUnexpectedError);
    }
    IntrusivePtr_t<ITcpConnectionPlatform_t> platform = event.Connection();
    if (!platform.is_set()) {
      return TRAVO_REPORT("travo::ConnectionDirector_t::HandleNewTcpConnection", BadUnexpectedError);
    }
    ServerConfiguration_t& configuration = *director->config_;
    if (configuration.GetServerState() != ServerState::Running) {
      platform->Close();
      return Status_t();
    }
    bool admitted = false;
    Status_t status = director->MakeRoomToWait(admitted);
    if (status.IsBad() || !admitted) {
      platform->Close();
      return status;
    }
    IntrusivePtr_t<TcpBinaryConnection_t> connection(new (std::nothrow) SafeRefCount_t<TcpBinaryConnection_t>(), true);
    if (!connection.is_set()) {
      platform->Close();
      return TRAVO_REPORT("travo::ConnectionDirector_t::HandleNewTcpConnection", BadOutOfMemory);
    }
    status = connection->Initialise(director->config_, platform);
    if (status.IsBad()) return status;
    status = director->waiting_.AddToTail(connection);
    // A connection the director cannot list would never be terminated at shutdown.
    if (status.IsBad()) connection->Terminate();
    return status;
  }

  Status_t OnHelloReceived(HelloReceivedEvent_t& event) override
  {
    ConnectionDirector_t* director = Machine()->director;
    if (director == nullptr || !director->config_.is_set()) {
      return TRAVO_REPORT("travo::ConnectionDirector_t::HandleHelloReceived", BadUnexpectedError);
    }
    return director->Place(event.Connection().get());
  }

  Status_t OnConnectionTerminated(ConnectionTerminatedEvent_t& event) override
  {
    ConnectionDirector_t* director = Machine()->director;
    if (director == nullptr) {
      return TRAVO_REPORT("travo::ConnectionDirector_t::HandleConnectionTerminated", BadUnexpectedError);
    }
    ConnectionList_t* lists[] = {&director->connections_, &director->waiting_, &director->displaced_};
    for (ConnectionList_t* list : lists) {
      if (TakeConnection(*list, event.Connection().get()).is_set()) break;
    }
    return Status_t();
  }
};

Status_t ConnectionDirector_t::StateMachine_t::Initialise()
{
  return EnterInitialState<Initial_t>("travo::ConnectionDirector_t::StateMachine_t::Initialise");
}

Status_t ConnectionDirector_t::Initialise(IntrusivePtr_t<IActorRegistry_t>)
{
  return TRAVO_REPORT("travo::ConnectionDirector_t::Initialise", BadInvalidArgument);
}

Status_t ConnectionDirector_t::Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration)
{
  ActorStartGuard_t guard(this);
  config_ = configuration;
  Status_t status = Actor_t::Initialise(IntrusivePtr_t<IActorRegistry_t>(configuration.get()));
  if (status.IsBad()) return status;
  machine_.director = this;
  return machine_.Initialise();
}

Status_t ConnectionDirector_t::ProcessEvent(EventQueueItem_t& event) { return machine_.ProcessEvent(event); }

void ConnectionDirector_t::Terminate()
{
  ConnectionList_t* lists[] = {&connections_, &waiting_, &displaced_};
  for (ConnectionList_t* list : lists) {
    while (list->Count() > 0) {
      IntrusivePtr_t<TcpBinaryConnection_t> connection = list->GetFirst();
      list->DeleteFirst();
      if (connection.is_set()) connection->Terminate();
    }
  }
  Stop();
}

// Peers that never finish their handshake must not hold the connection limit against
// the clients that do.
Status_t ConnectionDirector_t::Displace(bool& displaced)
{
  displaced = false;
  connections_.ResetCurrent();
  for (IntrusivePtr_t<TcpBinaryConnection_t> connection = connections_.GetNext(); connection.is_set();
       connection = connections_.GetNext()) {
    if (connection->HandshakeComplete()) continue;
    connections_.DeleteCurrent();
    displaced = true;
    return Dismiss(connection);
  }
  return Status_t();
}

Status_t ConnectionDirector_t::MakeRoomToWait(bool& admitted)
{
  admitted = false;
  const uint32_t capacity = WaitingCapacity(config_->GetMaxTcpConnections());
  if (capacity == 0) return Status_t();
  const uint64_t longest = HandshakeDeadline(*config_);
  const uint64_t now = PlatformGetTickCount();
  for (IntrusivePtr_t<TcpBinaryConnection_t> oldest = waiting_.GetFirst(); oldest.is_set();
       oldest = waiting_.GetFirst()) {
    // The deadline falls from the handshake deadline, with an empty pool, to the
    // shortest wait, with a full one.
    const uint64_t room = capacity > waiting_.Count() ? capacity - waiting_.Count() : 0;
    uint64_t deadline = longest * room / capacity;
    if (deadline < kShortestWaitMilliseconds) deadline = kShortestWaitMilliseconds;
    const uint64_t start = oldest->StartTick();
    if (now < start || now - start < deadline) break;
    waiting_.DeleteFirst();
    Status_t status = Dismiss(oldest);
    if (status.IsBad()) return status;
  }
  admitted = waiting_.Count() < capacity;
  return Status_t();
}

Status_t ConnectionDirector_t::Place(const IActiveObject_t* arrived)
{
  // Not waiting any more: dismissed already, or placed before.
  IntrusivePtr_t<TcpBinaryConnection_t> connection = TakeConnection(waiting_, arrived);
  if (!connection.is_set()) return Status_t();
  if (connections_.Count() >= config_->GetMaxTcpConnections()) {
    bool displaced = false;
    Status_t status = Displace(displaced);
    if (status.IsBad() || !displaced) {
      Status_t dismissed = Dismiss(connection);
      return status.IsBad() ? status : dismissed;
    }
  }
  Status_t status = connections_.AddToTail(connection);
  // A connection the director cannot list would never be terminated at shutdown.
  if (status.IsBad()) connection->Terminate();
  return status;
}

Status_t ConnectionDirector_t::Dismiss(const IntrusivePtr_t<TcpBinaryConnection_t>& connection)
{
  ScopedPtr_t<CloseConnectionEvent_t> close(new (std::nothrow) CloseConnectionEvent_t());
  if (!close.is_set()) {
    connection->Terminate();
    return TRAVO_REPORT("travo::ConnectionDirector_t::Dismiss", BadOutOfMemory);
  }
  Status_t status = displaced_.AddToTail(connection);
  if (status.IsBad()) {
    connection->Terminate();
    return status;
  }
  SendEvent(connection.get(), close);
  return Status_t();
}

IntrusivePtr_t<TcpBinaryConnection_t> ConnectionDirector_t::TakeConnection(ConnectionList_t& list,
                                                                          const IActiveObject_t* connection)
{
  list.ResetCurrent();
  for (IntrusivePtr_t<TcpBinaryConnection_t> entry = list.GetNext(); entry.is_set(); entry = list.GetNext()) {
    if (static_cast<const IActiveObject_t*>(entry.get()) == connection) {
      list.DeleteCurrent();
      return entry;
    }
  }
  return IntrusivePtr_t<TcpBinaryConnection_t>();
}

}  // namespace travo
