#include "runtime/status_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

// Every code that status_codes.h declares is named after its constant: a code added
// there without its name here shows up in this test, not as a bare number in front of
// a user.
TEST(StatusNames, EveryDeclaredCodeHasItsConstantsName)
{
  std::ifstream header(TRAVO_STATUS_CODES_HEADER);
  ASSERT_TRUE(header.good()) << TRAVO_STATUS_CODES_HEADER;
  std::stringstream text;
  text << header.rdbuf();
  const std::string content = text.str();
  const std::regex declaration("constexpr uint32_t (\\w+) = (0x[0-9A-Fa-f]+)u;");
  int declared = 0;
  for (std::sregex_iterator it(content.begin(), content.end(), declaration), end; it != end; ++it) {
    const std::string name = (*it)[1];
    const uint32_t code = uint32_t(std::strtoul((*it)[2].str().c_str(), nullptr, 16));
    SCOPED_TRACE(name);
    const char* found = travo::StatusName(code);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(name, found);
    ++declared;
  }
  EXPECT_GT(declared, 50);
}

TEST(StatusNames, OtherCodesHaveNone)
{
  // A sub-code or an info bit makes another code; so does a code the server never uses.
  const uint32_t kCases[] = {0x80030001u, 0x80740400u, 0x80FF0000u, 0x40000000u, 0xFFFFFFFFu};
  for (uint32_t code : kCases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(travo::StatusName(code), nullptr);
  }
}

}  // namespace
