/*
 * Exercises a buffer that allocates its own block: its state before the first allocation, after a
 * second one, and after a refused one. The tests show that Allocate starts afresh, since neither
 * the old block nor the old indices outlast a further call, whether it succeeds or fails. The last
 * test holds the buffer through a counted pointer to its interface.
 */
#include "encoding/storage_buffer.h"

#include <gtest/gtest.h>

#include "encoding/i_buffer.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"

namespace {

using travo::BadOutOfMemory;
using travo::BadOutOfRange;
using travo::StorageBuffer_t;

TEST(StorageBuffer, IsEmptyUntilAllocated)
{
  StorageBuffer_t buffer;
  EXPECT_FALSE(buffer.IsAllocated());
  EXPECT_EQ(buffer.Capacity(), 0u);
  EXPECT_EQ(buffer.Write(uint8_t(1)), BadOutOfRange);
}

TEST(StorageBuffer, ASecondAllocateReplacesTheBlockAndResetsTheIndices)
{
  StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(16).IsGood());
  EXPECT_TRUE(buffer.IsAllocated());
  // The write moves the write index to 4 and the read below moves the read index to 1, so the
  // later zeros prove a reset.
  ASSERT_TRUE(buffer.Write(uint32_t(5)).IsGood());
  uint8_t byte = 0;
  ASSERT_TRUE(buffer.Read(byte).IsGood());
  ASSERT_TRUE(buffer.Allocate(32).IsGood());
  EXPECT_EQ(buffer.Capacity(), 32u);
  EXPECT_EQ(buffer.WriteIndex(), 0u);
  EXPECT_EQ(buffer.ReadIndex(), 0u);
  EXPECT_TRUE(buffer.IsEmpty());
  EXPECT_EQ(buffer.ContiguousSpaceRemaining(), 32u);

  // A size of 0 is accepted and gives up the 32-byte block.
  ASSERT_TRUE(buffer.Allocate(0).IsGood());
  EXPECT_FALSE(buffer.IsAllocated());
}

TEST(StorageBuffer, RefusedAllocationLeavesNoBlock)
{
  StorageBuffer_t buffer;
  ASSERT_TRUE(buffer.Allocate(8).IsGood());
  travo_test::TraceRecorder_t recorder;
  {
    travo_test::RefusingMemory_t refusing;
    // The earlier 8-byte block is gone as well, although the new request failed.
    EXPECT_EQ(buffer.Allocate(64), BadOutOfMemory);
  }
  EXPECT_FALSE(buffer.IsAllocated());
  EXPECT_EQ(buffer.Capacity(), 0u);
  EXPECT_EQ(buffer.Write(uint8_t(1)), BadOutOfRange);
}

TEST(StorageBuffer, SizeBeyondTheSignedCountIsRefusedWithoutAsking)
{
  StorageBuffer_t buffer;
  travo_test::ResetMemoryStats();
  travo_test::TraceRecorder_t recorder;
  // 0x80000000 is 2147483648, one more than a signed 32-bit count can hold. The allocation counter
  // staying at 0 shows that the memory layer was not called.
  EXPECT_EQ(buffer.Allocate(0x80000000u), BadOutOfMemory);
  EXPECT_EQ(travo_test::MemoryStats().allocations, 0u);
  EXPECT_FALSE(buffer.IsAllocated());
}

TEST(StorageBuffer, SharedBufferIsCounted)
{
  travo::IntrusivePtr_t<travo::IBuffer_t> shared(new (std::nothrow) travo::SafeRefCount_t<StorageBuffer_t>());
  ASSERT_TRUE(shared.is_set());
  EXPECT_EQ(shared->RefCount(), 1);
  {
    travo::IntrusivePtr_t<travo::IBuffer_t> second = shared;
    EXPECT_EQ(shared->RefCount(), 2);
  }
  EXPECT_EQ(shared->RefCount(), 1);
}

}  // namespace
