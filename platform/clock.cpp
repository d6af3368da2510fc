/*
 * Reads the system's realtime and monotonic clocks and converts them to ticks since 1601 and to
 * milliseconds.
 */
#include "platform/clock.h"

#include <time.h>

namespace travo {
namespace {
// Seconds from 1601-01-01 to 1970-01-01, where the system clock counts from.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr int64_t kTicksPerSecond = 10000000;
}  // namespace

int64_t PlatformGetSystemTime()
{
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // 250 nanoseconds after the 1970 epoch this gives 116444736000000000 + 2; what is left below 100
  // nanoseconds is dropped.
  return (static_cast<int64_t>(now.tv_sec) + kSecondsFrom1601To1970) * kTicksPerSecond + now.tv_nsec / 100;
}

uint64_t PlatformGetTickCount()
{
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

}  // namespace travo
