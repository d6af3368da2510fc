#include "transport/connection_director.h"

#include <new>

#include "core/actor_start_guard.h"
#include "core/new_tcp_connection_event.h"
#include "core/server_configuration.h"
#include "core/server_state.h"
#include "core/state.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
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
    if (director->connections_.Count() >= configuration.GetMaxTcpConnections() ||
        configuration.GetServerState() != ServerState::Running) {
      platform->Close();
      return Status_t();
    }
    IntrusivePtr_t<TcpBinaryConnection_t> connection(new (std::nothrow) SafeRefCount_t<TcpBinaryConnection_t>(), true);
    if (!connection.is_set()) {
      platform->Close();
      return TRAVO_REPORT("travo::ConnectionDirector_t::HandleNewTcpConnection", BadOutOfMemory);
    }
    Status_t status = connection->Initialise(director->config_, platform);
    if (status.IsBad()) return status;
    status = director->connections_.AddToTail(IntrusivePtr_t<IActiveObject_t>(connection.get()));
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
    director->connections_.Remove(event.Connection().get());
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
  while (connections_.Count() > 0) {
    IntrusivePtr_t<IActiveObject_t> connection = connections_.GetFirst();
    connections_.DeleteFirst();
    if (connection.is_set()) connection->Terminate();
  }
  Stop();
}

}  // namespace travo
