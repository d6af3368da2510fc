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

// A pure virtual call (through an object still being built or already torn down) is a
// programming error like a failed assertion. Defined in the program itself, the slot
// every abstract class's vtable keeps for it is fixed when the program is linked;
// otherwise each of those thousands of slots is one more relocation by name that the
// loader reads and resolves at every start.
extern "C" [[noreturn]] void __cxa_pure_virtual()
{
  travo::AssertionFailed("pure virtual function called", __FILE__, __LINE__);
}
