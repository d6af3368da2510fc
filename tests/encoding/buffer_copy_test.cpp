/*
 * Pins down two ways of moving bytes from one buffer to another. Write with a source buffer is all
 * or nothing, while CopyFrom keeps what it copied before it failed. Both advance the source's read
 * position past the copied bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "encoding/chunk_buffer.h"
#include "encoding/wrap_buffer.h"
#include "tests/support/trace_recorder.h"

namespace {

using travo::BadOutOfRange;
using travo::ChunkBuffer_t;
using travo::WrapBuffer_t;

TEST(BufferCopy, WriteFromSourceTakesAllOrNothing)
{
  uint8_t sourceMemory[4] = {1, 2, 3, 4};
  WrapBuffer_t source(sourceMemory, sizeof(sourceMemory));
  // A newly wrapped buffer counts as empty; moving the write index makes the four bytes readable.
  ASSERT_TRUE(source.WriteIndex(4).IsGood());
  uint8_t memory[16] = {};
  WrapBuffer_t destination(memory, sizeof(memory));

  // The destination has room for 16, so it is the source's 4 bytes that refuse the 10.
  EXPECT_EQ(destination.Write(source, 10), BadOutOfRange);
  EXPECT_EQ(destination.WriteIndex(), 0u);
  EXPECT_EQ(source.ReadIndex(), 0u);

  EXPECT_TRUE(destination.Write(source, 3).IsGood());
  EXPECT_EQ(destination.WriteIndex(), 3u);
  EXPECT_EQ(source.ReadIndex(), 3u);
  EXPECT_EQ(memory[2], 3);
}

TEST(BufferCopy, WriteFromAnEmptySourceOfNoBytesDoesNotTouchIt)
{
  WrapBuffer_t source;  // no memory: asking it for an address would halt
  uint8_t memory[4] = {};
  WrapBuffer_t destination(memory, sizeof(memory));
  EXPECT_TRUE(destination.Write(source, 0).IsGood());
}

TEST(BufferCopy, CopyFromStopsWhereTheSourceRunsDry)
{
  uint8_t sourceMemory[4] = {1, 2, 3, 4};
  WrapBuffer_t source(sourceMemory, sizeof(sourceMemory));
  ASSERT_TRUE(source.WriteIndex(4).IsGood());
  uint8_t memory[16] = {};
  WrapBuffer_t destination(memory, sizeof(memory));
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(destination.CopyFrom(source, 10), BadOutOfRange);
  EXPECT_EQ(destination.WriteIndex(), 4u);  // what was copied stays copied
  EXPECT_EQ(recorder.CountReports(BadOutOfRange), 1u);
}

// A count of 0 still fails on an empty source, whereas Write of 0 bytes succeeds even on a source
// without memory.
TEST(BufferCopy, CopyFromOfNothingNeedsRoomAndData)
{
  uint8_t sourceMemory[2] = {1, 2};
  WrapBuffer_t source(sourceMemory, sizeof(sourceMemory));
  uint8_t memory[2] = {};
  WrapBuffer_t destination(memory, sizeof(memory));
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(destination.CopyFrom(source, 0), BadOutOfRange);  // the source holds nothing
  ASSERT_TRUE(source.WriteIndex(2).IsGood());
  EXPECT_TRUE(destination.CopyFrom(source, 0).IsGood());
}

TEST(BufferCopy, CopyFromCrossesChunksOnBothSides)
{
  ChunkBuffer_t source;
  // Chunks of 7 here and 5 below end at different places, 7 and 14 against 5 and 10, and meet only
  // at 35, so pieces are cut by either side.
  ASSERT_TRUE(source.Initialise(100, 7).IsGood());
  std::vector<uint8_t> bytes(60);
  // The values 1 to 60 are all different, so a lost or misplaced piece shows in the comparison.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i + 1);
  ASSERT_TRUE(source.Write(bytes.data(), uint32_t(bytes.size())).IsGood());

  ChunkBuffer_t destination;
  ASSERT_TRUE(destination.Initialise(100, 5).IsGood());
  ASSERT_TRUE(destination.CopyFrom(source, 60).IsGood());
  EXPECT_TRUE(source.IsEmpty());
  ASSERT_EQ(destination.UnreadCount(), 60u);
  std::vector<uint8_t> out(60);
  ASSERT_TRUE(destination.Read(out.data(), 60, true).IsGood());
  EXPECT_EQ(out, bytes);
}

}  // namespace
