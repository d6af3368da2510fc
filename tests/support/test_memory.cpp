#include "tests/support/test_memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "runtime/memory.h"
#include "runtime/recycled_blocks.h"

namespace {
// Tests refuse chosen object allocations and count what reaches the heap: every
// object comes from the heap here. The recycling has tests of its own.
const bool gRecyclingOff = [] {
  travo::RecycledBlocksSetEnabled(false);
  return true;
}();

std::atomic<uint64_t> gAllocations{0};
std::atomic<uint64_t> gFrees{0};
std::atomic<uint64_t> gLargest{0};
std::atomic<bool> gRefusing{false};

void Note(uint32_t size)
{
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  uint64_t largest = gLargest.load(std::memory_order_relaxed);
  while (size > largest && !gLargest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
  }
}
}  // namespace

namespace travo_test {
MemoryStats_t MemoryStats() { return MemoryStats_t{gAllocations.load(), gFrees.load(), gLargest.load()}; }
void ResetMemoryStats()
{
  gAllocations = 0;
  gFrees = 0;
  gLargest = 0;
}
void SetMemoryRefusing(bool refusing) { gRefusing = refusing; }
}  // namespace travo_test

namespace travo {

void* MemoryAllocate(uint32_t size)
{
  Note(size);
  if (gRefusing.load(std::memory_order_relaxed)) return nullptr;
  return std::malloc(size);
}

void* MemoryAllocateZeroed(uint32_t size)
{
  void* block = MemoryAllocate(size);
  if (block != nullptr) std::memset(block, 0, size);
  return block;
}

void* MemoryReallocate(void* block, uint32_t size) { return std::realloc(block, size); }

void MemoryFree(void* block)
{
  if (block == nullptr) return;
  gFrees.fetch_add(1, std::memory_order_relaxed);
  std::free(block);
}

}  // namespace travo
