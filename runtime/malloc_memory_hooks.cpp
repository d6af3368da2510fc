// The memory hooks over the C heap, for hosts that have no heap of their own.
#include <cstdlib>

#include "platform/memory_ops.h"
#include "runtime/memory.h"

namespace travo {

void* MemoryAllocate(uint32_t size) { return std::malloc(size); }

void* MemoryAllocateZeroed(uint32_t size)
{
  void* block = MemoryAllocate(size);
  if (block != nullptr) PlatformMemSet(block, 0, size);
  return block;
}

void* MemoryReallocate(void* block, uint32_t size) { return std::realloc(block, size); }

void MemoryFree(void* block) { std::free(block); }

}  // namespace travo
