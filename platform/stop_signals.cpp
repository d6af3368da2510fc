#include "platform/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <initializer_list>

#include "runtime/trace.h"

namespace travo {
namespace {

// What the handler reads: lock-free atomics only, since it may interrupt any code on any
// thread.
std::atomic<bool> gExitAtOnce{false};
std::atomic<int32_t> gExitCode{0};
std::atomic<bool> gStopRequested{false};
// The write end of the pipe that wakes PlatformWaitForStopSignal; -1 until there is one.
std::atomic<int> gWakeWrite{-1};
int gWakeRead = -1;

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int32_t>::is_always_lock_free &&
                  std::atomic<int>::is_always_lock_free,
              "the stop-signal handler may only touch lock-free state");

void OnStopSignal(int)
{
  if (gExitAtOnce.load()) _exit(gExitCode.load());
  // The interrupted code may be about to read errno.
  int savedErrno = errno;
  gStopRequested.store(true);
  int wake = gWakeWrite.load();
  if (wake >= 0) {
    const char byte = 1;
    // A full pipe already wakes the waiter.
    ssize_t written = write(wake, &byte, 1);
    (void)written;
  }
  errno = savedErrno;
}

Status_t CatchStopSignals(int flags, const char* functionName)
{
  struct sigaction action = {};
  action.sa_handler = &OnStopSignal;
  // Reads, writes and lock waits that a signal interrupts go on by themselves.
  action.sa_flags = SA_RESTART | flags;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : {SIGINT, SIGTERM}) {
    if (sigaction(signalNumber, &action, nullptr) != 0) return TRAVO_REPORT(functionName, BadInternalError);
  }
  return Status_t();
}

}  // namespace

Status_t PlatformExitOnStopSignal(int32_t exitCode)
{
  gExitCode.store(exitCode);
  gExitAtOnce.store(true);
  return CatchStopSignals(0, "travo::PlatformExitOnStopSignal");
}

Status_t PlatformRequestStopOnSignal()
{
  static const char* const kName = "travo::PlatformRequestStopOnSignal";
  if (gWakeWrite.load() < 0) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return TRAVO_REPORT(kName, BadResourceUnavailable);
    gWakeRead = ends[0];
    gWakeWrite.store(ends[1]);
  }
  // Installed before the exit is given up, so that no signal finds neither.
  Status_t status = CatchStopSignals(SA_RESETHAND, kName);
  if (status.IsBad()) return status;
  gExitAtOnce.store(false);
  return Status_t();
}

bool PlatformWaitForStopSignal(uint32_t milliseconds)
{
  if (gStopRequested.load()) return true;
  const uint32_t kLongest = uint32_t(INT32_MAX);
  pollfd wake = {gWakeRead, POLLIN, 0};
  // Without the pipe (no request asked for yet) this is a plain sleep. A signal that ends
  // the wait early has set the request first.
  poll(&wake, gWakeRead >= 0 ? 1 : 0, int(milliseconds > kLongest ? kLongest : milliseconds));
  return gStopRequested.load();
}

}  // namespace travo
