#include "transport/connection_director.h"

#include <new>

#include "core/actor_start_guard.h"
#include "core/new_tcp_connection_event.h"
#include "core/server_configuration.h"
#include "core/server_state.h"
#include "core/state.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "transport/close_connection_event.h"
#include "transport/connection_terminated_event.h"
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
    if (director->connections_.Count() >= configuration.GetMaxTcpConnections()) {
      bool displaced = false;
      Status_t status = director->Displace(displaced);
      if (status.IsBad() || !displaced) {
        platform->Close();
        return status;
      }
    }
    IntrusivePtr_t<TcpBinaryConnection_t> connection(new (std::nothrow) SafeRefCount_t<TcpBinaryConnection_t>(), true);
    if (!connection.is_set()) {
      platform->Close();
      return TRAVO_REPORT("travo::ConnectionDirector_t::HandleNewTcpConnection", BadOutOfMemory);
    }
    Status_t status = connection->Initialise(director->config_, platform);
    if (status.IsBad()) return status;
    status = director->connections_.AddToTail(connection);
    // A connection the director cannot list would never be terminated at shutdown.
    if (status.IsBad()) connection->Terminate();
    return status;
  }

  Status_t OnConnectionTerminated(ConnectionTerminatedEvent_t& event) override
  {
    ConnectionDirector_t* director = Machine()->director;
    if (director == nullptr) {
      return TRAVO_REPORT("travo::ConnectionDirector_t::HandleConnectionTerminated", BadUnexpectedError);
    }
    if (!RemoveConnection(director->connections_, event.Connection().get())) {
      RemoveConnection(director->displaced_, event.Connection().get());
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
  ConnectionList_t* lists[] = {&connections_, &displaced_};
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
    ScopedPtr_t<CloseConnectionEvent_t> close(new (std::nothrow) CloseConnectionEvent_t());
    if (!close.is_set()) return TRAVO_REPORT("travo::ConnectionDirector_t::Displace", BadOutOfMemory);
    Status_t status = displaced_.AddToTail(connection);
    if (status.IsBad()) return status;
    connections_.DeleteCurrent();
    SendEvent(connection.get(), close);
    displaced = true;
    return Status_t();
  }
  return Status_t();
}

bool ConnectionDirector_t::RemoveConnection(ConnectionList_t& list, const IActiveObject_t* connection)
{
  list.ResetCurrent();
  for (IntrusivePtr_t<TcpBinaryConnection_t> entry = list.GetNext(); entry.is_set(); entry = list.GetNext()) {
    if (static_cast<const IActiveObject_t*>(entry.get()) == connection) {
      list.DeleteCurrent();
      return true;
    }
  }
  return false;
}

}  // namespace travo
