#ifndef TRAVO_PLATFORM_STOP_SIGNALS_H
#define TRAVO_PLATFORM_STOP_SIGNALS_H

#include <cstdint>

#include "runtime/status.h"

namespace travo {

// SIGINT and SIGTERM, the ways a user or a service manager asks an application to stop.
// They are caught on whichever thread they land, at any time: an application first has
// them end the process at once, while it starts, and then turns them into a request that
// its main thread waits for. Threads keep running through them: a wait they interrupt
// ends early, and interrupted reads and writes go on.

// From now on a stop signal ends the process at once, and nothing else runs: no
// destructor, no buffered output. For a start-up, which owes nobody an orderly end, so
// that a long one (a big NodeSet import) is cut short instead of waited for. The signal
// leaves one line on standard error, the notice and its name ("<notice> SIGINT"), and
// the exit code of a process the signal ended, 128 and its number, so that whoever
// started the process tells a stop from a failure.
Status_t PlatformExitOnStopSignal(const char* notice);

// From now on the first stop signal is kept as the request to stop that
// PlatformWaitForStopSignal reports, and a second one of the same kind acts as it would
// without this: a shutdown that hangs can still be ended.
Status_t PlatformRequestStopOnSignal();

// Waits up to the given time for the request; true once it came (also on every later call).
bool PlatformWaitForStopSignal(uint32_t milliseconds);

}  // namespace travo

#endif
