#ifndef TRAVO_PLATFORM_CLOCK_H
#define TRAVO_PLATFORM_CLOCK_H

#include <cstdint>

namespace travo {

// The wall clock as 100-nanosecond intervals since 1601-01-01 00:00 UTC: the OPC UA
// DateTime value.
int64_t PlatformGetSystemTime();

// Milliseconds of a clock that never goes back, for measuring intervals.
uint64_t PlatformGetTickCount();

}  // namespace travo

#endif
