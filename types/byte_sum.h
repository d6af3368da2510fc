#ifndef TRAVO_TYPES_BYTE_SUM_H
#define TRAVO_TYPES_BYTE_SUM_H

#include <cstdint>
#include <cstring>

namespace travo {

// The sum of the bytes, modulo 2^32: the node table's hash of a NodeId's identifier.
// Every Read and Browse hashes the NodeIds it names, so the bytes are added eight at a
// time, in 16-bit lanes that are folded before they can overflow.
inline uint32_t SumOfBytes(const uint8_t* data, int32_t length)
{
  if (data == nullptr || length <= 0) return 0;
  constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
  // A lane gains at most 2 x 255 a word: 128 words keep it below 2^16.
  constexpr uint32_t kWordsPerFold = 128;
  const uint32_t count = static_cast<uint32_t>(length);
  uint64_t sum = 0;
  uint32_t at = 0;
  while (count - at >= 8) {
    uint64_t lanes = 0;
    for (uint32_t words = 0; words < kWordsPerFold && count - at >= 8; ++words, at += 8) {
      uint64_t word;
      std::memcpy(&word, data + at, sizeof word);
      lanes += (word & kEvenBytes) + ((word >> 8) & kEvenBytes);
    }
    sum += (lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48);
  }
  for (; at < count; ++at) sum += data[at];
  return static_cast<uint32_t>(sum);
}

}  // namespace travo

#endif
