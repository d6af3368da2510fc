/*
 * Runs two static helpers of Utilities_t over small tables of inputs and expected results.
 */
#include "runtime/utilities.h"

#include <gtest/gtest.h>

namespace {

using travo::Utilities_t;

TEST(Utilities, IntegerPowerWrapsModulo2To64)
{
  struct Case { uint64_t base, exponent, result; };
  // 10^20 is 5 * 2^64 + 7766279631452241920, so that remainder is the expected result; 2^64 itself
  // leaves 0.
  const Case kCases[] = {
    {10, 0, 1}, {0, 0, 1}, {10, 19, 10000000000000000000ull}, {10, 20, 7766279631452241920ull}, {2, 64, 0},
    {3, 5, 243}, {7, 1, 7},
  };
  for (const Case& c : kCases) EXPECT_EQ(Utilities_t::IntegerPower(c.base, c.exponent), c.result);
}

TEST(Utilities, BoundedStringLengthStopsAtTheLimit)
{
  struct Case { const char* text; uint32_t max; int32_t length; };
  const Case kCases[] = {{"abc", 10, 3}, {"abc", 3, 3}, {"abc", 2, 2}, {"", 5, 0}, {"abc", 0, 0}};
  for (const Case& c : kCases) EXPECT_EQ(Utilities_t::BoundedStringLength(c.text, c.max), c.length);
}

}  // namespace
