/*
 * Wraps an epoll set that also holds an eventfd, so one wait covers both sockets and wake-ups from
 * other threads. Initialise has to succeed before sockets are watched; Watch ties a socket to a
 * token, and Wait and Poll return that token rather than the descriptor. Both pass the raw results
 * through TakeReady, which filters out the wake entry. The count of watched sockets follows only
 * the registrations that the kernel accepted.
 */
#include "platform/file_descriptors.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "runtime/trace.h"

namespace travo {
namespace {

// The most events one wait hands back; more ready sockets come with the next wait.
constexpr uint32_t kMostEventsPerWait = 64;

}  // namespace

FileDescriptors_t::FileDescriptors_t() : waitSet_(-1), wakeHandle_(-1), capacity_(0), count_(0) {}

FileDescriptors_t::~FileDescriptors_t()
{
  if (wakeHandle_ >= 0) close(wakeHandle_);
  if (waitSet_ >= 0) close(waitSet_);
}

Status_t FileDescriptors_t::Initialise(uint32_t capacity)
{
  capacity_ = capacity;
  // A repeated call keeps the handles that are already open and just sets the new capacity.
  if (waitSet_ < 0) waitSet_ = epoll_create1(EPOLL_CLOEXEC);
  if (wakeHandle_ < 0 && waitSet_ >= 0) {
    wakeHandle_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event entry = {};
    entry.events = EPOLLIN;
    entry.data.u64 = kWakeToken;
    if (wakeHandle_ >= 0 && epoll_ctl(waitSet_, EPOLL_CTL_ADD, wakeHandle_, &entry) != 0) {
      close(wakeHandle_);
      wakeHandle_ = -1;
    }
  }
  if (waitSet_ < 0 || wakeHandle_ < 0) {
    return TRAVO_REPORT("travo::FileDescriptors_t::Initialise", BadResourceUnavailable);
  }
  return Status_t();
}

bool FileDescriptors_t::Watch(SocketHandle_t socket, uint64_t token, bool listener)
{
  if (waitSet_ < 0 || socket < 0 || token == kWakeToken || count_.load() >= capacity_) return false;
  epoll_event entry = {};
  entry.events = listener ? EPOLLIN : (EPOLLIN | EPOLLOUT | EPOLLET);
  entry.data.u64 = token;
  if (epoll_ctl(waitSet_, EPOLL_CTL_ADD, socket, &entry) != 0) return false;
  count_.fetch_add(1);
  return true;
}

bool FileDescriptors_t::Retoken(SocketHandle_t socket, uint64_t token)
{
  if (waitSet_ < 0 || token == kWakeToken) return false;
  epoll_event entry = {};
  // This mask replaces the one set by Watch, so a listener would become edge triggered. The change
  // also makes epoll check readiness again, so a state already reported may come once more, under
  // the new token.
  entry.events = EPOLLIN | EPOLLOUT | EPOLLET;
  entry.data.u64 = token;
  return epoll_ctl(waitSet_, EPOLL_CTL_MOD, socket, &entry) == 0;
}

void FileDescriptors_t::Unwatch(SocketHandle_t socket)
{
  if (waitSet_ < 0) return;
  epoll_event ignored = {};
  // Call this before closing the socket: a close can drop the registration by itself, the removal
  // here then fails, and the count stays too high.
  if (epoll_ctl(waitSet_, EPOLL_CTL_DEL, socket, &ignored) == 0) count_.fetch_sub(1);
}

uint32_t FileDescriptors_t::Wait(uint64_t timeoutMicroseconds, SocketEvent_t* events, uint32_t maximum)
{
  if (waitSet_ < 0 || events == nullptr || maximum == 0) return 0;
  // Keeps epoll within the local array; a wake entry takes up one of these places too.
  if (maximum > kMostEventsPerWait) maximum = kMostEventsPerWait;
  if (timeoutMicroseconds == 0) timeoutMicroseconds = 1;
  epoll_event ready[kMostEventsPerWait];
  timespec timeout;
  timeout.tv_sec = static_cast<time_t>(timeoutMicroseconds / 1000000u);
  // 1500000 microseconds become 1 second and 500000000 nanoseconds.
  timeout.tv_nsec = static_cast<decltype(timeout.tv_nsec)>((timeoutMicroseconds % 1000000u) * 1000u);
  int result = epoll_pwait2(waitSet_, ready, static_cast<int>(maximum), &timeout, nullptr);
  if (result < 0 && errno == ENOSYS) {
    // Kernels before 5.11 wait in whole milliseconds: rounded up, so never zero.
    uint64_t milliseconds = (timeoutMicroseconds + 999u) / 1000u;
    result = epoll_wait(waitSet_, ready, static_cast<int>(maximum),
                        static_cast<int>(milliseconds > 0x7FFFFFFFu ? 0x7FFFFFFFu : milliseconds));
  }
  bool woken = false;
  return TakeReady(ready, result, events, woken);
}

uint32_t FileDescriptors_t::Poll(SocketEvent_t* events, uint32_t maximum, bool& woken)
{
  woken = false;
  if (waitSet_ < 0 || events == nullptr || maximum == 0) return 0;
  if (maximum > kMostEventsPerWait) maximum = kMostEventsPerWait;
  epoll_event ready[kMostEventsPerWait];
  return TakeReady(ready, epoll_wait(waitSet_, ready, static_cast<int>(maximum), 0), events, woken);
}

uint32_t FileDescriptors_t::TakeReady(const epoll_event* ready, int count, SocketEvent_t* events, bool& woken)
{
  uint32_t filled = 0;
  // A failed or interrupted wait passes a count of -1, so the loop is skipped and 0 is returned.
  for (int i = 0; i < count; ++i) {
    const uint32_t what = ready[i].events;
    if (ready[i].data.u64 == kWakeToken) {
      eventfd_t value = 0;
      // The eventfd is watched by level: without this read each later wait would return at once.
      // Reading resets its counter, so several Wakes made before it merge into one.
      eventfd_read(wakeHandle_, &value);
      woken = true;
      continue;
    }
    SocketEvent_t& event = events[filled++];
    event.token = ready[i].data.u64;
    event.failed = (what & EPOLLERR) != 0;
    event.readable = (what & (EPOLLIN | EPOLLHUP | EPOLLRDHUP)) != 0;
    event.writable = (what & (EPOLLOUT | EPOLLHUP)) != 0;
  }
  return filled;
}

void FileDescriptors_t::Wake()
{
  if (wakeHandle_ >= 0) eventfd_write(wakeHandle_, 1);
}

}  // namespace travo
