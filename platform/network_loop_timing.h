#ifndef TRAVO_PLATFORM_NETWORK_LOOP_TIMING_H
#define TRAVO_PLATFORM_NETWORK_LOOP_TIMING_H

#include <cstdint>

namespace travo {

// The network loop's period grid, on the low 32 bits of the millisecond tick count: the
// marks wrap every 49.7 days, and a value below the last mark is taken as wrapped once.

// Microseconds from now to the next mark, or 1 when the mark is due: the wait never
// lasts past the next period and is never zero.
uint64_t ComputeSelectTimeout(uint32_t lastMark, uint32_t nextMark, uint32_t now);

// Whether a period has passed since the last mark. If so the marks move to the first
// whole period at or after now (the next mark) and the one before it (the last mark):
// periods missed while the loop was busy are skipped, and the marks stay on the grid
// counted from the first mark. The next mark given in is not read. A period of 0 is
// taken as 1.
bool IsTimerPeriodElapsed(uint32_t& lastMark, uint32_t& nextMark, uint32_t period, uint32_t now);

}  // namespace travo

#endif
