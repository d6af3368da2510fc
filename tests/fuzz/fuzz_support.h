#ifndef TRAVO_TESTS_FUZZ_FUZZ_SUPPORT_H
#define TRAVO_TESTS_FUZZ_FUZZ_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "encoding/chunk_buffer.h"
#include "encoding/storage_buffer.h"
#include "encoding/ua_binary_codec.h"
#include "encoding/wrap_buffer.h"
#include "runtime/status.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"

// What the fuzz targets share: the input laid out in the two kinds of buffer the
// server decodes from, a growing output, and the checks whose failure is a finding.
// A failed check aborts, so libFuzzer keeps the input as a crash artifact.
namespace travo_fuzz {

typedef std::vector<uint8_t> Bytes_t;

inline void Require(bool condition, const char* what)
{
  if (condition) return;
  std::fprintf(stderr, "travo fuzz check failed: %s\n", what);
  std::abort();
}

inline void RequireGood(travo::Status_t status, const char* what)
{
  if (status.IsGood()) return;
  std::fprintf(stderr, "travo fuzz check failed: %s (status %#010x)\n", what, unsigned(status.Value()));
  std::abort();
}

inline void PrintHex(const char* label, const Bytes_t& bytes)
{
  std::fprintf(stderr, "%s (%zu bytes):", label, bytes.size());
  for (uint8_t byte : bytes) std::fprintf(stderr, " %02X", byte);
  std::fprintf(stderr, "\n");
}

// Two encodings that must agree; both are shown when they do not.
inline void RequireSame(const Bytes_t& expected, const Bytes_t& actual, const char* what)
{
  if (expected == actual) return;
  PrintHex("expected", expected);
  PrintHex("actual", actual);
  Require(false, what);
}

// The input in one contiguous block, as a message that came in one chunk.
class WrappedInput_t {
public:
  WrappedInput_t(const uint8_t* data, size_t size) : bytes_(data, data + size)
  {
    bytes_.reserve(1);  // a valid address even for an empty input
    buffer_.Initialise(bytes_.data(), uint32_t(bytes_.size()), false);
    RequireGood(buffer_.WriteIndex(uint32_t(bytes_.size())), "the input fits its wrap buffer");
  }
  travo::IBuffer_t& Buffer() { return buffer_; }

private:
  Bytes_t bytes_;
  travo::WrapBuffer_t buffer_;
};

// The same input spread over small chunks, so that every value that crosses a break is
// read piecewise. The chunk size follows from the input, so a saved input replays alike.
class ChunkedInput_t {
public:
  ChunkedInput_t(const uint8_t* data, size_t size)
  {
    uint32_t chunkSize = 1 + uint32_t(size % 16);
    RequireGood(buffer_.Initialise(uint32_t(size), chunkSize), "a chunk buffer for the input");
    RequireGood(buffer_.Write(data, uint32_t(size)), "the input fits its chunk buffer");
  }
  travo::IBuffer_t& Buffer() { return buffer_; }

private:
  travo::ChunkBuffer_t buffer_;
};

// Room for whatever a decoded input of this size encodes to; a value that would need
// more is not written (its encoding fails for room, which the targets skip).
inline uint32_t RoomFor(size_t inputSize) { return uint32_t(16 * inputSize + 4096); }

// An output buffer of a fixed capacity.
class Output_t {
public:
  explicit Output_t(uint32_t capacity) { RequireGood(buffer_.Allocate(capacity), "an output buffer"); }
  travo::IBuffer_t& Buffer() { return buffer_; }
  Bytes_t Bytes()
  {
    Bytes_t bytes(buffer_.UnreadCount());
    if (!bytes.empty()) RequireGood(buffer_.Read(bytes.data(), uint32_t(bytes.size()), false), "output read");
    return bytes;
  }

private:
  travo::StorageBuffer_t buffer_;
};

// A capacity short of what an encoding needs, at a point that follows from the input,
// so that a saved input replays alike; 0 when the encoding is too short to cut.
inline uint32_t ShortRoom(size_t encodedSize, size_t inputSize)
{
  if (encodedSize < 2) return 0;
  return 1 + uint32_t(inputSize % (encodedSize - 1));
}

// Whether an encoding failed for want of room (or of nesting depth) rather than over
// the value itself. A full buffer is BadTcpMessageTooLarge from the codec, or the
// buffer's own BadOutOfRange where the codec passes on a refused single byte (the
// encoding byte of a variant or an extension object, a LocalizedText mask).
inline bool IsOutOfRoom(travo::Status_t status)
{
  return status.Value() == travo::BadTcpMessageTooLarge || status.Value() == travo::BadEncodingLimitsExceeded ||
         status.Value() == travo::BadOutOfRange;
}

inline void RequireOutOfRoom(travo::Status_t status, const char* what)
{
  if (IsOutOfRoom(status)) return;
  std::fprintf(stderr, "travo fuzz check failed: %s (status %#010x)\n", what, unsigned(status.Value()));
  std::abort();
}

// Decoding takes what a copy refuses: an enumeration number outside the copy's range
// (TimestampsToReturn decodes an unknown choice as Invalid, which no copy takes:
// BadOutOfRange) and an array holding a null element (an empty variant or an unknown
// extension object in an array: BadUnexpectedError). Such a copy is no finding.
inline bool IsRefusedCopy(travo::Status_t status)
{
  return status.Value() == travo::BadOutOfRange || status.Value() == travo::BadUnexpectedError;
}

// A bad result is reported where it arises, and the codec leaves every level it enters.
// BadOutOfRange is the buffer's own answer to a short read of an encoding byte, a mask
// or a Guid, which the codec passes on as it is; a chunk buffer does not report it.
inline void CheckOutcome(travo::Status_t status, const travo::UABinaryCodec_t& codec,
                         const travo_test::TraceRecorder_t& recorder)
{
  Require(codec.Depth() == 0, "the codec's depth is back to 0");
  bool reported = status.IsGood() || status.Value() == travo::BadOutOfRange || recorder.CountReports(status.Value()) > 0;
  Require(reported, "a bad status was reported");
}

// No block asked of the memory hooks while decoding may outgrow what the input can
// back: a string takes its bytes, an array one element pointer per remaining byte.
inline void CheckAllocationsBounded(size_t inputSize)
{
  uint64_t largest = travo_test::MemoryStats().largestRequest;
  Require(largest <= 8 * uint64_t(inputSize) + 64, "a block bounded by the input's size");
}

}  // namespace travo_fuzz

#endif
