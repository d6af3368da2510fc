#include "examples/server/banner.h"

void PrintBanner(std::FILE* out)
{
  static const char kStars[] = "****************************************************************************\n";
  std::fputs(kStars, out);
  std::fputs("     Discovery and Server Endpoints are at: 'opc.tcp://localhost:55000'     \n", out);
  std::fputs(kStars, out);
  std::fputs("Press any key to exit...\n", out);
  // At once, also when the output is a pipe or a file: whoever watches for the banner
  // learns that the server is up.
  std::fflush(out);
}
