#ifndef TRAVO_TRANSPORT_CONNECTION_DIRECTOR_H
#define TRAVO_TRANSPORT_CONNECTION_DIRECTOR_H

#include <cstdint>

#include "core/actor.h"
#include "core/connection_timeout_event.h"
#include "core/state_machine_base.h"
#include "core/timer_event_adapter.h"
#include "runtime/array.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "transport/admission_book.h"
#include "transport/tcp_binary_connection.h"
#include "transport/waiting_capacity.h"

namespace travo {

class ServerConfiguration_t;

// Owns every TCP connection actor: admits or refuses each connection the network
// thread accepted, keeps the admitted ones until they report their end, and
// terminates the rest at shutdown.
//
// A new connection first waits outside the limit, in a pool many times its size, and
// waits in line for one of the limit's places once its whole Hello has arrived; its
// Hello is answered when it has one. So a crowd that connects and stays silent, or
// trickles its Hello, only churns the pool, and a client a round trip away gets its
// Hello in: the pool's deadline is the handshake deadline while it is empty and shrinks
// as it fills, never below the shortest wait, and a full pool refuses a newcomer rather
// than drop one that has waited less than that. At the limit the one in line takes the
// place of a connection whose Hello was answered more than a grace ago and that has not
// opened its channel; nobody is displaced within a round trip of its answer, and one that
// has opened its channel never is. Who waits and who gives way follows the book's rules
// (AdmissionBook_t), shares of each source address among them.
class ConnectionDirector_t : public Actor_t, private IHandshakeProbe_t {
public:
  class StateMachine_t : public StateMachineBase_t<StateMachine_t> {
  public:
    class Initial_t;
    StateMachine_t() : director(nullptr) {}
    Status_t Initialise();
    ConnectionDirector_t* director;
  };

  // The milliseconds of a clock that never goes back.
  typedef uint64_t (*TickSource_t)();

  ConnectionDirector_t();
  ~ConnectionDirector_t() override {}

  // The director needs the whole configuration: refused with BadInvalidArgument.
  Status_t Initialise(IntrusivePtr_t<IActorRegistry_t> configuration) override;
  virtual Status_t Initialise(const IntrusivePtr_t<ServerConfiguration_t>& configuration);
  Status_t ProcessEvent(EventQueueItem_t& event) override;
  // Terminates the connections in the order they were admitted, then stops.
  void Terminate() override;
  // Before Initialise: the clock the waits and graces are counted on.
  void SetTickSource(TickSource_t tickSource) { tickSource_ = tickSource; }

  // The connections that hold places of the limit, and those that wait for one.
  uint32_t ConnectionCount() const { return book_.PlacedCount(); }
  uint32_t WaitingCount() const { return book_.WaitingCount(); }

  // The least a waiting connection gets before a newcomer may take its place: a round
  // trip to a distant client, and its Hello.
  static constexpr uint32_t kShortestWaitMilliseconds = 500;
  // The least a placed connection gets after its Hello was answered before it may give
  // way: longer than any network's round trip, so that a client's next step arrives.
  static constexpr uint32_t kGraceMilliseconds = 500;

private:
  typedef IntrusiveList_t<TcpBinaryConnection_t> ConnectionList_t;

  Status_t HandleNewConnection(const IntrusivePtr_t<ITcpConnectionPlatform_t>& platform);
  Status_t HandleHello(const IActiveObject_t* connection);
  Status_t HandleTerminated(const IActiveObject_t* connection);
  // The book fits the configured limits, made again while empty when they change.
  Status_t PrepareBook();
  // Makes room in the waiting pool: those past its deadline go, and in a full pool one
  // that has had the shortest wait. admitted: false when no room was made.
  Status_t MakeRoomToWait(uint32_t source, uint64_t now, bool& admitted);
  // Gives places to those in line while places are free or someone may give way; arms
  // the timer for the next grace to end when the line must wait.
  Status_t ServeLine(uint64_t now);
  Status_t ArmTimer(uint64_t now);
  // Tells the connection of the slot to close; it is kept until its end is reported.
  Status_t Dismiss(AdmissionBook_t::Slot_t slot);
  HandshakeProgress_t Progress(const void* key) override;
  // Events name a connection as the actor it is.
  static const void* KeyOf(const TcpBinaryConnection_t* connection)
  {
    return static_cast<const IActiveObject_t*>(connection);
  }
  uint64_t Now() const { return tickSource_(); }

  StateMachine_t machine_;
  AdmissionBook_t book_;
  // By the book's slot: the connection, and the order in which it was admitted.
  Array_t<IntrusivePtr_t<TcpBinaryConnection_t>> connections_;
  Array_t<uint64_t> admitted_;
  uint64_t admissions_;
  // Told to close to make room, and no longer counted; kept until their end is
  // reported, so that shutdown still terminates them.
  ConnectionList_t displaced_;
  // Ends when the oldest grace of a placed connection does, while someone is in line.
  IntrusivePtr_t<TimerEventAdapter_t<ConnectionTimeoutEvent_t>> timer_;
  uint64_t timerDue_;
  TickSource_t tickSource_;
  IntrusivePtr_t<ServerConfiguration_t> config_;
};

}  // namespace travo

#endif
