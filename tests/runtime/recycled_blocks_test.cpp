#include "runtime/recycled_blocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "runtime/allocatable.h"

namespace {

// The test binaries run with recycling off; these tests turn it on for themselves.
class RecycledBlocksTest : public ::testing::Test {
protected:
  void SetUp() override { travo::RecycledBlocksSetEnabled(true); }
  void TearDown() override { travo::RecycledBlocksSetEnabled(false); }
};

TEST_F(RecycledBlocksTest, RequestsRoundUpToTheHeapsOwnSteps)
{
  struct Case {
    std::size_t request;
    std::size_t block;
  };
  const Case kCases[] = {
      {1, 24}, {24, 24}, {25, 40}, {40, 40}, {41, 56}, {247, 248}, {248, 248}, {504, 504},
      {505, 505},  // beyond the largest class: the heap's own block
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(c.block, travo::RecycledBlockSize(c.request));
  }
}

// A block freed for one size serves the next request of its class on that thread, and
// only of its class: a block of another class would be too small or wasted. Objects
// tell their size when freed, value storage by the block's usable size.
TEST_F(RecycledBlocksTest, AFreedBlockServesItsOwnClassAgain)
{
  struct Heap {
    const char* name;
    void* (*allocate)(std::size_t);
    void (*free)(void*, std::size_t);
  };
  const Heap kHeaps[] = {
      {"objects", [](std::size_t size) { return travo::RecycledBlockAllocate(size); },
       [](void* block, std::size_t size) { travo::RecycledBlockFree(block, size); }},
      {"values", [](std::size_t size) { return travo::RecycledValueAllocate(size); },
       [](void* block, std::size_t) { travo::RecycledValueFree(block); }},
  };
  for (const Heap& heap : kHeaps) {
    SCOPED_TRACE(heap.name);
    void* small = heap.allocate(30);
    void* large = heap.allocate(200);
    ASSERT_NE(nullptr, small);
    ASSERT_NE(nullptr, large);
    std::memset(small, 0xA5, travo::RecycledBlockSize(30));
    std::memset(large, 0x5A, travo::RecycledBlockSize(200));
    heap.free(small, 30);
    heap.free(large, 200);
    void* again = heap.allocate(40);
    EXPECT_EQ(small, again);
    void* other = heap.allocate(190);
    EXPECT_EQ(large, other);
    heap.free(again, 40);
    heap.free(other, 190);
  }
}

struct Small_t : travo::Allocatable_t {
  uint8_t bytes[8];
};
struct Large_t : travo::Allocatable_t {
  uint8_t bytes[400];
};

// Deleting through the base passes the object's own size, so its block goes back to
// its own class: a large block filed as a small one would be handed out too small.
TEST_F(RecycledBlocksTest, ObjectsDeletedThroughTheBaseGoBackToTheirOwnClass)
{
  travo::Allocatable_t* large = new (std::nothrow) Large_t();
  void* block = large;
  delete large;
  Small_t* small = new (std::nothrow) Small_t();
  EXPECT_NE(block, static_cast<void*>(small));
  Large_t* again = new (std::nothrow) Large_t();
  EXPECT_EQ(block, static_cast<void*>(again));
  delete small;
  delete again;
}

// Blocks allocated on one thread and freed on others come back through the shared
// store: nothing is handed out twice at once, nothing is lost or overwritten.
TEST_F(RecycledBlocksTest, BlocksCrossingThreadsAreNeverSharedOrDamaged)
{
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  constexpr std::size_t kSize = 56;
  std::mutex mutex;
  std::vector<void*> handedOver;  // allocated by one thread, freed by the next taker
  std::set<void*> live;
  std::atomic<int> damaged{0};
  std::atomic<int> sharedTwice{0};

  auto body = [&](uint8_t id) {
    for (int round = 0; round < kRounds; ++round) {
      uint8_t* block = static_cast<uint8_t*>(travo::RecycledBlockAllocate(kSize));
      ASSERT_NE(nullptr, block);
      std::memset(block, id, kSize);
      void* toFree = nullptr;
      {
        std::lock_guard<std::mutex> guard(mutex);
        if (!live.insert(block).second) ++sharedTwice;
        handedOver.push_back(block);
        if (handedOver.size() > 64) {
          toFree = handedOver.front();
          handedOver.erase(handedOver.begin());
        }
      }
      if (toFree == nullptr) continue;
      const uint8_t* bytes = static_cast<const uint8_t*>(toFree);
      for (std::size_t i = 1; i < kSize; ++i) {
        if (bytes[i] != bytes[0]) ++damaged;
      }
      {
        std::lock_guard<std::mutex> guard(mutex);
        live.erase(toFree);
      }
      travo::RecycledBlockFree(toFree, kSize);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(body, static_cast<uint8_t>(t + 1));
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(0, sharedTwice.load());
  EXPECT_EQ(0, damaged.load());
  for (void* block : handedOver) travo::RecycledBlockFree(block, kSize);
}

// Objects and value storage, each at a size of its own class.
struct SizedHeap_t {
  const char* name;
  std::size_t size;
  void* (*allocate)(std::size_t);
  void (*free)(void*, std::size_t);
};
std::vector<SizedHeap_t> BothHeaps(std::size_t objectSize, std::size_t valueSize)
{
  return {{"objects", objectSize, [](std::size_t size) { return travo::RecycledBlockAllocate(size); },
           [](void* block, std::size_t size) { travo::RecycledBlockFree(block, size); }},
          {"values", valueSize, [](std::size_t size) { return travo::RecycledValueAllocate(size); },
           [](void* block, std::size_t) { travo::RecycledValueFree(block); }}};
}

// A thread that ends gives the blocks it kept to the shared store, where other threads
// find them: a pool's worker that stops, or a short-lived thread, would otherwise take
// its blocks with it. So do the blocks a thread took from the store and did not hand
// out (one that only allocates, such as the network thread, keeps the rest of a
// batch). The sizes are of a class no other test here uses, so the store holds nothing
// else of it.
TEST_F(RecycledBlocksTest, AThreadThatEndsLeavesItsKeptBlocksToOtherThreads)
{
  const std::vector<SizedHeap_t> kHeaps = BothHeaps(460, 470);
  // One batch of that class, fewer than a thread keeps: none goes to the store before
  // the thread ends.
  constexpr int kBlocks = 2;
  for (const SizedHeap_t& heap : kHeaps) {
    SCOPED_TRACE(heap.name);
    std::set<void*> kept;
    std::thread([&] {
      void* blocks[kBlocks];
      for (void*& block : blocks) {
        block = heap.allocate(heap.size);
        ASSERT_NE(nullptr, block);
        kept.insert(block);
      }
      for (void* block : blocks) heap.free(block, heap.size);
    }).join();
    ASSERT_EQ(static_cast<std::size_t>(kBlocks), kept.size());
    // Takes the batch, hands out one block and keeps the other.
    void* taken = nullptr;
    std::thread([&] { taken = heap.allocate(heap.size); }).join();
    EXPECT_EQ(1u, kept.count(taken)) << "the freed blocks did not reach the store";
    void* found = nullptr;
    std::thread([&] {
      found = heap.allocate(heap.size);
      EXPECT_EQ(1u, kept.count(found)) << "the block kept from the batch did not reach the store";
      EXPECT_NE(taken, found);
      heap.free(found, heap.size);
    }).join();
    heap.free(taken, heap.size);
  }
}

// A thread keeps two batches of a class and no more: the free that goes beyond hands a
// batch to the store while the thread lives, where another thread finds it. A fast path
// that kept every block would leave the other thread to the heap. The sizes are of a
// class no other test here uses.
TEST_F(RecycledBlocksTest, AThreadBeyondTwoBatchesHandsOneOnWhileItLives)
{
  const std::vector<SizedHeap_t> kHeaps = BothHeaps(300, 330);
  for (const SizedHeap_t& heap : kHeaps) {
    SCOPED_TRACE(heap.name);
    const uint32_t kept = 2 * travo::recycled_blocks::BatchOf(travo::recycled_blocks::ClassOf(heap.size));
    std::vector<void*> blocks;
    for (uint32_t i = 0; i <= kept; ++i) {
      blocks.push_back(heap.allocate(heap.size));
      ASSERT_NE(nullptr, blocks.back());
    }
    const std::set<void*> ours(blocks.begin(), blocks.end());
    ASSERT_EQ(blocks.size(), ours.size());
    for (void* block : blocks) heap.free(block, heap.size);
    void* found = nullptr;
    std::thread([&] {
      found = heap.allocate(heap.size);
      heap.free(found, heap.size);
    }).join();
    EXPECT_EQ(1u, ours.count(found)) << "no batch went to the store";
  }
}

// Turning recycling off while blocks are out is safe: they go back to the heap, and
// blocks from the heap may go into a cache once it is on again.
TEST_F(RecycledBlocksTest, SwitchingWhileBlocksAreOutIsSafe)
{
  void* fromCache = travo::RecycledBlockAllocate(100);
  travo::RecycledBlocksSetEnabled(false);
  void* fromHeap = travo::RecycledBlockAllocate(100);
  travo::RecycledBlockFree(fromCache, 100);
  travo::RecycledBlocksSetEnabled(true);
  travo::RecycledBlockFree(fromHeap, 100);
  void* again = travo::RecycledBlockAllocate(100);
  EXPECT_EQ(fromHeap, again);
  std::memset(again, 0, travo::RecycledBlockSize(100));
  travo::RecycledBlockFree(again, 100);
}

}  // namespace
