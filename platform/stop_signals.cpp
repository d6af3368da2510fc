#include "platform/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "runtime/trace.h"

namespace travo {
namespace {

// What the handler reads: lock-free atomics only, since it may interrupt any code on any
// thread.
std::atomic<bool> gExitAtOnce{false};
std::atomic<bool> gStopRequested{false};
// The write end of the pipe that wakes PlatformWaitForStopSignal; -1 until there is one.
std::atomic<int> gWakeWrite{-1};
int gWakeRead = -1;

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the stop-signal handler may only touch lock-free state");

// The exit's line for each signal, made before the handler may run: it can only write.
struct ExitLine_t {
  int signalNumber;
  const char* name;
  char text[160];
  size_t length;
};
ExitLine_t gExitLines[] = {{SIGINT, "SIGINT", {}, 0}, {SIGTERM, "SIGTERM", {}, 0}};

// The conventional code of a process that a signal ended.
constexpr int kSignalExitBase = 128;

[[noreturn]] void ExitOnSignal(int signalNumber)
{
  for (const ExitLine_t& line : gExitLines) {
    if (line.signalNumber != signalNumber) continue;
    // One write, so that nothing another thread prints lands inside the line.
    ssize_t written = write(STDERR_FILENO, line.text, line.length);
    (void)written;
  }
  _exit(kSignalExitBase + signalNumber);
}

void OnStopSignal(int signalNumber)
{
  if (gExitAtOnce.load()) ExitOnSignal(signalNumber);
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

Status_t PlatformExitOnStopSignal(const char* notice)
{
  if (notice == nullptr) return TRAVO_REPORT("travo::PlatformExitOnStopSignal", BadInvalidArgument);
  for (ExitLine_t& line : gExitLines) {
    int length = std::snprintf(line.text, sizeof(line.text), "%s %s\n", notice, line.name);
    if (length <= 0) return TRAVO_REPORT("travo::PlatformExitOnStopSignal", BadInvalidArgument);
    // A notice cut short still ends its line.
    line.length = size_t(length) < sizeof(line.text) ? size_t(length) : sizeof(line.text) - 1;
    line.text[line.length - 1] = '\n';
  }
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
