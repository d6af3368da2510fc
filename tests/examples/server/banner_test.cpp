#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "examples/server/banner.h"

namespace {

std::string Printed()
{
  std::FILE* out = std::tmpfile();
  if (out == nullptr) return "<no temporary file>";
  PrintBanner(out);
  std::string text;
  std::rewind(out);
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text.push_back(char(c));
  std::fclose(out);
  return text;
}

TEST(ExampleBanner, FourLinesNameTheEndpointAndHowToStop)
{
  const std::string stars(76, '*');
  EXPECT_EQ(Printed(), stars + "\n" + "     Discovery and Server Endpoints are at: 'opc.tcp://localhost:55000'     \n" +
                           stars + "\n" + "Press any key to exit...\n");
}

}  // namespace
