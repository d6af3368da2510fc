#include "platform/network_loop_timing.h"

#include <gtest/gtest.h>

namespace {

TEST(NetworkLoopTimingTest, TimeoutReachesTheNextMarkAndIsNeverZero)
{
  struct Case {
    uint32_t last, next, now;
    uint64_t expected;
  };
  const Case kCases[] = {
      {1000, 1100, 1000, 100000},
      {1000, 1100, 1099, 1000},
      {1000, 1100, 1100, 1},  // due: the shortest wait, not none
      {1000, 1100, 5000, 1},
      // The tick count wrapped after the last mark.
      {0xFFFFFFF0u, 0x0000000Au, 0xFFFFFFF5u, 21000},
      {0xFFFFFFF0u, 0x0000000Au, 0x00000005u, 5000},
      {0xFFFFFFF0u, 0x0000000Au, 0x0000000Au, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.last << " " << c.next << " " << c.now);
    EXPECT_EQ(travo::ComputeSelectTimeout(c.last, c.next, c.now), c.expected);
  }
}

TEST(NetworkLoopTimingTest, PeriodCheckSkipsMissedPeriodsAndKeepsTheGrid)
{
  struct Case {
    uint32_t last, period, now;
    bool elapsed;
    uint32_t newLast, newNext;
  };
  const Case kCases[] = {
      {1000, 100, 1099, false, 1000, 7},  // not due: marks untouched
      {1000, 100, 1100, true, 1100, 1200},
      {1000, 100, 1150, true, 1100, 1200},
      // Missed periods give one elapse; the marks land on the grid from the first mark.
      {1000, 100, 1350, true, 1300, 1400},
      {1000, 100, 1400, true, 1300, 1400},
      // Across the wrap of the 32-bit tick count.
      {0xFFFFFF9Cu, 100, 0xFFFFFFFFu, false, 0xFFFFFF9Cu, 7},
      {0xFFFFFF9Cu, 100, 0x00000000u, true, 0x00000000u, 0x00000064u},
      {0xFFFFFF9Cu, 100, 0x00000096u, true, 0x00000064u, 0x000000C8u},
      // A period of 0 is taken as 1, so the marks still advance.
      {500, 0, 503, true, 502, 503},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.last << " " << c.period << " " << c.now);
    uint32_t last = c.last;
    uint32_t next = 7;  // never read
    EXPECT_EQ(travo::IsTimerPeriodElapsed(last, next, c.period, c.now), c.elapsed);
    EXPECT_EQ(last, c.newLast);
    EXPECT_EQ(next, c.newNext);
  }
}

}  // namespace
