#include "platform/heap.h"

// Any C library header says which C library this is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace travo {

void PlatformReleaseFreeHeapPages()
{
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void PlatformShareOneHeap()
{
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace travo
