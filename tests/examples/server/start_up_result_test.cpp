#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "examples/server/start_up_result.h"
#include "tests/examples/server/example_test_support.h"

namespace {

std::string Written(const char* what, travo::Status_t status)
{
  return example_test::WrittenToFile([&](std::FILE* out) { WriteStartUpFailure(out, what, status); });
}

TEST(ExampleStartUpFailure, OneLineNamesWhatFailedAndItsStatus)
{
  struct Case {
    const char* what;
    uint32_t code;
    const char* line;
  };
  const Case kCases[] = {
      {"cannot start the server on port 55000", travo::BadResourceUnavailable,
       "travo: cannot start the server on port 55000: BadResourceUnavailable (0x80040000)\n"},
      {"cannot load the standard nodes from ./x.xml", travo::BadInvalidArgument,
       "travo: cannot load the standard nodes from ./x.xml: BadInvalidArgument (0x80AB0000)\n"},
      // A code without a name still shows its number.
      {"cannot add the endpoint", 0x80FF0000u, "travo: cannot add the endpoint: unknown status (0x80FF0000)\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Written(c.what, travo::Status_t(c.code)), c.line);
  }
}

TEST(ExampleStartUpFailure, ATextTooLongIsCutAndStillEndsItsLine)
{
  const std::string what(2000, 'x');
  std::string line = Written(what.c_str(), travo::Status_t(travo::BadOutOfMemory));
  ASSERT_FALSE(line.empty());
  EXPECT_LT(line.size(), what.size());
  EXPECT_EQ(line.compare(0, 10, "travo: xxx"), 0);
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1);
}

TEST(ExampleStartUpResult, KeepsTheFailedStepsStatusAndWhatItWasDoing)
{
  StartUpResult_t result;
  EXPECT_FALSE(result.IsBad());
  EXPECT_STREQ(result.What(), "");
  EXPECT_EQ(result.Fail(travo::BadResourceUnavailable, "cannot start the server on port %u", 55000u).Value(),
            travo::BadResourceUnavailable);
  EXPECT_TRUE(result.IsBad());
  EXPECT_EQ(result.Status().Value(), travo::BadResourceUnavailable);
  EXPECT_STREQ(result.What(), "cannot start the server on port 55000");

  // A text longer than the room is cut, never written past it.
  const std::string path(1000, 'p');
  result.Fail(travo::BadNotFound, "cannot load %s", path.c_str());
  EXPECT_EQ(std::string(result.What()).compare(0, 12, "cannot load "), 0);
  EXPECT_LT(std::string(result.What()).size(), path.size());
}

}  // namespace
