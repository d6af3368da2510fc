// The memory hooks over the C heap, for hosts that have no heap of their own. Small
// blocks are recycled per thread: every request decodes and encodes a few.
#include <cstdlib>

#include "platform/memory_ops.h"
#include "runtime/memory.h"
#include "runtime/recycled_blocks.h"

namespace travo {

void* MemoryAllocate(uint32_t size) { return RecycledValueAllocate(size); }

void* MemoryAllocateZeroed(uint32_t size)
{
  void* block = MemoryAllocate(size);
  if (block != nullptr) PlatformMemSet(block, 0, size);
  return block;
}

void* MemoryReallocate(void* block, uint32_t size) { return std::realloc(block, size); }

void MemoryFree(void* block) { RecycledValueFree(block); }

}  // namespace travo
