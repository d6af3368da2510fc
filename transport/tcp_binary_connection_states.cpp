// The states of a TCP connection and what each does with the events it accepts.
#include "core/transition.h"
#include "runtime/trace.h"
#include "transport/acknowledge_hello_event.h"
#include "transport/channel_assigned_event.h"
#include "transport/channel_closed_event.h"
#include "transport/channel_send_event.h"
#include "transport/close_connection_event.h"
#include "transport/connection_closed_event.h"
#include "transport/connection_error_event.h"
#include "transport/data_available_event.h"
#include "transport/director_send_event.h"
#include "transport/message_received_event.h"
#include "transport/network_ready_event.h"
#include "transport/tcp_binary_connection.h"

namespace travo {

namespace {

typedef TcpBinaryConnection_t::StateMachine_t Machine_t;

}  // namespace

// Every handler needs the connection behind its machine; a machine without one is a
// programming error reported as BadUnexpectedError.
#define TRAVO_CONNECTION_OR_FAIL(name)                                 \
  TcpBinaryConnection_t* connection = Machine()->connection;          \
  if (connection == nullptr) return TRAVO_REPORT(name, BadUnexpectedError)

// What the connection's states share: the four events that end a connection without
// an Error message, and the way a protocol failure is answered. The failing status
// itself goes on to the actor framework.
class TcpBinaryConnection_t::StateMachine_t::Common_t : public State_t<Machine_t> {
public:
  explicit Common_t(Machine_t* machine) : State_t(machine) {}

  Status_t OnClose(CloseConnectionEvent_t&) override { return Close(); }
  Status_t OnError(ConnectionErrorEvent_t&) override { return Close(); }
  Status_t OnClosed(ConnectionClosedEvent_t&) override { return Close(); }
  Status_t OnTimeout(ConnectionTimeoutEvent_t&) override { return Close(); }

protected:
  Status_t Close()
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Close");
    return Transition_t<Machine_t, Machine_t::Closed_t>(Machine()).Execute();
  }
  // Runs after the state may be gone: touches nothing of it.
  static Status_t Fail(Machine_t* machine, Status_t failure);
};

class TcpBinaryConnection_t::StateMachine_t::AwaitingHello_t : public Common_t {
public:
  explicit AwaitingHello_t(Machine_t* machine) : Common_t(machine) {}

  Status_t Enter() override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::AwaitingHello_t::Enter");
    return connection->EnterAwaitingHello();
  }

  Status_t OnDataAvailable(DataAvailableEvent_t&) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::AwaitingHello_t::OnDataAvailable");
    Machine_t* machine = Machine();
    connection->RestartTimer();
    bool complete = false;
    bool placing = false;
    Status_t status = connection->ProcessHello(complete, placing);
    if (status.IsBad()) return Fail(machine, status);
    if (!complete) return Status_t();
    if (placing) return Transition_t<Machine_t, Machine_t::AwaitingPlace_t>(machine).Execute();
    return Acknowledge(machine);
  }

  // The Acknowledge, then the messages that follow it.
  static Status_t Acknowledge(Machine_t* machine)
  {
    bool pending = false;
    Status_t status = machine->connection->SendAcknowledge(pending);
    if (status.IsBad()) return Fail(machine, status);
    if (!pending) return Transition_t<Machine_t, Machine_t::Active_t>(machine).Execute();
    return Transition_t<Machine_t, Machine_t::SendingAcknowledge_t>(machine).Execute();
  }
};

// The whole Hello has come and the director decides: a place, and the Acknowledge, or
// the close. Nothing more is read meanwhile; what the client sends waits in its socket.
class TcpBinaryConnection_t::StateMachine_t::AwaitingPlace_t : public Common_t {
public:
  explicit AwaitingPlace_t(Machine_t* machine) : Common_t(machine) {}

  Status_t OnAcknowledgeHello(AcknowledgeHelloEvent_t&) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::AwaitingPlace_t::OnAcknowledgeHello");
    return AwaitingHello_t::Acknowledge(Machine());
  }
};

class TcpBinaryConnection_t::StateMachine_t::SendingAcknowledge_t : public Common_t {
public:
  explicit SendingAcknowledge_t(Machine_t* machine) : Common_t(machine) {}

  Status_t OnNetworkReady(NetworkReadyEvent_t&) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::SendingAcknowledge_t::OnNetworkReady");
    Machine_t* machine = Machine();
    bool pending = false;
    Status_t status = connection->ResumeSending(pending);
    if (status.IsBad()) return Fail(machine, status);
    if (pending) return Status_t();
    return Transition_t<Machine_t, Machine_t::Active_t>(machine).Execute();
  }
};

class TcpBinaryConnection_t::StateMachine_t::Active_t : public Common_t {
public:
  explicit Active_t(Machine_t* machine) : Common_t(machine) {}

  Status_t Enter() override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Active_t::Enter");
    return connection->RequestDataAvailable();
  }

  Status_t OnChannelAttached(ChannelAssignedEvent_t& event) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Active_t::OnChannelAttached");
    return connection->AttachChannel(event.Channel());
  }

  Status_t OnChannelClosed(ChannelClosedEvent_t&) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Active_t::OnChannelClosed");
    connection->channel_.reset();
    return Status_t();
  }

  Status_t OnSendAndClose(DirectorSendEvent_t& event) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Active_t::OnSendAndClose");
    return connection->CloseWithError(event.GetStatus());
  }

  Status_t OnCloseConnection(ChannelSendEvent_t& event) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Active_t::OnCloseConnection");
    return connection->CloseWithError(event.GetStatus());
  }

  // A chunk handed over as an event (by a channel that was given no stream), to be
  // written after those before it.
  Status_t OnMessageChunk(MessageReceivedEvent_t& event) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Active_t::OnMessageChunk");
    Machine_t* machine = Machine();
    connection->RestartTimer();
    Status_t status = connection->SendOutgoing(event.Buffer());
    if (status.IsBad()) return Fail(machine, status);
    return Status_t();
  }

  // The channel's own chunks count as traffic without restarting the timer for each.
  Status_t OnTimeout(ConnectionTimeoutEvent_t&) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Active_t::OnTimeout");
    bool closing = true;
    Status_t status = connection->CheckIdle(closing);
    if (!closing) return status;
    return Close();
  }

  Status_t OnNetworkReady(NetworkReadyEvent_t&) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Active_t::OnNetworkReady");
    bool pending = false;
    Status_t status = connection->ResumeSending(pending);
    if (status.IsGood()) return status;
    Status_t closing = connection->GoToClosed();
    return closing.IsBad() ? closing : status;
  }

  Status_t OnDataAvailable(DataAvailableEvent_t&) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Active_t::OnDataAvailable");
    Machine_t* machine = Machine();
    connection->RestartTimer();
    Status_t status = connection->ProcessMessage();
    if (status.IsBad()) return Fail(machine, status);
    return Status_t();
  }

  // The platform has closed the socket itself: nothing is left to close there.
  Status_t OnClosed(ConnectionClosedEvent_t&) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Active_t::OnClosed");
    if (connection->core_.is_set()) connection->core_->ReleasePlatform();
    connection->core_.reset();
    return Close();
  }
};

class TcpBinaryConnection_t::StateMachine_t::Closing_t : public Common_t {
public:
  explicit Closing_t(Machine_t* machine) : Common_t(machine) {}

  Status_t OnNetworkReady(NetworkReadyEvent_t&) override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Closing_t::OnNetworkReady");
    return connection->ContinueClosing();
  }
};

class TcpBinaryConnection_t::StateMachine_t::Closed_t : public State_t<Machine_t> {
public:
  explicit Closed_t(Machine_t* machine) : State_t(machine) {}

  Status_t Enter() override
  {
    TRAVO_CONNECTION_OR_FAIL("travo::TcpBinaryConnection_t::StateMachine_t::Closed_t::Enter");
    return connection->EnterClosed();
  }
};

Status_t TcpBinaryConnection_t::StateMachine_t::Common_t::Fail(Machine_t* machine, Status_t failure)
{
  Status_t closing = machine->connection->CloseWithError(failure);
  if (closing.IsBad()) return closing;
  // A peer that closes its end is the normal end of a connection, not a fault for the
  // application's listener.
  return failure == BadConnectionClosed ? Status_t() : failure;
}

// The Error takes the place of whatever the peer has not begun to receive. When the
// socket cannot take it at once the connection waits in Closing_t; once the Error is
// written, or has had one more chance, the platform is asked to close.
Status_t TcpBinaryConnection_t::CloseWithError(Status_t error)
{
  if (core_.is_set()) {
    bool pending = false;
    Status_t status = SendError(error, pending);
    if (status.IsGood() && pending) {
      return Transition_t<StateMachine_t, StateMachine_t::Closing_t>(&machine_).Execute();
    }
  }
  return GoToClosed();
}

// A chunk the peer had begun to receive is finished first; the Error itself gets one
// more chance once it has been reached.
Status_t TcpBinaryConnection_t::ContinueClosing()
{
  bool lastChance = stream_.is_set() && stream_->IsWritingLast();
  bool pending = false;
  Status_t status = ResumeSending(pending);
  if (status.IsGood() && pending && !lastChance) return Status_t();
  return GoToClosed();
}

Status_t TcpBinaryConnection_t::GoToClosed()
{
  return Transition_t<StateMachine_t, StateMachine_t::Closed_t>(&machine_).Execute();
}

Status_t TcpBinaryConnection_t::StateMachine_t::Initialise()
{
  return EnterInitialState<AwaitingHello_t>("travo::TcpBinaryConnection_t::StateMachine_t::Initialise");
}

}  // namespace travo
