/*
 * Runs connection admission as an actor: events enter through ProcessEvent, and the state
 * machine's handlers pass them to the director's Handle methods. A new connection is entered in
 * the book as waiting; its Hello puts it in line, and ServeLine turns those in line into placed
 * ones, dismissing others when the places are full. The book, connections_ and admitted_ share one
 * slot number and must change together. A dismissed connection leaves its slot at once and stays
 * in displaced_ until it reports its end. Initialise must succeed before events can be handled.
 */
#include "transport/connection_director.h"

#include <algorithm>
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
#include "transport/acknowledge_hello_event.h"
#include "transport/close_connection_event.h"
#include "transport/connection_terminated_event.h"
#include "transport/handshake_deadline.h"
#include "transport/hello_received_event.h"
#include "transport/tcp_binary_connection.h"

namespace travo {

typedef AdmissionBook_t::Slot_t Slot_t;

// The state entered at start, and no handler here leaves it. Each handler checks the director
// pointer first, because it stays null until the director's Initialise has set it.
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
    return director->HandleNewConnection(platform);
  }

  // The connection is handed on as a bare pointer that HandleHello only compares with the book's
  // keys, so one already dismissed does no harm here.
  Status_t OnHelloReceived(HelloReceivedEvent_t& event) override
  {
    ConnectionDirector_t* director = Machine()->director;
    if (director == nullptr || !director->config_.is_set()) {
      return TRAVO_REPORT("travo::ConnectionDirector_t::HandleHelloReceived", BadUnexpectedError);
    }
    return director->HandleHello(event.Connection().get());
  }

  // Does not ask for config_ as the handlers above do: neither HandleTerminated nor ServeLine
  // reads it.
  Status_t OnConnectionTerminated(ConnectionTerminatedEvent_t& event) override
  {
    ConnectionDirector_t* director = Machine()->director;
    if (director == nullptr) {
      return TRAVO_REPORT("travo::ConnectionDirector_t::HandleConnectionTerminated", BadUnexpectedError);
    }
    return director->HandleTerminated(event.Connection().get());
  }

  // A placed connection's grace has ended while someone waits in line.
  Status_t OnTimeout(ConnectionTimeoutEvent_t&) override
  {
    ConnectionDirector_t* director = Machine()->director;
    if (director == nullptr) return TRAVO_REPORT("travo::ConnectionDirector_t::HandleTimeout", BadUnexpectedError);
    // The spent timer is forgotten before the line is served, or ArmTimer could take it for one
    // still running and arm no other.
    director->timerDue_ = 0;
    if (director->timer_.is_set()) director->timer_->Stop();
    director->timer_.reset();
    return director->ServeLine(director->Now());
  }
};

Status_t ConnectionDirector_t::StateMachine_t::Initialise()
{
  return EnterInitialState<Initial_t>("travo::ConnectionDirector_t::StateMachine_t::Initialise");
}

ConnectionDirector_t::ConnectionDirector_t() : admissions_(0), timerDue_(0), tickSource_(&PlatformGetTickCount) {}

Status_t ConnectionDirector_t::Initialise(IntrusivePtr_t<IActorRegistry_t>)
{
  return TRAVO_REPORT("travo::ConnectionDirector_t::Initialise", BadInvalidArgument);
}

// The configuration serves the base class as its actor registry too. The machine gets its director
// before it enters its first state, and only once the base has started.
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
  if (timer_.is_set()) timer_->Stop();
  timer_.reset();
  // In the order of admission; the book keeps them by slot.
  const uint32_t slots = book_.SlotCount();
  Array_t<uint32_t> order;
  if (order.Initialise(static_cast<int32_t>(book_.Count())).IsGood()) {
    uint32_t n = 0;
    for (uint32_t slot = 0; slot < slots && n < uint32_t(order.Size()); ++slot) {
      if (book_.IsUsed(slot)) order[n++] = slot;
    }
    std::sort(order.Value(), order.Value() + n, [this](uint32_t a, uint32_t b) { return admitted_[a] < admitted_[b]; });
    for (uint32_t i = 0; i < n; ++i) {
      IntrusivePtr_t<TcpBinaryConnection_t> connection;
      // The connection is taken out of its slot and the book before it is terminated, so the loop
      // below passes over slots already dealt with.
      connection.swap(connections_[order[i]]);
      book_.Remove(order[i]);
      if (connection.is_set()) connection->Terminate();
    }
  }
  // Whatever the order could not be made for.
  for (uint32_t slot = 0; slot < slots; ++slot) {
    if (!book_.IsUsed(slot)) continue;
    IntrusivePtr_t<TcpBinaryConnection_t> connection;
    connection.swap(connections_[slot]);
    book_.Remove(slot);
    if (connection.is_set()) connection->Terminate();
  }
  // Dismissed connections are in no slot, so neither loop above reaches them.
  while (displaced_.Count() > 0) {
    IntrusivePtr_t<TcpBinaryConnection_t> connection = displaced_.GetFirst();
    displaced_.DeleteFirst();
    if (connection.is_set()) connection->Terminate();
  }
  Stop();
}

// Both arrays are sized by the book's slot count, so that every slot it hands out is a valid index
// in them. They are made again only while the book is empty, as a new size would not fit the slots
// in use.
Status_t ConnectionDirector_t::PrepareBook()
{
  const uint32_t places = config_->GetMaxTcpConnections();
  const uint32_t waiting = WaitingCapacity(places);
  if (book_.IsInitialised() && book_.Places() == places && book_.WaitingCapacity() == waiting) return Status_t();
  // Limits changed while connections are kept: the old ones hold until the book empties.
  if (book_.Count() != 0) return Status_t();
  Status_t status = book_.Initialise(places, waiting);
  if (status.IsGood()) status = connections_.Initialise(static_cast<int32_t>(book_.SlotCount()));
  if (status.IsGood()) status = admitted_.Initialise(static_cast<int32_t>(book_.SlotCount()));
  if (status.IsBad()) {
    // Without its arrays the book must hand out no slots. Emptied to zero limits, it also fails
    // the comparison above next time, so other limits are tried again.
    book_.Initialise(0, 0);
    return TRAVO_REPORT("travo::ConnectionDirector_t::HandleNewTcpConnection", status.Value());
  }
  return Status_t();
}

// An ordinary refusal closes the platform connection and returns a good status; a bad status means
// that something failed.
Status_t ConnectionDirector_t::HandleNewConnection(const IntrusivePtr_t<ITcpConnectionPlatform_t>& platform)
{
  ServerConfiguration_t& configuration = *config_;
  if (configuration.GetServerState() != ServerState::Running) {
    platform->Close();
    return Status_t();
  }
  Status_t status = PrepareBook();
  // Besides refusing everyone when there is no pool, this keeps the division by the capacity in
  // MakeRoomToWait from meeting zero.
  if (status.IsBad() || book_.WaitingCapacity() == 0) {
    platform->Close();
    return status;
  }
  IntrusivePtr_t<IPEndpoint_t> endpoint = platform->GetRemoteEndpoint();
  // Connections without a known remote endpoint all count as one source, 0.
  const uint32_t source = endpoint.is_set() ? endpoint->GetAddressValue() : 0;
  const uint64_t now = Now();
  bool admitted = false;
  status = MakeRoomToWait(source, now, admitted);
  if (status.IsBad() || !admitted) {
    platform->Close();
    return status;
  }
  IntrusivePtr_t<TcpBinaryConnection_t> connection(new (std::nothrow) SafeRefCount_t<TcpBinaryConnection_t>(), true);
  if (!connection.is_set()) {
    platform->Close();
    return TRAVO_REPORT("travo::ConnectionDirector_t::HandleNewTcpConnection", BadOutOfMemory);
  }
  status = connection->Initialise(config_, platform);
  if (status.IsBad()) return status;
  const Slot_t slot = book_.AddWaiting(KeyOf(connection.get()), source, now);
  // A connection the director cannot keep would never be terminated at shutdown.
  if (slot == AdmissionBook_t::kNoSlot) {
    connection->Terminate();
    return TRAVO_REPORT("travo::ConnectionDirector_t::HandleNewTcpConnection", BadUnexpectedError);
  }
  connections_[slot] = connection;
  admitted_[slot] = ++admissions_;
  return Status_t();
}

Status_t ConnectionDirector_t::HandleHello(const IActiveObject_t* connection)
{
  // Not waiting any more: dismissed already.
  const Slot_t slot = book_.Find(connection);
  if (slot == AdmissionBook_t::kNoSlot || book_.IsPlaced(slot)) return Status_t();
  const uint64_t now = Now();
  // The time given here is the one ServeLine then works with, so the step and the ranking that
  // follows agree on the clock.
  book_.HelloReceived(slot, now);
  return ServeLine(now);
}

// An end is reported either by a connection that still has a slot or by a dismissed one in
// displaced_. One found in neither is ignored.
Status_t ConnectionDirector_t::HandleTerminated(const IActiveObject_t* connection)
{
  const Slot_t slot = book_.Find(connection);
  if (slot == AdmissionBook_t::kNoSlot) {
    displaced_.ResetCurrent();
    for (IntrusivePtr_t<TcpBinaryConnection_t> entry = displaced_.GetNext(); entry.is_set();
         entry = displaced_.GetNext()) {
      if (KeyOf(entry.get()) == connection) {
        displaced_.DeleteCurrent();
        break;
      }
    }
    return Status_t();
  }
  // Read before Remove gives up the slot. Only the end of a placed connection frees a place, so
  // only then is the line served.
  const bool placed = book_.IsPlaced(slot);
  connections_[slot].reset();
  book_.Remove(slot);
  return placed ? ServeLine(Now()) : Status_t();
}

Status_t ConnectionDirector_t::MakeRoomToWait(uint32_t source, uint64_t now, bool& admitted)
{
  admitted = false;
  const uint32_t capacity = book_.WaitingCapacity();
  const uint64_t longest = HandshakeDeadline(*config_);
  for (Slot_t oldest = book_.OldestWithoutHello(*this); oldest != AdmissionBook_t::kNoSlot;
       oldest = book_.OldestWithoutHello(*this)) {
    // The deadline falls from the handshake deadline, with an empty pool, to the
    // shortest wait, with a full one.
    const uint64_t room = capacity > book_.WaitingCount() ? capacity - book_.WaitingCount() : 0;
    // With a longest wait of 10000 and a capacity of 100, 75 waiting leave room for 25 and give
    // 2500 ms; 98 waiting would give 200 ms, which is raised to 500. It is worked out anew each
    // round, since every dismissal leaves more room and so lengthens the deadline.
    uint64_t deadline = longest * room / capacity;
    if (deadline < kShortestWaitMilliseconds) deadline = kShortestWaitMilliseconds;
    const uint64_t start = book_.LastStep(oldest);
    // A start later than now would wrap the unsigned difference into a huge wait, so it is tested
    // first.
    if (now < start || now - start < deadline) break;
    Status_t status = Dismiss(oldest);
    if (status.IsBad()) return status;
  }
  if (book_.WaitingCount() >= capacity) {
    const Slot_t giving = book_.WaitingToGiveWay(source, now, kShortestWaitMilliseconds, *this);
    // Nobody may give way yet: admitted stays false with a good status, and the caller refuses the
    // newcomer.
    if (giving == AdmissionBook_t::kNoSlot) return Status_t();
    Status_t status = Dismiss(giving);
    if (status.IsBad()) return status;
  }
  admitted = book_.WaitingCount() < capacity;
  return Status_t();
}

// Each round places one connection, after dismissing another if no place is free, so the placed
// count does not grow past the limit here.
Status_t ConnectionDirector_t::ServeLine(uint64_t now)
{
  for (Slot_t next = book_.NextInLine(); next != AdmissionBook_t::kNoSlot; next = book_.NextInLine()) {
    if (book_.PlacedCount() >= book_.Places()) {
      const Slot_t giving = book_.PlacedToGiveWay(book_.Source(next), now, kGraceMilliseconds, *this);
      if (giving == AdmissionBook_t::kNoSlot) return ArmTimer(now);
      Status_t status = Dismiss(giving);
      if (status.IsBad()) return status;
    }
    // Made before the place is given: if memory runs out, the connection is still in line and not
    // placed without an answer.
    ScopedPtr_t<AcknowledgeHelloEvent_t> acknowledge(new (std::nothrow) AcknowledgeHelloEvent_t());
    if (!acknowledge.is_set()) return TRAVO_REPORT("travo::ConnectionDirector_t::ServeLine", BadOutOfMemory);
    book_.Place(next, now);
    SendEvent(connections_[next].get(), acknowledge);
  }
  return Status_t();
}

Status_t ConnectionDirector_t::ArmTimer(uint64_t now)
{
  uint64_t at = 0;
  // Every place is held by an open channel: only an end frees one.
  if (!book_.NextGraceEnd(kGraceMilliseconds, *this, at)) return Status_t();
  // A timer due no later than this is kept; when it fires, ServeLine runs again and arms the next
  // one if needed.
  if (timer_.is_set() && timerDue_ != 0 && timerDue_ <= at) return Status_t();
  IntrusivePtr_t<ITimerProvider_t> provider = TimerProvider();
  if (!provider.is_set()) return TRAVO_REPORT("travo::ConnectionDirector_t::ArmTimer", BadUnexpectedError);
  IntrusivePtr_t<TimerEventAdapter_t<ConnectionTimeoutEvent_t>> timer(
      new (std::nothrow) SafeRefCount_t<TimerEventAdapter_t<ConnectionTimeoutEvent_t>>(), true);
  if (!timer.is_set()) return TRAVO_REPORT("travo::ConnectionDirector_t::ArmTimer", BadOutOfMemory);
  // A grace ending at 1500 gives 300 ms at 1200; one already over gives 1 ms.
  const uint64_t delay = at > now ? at - now : 1;
  Status_t status = timer->Start(provider.get(), false, static_cast<uint32_t>(delay), this);
  if (status.IsBad()) {
    timer->Stop();
    return status;
  }
  // The old timer is stopped only once the new one runs, so a failed start leaves the old one in
  // force.
  if (timer_.is_set()) timer_->Stop();
  timer_ = timer;
  timerDue_ = at;
  return Status_t();
}

// The slot is free on return, even on failure, so callers can count on the room before the
// connection has ended. When the close event or the list entry cannot be made, the connection is
// terminated directly instead.
Status_t ConnectionDirector_t::Dismiss(Slot_t slot)
{
  IntrusivePtr_t<TcpBinaryConnection_t> connection;
  connection.swap(connections_[slot]);
  book_.Remove(slot);
  if (!connection.is_set()) return Status_t();
  ScopedPtr_t<CloseConnectionEvent_t> close(new (std::nothrow) CloseConnectionEvent_t());
  if (!close.is_set()) {
    connection->Terminate();
    return TRAVO_REPORT("travo::ConnectionDirector_t::Dismiss", BadOutOfMemory);
  }
  // Listed before the event is sent, so that HandleTerminated finds it however soon the end is
  // reported.
  Status_t status = displaced_.AddToTail(connection);
  if (status.IsBad()) {
    connection->Terminate();
    return status;
  }
  SendEvent(connection.get(), close);
  return Status_t();
}

// Only keys of connections the director holds are ranked.
HandshakeProgress_t ConnectionDirector_t::Progress(const void* key)
{
  // Undoes KeyOf step by step. The key was made from the IActiveObject_t pointer, and a direct
  // cast to the connection type could give another address.
  return static_cast<const TcpBinaryConnection_t*>(static_cast<const IActiveObject_t*>(key))->Progress();
}

}  // namespace travo
