/*
 * Checks how a status word is read: the top bit alone makes it bad, while comparisons use all 32
 * bits.
 */
#include "runtime/status.h"

#include <gtest/gtest.h>

using travo::Status_t;

TEST(Status, SeverityIsBit31Alone)
{
  struct Case { uint32_t code; bool bad; bool outOfMemory; };
  const Case kCases[] = {
    {0x00000000u, false, false},
    {0x00A90000u, false, false},  // GoodCallAgain is good, yet not equal to 0
    {0x40000000u, false, false},  // Uncertain counts as good
    {0xC0000000u, true, false},   // both severity bits: bad
    {0x80030000u, true, true},
    {0x80030001u, true, false},   // out-of-memory compares the whole word
    {0x80AB0000u, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    Status_t status(c.code);
    EXPECT_EQ(status.IsBad(), c.bad);
    EXPECT_EQ(status.IsGood(), !c.bad);
    EXPECT_EQ(status.IsOutOfMemory(), c.outOfMemory);
    EXPECT_EQ(status.Value(), c.code);
    // Comparing with 0 is stricter than IsGood: 0x00A90000 is good, since bit 31 is clear, but
    // differs from 0.
    EXPECT_EQ(status == 0, c.code == 0);
    EXPECT_EQ(status != 0, c.code != 0);
  }
}

TEST(Status, DefaultIsGoodAndCopiesKeepTheCode)
{
  Status_t status;
  EXPECT_TRUE(status == travo::Good);
  status = travo::BadInvalidArgument;
  // Copying and assigning must carry the whole word, not just whether it is good or bad.
  Status_t copy(status);
  Status_t assigned;
  assigned = copy;
  EXPECT_EQ(assigned.Value(), 0x80AB0000u);
  EXPECT_TRUE(assigned.IsBad());
}
