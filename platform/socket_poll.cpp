/*
 * Turns three socket sets and a time limit into one ppoll call, then sorts the answers back into
 * sets. The wake handle is an eventfd that rides along as the last entry: signalling it from
 * another thread makes the wait return, and the wait drains it on the way out.
 */
#include "platform/socket_poll.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace travo {

void SocketPoll(const SocketSet_t& error, const SocketSet_t& read, const SocketSet_t& write, int32_t wakeHandle,
                uint64_t timeoutMicroseconds, SocketReadiness_t& ready)
{
  ready = SocketReadiness_t();

  pollfd entries[SocketSet_t::kCapacity + 1];
  nfds_t count = 0;
  for (uint32_t i = 0; i < error.count; ++i) {
    entries[count].fd = error.sockets[i];
    // Even with no events asked for, ppoll reports errors, hang-ups and invalid descriptors, so a
    // socket in the error set alone is still watched.
    entries[count].events = 0;
    if (read.Contains(error.sockets[i])) entries[count].events |= POLLIN;
    if (write.Contains(error.sockets[i])) entries[count].events |= POLLOUT;
    entries[count].revents = 0;
    ++count;
  }
  const nfds_t watched = count;
  if (wakeHandle >= 0) {
    entries[count].fd = wakeHandle;
    entries[count].events = POLLIN;
    entries[count].revents = 0;
    ++count;
  }

  if (timeoutMicroseconds == 0) timeoutMicroseconds = 1;
  timespec timeout;
  // 2500000 microseconds become 2 s and 500000000 ns; tv_nsec has to stay below a full second or
  // ppoll refuses the call.
  timeout.tv_sec = static_cast<time_t>(timeoutMicroseconds / 1000000u);
  timeout.tv_nsec = static_cast<decltype(timeout.tv_nsec)>((timeoutMicroseconds % 1000000u) * 1000u);
  int result = ppoll(entries, count, &timeout, nullptr);
  // A time-out and a failed call, such as one interrupted by a signal handler, both leave ready
  // empty.
  if (result <= 0) return;

  for (nfds_t i = 0; i < watched; ++i) {
    const short revents = entries[i].revents;
    const SocketHandle_t socket = entries[i].fd;
    // A hang-up on a socket not watched for reading would end every later wait at once.
    if ((revents & (POLLERR | POLLNVAL)) != 0 || ((revents & POLLHUP) != 0 && (entries[i].events & POLLIN) == 0)) {
      ready.failed.Add(socket);
    }
    if ((entries[i].events & POLLIN) != 0 && (revents & (POLLIN | POLLHUP)) != 0) ready.readable.Add(socket);
    if ((entries[i].events & POLLOUT) != 0 && (revents & (POLLOUT | POLLHUP)) != 0) ready.writable.Add(socket);
  }
  if (wakeHandle >= 0 && (entries[watched].revents & POLLIN) != 0) {
    // One read resets the counter to 0 however many signals were added; left unread, it would end
    // the next wait at once.
    eventfd_t value = 0;
    eventfd_read(wakeHandle, &value);
  }
}

int32_t SocketCreateWakeHandle()
{
  int handle = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  return handle < 0 ? kInvalidSocket : handle;
}

void SocketSignalWake(int32_t wakeHandle)
{
  if (wakeHandle < 0) return;
  eventfd_write(wakeHandle, 1);
}

void SocketCloseWakeHandle(int32_t wakeHandle)
{
  if (wakeHandle >= 0) close(wakeHandle);
}

}  // namespace travo
