#ifndef TRAVO_TRANSPORT_CONNECTION_DIRECTOR_H
#define TRAVO_TRANSPORT_CONNECTION_DIRECTOR_H

#include "core/actor.h"
#include "core/state_machine_base.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "transport/tcp_binary_connection.h"
#include "transport/waiting_capacity.h"

namespace travo {

class ServerConfiguration_t;

// Owns every TCP connection actor: admits or refuses each connection the network
// thread accepted, keeps the admitted ones until they report their end, and
// terminates the rest at shutdown.
//
// A new connection first waits outside the limit, in a pool many times its size, and
// takes one of the limit's places once its whole Hello has arrived. So a crowd that
// connects and stays silent, or trickles its Hello, only churns the pool, and a client a
// round trip away gets its Hello in: the pool's deadline is the handshake deadline while
// it is empty and shrinks as it fills, never below the shortest wait, and a full pool
// refuses a newcomer rather than drop one that has waited less than that. At the limit a
// connection with its Hello takes the place of the oldest one that has not completed its
// handshake; one that has opened its channel is never displaced.
class ConnectionDirector_t : public Actor_t {
public:
  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    class Initial_t;
    StateMachine_t() : director(nullptr) {}
    Status_t Initialise();
    ConnectionDirector_t* director;
  };

  ConnectionDirector_t() {}
  ~ConnectionDirector_t() override {}

  // The director needs the whole configuration: refused with BadInvalidArgument.
  Status_t Initialise(IntrusivePtr_t<IActorRegistry_t> configuration) override;
  virtual Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration);
  Status_t ProcessEvent(EventQueueItem_t& event) override;
  // Terminates the connections in the order they were admitted, then stops.
  void Terminate() override;

  // The connections that hold places of the limit, and those that wait for their Hello.
  uint32_t ConnectionCount() const { return connections_.Count(); }
  uint32_t WaitingCount() const { return waiting_.Count(); }

  // The least a waiting connection gets before a newcomer may take its place: a round
  // trip to a distant client, and its Hello.
  static constexpr uint32_t kShortestWaitMilliseconds = 500;

private:
  typedef IntrusiveList_t<TcpBinaryConnection_t> ConnectionList_t;

  // Makes room for one more connection; false when every connection has completed its
  // handshake.
  Status_t Displace(bool& displaced);
  // Makes room in the waiting pool: those past its deadline go, and in a full pool the
  // oldest, once it has had the shortest wait. admitted: false when no room was made.
  Status_t MakeRoomToWait(bool& admitted);
  // A connection at its Hello: moved from the pool to a place of the limit, or closed.
  Status_t Place(const IActiveObject_t* connection);
  // Tells the connection to close; it is kept until its end is reported.
  Status_t Dismiss(const IntrusivePtr_t<TcpBinaryConnection_t>& connection);
  static IntrusivePtr_t<TcpBinaryConnection_t> TakeConnection(ConnectionList_t& list,
                                                             const IActiveObject_t* connection);

  StateMachine_t machine_;
  // Oldest first; the limit counts closing connections whose end is not yet handled.
  ConnectionList_t connections_;
  // Waiting for their whole Hello, oldest first.
  ConnectionList_t waiting_;
  // Told to close to make room, and no longer counted; kept until their end is
  // reported, so that shutdown still terminates them.
  ConnectionList_t displaced_;
  IntrusivePtr_t<ServerConfiguration_t> config_;
};

}  // namespace travo

#endif
