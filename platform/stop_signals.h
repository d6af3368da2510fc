#ifndef TRAVO_PLATFORM_STOP_SIGNALS_H
#define TRAVO_PLATFORM_STOP_SIGNALS_H

#include <cstdint>

#include "runtime/status.h"

namespace travo {

// SIGINT and SIGTERM as a request to stop, taken by one waiting thread instead of ending
// the process. Call PlatformBlockStopSignals on the main thread before any other thread
// starts: the threads started later inherit the blocked set, so the signals stay pending
// for the process until PlatformWaitForStopSignal takes them.
Status_t PlatformBlockStopSignals();

// Waits up to the given time for a blocked stop signal and takes it; true when one came.
// Any other interruption ends the wait early with false.
bool PlatformWaitForStopSignal(uint32_t milliseconds);

// Lets the calling thread receive the stop signals again with their usual effect, so a
// second Ctrl-C ends a shutdown that hangs.
void PlatformUnblockStopSignals();

}  // namespace travo

#endif
