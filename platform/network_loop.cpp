#include "platform/network_loop.h"

#include <ctime>
#include <new>

#include "platform/clock.h"
#include "platform/network_loop_timing.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"

namespace travo {
namespace {

uint32_t TickNow() { return static_cast<uint32_t>(PlatformGetTickCount()); }

// Sockets are watched only for what their connection waits for, so the wait blocks
// until there is work; only a listener whose clients cannot be accepted (no free
// descriptor) stays ready, and then a millisecond's pause keeps the loop from spinning.
void PauseBetweenTurns()
{
  timespec pause;
  pause.tv_sec = 0;
  pause.tv_nsec = 1000000;
  nanosleep(&pause, nullptr);
}

}  // namespace

NetworkLoop_t::NetworkLoop_t()
  : core_(nullptr),
    timerProvider_(nullptr),
    listener_(kInvalidSocket),
    port_(0),
    period_(1),
    lastMark_(0),
    nextMark_(0),
    ended_(false),
    started_(false),
    running_(false),
    listeningPort_(0),
    connectionCount_(0)
{
}

NetworkLoop_t::~NetworkLoop_t() {}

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
  core_ = core;
  timerProvider_ = timerProvider;
  ended_ = false;

  uint32_t port = 0;
  Status_t status = Start(port);
  AnnounceStart(status);
  if (status.IsGood()) {
    while (!stop.load() && !ended_) Turn();
    if (ended_) status = BadConfigurationError;
  }
  End();
  core_ = nullptr;
  timerProvider_ = nullptr;
  running_.store(false);
  return status;
}

Status_t NetworkLoop_t::Start(uint32_t& port)
{
  IntrusivePtr_t<FileDescriptors_t> descriptors(new (std::nothrow) SafeRefCount_t<FileDescriptors_t>(), true);
  if (!descriptors.is_set()) return BadOutOfMemory;
  Status_t status = descriptors->Initialise();
  if (status.IsBad()) return status;
  IntrusivePtr_t<SocketCloseQueue_t> closeQueue(new (std::nothrow) SafeRefCount_t<SocketCloseQueue_t>(), true);
  if (!closeQueue.is_set()) return BadOutOfMemory;
  status = closeQueue->Initialise(descriptors);
  if (status.IsBad()) return status;
  {
    std::lock_guard<std::mutex> guard(wakeMutex_);
    descriptors_ = descriptors;
  }
  closeQueue_ = closeQueue;

  uint32_t period = 0;
  status = core_->GetLoopSettings(period, port);
  if (status.IsBad()) {
    Trace(2, "Null pointer was unexpected");
    return status;
  }
  // A period of 0 would never let the period check finish advancing its marks.
  period_ = period == 0 ? 1 : period;
  port_ = port;
  lastMark_ = TickNow();
  nextMark_ = lastMark_ + period_;

  listener_ = SocketCreateListener(port_);
  if (listener_ == kInvalidSocket) return TRAVO_REPORT("travo::NetworkLoop_t::Start", BadResourceUnavailable);
  listeningPort_.store(SocketLocalPort(listener_));
  descriptors_->AddToErrorSet(listener_);
  descriptors_->AddToReadSet(listener_);
  IsTimerPeriodElapsed(lastMark_, nextMark_, period_, TickNow());
  return Status_t();
}

void NetworkLoop_t::Turn()
{
  SocketSet_t error = descriptors_->GetErrorSet();
  SocketSet_t read = descriptors_->GetReadSet();
  SocketSet_t write = descriptors_->GetWriteSet();
  SocketReadiness_t ready;
  SocketPoll(error, read, write, descriptors_->WakeHandle(), ComputeSelectTimeout(lastMark_, nextMark_, TickNow()),
             ready);

  HandleFailed(ready.failed);
  CloseQueued(ready);
  if (listener_ != kInvalidSocket && ready.readable.Contains(listener_)) {
    if (!AcceptOne()) return;
  }
  ReportWritable(ready.writable);
  ReportReadable(ready.readable);
  if (IsTimerPeriodElapsed(lastMark_, nextMark_, period_, TickNow())) timerProvider_->Operate();
}

void NetworkLoop_t::HandleFailed(SocketSet_t& failed)
{
  for (uint32_t i = 0; i < failed.count; ++i) {
    SocketHandle_t socket = failed.sockets[i];
    if (socket == listener_) {
      ReplaceListener();
      continue;
    }
    // Not watched any more: a failed socket would end every wait at once. It stays open
    // until the core closes the connection, since the core still holds it.
    descriptors_->Remove(socket);
    IntrusivePtr_t<TcpConnectionPlatform_t> connection = Find(socket);
    if (!connection.is_set()) continue;
    connection->Error(BadConnectionClosed);
    Forget(connection.get());
    connection->ClearConnectionCore();
  }
}

void NetworkLoop_t::CloseQueued(SocketReadiness_t& ready)
{
  SocketHandle_t socket = kInvalidSocket;
  while (closeQueue_->Take(socket)) {
    SocketClose(socket);
    descriptors_->Remove(socket);
    // A client accepted later in this turn may get the same number: it must not inherit
    // this socket's readiness.
    ready.readable.Remove(socket);
    ready.writable.Remove(socket);
    IntrusivePtr_t<TcpConnectionPlatform_t> connection = Find(socket);
    if (!connection.is_set()) continue;
    Forget(connection.get());
    connection->ClearConnectionCore();
  }
}

bool NetworkLoop_t::AcceptOne()
{
  uint8_t address[4] = {0, 0, 0, 0};
  SocketHandle_t client = SocketAccept(listener_, address);
  if (client == kInvalidSocket) {
    PauseBetweenTurns();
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

  descriptors_->AddToErrorSet(client);
  descriptors_->AddToReadSet(client);
  IntrusivePtr_t<TcpConnectionPlatform_t> connection(new (std::nothrow) SafeRefCount_t<TcpConnectionPlatform_t>(),
                                                     true);
  if (!connection.is_set()) {
    TRAVO_REPORT("travo::NetworkLoop_t::AcceptOne", BadOutOfMemory);
    descriptors_->Remove(client);
    SocketClose(client);
    return true;
  }
  status = connection->Initialise(client, descriptors_, closeQueue_);
  if (status.IsGood()) status = core_->NewConnection(connection);
  if (status.IsGood()) status = connections_.AddToTail(connection);
  if (status.IsBad()) {
    // Closed through the object, so that a core that kept it finds it closed rather
    // than sending on a number that may soon name another client.
    connection->CloseByLoop();
    return true;
  }
  connectionCount_.store(connections_.Count());
  return true;
}

void NetworkLoop_t::ReportWritable(const SocketSet_t& writable)
{
  for (uint32_t i = 0; i < writable.count; ++i) {
    // A write watch fires once; the connection asks again when it blocks again.
    descriptors_->RemoveFromWriteSet(writable.sockets[i]);
    IntrusivePtr_t<TcpConnectionPlatform_t> connection = Find(writable.sockets[i]);
    if (connection.is_set()) connection->NetworkReady();
  }
}

void NetworkLoop_t::ReportReadable(const SocketSet_t& readable)
{
  for (uint32_t i = 0; i < readable.count; ++i) {
    if (readable.sockets[i] == listener_) continue;
    IntrusivePtr_t<TcpConnectionPlatform_t> connection = Find(readable.sockets[i]);
    if (connection.is_set()) {
      connection->DataAvailable();
    } else {
      descriptors_->RemoveFromReadSet(readable.sockets[i]);
    }
  }
}

void NetworkLoop_t::ReplaceListener()
{
  descriptors_->Remove(listener_);
  SocketClose(listener_);
  listeningPort_.store(0);
  // Without a new listener the loop goes on serving the connections it has.
  listener_ = SocketCreateListener(port_);
  if (listener_ == kInvalidSocket) return;
  listeningPort_.store(SocketLocalPort(listener_));
  descriptors_->AddToErrorSet(listener_);
  descriptors_->AddToReadSet(listener_);
}

void NetworkLoop_t::End()
{
  for (IntrusivePtr_t<TcpConnectionPlatform_t> connection = connections_.GetFirst(); connection.is_set();
       connection = connections_.GetFirst()) {
    connection->CloseByLoop();
    connections_.DeleteFirst();
  }
  connectionCount_.store(0);
  if (listener_ != kInvalidSocket) {
    if (descriptors_.is_set()) descriptors_->Remove(listener_);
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
