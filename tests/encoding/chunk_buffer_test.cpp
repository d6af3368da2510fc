#include "encoding/chunk_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "encoding/wrap_buffer.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"

namespace {

using travo::BadInvalidArgument;
using travo::BadNotImplemented;
using travo::BadOutOfMemory;
using travo::BadOutOfRange;
using travo::ChunkBuffer_t;

std::vector<uint8_t> Sequence(uint32_t count, uint8_t first = 1)
{
  std::vector<uint8_t> bytes(count);
  for (uint32_t i = 0; i < count; ++i) bytes[i] = uint8_t(first + i);
  return bytes;
}

TEST(ChunkBuffer, HoldsExactlyTheMaximumSize)
{
  ChunkBuffer_t buffer;
  ASSERT_TRUE(buffer.Initialise(100, 40).IsGood());
  EXPECT_TRUE(buffer.IsInitialised());
  EXPECT_EQ(buffer.Capacity(), 100u);
  std::vector<uint8_t> bytes = Sequence(100);
  EXPECT_TRUE(buffer.Write(bytes.data(), 100).IsGood());
  EXPECT_EQ(buffer.Write(uint8_t(0)), BadOutOfRange);
  EXPECT_EQ(buffer.WriteIndex(), 100u);
  std::vector<uint8_t> out(100);
  EXPECT_TRUE(buffer.Read(out.data(), 100, true).IsGood());
  EXPECT_EQ(out, bytes);
}

TEST(ChunkBuffer, ChunksGetStorageAsWritingReachesThem)
{
  ChunkBuffer_t buffer;
  ASSERT_TRUE(buffer.Initialise(100, 40).IsGood());
  std::vector<uint8_t> bytes = Sequence(80);
  ASSERT_TRUE(buffer.Write(bytes.data(), 40).IsGood());
  // Chunk 0 is full and the write position is in chunk 1, which has no storage yet.
  EXPECT_EQ(buffer.WriteIndex(), 40u);
  EXPECT_EQ(buffer.ContiguousSpaceRemaining(), 40u);
  uint8_t* address = nullptr;
  EXPECT_EQ(buffer.GetAddressFromIndex(40, address), BadOutOfRange);
  ASSERT_TRUE(buffer.Write(uint8_t(0xAA)).IsGood());
  EXPECT_TRUE(buffer.GetAddressFromIndex(40, address).IsGood());
  EXPECT_EQ(*address, 0xAA);

  ChunkBuffer_t fresh;
  ASSERT_TRUE(fresh.Initialise(100, 40).IsGood());
  travo_test::ResetMemoryStats();
  ASSERT_TRUE(fresh.Write(bytes.data(), 80).IsGood());
  // 80 ends on a boundary: chunks 1 and 2 both get storage.
  EXPECT_EQ(travo_test::MemoryStats().allocations, 2u);
  EXPECT_TRUE(fresh.GetAddressFromIndex(80, address).IsGood());
}

TEST(ChunkBuffer, ReadsCrossChunkBoundaries)
{
  ChunkBuffer_t buffer;
  ASSERT_TRUE(buffer.Initialise(100, 40).IsGood());
  std::vector<uint8_t> bytes = Sequence(50);
  ASSERT_TRUE(buffer.Write(bytes.data(), 50).IsGood());

  std::vector<uint8_t> peeked(45);
  std::vector<uint8_t> read(45);
  EXPECT_TRUE(buffer.Read(peeked.data(), 45, false).IsGood());
  EXPECT_EQ(buffer.ReadIndex(), 0u);
  EXPECT_TRUE(buffer.Read(read.data(), 45, true).IsGood());
  EXPECT_EQ(peeked, read);
  EXPECT_EQ(read, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 45));
  EXPECT_EQ(buffer.ReadIndex(), 45u);
  EXPECT_EQ(buffer.ContiguousUnreadCount(), 5u);
  EXPECT_EQ(buffer.ReadBytes(nullptr, 0, true).Value(), 0u);  // unlike a wrap buffer
  EXPECT_EQ(buffer.ReadBytes(nullptr, 6, true), BadOutOfRange);
}

// Reading a full chunk to its end with nothing after it must not leave the read position
// behind: the next bytes written go to the next chunk, and piecewise copies ask the read
// chunk how much follows.
TEST(ChunkBuffer, ReadPositionFollowsAChunkReadToItsEnd)
{
  ChunkBuffer_t buffer;
  ASSERT_TRUE(buffer.Initialise(100, 10).IsGood());
  std::vector<uint8_t> bytes = Sequence(20);
  ASSERT_TRUE(buffer.Write(bytes.data(), 10).IsGood());
  std::vector<uint8_t> out(10);
  ASSERT_TRUE(buffer.Read(out.data(), 10, true).IsGood());
  ASSERT_TRUE(buffer.Write(bytes.data() + 10, 10).IsGood());
  EXPECT_EQ(buffer.ContiguousUnreadCount(), 10u);

  uint8_t memory[10] = {};
  travo::WrapBuffer_t destination(memory, sizeof(memory));
  ASSERT_TRUE(destination.CopyFrom(buffer, 10).IsGood());
  EXPECT_EQ(std::vector<uint8_t>(memory, memory + 10), std::vector<uint8_t>(bytes.begin() + 10, bytes.end()));
}

// Numbers are copied straight into the write chunk, or out of the read chunk, only while
// they fit short of its end: the ones that meet a chunk's end or the maximum size must
// still cross it whole or be refused whole.
TEST(ChunkBuffer, TypedNumbersCrossChunksAndStopAtTheMaximum)
{
  ChunkBuffer_t buffer;
  ASSERT_TRUE(buffer.Initialise(30, 10).IsGood());
  uint32_t written = 0;
  for (uint32_t value = 0x01020304u; buffer.Write(value).IsGood(); value += 0x01010101u) ++written;
  // 7 numbers fill 28 bytes; the 8th would pass the maximum and leaves nothing behind.
  EXPECT_EQ(written, 7u);
  EXPECT_EQ(buffer.WriteIndex(), 28u);
  EXPECT_TRUE(buffer.Write(uint16_t(0xBEEF)).IsGood());
  EXPECT_EQ(buffer.Write(uint8_t(0)), BadOutOfRange);
  EXPECT_EQ(buffer.WriteIndex(), 30u);

  uint32_t value = 0;
  for (uint32_t i = 0; i < written; ++i) {
    ASSERT_TRUE(buffer.Read(value).IsGood());
    EXPECT_EQ(value, 0x01020304u + i * 0x01010101u) << "number " << i;
  }
  uint16_t last = 0;
  uint64_t tooLong = 0;
  EXPECT_EQ(buffer.Read(tooLong), BadOutOfRange);
  EXPECT_EQ(buffer.ReadIndex(), 28u);
  EXPECT_TRUE(buffer.Read(last).IsGood());
  EXPECT_EQ(last, 0xBEEF);
  EXPECT_EQ(buffer.Read(last), BadOutOfRange);
}

TEST(ChunkBuffer, AddressesMapToOverallIndices)
{
  ChunkBuffer_t buffer;
  ASSERT_TRUE(buffer.Initialise(100, 40).IsGood());
  std::vector<uint8_t> bytes = Sequence(50);
  ASSERT_TRUE(buffer.Write(bytes.data(), 50).IsGood());
  uint8_t* address = nullptr;
  ASSERT_TRUE(buffer.GetAddressFromIndex(45, address).IsGood());
  EXPECT_EQ(*address, 46);
  uint32_t index = 0;
  EXPECT_TRUE(buffer.GetIndexFromAddress(address, index).IsGood());
  EXPECT_EQ(index, 45u);
  EXPECT_TRUE(buffer.ReadAddress(address).IsGood());
  EXPECT_EQ(buffer.ReadIndex(), 45u);
  EXPECT_EQ(*buffer.ReadAddress(), 46);
  uint8_t outside = 0;
  EXPECT_EQ(buffer.ValidateAddress(&outside), BadOutOfRange);
  EXPECT_EQ(buffer.GetAddressFromIndex(101, address), BadOutOfRange);
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(buffer.WriteAddress(address), BadNotImplemented);
  EXPECT_EQ(recorder.CountReports(BadNotImplemented), 1u);
}

// A segment ends with its chunk or at the write index, whichever comes first, and
// leaves both positions alone.
TEST(ChunkBuffer, WrittenSegmentsRunToTheEndOfTheirChunk)
{
  struct Case_t {
    uint32_t index;
    uint32_t filled;  // 0: no segment
    uint32_t length;
  };
  const Case_t kCases[] = {
      {0, 40, 40}, {1, 39, 39}, {39, 1, 1}, {40, 40, 40}, {79, 1, 1}, {80, 10, 20}, {89, 1, 11}, {90, 0, 0},
      {100, 0, 0}, {4000000000u, 0, 0},
  };
  ChunkBuffer_t buffer;
  ASSERT_TRUE(buffer.Initialise(100, 40).IsGood());
  std::vector<uint8_t> bytes = Sequence(90);
  ASSERT_TRUE(buffer.Write(bytes.data(), 90).IsGood());
  ASSERT_TRUE(buffer.ReadIndex(5).IsGood());
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.index);
    travo::BufferSegment_t segment = buffer.WrittenSegment(c.index);
    EXPECT_EQ(c.filled, segment.filled);
    EXPECT_EQ(c.length, segment.length);
    if (c.filled == 0) {
      EXPECT_EQ(nullptr, segment.address);
      continue;
    }
    ASSERT_NE(nullptr, segment.address);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + c.index, bytes.begin() + c.index + c.filled),
              std::vector<uint8_t>(segment.address, segment.address + segment.filled));
    EXPECT_EQ(90u, buffer.WriteIndex());
    EXPECT_EQ(5u, buffer.ReadIndex());
  }
  // Filled to a chunk's end, the buffer's next chunk has storage but nothing written.
  ChunkBuffer_t full;
  ASSERT_TRUE(full.Initialise(100, 40).IsGood());
  ASSERT_TRUE(full.Write(bytes.data(), 80).IsGood());
  EXPECT_EQ(1u, full.WrittenSegment(79).filled);
  EXPECT_EQ(nullptr, full.WrittenSegment(80).address);
}

TEST(ChunkBuffer, WriteIndexFillsTheChunksBeforeIt)
{
  ChunkBuffer_t buffer;
  ASSERT_TRUE(buffer.Initialise(100, 40).IsGood());
  ASSERT_TRUE(buffer.WriteIndex(95).IsGood());
  EXPECT_EQ(buffer.WriteIndex(), 95u);
  EXPECT_EQ(buffer.ContiguousSpaceRemaining(), 5u);  // the last chunk reaches past the maximum
  EXPECT_EQ(buffer.UnreadCount(), 95u);
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(buffer.WriteIndex(101), BadOutOfRange);
  EXPECT_EQ(buffer.WriteIndex(), 95u);
  EXPECT_EQ(buffer.IncrementWriteIndex(0xFFFFFFF0u), BadOutOfRange);

  // Moving back and forth keeps the bytes, as a length patched after its body needs.
  ASSERT_TRUE(buffer.WriteIndex(0).IsGood());
  std::vector<uint8_t> bytes = Sequence(60);
  ASSERT_TRUE(buffer.Write(bytes.data(), 60).IsGood());
  ASSERT_TRUE(buffer.WriteIndex(2).IsGood());
  ASSERT_TRUE(buffer.Write(uint8_t(0xEE)).IsGood());
  ASSERT_TRUE(buffer.WriteIndex(60).IsGood());
  std::vector<uint8_t> out(60);
  ASSERT_TRUE(buffer.Read(out.data(), 60, true).IsGood());
  bytes[2] = 0xEE;
  EXPECT_EQ(out, bytes);
}

TEST(ChunkBuffer, ReadIndexAndClear)
{
  ChunkBuffer_t buffer;
  ASSERT_TRUE(buffer.Initialise(100, 40).IsGood());
  std::vector<uint8_t> bytes = Sequence(70);
  ASSERT_TRUE(buffer.Write(bytes.data(), 70).IsGood());
  EXPECT_EQ(buffer.ReadIndex(71), BadOutOfRange);
  ASSERT_TRUE(buffer.ReadIndex(41).IsGood());
  uint8_t byte = 0;
  ASSERT_TRUE(buffer.Read(byte).IsGood());
  EXPECT_EQ(byte, 42);
  ASSERT_TRUE(buffer.DecrementReadIndex(40).IsGood());
  ASSERT_TRUE(buffer.Read(byte).IsGood());
  EXPECT_EQ(byte, 3);
  EXPECT_EQ(buffer.DecrementReadIndex(4), BadOutOfRange);
  buffer.Clear();
  EXPECT_TRUE(buffer.IsEmpty());
  EXPECT_EQ(buffer.WriteIndex(), 0u);
  EXPECT_EQ(buffer.SpaceRemaining(), 100u);
}

// Steps of the read position, from every start, of every length, in buffers of every
// chunk size (whole chunks, a part-filled last chunk, an empty one after a full one):
// the position, the counts and the next byte are those of one flat block, and a step
// past the written bytes is refused and moves nothing.
TEST(ChunkBuffer, ReadStepsAgreeWithOneBlock)
{
  for (uint32_t written : {0u, 7u, 8u, 12u, 16u}) {
    const std::vector<uint8_t> bytes = Sequence(written);
    for (uint32_t chunkSize = 1; chunkSize <= 9; ++chunkSize) {
      for (uint32_t start = 0; start <= written; ++start) {
        for (uint32_t count = 0; count <= written - start + 1; ++count) {
          SCOPED_TRACE(::testing::Message() << written << " bytes, chunks of " << chunkSize << ", from " << start
                                            << " by " << count);
          ChunkBuffer_t buffer;
          ASSERT_TRUE(buffer.Initialise(16, chunkSize).IsGood());
          if (written > 0) {
            ASSERT_TRUE(buffer.Write(bytes.data(), written).IsGood());
          }
          // Reach the start by reads, as a decoder does, so the chunks read to their end
          // have handed the position on.
          std::vector<uint8_t> skipped(start + 1);
          if (start > 0) {
            ASSERT_TRUE(buffer.Read(skipped.data(), start, true).IsGood());
          }
          const bool fits = start + count <= written;
          EXPECT_EQ(buffer.IncrementReadIndex(count).IsGood(), fits);
          const uint32_t at = fits ? start + count : start;
          EXPECT_EQ(buffer.ReadIndex(), at);
          EXPECT_EQ(buffer.UnreadCount(), written - at);
          EXPECT_EQ(buffer.IsEmpty(), at == written);
          const uint32_t contiguous = buffer.ContiguousUnreadCount();
          EXPECT_LE(contiguous, written - at);
          EXPECT_EQ(contiguous == 0, at == written);
          if (at < written) {
            EXPECT_EQ(*buffer.ReadAddress(), bytes[at]);
            uint8_t next = 0;
            ASSERT_TRUE(buffer.Read(next).IsGood());
            EXPECT_EQ(next, bytes[at]);
            ASSERT_TRUE(buffer.DecrementReadIndex(1).IsGood());
          }
          if (at > 0) {
            ASSERT_TRUE(buffer.DecrementReadIndex(1).IsGood());
            uint8_t previous = 0;
            ASSERT_TRUE(buffer.Read(previous).IsGood());
            EXPECT_EQ(previous, bytes[at - 1]);
          }
          EXPECT_EQ(buffer.ReadIndex(), at);
          EXPECT_EQ(buffer.DecrementReadIndex(at + 1), BadOutOfRange);
          EXPECT_EQ(buffer.ReadIndex(), at);
        }
      }
    }
  }
}

TEST(ChunkBuffer, InitialiseFailures)
{
  travo_test::TraceRecorder_t recorder;
  ChunkBuffer_t zero;
  EXPECT_EQ(zero.Initialise(100, 0), BadInvalidArgument);
  EXPECT_FALSE(zero.IsInitialised());
  ChunkBuffer_t refused;
  {
    travo_test::RefusingMemory_t refusing;
    EXPECT_EQ(refused.Initialise(100, 40), BadOutOfMemory);
  }
  EXPECT_FALSE(refused.IsInitialised());
  EXPECT_EQ(refused.ContiguousSpaceRemaining(), 0u);
  EXPECT_EQ(refused.ContiguousUnreadCount(), 0u);
  // A chunk count that does not fit the chunk array is refused before any allocation.
  ChunkBuffer_t tooMany;
  travo_test::ResetMemoryStats();
  EXPECT_EQ(tooMany.Initialise(0xFFFFFFFFu, 1), BadOutOfMemory);
  EXPECT_EQ(travo_test::MemoryStats().allocations, 0u);
}

TEST(ChunkBuffer, WriteThatNeedsARefusedChunkFails)
{
  ChunkBuffer_t buffer;
  ASSERT_TRUE(buffer.Initialise(100, 40).IsGood());
  std::vector<uint8_t> bytes = Sequence(50);
  travo_test::TraceRecorder_t recorder;
  travo_test::RefusingMemory_t refusing;
  EXPECT_EQ(buffer.Write(bytes.data(), 50), BadOutOfRange);
  EXPECT_EQ(buffer.WriteIndex(), 0u);
}

TEST(ChunkBufferDeath, UseBeforeInitialiseHalts)
{
  ChunkBuffer_t buffer;
  EXPECT_DEATH(buffer.Write(uint8_t(1)), "");
  EXPECT_DEATH(buffer.WriteIndex(), "");
}

}  // namespace
