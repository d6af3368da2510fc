/*
 * Checks the exact text PrintBanner writes: two 76-star rules around the endpoint line, then the
 * prompt to press a key.
 */
#include <gtest/gtest.h>

#include <string>

#include "examples/server/banner.h"
#include "tests/examples/server/example_test_support.h"

namespace {

TEST(ExampleBanner, FourLinesNameTheEndpointAndHowToStop)
{
  const std::string stars(76, '*');
  EXPECT_EQ(example_test::WrittenToFile(PrintBanner),
            stars + "\n" + "     Discovery and Server Endpoints are at: 'opc.tcp://localhost:55000'     \n" + stars +
                "\n" + "Press any key to exit...\n");
}

}  // namespace
