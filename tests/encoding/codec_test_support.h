#ifndef TRAVO_TESTS_ENCODING_CODEC_TEST_SUPPORT_H
#define TRAVO_TESTS_ENCODING_CODEC_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "encoding/chunk_buffer.h"
#include "encoding/storage_buffer.h"
#include "encoding/ua_binary_codec.h"
#include "encoding/wrap_buffer.h"

namespace travo_test {

typedef std::vector<uint8_t> Bytes_t;

// A readable buffer over a copy of the bytes.
class InputBuffer_t {
public:
  explicit InputBuffer_t(const Bytes_t& bytes) : bytes_(bytes)
  {
    if (bytes_.empty()) bytes_.reserve(1);
    buffer_.Initialise(bytes_.data(), uint32_t(bytes_.size()), true);
    buffer_.WriteIndex(uint32_t(bytes_.size()));
  }
  travo::WrapBuffer_t& Buffer() { return buffer_; }
  uint32_t ReadIndex() const { return buffer_.ReadIndex(); }
  uint32_t UnreadCount() const { return buffer_.UnreadCount(); }

private:
  Bytes_t bytes_;
  travo::WrapBuffer_t buffer_;
};

// Runs check(buffer, cut) on a chunk buffer that holds the first cut bytes, for every
// cut (none to all) and every chunk size from 1 to one more than the bytes: received
// messages sit in chunk buffers, where any byte may meet a chunk's end.
template <typename Check>
void ForEveryChunkingAndCut(const Bytes_t& bytes, Check check)
{
  const uint32_t size = uint32_t(bytes.size());
  for (uint32_t chunkSize = 1; chunkSize <= size + 1; ++chunkSize) {
    SCOPED_TRACE(chunkSize);
    for (uint32_t cut = 0; cut <= size; ++cut) {
      SCOPED_TRACE(cut);
      travo::ChunkBuffer_t buffer;
      ASSERT_TRUE(buffer.Initialise(size, chunkSize).IsGood());
      if (cut > 0) {
        ASSERT_TRUE(buffer.Write(bytes.data(), cut).IsGood());
      }
      check(buffer, cut);
    }
  }
}

// The written bytes of a buffer.
inline Bytes_t WrittenBytes(travo::IBuffer_t& buffer)
{
  Bytes_t bytes(buffer.UnreadCount());
  if (!bytes.empty()) buffer.Read(bytes.data(), uint32_t(bytes.size()), false);
  return bytes;
}

// Encodes with a fresh codec into a large buffer; the status goes to status.
template <typename Encoder>
Bytes_t EncodeWith(Encoder encode, travo::Status_t& status, uint32_t capacity = 1 << 16)
{
  travo::StorageBuffer_t buffer;
  EXPECT_TRUE(buffer.Allocate(capacity).IsGood());
  travo::UABinaryCodec_t codec;
  status = encode(codec, buffer);
  EXPECT_EQ(codec.Depth(), 0u);
  return WrittenBytes(buffer);
}

// Encodes and expects Good.
template <typename Encoder>
Bytes_t EncodeGood(Encoder encode)
{
  travo::Status_t status;
  Bytes_t bytes = EncodeWith(encode, status);
  EXPECT_TRUE(status.IsGood()) << std::hex << status.Value();
  return bytes;
}

// Encodes after every count of filler bytes up to two chunks' worth into chunk buffers
// of 4-byte chunks, so that the value starts at each place in a chunk and ends inside,
// at or across a chunk's end: the bytes must be expected. One byte short of room, the
// encode must fail with fullStatus.
template <typename Encoder>
void ExpectSameBytesAcrossChunks(Encoder encode, const Bytes_t& expected,
                                 uint32_t fullStatus = travo::BadTcpMessageTooLarge)
{
  const uint32_t kChunkSize = 4;
  const uint32_t size = uint32_t(expected.size());
  for (uint32_t before = 0; before < 2 * kChunkSize; ++before) {
    SCOPED_TRACE(testing::Message() << before << " bytes before");
    Bytes_t filler(before, 0xEE);
    for (uint32_t room : {size, size - 1}) {
      travo::ChunkBuffer_t buffer;
      ASSERT_TRUE(buffer.Initialise(before + room, kChunkSize).IsGood());
      if (before > 0) {
        ASSERT_TRUE(buffer.Write(filler.data(), before).IsGood());
      }
      travo::UABinaryCodec_t codec;
      travo::Status_t status = encode(codec, buffer);
      EXPECT_EQ(codec.Depth(), 0u);
      if (room < size) {
        EXPECT_EQ(fullStatus, status.Value());
        continue;
      }
      EXPECT_TRUE(status.IsGood()) << std::hex << status.Value();
      Bytes_t written = WrittenBytes(buffer);
      EXPECT_EQ(Bytes_t(written.begin(), written.begin() + before), filler);
      EXPECT_EQ(Bytes_t(written.begin() + before, written.end()), expected);
    }
  }
}

inline std::string Hex(const Bytes_t& bytes)
{
  std::string text;
  char piece[4];
  for (uint8_t byte : bytes) {
    std::snprintf(piece, sizeof(piece), "%02X ", byte);
    text += piece;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

// Bytes from text such as "01 00 7A 02".
inline Bytes_t FromHex(const std::string& text)
{
  Bytes_t bytes;
  unsigned value = 0;
  int digits = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) continue;
    value = value * 16 + unsigned(digit);
    if (++digits == 2) {
      bytes.push_back(uint8_t(value));
      value = 0;
      digits = 0;
    }
  }
  return bytes;
}

}  // namespace travo_test

#endif
