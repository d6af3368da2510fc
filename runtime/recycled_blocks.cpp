#include "runtime/recycled_blocks.h"

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace travo {
namespace {

// Class c (1 .. kClasses - 1) holds blocks of 16c + 8 bytes: the C heap's own steps,
// so that rounding a request up to its class never takes a larger heap chunk.
constexpr uint32_t kClasses = 32;
constexpr std::size_t kLargest = 16 * (kClasses - 1) + 8;
// Blocks move between a thread and the shared store a batch of about a kilobyte at a
// time; a thread keeps up to two batches of each class, the store a bounded number.
constexpr std::size_t kBatchBytes = 1024;
constexpr uint32_t kMostPerBatch = 16;
constexpr uint32_t kStoreBatches = 16;

inline uint32_t ClassOf(std::size_t size)
{
  if (size > kLargest) return 0;
  uint32_t index = static_cast<uint32_t>((size + 7) / 16);
  return index == 0 ? 1 : index;
}

constexpr std::size_t SizeOfClass(uint32_t index) { return 16 * index + 8; }

constexpr uint32_t BatchOfClass(uint32_t index)
{
  const std::size_t count = kBatchBytes / SizeOfClass(index);
  if (count < 2) return 2;
  return count > kMostPerBatch ? kMostPerBatch : static_cast<uint32_t>(count);
}

// Every free asks for its class's batch: a table, not a division each time.
struct Batches_t {
  uint8_t of[kClasses];
  constexpr Batches_t() : of()
  {
    for (uint32_t index = 1; index < kClasses; ++index) of[index] = static_cast<uint8_t>(BatchOfClass(index));
  }
};
constexpr Batches_t kBatches;

inline uint32_t BatchOf(uint32_t index) { return kBatches.of[index]; }

// A free block, in the block's own bytes (the smallest class has room for three words).
struct FreeBlock_t {
  FreeBlock_t* next;
  FreeBlock_t* nextBatch;  // on the first block of a batch in the store
  uint32_t count;          // on the first block of a batch: blocks in it
};
static_assert(sizeof(FreeBlock_t) <= 24, "the smallest class holds a free block");

// One thread's blocks of one heap. Constant-initialised and never destroyed, so that
// frees after the thread's flush (by later destructors) still find it, and then go to
// the heap.
struct ThreadCache_t {
  FreeBlock_t* free[kClasses];
  uint32_t count[kClasses];
  bool gone;
};

struct Store_t {
  std::mutex mutex;
  FreeBlock_t* batches[kClasses];
  uint32_t count[kClasses];
};

#if defined(__SANITIZE_ADDRESS__)
std::atomic<bool> gEnabled{false};
#else
std::atomic<bool> gEnabled{true};
#endif

// Objects come from operator new, value storage from the C heap: two heaps whose
// blocks never mix.
struct ObjectHeap_t {
  static void* Allocate(std::size_t size) { return ::operator new(size, std::nothrow); }
  static void Free(void* block) { ::operator delete(block); }
};
struct ValueHeap_t {
  static void* Allocate(std::size_t size) { return std::malloc(size); }
  static void Free(void* block) { std::free(block); }
};

template <typename Heap>
class Recycler_t {
public:
  static void* Allocate(std::size_t size)
  {
    uint32_t index = ClassOf(size);
    if (index == 0) return Heap::Allocate(size);
    ThreadCache_t& cache = tCache;
    if (gEnabled.load(std::memory_order_relaxed) && !cache.gone) {
      if (cache.free[index] == nullptr) TakeBatch(cache, index);
      FreeBlock_t* block = cache.free[index];
      if (block != nullptr) {
        cache.free[index] = block->next;
        --cache.count[index];
        return block;
      }
    }
    return Heap::Allocate(SizeOfClass(index));
  }

  // index 0: not of a class, straight back to the heap.
  static void Free(void* block, uint32_t index)
  {
    if (block == nullptr) return;
    ThreadCache_t& cache = tCache;
    if (index == 0 || !gEnabled.load(std::memory_order_relaxed) || cache.gone) {
      Heap::Free(block);
      return;
    }
    RegisterFlush();
    FreeBlock_t* freed = static_cast<FreeBlock_t*>(block);
    freed->next = cache.free[index];
    cache.free[index] = freed;
    uint32_t batch = BatchOf(index);
    if (++cache.count[index] > 2 * batch) GiveBatch(cache, index, batch);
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
  static FreeBlock_t* Detach(ThreadCache_t& cache, uint32_t index, uint32_t most, uint32_t& count)
  {
    FreeBlock_t* first = cache.free[index];
    if (first == nullptr) return nullptr;
    FreeBlock_t* last = first;
    count = 1;
    while (count < most && last->next != nullptr) {
      last = last->next;
      ++count;
    }
    cache.free[index] = last->next;
    cache.count[index] -= count;
    last->next = nullptr;
    return first;
  }

  static void GiveBatch(ThreadCache_t& cache, uint32_t index, uint32_t batch)
  {
    uint32_t count = 0;
    FreeBlock_t* first = Detach(cache, index, batch, count);
    if (first != nullptr) StoreBatch(index, first, count);
  }

  static void TakeBatch(ThreadCache_t& cache, uint32_t index)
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
    RegisterFlush();
    cache.free[index] = batch;
    cache.count[index] = batch->count;
  }

  // Gives what the thread keeps to the store when the thread ends.
  struct ThreadFlush_t {
    ~ThreadFlush_t()
    {
      ThreadCache_t& cache = tCache;
      cache.gone = true;
      for (uint32_t index = 1; index < kClasses; ++index) {
        uint32_t count = 0;
        for (FreeBlock_t* first = Detach(cache, index, BatchOf(index), count); first != nullptr;
             first = Detach(cache, index, BatchOf(index), count)) {
          StoreBatch(index, first, count);
        }
      }
    }
  };

  // The flush is registered with the first block a thread keeps, whether freed there or
  // taken from the store.
  static void RegisterFlush()
  {
    if (tFlushRegistered) return;
    tFlushRegistered = true;
    static_cast<void>(&tFlush);
  }

  static thread_local ThreadCache_t tCache;
  static thread_local bool tFlushRegistered;
  static thread_local ThreadFlush_t tFlush;
  static Store_t gStore;
};

template <typename Heap>
thread_local ThreadCache_t Recycler_t<Heap>::tCache;
template <typename Heap>
thread_local bool Recycler_t<Heap>::tFlushRegistered;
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

std::size_t RecycledBlockSize(std::size_t size) noexcept
{
  uint32_t index = ClassOf(size);
  return index == 0 ? size : SizeOfClass(index);
}

void* RecycledBlockAllocate(std::size_t size) noexcept { return Objects_t::Allocate(size); }

void RecycledBlockFree(void* block, std::size_t size) noexcept { Objects_t::Free(block, ClassOf(size)); }

void* RecycledValueAllocate(std::size_t size) noexcept { return Values_t::Allocate(size); }

void RecycledValueFree(void* block) noexcept
{
  if (block == nullptr) return;
  Values_t::Free(block, ClassOfUsable(malloc_usable_size(block)));
}

void RecycledBlocksSetEnabled(bool enabled) noexcept { gEnabled.store(enabled); }

}  // namespace travo
