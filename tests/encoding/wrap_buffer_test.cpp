/*
 * Exercises a buffer laid over memory the caller supplies, with a write index that marks the end
 * of the filled bytes and a read index that follows it. Typed and raw writes advance the first,
 * and reads advance the second unless they peek. The tests pin down the order the setters keep,
 * read index up to write index up to capacity, and that a refused call leaves the indices where
 * they were. They also separate refusals that are reported to the trace from those that are not.
 */
#include "encoding/wrap_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/trace_recorder.h"

namespace {

using travo::BadOutOfRange;
using travo::Status_t;
using travo::WrapBuffer_t;

// The write address is the start of the memory plus the write index, so subtracting the index
// gives the start. The buffer must have memory, because WriteAddress halts without it.
std::vector<uint8_t> Written(WrapBuffer_t& buffer)
{
  const uint8_t* start = buffer.WriteAddress() - buffer.WriteIndex();
  return std::vector<uint8_t>(start, start + buffer.WriteIndex());
}

TEST(WrapBuffer, TypedWritesAreLittleEndian)
{
  // The lambdas capture nothing, so they convert to plain function pointers, and the cast inside
  // each one picks the Write overload under test.
  struct Case {
    const char* name;
    Status_t (*write)(WrapBuffer_t&);
    std::vector<uint8_t> bytes;
  };
  // Low byte first: 258 is 0x0102 and is stored as 02 01, and int16 -2 is 0xFFFE and is stored as
  // FE FF. Floating-point values follow the same order, so 1.0f, whose bits are 0x3F800000, ends
  // in 3F.
  const Case kCases[] = {
    {"bool true", [](WrapBuffer_t& b) { return b.Write(true); }, {0x01}},
    {"bool false", [](WrapBuffer_t& b) { return b.Write(false); }, {0x00}},
    {"int8 -1", [](WrapBuffer_t& b) { return b.Write(int8_t(-1)); }, {0xFF}},
    {"int16 -2", [](WrapBuffer_t& b) { return b.Write(int16_t(-2)); }, {0xFE, 0xFF}},
    {"uint16 258", [](WrapBuffer_t& b) { return b.Write(uint16_t(258)); }, {0x02, 0x01}},
    {"uint32 258", [](WrapBuffer_t& b) { return b.Write(uint32_t(258)); }, {0x02, 0x01, 0x00, 0x00}},
    {"int32 -2", [](WrapBuffer_t& b) { return b.Write(int32_t(-2)); }, {0xFE, 0xFF, 0xFF, 0xFF}},
    {"uint64", [](WrapBuffer_t& b) { return b.Write(uint64_t(0x0102030405060708ull)); },
     {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
    {"int64 -1", [](WrapBuffer_t& b) { return b.Write(int64_t(-1)); },
     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"float 1", [](WrapBuffer_t& b) { return b.Write(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
    {"double 1", [](WrapBuffer_t& b) { return b.Write(1.0); }, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new buffer for each case starts at index 0, so Written returns that case's bytes alone and
    // the comparison checks the width as well as the order.
    uint8_t memory[16] = {};
    WrapBuffer_t buffer(memory, sizeof(memory));
    ASSERT_TRUE(c.write(buffer).IsGood());
    EXPECT_EQ(Written(buffer), c.bytes);
  }
}

TEST(WrapBuffer, TypedReadsRoundTripAndLeaveTheValueOnFailure)
{
  uint8_t memory[32] = {};
  WrapBuffer_t buffer(memory, sizeof(memory));
  ASSERT_TRUE(buffer.Write(int16_t(-300)).IsGood());
  ASSERT_TRUE(buffer.Write(uint32_t(0xDEADBEEF)).IsGood());
  ASSERT_TRUE(buffer.Write(-2.5).IsGood());
  // Written as the number 2 and read back below as a bool, to cover a byte that is neither 0 nor
  // 1.
  ASSERT_TRUE(buffer.Write(uint8_t(2)).IsGood());

  int16_t i16 = 0;
  uint32_t u32 = 0;
  double d = 0;
  bool flag = false;
  EXPECT_TRUE(buffer.Read(i16).IsGood());
  EXPECT_TRUE(buffer.Read(u32).IsGood());
  EXPECT_TRUE(buffer.Read(d).IsGood());
  EXPECT_TRUE(buffer.Read(flag).IsGood());  // any byte but 0 reads as true
  EXPECT_EQ(i16, -300);
  EXPECT_EQ(u32, 0xDEADBEEFu);
  EXPECT_EQ(d, -2.5);
  EXPECT_TRUE(flag);

  travo_test::TraceRecorder_t recorder;
  int64_t untouched = 77;
  // The writes filled 2 + 4 + 8 + 1 = 15 bytes and the reads took all of them. The memory still
  // has 17 bytes, but reads stop at the write index, so an int64 finds nothing. Unlike a write
  // that does not fit, this is reported.
  EXPECT_EQ(buffer.Read(untouched), BadOutOfRange);
  EXPECT_EQ(untouched, 77);
  EXPECT_EQ(recorder.CountReports(BadOutOfRange), 1u);
}

TEST(WrapBuffer, RefusesAWriteThatDoesNotFitAndKeepsTheIndex)
{
  uint8_t memory[8] = {};
  WrapBuffer_t buffer(memory, sizeof(memory));
  travo_test::TraceRecorder_t recorder;
  EXPECT_TRUE(buffer.Write(uint32_t(1)).IsGood());
  EXPECT_TRUE(buffer.Write(uint32_t(2)).IsGood());
  // Two 4-byte writes fill the 8 bytes exactly, so the third has no room and the index stays at 8.
  EXPECT_EQ(buffer.Write(uint32_t(3)), BadOutOfRange);
  EXPECT_EQ(buffer.WriteIndex(), 8u);
  EXPECT_EQ(buffer.SpaceRemaining(), 0u);
  // A full buffer is an ordinary answer to a writer: no report.
  EXPECT_EQ(recorder.CountReports(BadOutOfRange), 0u);
  // Zero bytes always fit.
  EXPECT_TRUE(buffer.WriteBytes(memory, 0).IsGood());
}

TEST(WrapBuffer, ZeroLengthReadIsAnError)
{
  uint8_t memory[4] = {1, 2, 3, 4};
  WrapBuffer_t buffer(memory, sizeof(memory));
  // Makes all four bytes readable, so that the length of 0 is the sole reason for the refusal
  // below.
  ASSERT_TRUE(buffer.WriteIndex(4).IsGood());
  travo_test::TraceRecorder_t recorder;
  uint8_t out = 0;
  EXPECT_EQ(buffer.ReadBytes(&out, 0, true), BadOutOfRange);
  EXPECT_EQ(recorder.CountReports(BadOutOfRange), 1u);
}

TEST(WrapBuffer, NullPointersReserveAndSkip)
{
  uint8_t memory[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  WrapBuffer_t buffer(memory, sizeof(memory));
  // A null source moves the write index and leaves the memory alone, which lets a caller keep room
  // for a value it fills in later.
  EXPECT_TRUE(buffer.WriteBytes(nullptr, 4).IsGood());
  EXPECT_EQ(buffer.WriteIndex(), 4u);
  EXPECT_EQ(memory[0], 9);  // reserved, not written
  // A null destination drops the bytes: the read index moves from 0 to 4 and nothing is copied.
  EXPECT_TRUE(buffer.ReadBytes(nullptr, 4, true).IsGood());
  EXPECT_EQ(buffer.ReadIndex(), 4u);
}

TEST(WrapBuffer, PeekReturnsTheSameBytesTwice)
{
  uint8_t memory[4] = {0xA1, 0xB2, 0, 0};
  WrapBuffer_t buffer(memory, sizeof(memory));
  // Moving the write index makes the two preset bytes readable without writing them.
  ASSERT_TRUE(buffer.WriteIndex(2).IsGood());
  uint8_t first[2] = {};
  uint8_t second[2] = {};
  // With false as the last argument the read index stays put, so the second read sees the same
  // bytes.
  EXPECT_TRUE(buffer.Read(first, 2, false).IsGood());
  EXPECT_TRUE(buffer.Read(second, 2, false).IsGood());
  EXPECT_EQ(std::memcmp(first, second, 2), 0);
  EXPECT_EQ(first[0], 0xA1);
  EXPECT_EQ(buffer.ReadIndex(), 0u);
}

TEST(WrapBuffer, ReadOnlyAndMemorylessBuffersRefuseWrites)
{
  uint8_t memory[4] = {};
  WrapBuffer_t readOnly;
  readOnly.Initialise(memory, sizeof(memory), false);
  EXPECT_EQ(readOnly.Write(uint8_t(1)), BadOutOfRange);
  // On a read-only buffer even zero bytes are refused, whereas a full writable buffer accepts
  // them.
  EXPECT_EQ(readOnly.WriteBytes(memory, 0), BadOutOfRange);

  WrapBuffer_t empty;
  travo_test::TraceRecorder_t recorder;
  uint8_t byte = 0;
  EXPECT_EQ(empty.Write(uint8_t(1)), BadOutOfRange);
  EXPECT_EQ(empty.Read(byte), BadOutOfRange);
  EXPECT_EQ(empty.Capacity(), 0u);
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(WrapBuffer, IndexSettersKeepTheirLimits)
{
  uint8_t memory[10] = {};
  WrapBuffer_t buffer(memory, sizeof(memory));
  ASSERT_TRUE(buffer.WriteIndex(6).IsGood());
  // 7 lies inside the 10-byte memory but past the write index of 6, and the read index may not
  // overtake it. Equal indices, as set next, mean an empty buffer.
  EXPECT_EQ(buffer.ReadIndex(7), BadOutOfRange);
  EXPECT_TRUE(buffer.ReadIndex(6).IsGood());
  EXPECT_TRUE(buffer.IsEmpty());
  // The write index may reach the capacity of 10 but not pass it.
  EXPECT_EQ(buffer.WriteIndex(11), BadOutOfRange);
  EXPECT_EQ(buffer.WriteIndex(), 6u);

  struct Case {
    const char* name;
    Status_t (*move)(WrapBuffer_t&);
    uint32_t expectedStatus;
    uint32_t write;
    uint32_t read;
  };
  // Each row starts with both indices at 6, and a status of 0 means the move is accepted. 6 + 4
  // reaches the capacity of 10, while 6 + 5 does not fit. 6 + 0xFFFFFFFF would wrap to 5 in 32
  // bits and look valid, so a check on the sum alone would let it through.
  const Case kCases[] = {
    {"increment write to the end", [](WrapBuffer_t& b) { return b.IncrementWriteIndex(4); }, 0, 10, 6},
    {"increment write past the end", [](WrapBuffer_t& b) { return b.IncrementWriteIndex(5); }, BadOutOfRange, 6, 6},
    {"increment write that wraps", [](WrapBuffer_t& b) { return b.IncrementWriteIndex(0xFFFFFFFFu); },
     BadOutOfRange, 6, 6},
    {"decrement write below 0", [](WrapBuffer_t& b) { return b.DecrementWriteIndex(7); }, BadOutOfRange, 6, 6},
    {"decrement read", [](WrapBuffer_t& b) { return b.DecrementReadIndex(6); }, 0, 6, 0},
    {"decrement read below 0", [](WrapBuffer_t& b) { return b.DecrementReadIndex(7); }, BadOutOfRange, 6, 6},
    {"increment read past the write index", [](WrapBuffer_t& b) { return b.IncrementReadIndex(1); },
     BadOutOfRange, 6, 6},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The rows share one buffer, so both indices are put back first; otherwise an accepted move
    // would change the next row's starting point.
    ASSERT_TRUE(buffer.WriteIndex(6).IsGood());
    ASSERT_TRUE(buffer.ReadIndex(6).IsGood());
    EXPECT_EQ(c.move(buffer).Value(), c.expectedStatus);
    EXPECT_EQ(buffer.WriteIndex(), c.write);
    EXPECT_EQ(buffer.ReadIndex(), c.read);
  }
}

TEST(WrapBuffer, AddressConversionsTreatTheEndDifferently)
{
  uint8_t block[16] = {};
  // Starting 4 bytes into a larger block keeps memory - 1 and memory + 8 valid pointers into the
  // array, though both lie outside the buffer.
  uint8_t* memory = block + 4;
  WrapBuffer_t buffer(memory, 8);
  travo_test::TraceRecorder_t recorder;
  uint8_t* address = nullptr;
  EXPECT_TRUE(buffer.GetAddressFromIndex(8, address).IsGood());  // the end index is inside
  EXPECT_EQ(address, memory + 8);
  EXPECT_EQ(buffer.GetAddressFromIndex(9, address), BadOutOfRange);
  uint32_t index = 0;
  EXPECT_TRUE(buffer.GetIndexFromAddress(memory + 7, index).IsGood());
  EXPECT_EQ(index, 7u);
  EXPECT_EQ(buffer.GetIndexFromAddress(memory + 8, index), BadOutOfRange);  // the end address is outside
  EXPECT_EQ(buffer.ValidateAddress(memory + 8), BadOutOfRange);
  EXPECT_EQ(buffer.ValidateAddress(memory - 1), BadOutOfRange);
  EXPECT_TRUE(buffer.ValidateAddress(memory).IsGood());
  // One report each for index 9, the end address in the conversion, the end address in the
  // validation, and the address before the start.
  EXPECT_EQ(recorder.CountReports(BadOutOfRange), 4u);
}

TEST(WrapBuffer, AddressSettersMoveTheIndices)
{
  uint8_t block[16] = {};
  uint8_t* memory = block + 4;
  WrapBuffer_t buffer(memory, 8);
  // The write address goes first, because the read address set below must not lie beyond it.
  EXPECT_TRUE(buffer.WriteAddress(memory + 5).IsGood());
  EXPECT_EQ(buffer.WriteIndex(), 5u);
  EXPECT_TRUE(buffer.ReadAddress(memory + 2).IsGood());
  EXPECT_EQ(buffer.ReadIndex(), 2u);
  EXPECT_EQ(buffer.ReadAddress(), memory + 2);
  EXPECT_EQ(buffer.WriteAddress(), memory + 5);
  // Offset 6 is within the 8 bytes, but the write index is 5.
  EXPECT_EQ(buffer.ReadAddress(memory + 6), BadOutOfRange);  // beyond the write index
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(buffer.WriteAddress(memory - 1), BadOutOfRange);
  EXPECT_EQ(recorder.CountReports(BadOutOfRange), 1u);
  // An address far beyond the block must not come back into range when the distance is
  // cut to 32 bits.
  const uint8_t* far = reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(memory) + (uint64_t(1) << 32) + 1);
  // The distance is 2^32 + 1, which would become 1 after the cut and pass as a valid index.
  EXPECT_EQ(buffer.WriteAddress(far), BadOutOfRange);
  EXPECT_EQ(buffer.WriteIndex(), 5u);
}

TEST(WrapBuffer, MisalignmentAndSegments)
{
  // The start is a multiple of 8, so the misalignment depends on the index alone: 3 leaves 3
  // against 4, and 0 against 1.
  alignas(8) uint8_t memory[16] = {};
  WrapBuffer_t buffer(memory, sizeof(memory));
  ASSERT_TRUE(buffer.WriteIndex(3).IsGood());
  EXPECT_EQ(buffer.WriteAddressMisalignment(4), 3u);
  EXPECT_EQ(buffer.WriteAddressMisalignment(1), 0u);
  ASSERT_TRUE(buffer.ReadIndex(1).IsGood());
  // Readable bytes run from the read index to the write index, 3 - 1 = 2, and all of them count as
  // filled. The writable part is the rest of the memory, 16 - 3 = 13, with none filled.
  travo::BufferSegment_t readable = buffer.ReadableSegment();
  EXPECT_EQ(readable.filled, 2u);
  EXPECT_EQ(readable.length, 2u);
  EXPECT_EQ(readable.address, memory + 1);
  travo::BufferSegment_t writable = buffer.WritableSegment();
  EXPECT_EQ(writable.filled, 0u);
  EXPECT_EQ(writable.length, 13u);
  EXPECT_EQ(writable.address, memory + 3);
}

TEST(WrapBufferDeath, CountingAPlainBufferAndAddressesWithoutMemoryHalt)
{
  WrapBuffer_t buffer;
  // EXPECT_DEATH runs its statement in a child process, so the test survives and can check the
  // next call. The empty pattern accepts whatever the child prints.
  EXPECT_DEATH(buffer.AddRef(), "");
  EXPECT_DEATH(buffer.Release(), "");
  EXPECT_DEATH(buffer.WriteAddress(), "");
  EXPECT_DEATH(buffer.ReadAddress(), "");
}

}  // namespace
