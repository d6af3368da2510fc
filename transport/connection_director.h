#ifndef TRAVO_TRANSPORT_CONNECTION_DIRECTOR_H
#define TRAVO_TRANSPORT_CONNECTION_DIRECTOR_H

#include "core/actor.h"
#include "core/state_machine_base.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "transport/tcp_binary_connection.h"

namespace travo {

class ServerConfiguration_t;

// Owns every TCP connection actor: admits or refuses each connection the network
// thread accepted, keeps the admitted ones until they report their end, and
// terminates the rest at shutdown. At the connection limit a new connection takes the
// place of the oldest one that has not completed its handshake.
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

  uint32_t ConnectionCount() const { return connections_.Count(); }

private:
  typedef IntrusiveList_t<TcpBinaryConnection_t> ConnectionList_t;

  // Makes room for one more connection; false when every connection has completed its
  // handshake.
  Status_t Displace(bool& displaced);
  static bool RemoveConnection(ConnectionList_t& list, const IActiveObject_t* connection);

  StateMachine_t machine_;
  // Oldest first; the limit counts closing connections whose end is not yet handled.
  ConnectionList_t connections_;
  // Told to close to make room, and no longer counted; kept until their end is
  // reported, so that shutdown still terminates them.
  ConnectionList_t displaced_;
  IntrusivePtr_t<ServerConfiguration_t> config_;
};

}  // namespace travo

#endif
