#include "types/ipv4_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace travo;

// The white list is a security check: only a plain dotted quad names an address.
TEST(IPv4Text, OnlyFourDecimalGroupsOf0To255)
{
  struct Case { const char* text; int32_t result; std::vector<uint8_t> bytes; };
  const Case kCases[] = {
    {"192.168.0.1", 0, {0xC0, 0xA8, 0x00, 0x01}},
    {"0.0.0.0", 0, {0, 0, 0, 0}},
    {"255.255.255.255", 0, {255, 255, 255, 255}},
    {"010.001.0.9", 0, {10, 1, 0, 9}},
    {"1.2.3.300", -1, {}},
    {"1.2.3.256", -1, {}},
    {"1..2.3", -1, {}},
    {"10.1", -1, {}},
    {"1.2.3", -1, {}},
    {"1.2.3.4.5", -1, {}},
    {"1.2.3.4.", -1, {}},
    {".1.2.3", -1, {}},
    {"1.2.3.x", -1, {}},
    {"1234.1.1.1", -1, {}},
    {"0001.1.1.1", -1, {}},
    {" 1.2.3.4", -1, {}},
    {"1.2.3.4 ", -1, {}},
    {"-1.2.3.4", -1, {}},
    {"", -1, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    StringView_t view{int32_t(std::strlen(c.text)), reinterpret_cast<const uint8_t*>(c.text)};
    uint8_t bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(ParseIPv4Text(&view, bytes), c.result);
    std::vector<uint8_t> expected = c.bytes.empty() ? std::vector<uint8_t>(4, 0xEE) : c.bytes;
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), expected);
  }
}

TEST(IPv4Text, LengthNotTerminatorEndsTheText)
{
  const char text[] = "10.0.0.12345";
  StringView_t view{8, reinterpret_cast<const uint8_t*>(text)};
  uint8_t bytes[4] = {};
  EXPECT_EQ(ParseIPv4Text(&view, bytes), 0);
  EXPECT_EQ(bytes[3], 1);
  const char withNul[] = "10.0.0.1\0";
  StringView_t nul{9, reinterpret_cast<const uint8_t*>(withNul)};
  EXPECT_EQ(ParseIPv4Text(&nul, bytes), -1);
}

TEST(IPv4Text, NullArgumentsFail)
{
  uint8_t bytes[4] = {};
  StringView_t null{-1, nullptr};
  EXPECT_EQ(ParseIPv4Text(&null, bytes), -1);
  EXPECT_EQ(ParseIPv4Text(nullptr, bytes), -1);
  StringView_t view{7, reinterpret_cast<const uint8_t*>("1.2.3.4")};
  EXPECT_EQ(ParseIPv4Text(&view, nullptr), -1);
}

}  // namespace
