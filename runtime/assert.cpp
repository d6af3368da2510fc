#include "runtime/assert.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace travo {

void AssertionFailed(const char* expression, const char* file, int line)
{
  std::fprintf(stderr, "travo: assertion failed: %s (%s:%d)\n", expression, file, line);
  std::fflush(stderr);
  std::raise(SIGTRAP);
  std::abort();
}

}  // namespace travo
