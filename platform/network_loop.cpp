#include "platform/network_loop.h"

#include <chrono>
#include <ctime>
#include <new>

#include "platform/clock.h"
#include "platform/network_loop_timing.h"
#include "platform/thread_pool.h"
#include "platform/thread_pool_guest.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"

namespace travo {
namespace {

uint32_t TickNow() { return static_cast<uint32_t>(PlatformGetTickCount()); }

// Whether tick mark a lies at or after b, across the wrap of the 32-bit marks.
bool IsAtOrAfter(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) >= 0; }

// Microseconds from now to tick mark, or 1 when it is due: a wait is never zero.
uint64_t MicrosecondsUntil(uint32_t mark, uint32_t now)
{
  return IsAtOrAfter(now, mark) ? 1 : uint64_t(mark - now) * 1000u;
}

// A listener whose clients cannot be accepted (no free descriptor) stays ready; a
// millisecond's pause then keeps the loop from spinning.
void PauseBetweenTurns()
{
  timespec pause;
  pause.tv_sec = 0;
  pause.tv_nsec = 1000000;
  nanosleep(&pause, nullptr);
}

// Tokens of the watched sockets: the listener, a closing socket by its slot, and
// otherwise the address of the connection, which the loop's list keeps alive for as long
// as its socket is watched under it.
constexpr uint64_t kListenerToken = 1;
constexpr uint64_t kClosingTag = 1ull << 63;

constexpr uint32_t kEventsPerTurn = 64;
// Clients accepted in one turn before the connections' own events are heard again.
constexpr uint32_t kAcceptsPerTurn = 32;
// Closing sockets are tracked in a table made at the start; past this many the oldest
// gives way at once.
constexpr uint32_t kMostClosing = 4096;
// Runs this thread may make, per turn, of what the turn's notices made ready while no
// worker was awake: a request's whole chain through the actors, a few times over, and
// few enough that the other sockets are heard again soon.
constexpr uint32_t kRunsPerTurn = 32;

uint64_t TokenOf(TcpConnectionPlatform_t* connection) { return reinterpret_cast<uintptr_t>(connection); }

}  // namespace

NetworkLoop_t::NetworkLoop_t()
  : core_(nullptr),
    timerProvider_(nullptr),
    closingUsed_(0),
    nextClosingDeadline_(0),
    listener_(kInvalidSocket),
    port_(0),
    period_(1),
    lastMark_(0),
    nextMark_(0),
    ended_(false),
    started_(false),
    running_(false),
    listeningPort_(0),
    connectionCount_(0),
    closingCount_(0),
    stop_(nullptr),
    reliefStop_(false),
    standInWanted_(false),
    guestRunning_(false),
    standingIn_(false),
    returning_(false),
    reliefWakeUps_(0)
{
}

NetworkLoop_t::~NetworkLoop_t() {}

void NetworkLoop_t::SpinBeside(IntrusivePtr_t<ThreadPool_t> pool) { pool_ = pool; }

void NetworkLoop_t::AnnounceStart(Status_t status)
{
  {
    std::lock_guard<std::mutex> guard(startMutex_);
    started_ = true;
    startStatus_ = status;
  }
  startDone_.notify_all();
}

Status_t NetworkLoop_t::WaitUntilStarted()
{
  std::unique_lock<std::mutex> guard(startMutex_);
  startDone_.wait(guard, [this] { return started_; });
  return startStatus_;
}

Status_t NetworkLoop_t::Run(INetworkLoopCore_t* core, ITimerProvider_t* timerProvider, const std::atomic<bool>& stop)
{
  if (core == nullptr || timerProvider == nullptr) {
    Trace(2, "Null pointer was unexpected");
    AnnounceStart(BadInvalidArgument);
    return BadInvalidArgument;
  }
  if (running_.exchange(true)) return TRAVO_REPORT("travo::NetworkLoop_t::Run", BadInvalidState);
  role_.lock();
  core_ = core;
  timerProvider_ = timerProvider;
  stop_ = &stop;
  ended_ = false;

  uint32_t port = 0;
  Status_t status = Start(port);
  AnnounceStart(status);
  if (status.IsGood()) {
    while (!stop.load() && !ended_) Turn(true);
    if (ended_) status = BadConfigurationError;
  }
  StopRelief();
  End();
  core_ = nullptr;
  timerProvider_ = nullptr;
  stop_ = nullptr;
  role_.unlock();
  running_.store(false);
  return status;
}

Status_t NetworkLoop_t::Start(uint32_t& port)
{
  NetworkLoopSettings_t settings;
  Status_t status = core_->GetLoopSettings(settings);
  if (status.IsBad()) {
    Trace(2, "Null pointer was unexpected");
    return status;
  }
  // The limit, as many closing sockets (at most the table's size), and the listener.
  const uint32_t closing = settings.maxConnections < kMostClosing ? settings.maxConnections : kMostClosing;
  uint64_t capacity = uint64_t(settings.maxConnections) + closing + 1;
  if (capacity > UINT32_MAX) capacity = UINT32_MAX;

  IntrusivePtr_t<FileDescriptors_t> descriptors(new (std::nothrow) SafeRefCount_t<FileDescriptors_t>(), true);
  if (!descriptors.is_set()) return BadOutOfMemory;
  status = descriptors->Initialise(static_cast<uint32_t>(capacity));
  if (status.IsBad()) return status;
  IntrusivePtr_t<SocketCloseQueue_t> closeQueue(new (std::nothrow) SafeRefCount_t<SocketCloseQueue_t>(), true);
  if (!closeQueue.is_set()) return BadOutOfMemory;
  status = closeQueue->Initialise(descriptors);
  if (status.IsBad()) return status;
  status = closing_.Initialise(static_cast<int32_t>(closing));
  if (status.IsBad()) return status;
  closingUsed_ = 0;
  {
    std::lock_guard<std::mutex> guard(wakeMutex_);
    descriptors_ = descriptors;
  }
  closeQueue_ = closeQueue;

  // A period of 0 would never let the period check finish advancing its marks.
  period_ = settings.period == 0 ? 1 : settings.period;
  port_ = settings.port;
  port = port_;
  lastMark_ = TickNow();
  nextMark_ = lastMark_ + period_;

  listener_ = SocketCreateListener(port_);
  if (listener_ == kInvalidSocket) return TRAVO_REPORT("travo::NetworkLoop_t::Start", BadResourceUnavailable);
  listeningPort_.store(SocketLocalPort(listener_));
  if (!descriptors_->Watch(listener_, kListenerToken, true)) {
    return TRAVO_REPORT("travo::NetworkLoop_t::Start", BadResourceUnavailable);
  }
  IsTimerPeriodElapsed(lastMark_, nextMark_, period_, TickNow());
  return StartRelief();
}

void NetworkLoop_t::Turn(bool asGuest)
{
  SocketEvent_t events[kEventsPerTurn];
  const uint32_t count = WaitForEvents(events);
  if (!asGuest || count == 0 || count > kMostNoticesForAGuest) {
    FinishTurn(HandleEvents(events, count));
    return;
  }
  // The first notice is served here rather than paying a worker's wake-up and a move to
  // another core; what the bound leaves goes to the pool. Only what the notices make
  // ready is held: the rest of the turn schedules as usual.
  ThreadPoolGuest_t guest(this);
  const bool clientsWait = HandleEvents(events, count);
  guest.StopHolding();
  FinishTurn(clientsWait);
  // A run that closes its connection has it ended in the next turn, which the close
  // queue starts at once.
  if (guest.HeldCount() > 0) RunAsGuest(guest);
}

// While a worker of the pool beside is awake, requests come faster than one thread takes
// them: the thread polls as long as a worker spins before it sleeps. With every worker
// parked it sleeps at once, so a lone request costs no spin.
uint32_t NetworkLoop_t::WaitForEvents(SocketEvent_t* events)
{
  uint32_t count = 0;
  const uint32_t spin = pool_.is_set() ? pool_->SpinMicroseconds() : 0;
  if (spin > 0 && pool_->AwakeWorkers() > 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(spin);
    bool woken = false;
    do {
      count = descriptors_->Poll(events, kEventsPerTurn, woken);
      // A Wake wants the turn's own work done now.
      if (woken) return count;
    } while (count == 0 && std::chrono::steady_clock::now() < until);
  }
  if (count == 0) count = descriptors_->Wait(WaitMicroseconds(), events, kEventsPerTurn);
  return count;
}

void NetworkLoop_t::FinishTurn(bool clientsWait)
{
  CloseQueued();
  if (closingUsed_ > 0 && IsAtOrAfter(TickNow(), nextClosingDeadline_)) EndExpiredClosings();
  if (clientsWait && listener_ != kInvalidSocket && !AcceptWaiting()) return;
  if (IsTimerPeriodElapsed(lastMark_, nextMark_, period_, TickNow())) timerProvider_->Operate();
}

void NetworkLoop_t::RunAsGuest(ThreadPoolGuest_t& guest)
{
  guestRunning_.store(true);
  role_.unlock();
  guest.RunHeld(kRunsPerTurn);
  guestRunning_.store(false);
  TakeRoleBack();
}

// Free unless the relief stands in; then its wait is ended so that it lets go.
void NetworkLoop_t::TakeRoleBack()
{
  if (role_.try_lock()) return;
  returning_.store(true);
  Wake();
  role_.lock();
  returning_.store(false);
}

// Whether clients wait to be accepted.
bool NetworkLoop_t::HandleEvents(const SocketEvent_t* events, uint32_t count)
{
  bool clientsWait = false;
  // Every connection named here is in the list: only this thread takes one out, and it
  // stops watching the socket (or watches it under a closing slot) before it does.
  for (uint32_t i = 0; i < count; ++i) {
    if (events[i].token == kListenerToken) {
      if (events[i].failed) {
        ReplaceListener();
      } else {
        clientsWait = true;
      }
      continue;
    }
    HandleEvent(events[i]);
  }
  return clientsWait;
}

void NetworkLoop_t::HandleEvent(const SocketEvent_t& event)
{
  if ((event.token & kClosingTag) != 0) {
    uint64_t slot = event.token & ~kClosingTag;
    if (slot < static_cast<uint64_t>(closing_.Size())) ContinueClosing(static_cast<uint32_t>(slot));
    return;
  }
  TcpConnectionPlatform_t* connection = reinterpret_cast<TcpConnectionPlatform_t*>(static_cast<uintptr_t>(event.token));
  if (event.failed) {
    HandleFailed(connection);
    return;
  }
  connection->Ready(event.readable, event.writable);
}

void NetworkLoop_t::HandleFailed(TcpConnectionPlatform_t* failed)
{
  IntrusivePtr_t<TcpConnectionPlatform_t> connection(failed);
  // Not watched any more: a failed socket would be reported to nobody. A socket the core
  // has closed already is in the close queue and ends there.
  if (connection->IsClosed()) return;
  descriptors_->Unwatch(connection->GetSocket());
  connection->Error(BadConnectionClosed);
  Forget(connection.get());
  // It stays open until the core closes the connection, since the core still holds it.
  connection->ClearConnectionCore();
}

void NetworkLoop_t::CloseQueued()
{
  SocketHandle_t socket = kInvalidSocket;
  while (closeQueue_->Take(socket)) {
    IntrusivePtr_t<TcpConnectionPlatform_t> connection = Find(socket);
    if (!connection.is_set()) {
      // Failed before, so no longer watched: nothing left to say to the peer.
      SocketClose(socket);
      continue;
    }
    Forget(connection.get());
    connection->ClearConnectionCore();
    BeginClosing(socket);
  }
}

bool NetworkLoop_t::AcceptWaiting()
{
  for (uint32_t accepted = 0; accepted < kAcceptsPerTurn; ++accepted) {
    bool more = true;
    if (!AcceptOne(more)) return false;
    if (!more) {
      if (accepted == 0) PauseBetweenTurns();
      break;
    }
  }
  return true;
}

// more: false once nobody else waits (or nobody can be accepted now).
bool NetworkLoop_t::AcceptOne(bool& more)
{
  uint8_t address[4] = {0, 0, 0, 0};
  SocketHandle_t client = SocketAccept(listener_, address);
  if (client == kInvalidSocket) {
    more = false;
    return true;
  }

  bool admitted = true;
  Status_t status = core_->IsPeerAdmitted(address, admitted);
  if (status.IsBad()) {
    Trace(2, "Null pointer was unexpected");
    SocketClose(client);
    ended_ = true;
    return false;
  }
  if (!admitted) {
    SocketClose(client);
    return true;
  }
  // Beyond what the server admits: closed before any read, and the core never hears of
  // it. A socket on its way out gives way first.
  if (descriptors_->IsFull() && !EndOldestClosing()) {
    SocketClose(client);
    return true;
  }

  IntrusivePtr_t<TcpConnectionPlatform_t> connection(new (std::nothrow) SafeRefCount_t<TcpConnectionPlatform_t>(),
                                                     true);
  if (!connection.is_set()) {
    TRAVO_REPORT("travo::NetworkLoop_t::AcceptOne", BadOutOfMemory);
    SocketClose(client);
    return true;
  }
  status = connection->Initialise(client, closeQueue_, address);
  if (status.IsGood() && !descriptors_->Watch(client, TokenOf(connection.get()))) {
    status = TRAVO_REPORT("travo::NetworkLoop_t::AcceptOne", BadResourceUnavailable);
  }
  const bool watched = status.IsGood();
  if (status.IsGood()) status = connections_.AddToTail(connection);
  if (status.IsGood()) {
    status = core_->NewConnection(connection);
    if (status.IsBad()) connections_.DeleteLast();
  }
  if (status.IsBad()) {
    // Closed through the object, so that a core that kept it finds it closed rather
    // than sending on a number that may soon name another client.
    if (watched) descriptors_->Unwatch(client);
    connection->CloseByLoop();
    return true;
  }
  connectionCount_.store(connections_.Count());
  return true;
}

void NetworkLoop_t::ReplaceListener()
{
  descriptors_->Unwatch(listener_);
  SocketClose(listener_);
  listeningPort_.store(0);
  // Without a new listener the loop goes on serving the connections it has.
  listener_ = SocketCreateListener(port_);
  if (listener_ == kInvalidSocket) return;
  if (!descriptors_->Watch(listener_, kListenerToken, true)) {
    SocketClose(listener_);
    listener_ = kInvalidSocket;
    return;
  }
  listeningPort_.store(SocketLocalPort(listener_));
}

// Up to the next period, or sooner to a closing socket's next mark: the end of a pause
// brings no edge, and a deadline is kept to the millisecond rather than to the period.
uint64_t NetworkLoop_t::WaitMicroseconds() const
{
  const uint32_t now = TickNow();
  const uint64_t period = ComputeSelectTimeout(lastMark_, nextMark_, now);
  if (closingUsed_ == 0) return period;
  const uint64_t closing = MicrosecondsUntil(nextClosingDeadline_, now);
  return closing < period ? closing : period;
}

void NetworkLoop_t::BeginClosing(SocketHandle_t socket)
{
  uint32_t slot = 0;
  while (slot < static_cast<uint32_t>(closing_.Size()) && closing_[slot].socket != kInvalidSocket) ++slot;
  if (slot >= static_cast<uint32_t>(closing_.Size()) && EndOldestClosing()) {
    slot = 0;
    while (closing_[slot].socket != kInvalidSocket) ++slot;
  }
  if (slot >= static_cast<uint32_t>(closing_.Size()) || !descriptors_->Retoken(socket, kClosingTag | slot)) {
    CloseUnwatched(socket);
    return;
  }
  const uint32_t now = TickNow();
  Closing_t& entry = closing_[slot];
  entry.socket = socket;
  entry.resume = now + kClosingPauseMilliseconds;
  entry.deadline = now + kClosingMilliseconds;
  entry.bytes = 0;
  entry.reading = false;
  if (closingUsed_ == 0 || IsAtOrAfter(nextClosingDeadline_, entry.Due())) nextClosingDeadline_ = entry.Due();
  ++closingUsed_;
  // Counted before the peer can see the end: whoever saw the end finds it counted.
  closingCount_.store(closingUsed_);
  SocketShutdownSend(socket);
  // A peer that ended before the shutdown brings no new edge.
  ContinueClosing(slot);
}

// In the pause the socket ends only with the peer's end (nothing left unread) or a
// failure. After it, what the peer sent is read and dropped, and the socket ends with
// the peer's end, a failure, or once the byte budget is spent.
void NetworkLoop_t::ContinueClosing(uint32_t slot)
{
  Closing_t& entry = closing_[slot];
  if (entry.socket == kInvalidSocket) return;
  if (!entry.reading) {
    if (SocketHasEnded(entry.socket)) EndClosing(slot);
    return;
  }
  for (;;) {
    uint32_t received = 0;
    SocketResult_t result = SocketReceive(entry.socket, scratch_, sizeof(scratch_), received);
    if (result == SocketResult_t::WouldBlock) return;
    if (result == SocketResult_t::Closed || received >= kClosingBytes - entry.bytes) break;
    entry.bytes += received;
  }
  EndClosing(slot);
}

void NetworkLoop_t::EndClosing(uint32_t slot)
{
  Closing_t& entry = closing_[slot];
  CloseUnwatched(entry.socket);
  entry.socket = kInvalidSocket;
  --closingUsed_;
  closingCount_.store(closingUsed_);
}

void NetworkLoop_t::EndExpiredClosings()
{
  const uint32_t now = TickNow();
  bool first = true;
  for (uint32_t slot = 0; slot < static_cast<uint32_t>(closing_.Size()); ++slot) {
    Closing_t& entry = closing_[slot];
    if (entry.socket == kInvalidSocket) continue;
    if (!entry.reading && IsAtOrAfter(now, entry.resume)) {
      // What waited through the pause brings no new edge.
      entry.reading = true;
      ContinueClosing(slot);
      if (entry.socket == kInvalidSocket) continue;
    }
    if (IsAtOrAfter(now, entry.deadline)) {
      // What arrived last is read first, so that the close resets nothing it need not.
      ContinueClosing(slot);
      if (entry.socket != kInvalidSocket) EndClosing(slot);
      continue;
    }
    if (first || IsAtOrAfter(nextClosingDeadline_, entry.Due())) nextClosingDeadline_ = entry.Due();
    first = false;
  }
}

bool NetworkLoop_t::EndOldestClosing()
{
  if (closingUsed_ == 0) return false;
  uint32_t oldest = static_cast<uint32_t>(closing_.Size());
  for (uint32_t slot = 0; slot < static_cast<uint32_t>(closing_.Size()); ++slot) {
    if (closing_[slot].socket == kInvalidSocket) continue;
    if (oldest == static_cast<uint32_t>(closing_.Size()) ||
        IsAtOrAfter(closing_[oldest].deadline, closing_[slot].deadline + 1)) {
      oldest = slot;
    }
  }
  EndClosing(oldest);
  return true;
}

void NetworkLoop_t::CloseUnwatched(SocketHandle_t socket)
{
  descriptors_->Unwatch(socket);
  SocketClose(socket);
}

void NetworkLoop_t::End()
{
  for (IntrusivePtr_t<TcpConnectionPlatform_t> connection = connections_.GetFirst(); connection.is_set();
       connection = connections_.GetFirst()) {
    if (descriptors_.is_set()) descriptors_->Unwatch(connection->GetSocket());
    connection->CloseByLoop();
    connections_.DeleteFirst();
  }
  connectionCount_.store(0);
  for (uint32_t slot = 0; slot < static_cast<uint32_t>(closing_.Size()); ++slot) {
    if (closing_[slot].socket != kInvalidSocket) EndClosing(slot);
  }
  if (listener_ != kInvalidSocket) {
    if (descriptors_.is_set()) descriptors_->Unwatch(listener_);
    SocketClose(listener_);
    listener_ = kInvalidSocket;
  }
  listeningPort_.store(0);
  // Connections the core still holds close their sockets themselves from now on.
  if (closeQueue_.is_set()) closeQueue_->Seal();
  closeQueue_.reset();
  IntrusivePtr_t<FileDescriptors_t> released;
  {
    std::lock_guard<std::mutex> guard(wakeMutex_);
    released.swap(descriptors_);
  }
}

Status_t NetworkLoop_t::StartRelief()
{
  reliefStop_.store(false);
  standInWanted_.store(false);
  returning_.store(false);
  return relief_.Start(&NetworkLoop_t::ReliefMain, this);
}

// The relief never waits for the role, so it ends at once.
void NetworkLoop_t::StopRelief()
{
  if (!relief_.IsJoinable()) return;
  reliefStop_.store(true);
  reliefParker_.Unpark();
  relief_.Join();
}

void NetworkLoop_t::GuestRunStuck()
{
  standInWanted_.store(true);
  reliefParker_.Unpark();
}

void NetworkLoop_t::ReliefMain(void* loop) { static_cast<NetworkLoop_t*>(loop)->ReliefLoop(); }

// Asleep until the pool's relief finds a guest run stuck; nothing wakes it otherwise.
void NetworkLoop_t::ReliefLoop()
{
  while (!reliefStop_.load()) {
    reliefParker_.Park(0);
    reliefWakeUps_.fetch_add(1, std::memory_order_relaxed);
    if (reliefStop_.load() || !standInWanted_.exchange(false)) continue;
    StandIn();
  }
}

// The network thread may have come back meanwhile, and then has the role or is about
// to take it; otherwise it wakes the wait when it wants the role back, and the owner
// when it sets the stop flag.
void NetworkLoop_t::StandIn()
{
  if (stop_->load() || !role_.try_lock()) return;
  if (guestRunning_.load()) {
    standingIn_.store(true);
    while (!returning_.load() && !stop_->load() && !ended_) Turn(false);
    standingIn_.store(false);
  }
  role_.unlock();
}

void NetworkLoop_t::Wake()
{
  std::lock_guard<std::mutex> guard(wakeMutex_);
  if (descriptors_.is_set()) descriptors_->Wake();
}

IntrusivePtr_t<TcpConnectionPlatform_t> NetworkLoop_t::Find(SocketHandle_t socket)
{
  for (IntrusivePtr_t<TcpConnectionPlatform_t> connection = connections_.GetFirst(); connection.is_set();
       connection = connections_.GetNext()) {
    if (connection->GetSocket() == socket) return connection;
  }
  return IntrusivePtr_t<TcpConnectionPlatform_t>();
}

void NetworkLoop_t::Forget(TcpConnectionPlatform_t* connection)
{
  connections_.Remove(connection);
  connectionCount_.store(connections_.Count());
}

}  // namespace travo
