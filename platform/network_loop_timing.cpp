/*
 * Computes the network loop's wait and moves its period marks in 64 bits, so that a tick count
 * that wrapped past zero still compares as later than the last mark.
 */
#include "platform/network_loop_timing.h"

namespace travo {
namespace {

constexpr uint64_t kWrap = 0x100000000ull;

}  // namespace

uint64_t ComputeSelectTimeout(uint32_t lastMark, uint32_t nextMark, uint32_t now)
{
  uint64_t current = now;
  uint64_t next = nextMark;
  if (current < lastMark) current += kWrap;
  if (next < lastMark) next += kWrap;
  if (current < next) return (next - current) * 1000u;
  return 1;
}

bool IsTimerPeriodElapsed(uint32_t& lastMark, uint32_t& nextMark, uint32_t period, uint32_t now)
{
  if (period == 0) period = 1;
  uint64_t current = now;
  const uint64_t last = lastMark;
  uint64_t next = last + period;
  if (current < last) current += kWrap;
  if (current < next) return false;
  // With a last mark of 100, a period of 50 and now 260, next steps from 150 to 300, leaving the
  // marks 250 and 300.
  do {
    next += period;
  } while (next < current);
  lastMark = static_cast<uint32_t>((next - period) % kWrap);
  nextMark = static_cast<uint32_t>(next % kWrap);
  return true;
}

}  // namespace travo
