#ifndef TRAVO_RUNTIME_RECYCLED_BLOCKS_H
#define TRAVO_RUNTIME_RECYCLED_BLOCKS_H

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace travo {

// The blocks of small objects (events, states, requests, jobs) and of small values
// (texts, byte strings, short arrays), kept by the thread that frees them and handed
// out again by that thread, instead of a trip to the heap each time: a request makes
// and drops a few dozen. Each thread keeps about two kilobytes of each size; beyond
// that they go in batches to a shared store, which hands them to threads that run
// short, and beyond its own bound back to the heap. Null when the heap refuses.

// Objects: blocks from the global operator new at their size class, so that any block
// may go back to the heap or into a cache. The size given to Free must be the one the
// block was allocated for.
void* RecycledBlockAllocate(std::size_t size) noexcept;
void RecycledBlockFree(void* block, std::size_t size) noexcept;
// The size class a request of `size` bytes is served from.
std::size_t RecycledBlockSize(std::size_t size) noexcept;

// Value storage: blocks of the C heap (malloc, realloc and free take them as theirs),
// told apart by their usable size, so Free needs no size.
void* RecycledValueAllocate(std::size_t size) noexcept;
void RecycledValueFree(void* block) noexcept;

// Off, every block comes from the heap and goes back to it, so that a test can refuse
// a chosen allocation; switching is safe at any time. Memory checkers that must see
// every object's end (the address sanitizer) start with it off.
void RecycledBlocksSetEnabled(bool enabled) noexcept;

// The thread's own lists, shared by the fast paths inlined at every object's new and
// delete (where the size, and so the class, is known when compiling) and the slow paths
// in the source, which alone move blocks between a thread, the store and the heap.
namespace recycled_blocks {

// Class c (1 .. kClasses - 1) holds blocks of 16c + 8 bytes: the C heap's own steps,
// so that rounding a request up to its class never takes a larger heap chunk.
constexpr uint32_t kClasses = 32;
constexpr std::size_t kLargest = 16 * (kClasses - 1) + 8;
// Blocks move between a thread and the shared store a batch of about a kilobyte at a
// time; a thread keeps up to two batches of each class.
constexpr std::size_t kBatchBytes = 1024;
constexpr uint32_t kMostPerBatch = 16;

// 0: not of a class, served by the heap alone.
constexpr uint32_t ClassOf(std::size_t size)
{
  if (size > kLargest) return 0;
  const uint32_t index = static_cast<uint32_t>((size + 7) / 16);
  return index == 0 ? 1 : index;
}

constexpr std::size_t SizeOfClass(uint32_t index) { return 16 * index + 8; }

constexpr uint32_t BatchOf(uint32_t index)
{
  const std::size_t count = kBatchBytes / SizeOfClass(index);
  if (count < 2) return 2;
  return count > kMostPerBatch ? kMostPerBatch : static_cast<uint32_t>(count);
}

// Asked at every free whose class is known only then: a table, not a division each time.
struct Batches_t {
  uint8_t of[kClasses];
  constexpr Batches_t() : of()
  {
    for (uint32_t index = 1; index < kClasses; ++index) of[index] = static_cast<uint8_t>(BatchOf(index));
  }
};
inline constexpr Batches_t kBatches;

// A free block, in the block's own bytes (the smallest class has room for three words).
struct FreeBlock_t {
  FreeBlock_t* next;
  FreeBlock_t* nextBatch;  // on the first block of a batch in the store
  uint32_t count;          // on the first block of a batch: blocks in it
};
static_assert(sizeof(FreeBlock_t) <= SizeOfClass(1), "the smallest class holds a free block");

// A thread keeps blocks only once the flush that hands them on at its end is registered
// (Keeping); after that flush (Gone) every block goes to the heap.
enum class ThreadState_t : uint8_t { Fresh, Keeping, Gone };

// One thread's blocks of one heap. Constant-initialised and never destroyed, so that
// frees after the thread's flush (by later destructors) still find it.
struct ThreadBlocks_t {
  FreeBlock_t* free[kClasses];
  uint32_t count[kClasses];
  ThreadState_t state;
};

inline thread_local ThreadBlocks_t tObjects;

#if defined(__SANITIZE_ADDRESS__)
inline std::atomic<bool> gEnabled{false};
#else
inline std::atomic<bool> gEnabled{true};
#endif

// A class's list of the thread, taken from and added to at its front by the fast and the
// slow paths alike.
__attribute__((always_inline)) inline FreeBlock_t* Pop(ThreadBlocks_t& blocks, uint32_t index)
{
  FreeBlock_t* block = blocks.free[index];
  if (block != nullptr) {
    blocks.free[index] = block->next;
    --blocks.count[index];
  }
  return block;
}

__attribute__((always_inline)) inline void Push(ThreadBlocks_t& blocks, uint32_t index, void* block)
{
  FreeBlock_t* freed = static_cast<FreeBlock_t*>(block);
  freed->next = blocks.free[index];
  blocks.free[index] = freed;
  ++blocks.count[index];
}

// The fast paths: a block of the thread's lists, or null when the slow path must serve;
// whether the thread kept the block, or the slow path must take it.
__attribute__((always_inline)) inline FreeBlock_t* TakeKept(ThreadBlocks_t& blocks, uint32_t index)
{
  if (index == 0 || blocks.state != ThreadState_t::Keeping || !gEnabled.load(std::memory_order_relaxed)) {
    return nullptr;
  }
  return Pop(blocks, index);
}

__attribute__((always_inline)) inline bool Keep(ThreadBlocks_t& blocks, uint32_t index, void* block)
{
  // The block that fills two batches goes the slow way, which hands one on.
  if (index == 0 || blocks.state != ThreadState_t::Keeping || !gEnabled.load(std::memory_order_relaxed) ||
      blocks.count[index] >= 2u * kBatches.of[index]) {
    return false;
  }
  Push(blocks, index, block);
  return true;
}

void* AllocateObjectSlowly(std::size_t size) noexcept;
void FreeObjectSlowly(void* block, uint32_t index) noexcept;

}  // namespace recycled_blocks

// Inlined even into large destructors: the call would cost as much as the fast path.
__attribute__((always_inline)) inline void* RecycledBlockAllocate(std::size_t size) noexcept
{
  const uint32_t index = recycled_blocks::ClassOf(size);
  void* block = recycled_blocks::TakeKept(recycled_blocks::tObjects, index);
  return block != nullptr ? block : recycled_blocks::AllocateObjectSlowly(size);
}

__attribute__((always_inline)) inline void RecycledBlockFree(void* block, std::size_t size) noexcept
{
  if (block == nullptr) return;
  const uint32_t index = recycled_blocks::ClassOf(size);
  if (!recycled_blocks::Keep(recycled_blocks::tObjects, index, block)) recycled_blocks::FreeObjectSlowly(block, index);
}

}  // namespace travo

#endif
