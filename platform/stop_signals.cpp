#include "platform/stop_signals.h"

#include <signal.h>
#include <time.h>

#include "runtime/trace.h"

namespace travo {
namespace {

sigset_t StopSignals()
{
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

Status_t PlatformBlockStopSignals()
{
  sigset_t signals = StopSignals();
  if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) {
    return TRAVO_REPORT("travo::PlatformBlockStopSignals", BadInternalError);
  }
  return Status_t();
}

bool PlatformWaitForStopSignal(uint32_t milliseconds)
{
  sigset_t signals = StopSignals();
  timespec timeout;
  timeout.tv_sec = static_cast<time_t>(milliseconds / 1000);
  timeout.tv_nsec = static_cast<int32_t>(milliseconds % 1000) * 1000000;
  return sigtimedwait(&signals, nullptr, &timeout) > 0;
}

void PlatformUnblockStopSignals()
{
  sigset_t signals = StopSignals();
  pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

}  // namespace travo
