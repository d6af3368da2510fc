#include "runtime/recycled_blocks.h"

#include <malloc.h>

#include <cstdlib>
#include <mutex>
#include <new>

namespace travo {
namespace recycled_blocks {
namespace {

// Batches of each class the shared store keeps before it gives blocks back to the heap.
constexpr uint32_t kStoreBatches = 16;

struct Store_t {
  std::mutex mutex;
  FreeBlock_t* batches[kClasses];
  uint32_t count[kClasses];
};

// Value storage has lists of its own: no fast path outside this file uses them.
thread_local ThreadBlocks_t tValues;

// Objects come from operator new, value storage from the C heap: two heaps whose
// blocks never mix.
struct ObjectHeap_t {
  static void* Allocate(std::size_t size) { return ::operator new(size, std::nothrow); }
  static void Free(void* block) { ::operator delete(block); }
  static ThreadBlocks_t& Blocks() { return tObjects; }
};
struct ValueHeap_t {
  static void* Allocate(std::size_t size) { return std::malloc(size); }
  static void Free(void* block) { std::free(block); }
  static ThreadBlocks_t& Blocks() { return tValues; }
};

template <typename Heap>
class Recycler_t {
public:
  static void* Allocate(std::size_t size)
  {
    uint32_t index = ClassOf(size);
    if (index == 0) return Heap::Allocate(size);
    ThreadBlocks_t& blocks = Heap::Blocks();
    if (gEnabled.load(std::memory_order_relaxed) && blocks.state != ThreadState_t::Gone) {
      if (blocks.free[index] == nullptr) TakeBatch(blocks, index);
      FreeBlock_t* block = Pop(blocks, index);
      if (block != nullptr) return block;
    }
    return Heap::Allocate(SizeOfClass(index));
  }

  // index 0: not of a class, straight back to the heap.
  static void Free(void* block, uint32_t index)
  {
    if (block == nullptr) return;
    ThreadBlocks_t& blocks = Heap::Blocks();
    if (index == 0 || !gEnabled.load(std::memory_order_relaxed) || blocks.state == ThreadState_t::Gone) {
      Heap::Free(block);
      return;
    }
    RegisterFlush(blocks);
    Push(blocks, index, block);
    const uint32_t batch = kBatches.of[index];
    if (blocks.count[index] > 2 * batch) GiveBatch(blocks, index, batch);
  }

private:
  static void ReleaseChain(FreeBlock_t* block)
  {
    while (block != nullptr) {
      FreeBlock_t* next = block->next;
      Heap::Free(block);
      block = next;
    }
  }

  // A chain of blocks goes to the store, or back to the heap when the store is full.
  static void StoreBatch(uint32_t index, FreeBlock_t* first, uint32_t count)
  {
    first->count = count;
    {
      std::lock_guard<std::mutex> guard(gStore.mutex);
      if (gStore.count[index] < kStoreBatches) {
        first->nextBatch = gStore.batches[index];
        gStore.batches[index] = first;
        ++gStore.count[index];
        return;
      }
    }
    ReleaseChain(first);
  }

  // Detaches up to `most` blocks from the front of the thread's list; null when empty.
  static FreeBlock_t* Detach(ThreadBlocks_t& blocks, uint32_t index, uint32_t most, uint32_t& count)
  {
    FreeBlock_t* first = blocks.free[index];
    if (first == nullptr) return nullptr;
    FreeBlock_t* last = first;
    count = 1;
    while (count < most && last->next != nullptr) {
      last = last->next;
      ++count;
    }
    blocks.free[index] = last->next;
    blocks.count[index] -= count;
    last->next = nullptr;
    return first;
  }

  static void GiveBatch(ThreadBlocks_t& blocks, uint32_t index, uint32_t batch)
  {
    uint32_t count = 0;
    FreeBlock_t* first = Detach(blocks, index, batch, count);
    if (first != nullptr) StoreBatch(index, first, count);
  }

  static void TakeBatch(ThreadBlocks_t& blocks, uint32_t index)
  {
    FreeBlock_t* batch = nullptr;
    {
      std::lock_guard<std::mutex> guard(gStore.mutex);
      batch = gStore.batches[index];
      if (batch == nullptr) return;
      gStore.batches[index] = batch->nextBatch;
      --gStore.count[index];
    }
    // A thread that only allocates keeps the rest of the batch, which must not end with it.
    RegisterFlush(blocks);
    blocks.free[index] = batch;
    blocks.count[index] = batch->count;
  }

  // Gives what the thread keeps to the store when the thread ends.
  struct ThreadFlush_t {
    ~ThreadFlush_t()
    {
      ThreadBlocks_t& blocks = Heap::Blocks();
      blocks.state = ThreadState_t::Gone;
      for (uint32_t index = 1; index < kClasses; ++index) {
        uint32_t count = 0;
        for (FreeBlock_t* first = Detach(blocks, index, kBatches.of[index], count); first != nullptr;
             first = Detach(blocks, index, kBatches.of[index], count)) {
          StoreBatch(index, first, count);
        }
      }
    }
  };

  // The flush is registered with the first block a thread keeps, whether freed there or
  // taken from the store; until then the fast paths leave every block to this file.
  static void RegisterFlush(ThreadBlocks_t& blocks)
  {
    if (blocks.state != ThreadState_t::Fresh) return;
    blocks.state = ThreadState_t::Keeping;
    static_cast<void>(&tFlush);
  }

  static thread_local ThreadFlush_t tFlush;
  static Store_t gStore;
};

template <typename Heap>
thread_local typename Recycler_t<Heap>::ThreadFlush_t Recycler_t<Heap>::tFlush;
template <typename Heap>
Store_t Recycler_t<Heap>::gStore;

typedef Recycler_t<ObjectHeap_t> Objects_t;
typedef Recycler_t<ValueHeap_t> Values_t;

// The C heap serves a block of usable size 16c + 8 from exactly such a chunk, so a block
// whose usable size is that of a class may serve that class, wherever it came from.
inline uint32_t ClassOfUsable(std::size_t usable)
{
  if (usable < 24 || usable > kLargest || (usable - 8) % 16 != 0) return 0;
  return static_cast<uint32_t>((usable - 8) / 16);
}

}  // namespace

void* AllocateObjectSlowly(std::size_t size) noexcept { return Objects_t::Allocate(size); }

void FreeObjectSlowly(void* block, uint32_t index) noexcept { Objects_t::Free(block, index); }

namespace {
// Out of line, so that the fast paths of value storage stay small.
__attribute__((noinline)) void* AllocateValueSlowly(std::size_t size) noexcept { return Values_t::Allocate(size); }
__attribute__((noinline)) void FreeValueSlowly(void* block, uint32_t index) noexcept { Values_t::Free(block, index); }
}  // namespace

}  // namespace recycled_blocks

std::size_t RecycledBlockSize(std::size_t size) noexcept
{
  const uint32_t index = recycled_blocks::ClassOf(size);
  return index == 0 ? size : recycled_blocks::SizeOfClass(index);
}

void* RecycledValueAllocate(std::size_t size) noexcept
{
  void* block = recycled_blocks::TakeKept(recycled_blocks::tValues, recycled_blocks::ClassOf(size));
  return block != nullptr ? block : recycled_blocks::AllocateValueSlowly(size);
}

void RecycledValueFree(void* block) noexcept
{
  if (block == nullptr) return;
  const uint32_t index = recycled_blocks::ClassOfUsable(malloc_usable_size(block));
  if (!recycled_blocks::Keep(recycled_blocks::tValues, index, block)) recycled_blocks::FreeValueSlowly(block, index);
}

void RecycledBlocksSetEnabled(bool enabled) noexcept { recycled_blocks::gEnabled.store(enabled); }

}  // namespace travo
