#ifndef TRAVO_ENCODING_CHUNK_BUFFER_H
#define TRAVO_ENCODING_CHUNK_BUFFER_H

#include <cstdint>

#include "encoding/buffer_of.h"
#include "encoding/buffer_segment.h"
#include "encoding/storage_buffer.h"
#include "runtime/array.h"

namespace travo {

// A buffer of equal chunks that receive their storage only as writing reaches them, up
// to a fixed maximum size; written bytes never move. The write and read positions run
// across the chunks. The reading operations call their own and their chunks' by
// qualified name (neither class is derived from but to be counted): a call through the
// table would cost more than most of them.
class ChunkBuffer_t : public BufferOf_t<ChunkBuffer_t> {
public:
  ChunkBuffer_t();
  ~ChunkBuffer_t() override {}

  Status_t Initialise(uint32_t maximumSize, uint32_t chunkSize);
  // Gives storage to every chunk that requiredSize bytes reach.
  Status_t Allocate(uint32_t requiredSize);

  Status_t WriteBytes(const uint8_t* data, uint32_t length) override;
  Status_t ReadBytes(uint8_t* destination, uint32_t length, bool advance) override;

  void Clear() override;
  Status_t WriteIndex(uint32_t index) override;
  uint32_t WriteIndex() const override;
  Status_t ReadIndex(uint32_t index) override;
  uint32_t ReadIndex() const override;
  Status_t WriteAddress(const uint8_t* address) override;
  uint8_t* WriteAddress() override;
  Status_t ReadAddress(const uint8_t* address) override;
  const uint8_t* ReadAddress() const override;
  Status_t GetIndexFromAddress(const uint8_t* address, uint32_t& index) const override;
  Status_t GetAddressFromIndex(uint32_t index, uint8_t*& address) override;
  Status_t ValidateAddress(const uint8_t* address) const override;
  Status_t IncrementWriteIndex(uint32_t count) override;
  Status_t DecrementWriteIndex(uint32_t count) override;
  Status_t IncrementReadIndex(uint32_t count) override;
  Status_t DecrementReadIndex(uint32_t count) override;
  uint32_t WriteAddressMisalignment(uint32_t alignment) const override;
  uint32_t Capacity() const override;
  uint32_t SpaceRemaining() const override;
  uint32_t UnreadCount() const override;
  uint32_t ContiguousSpaceRemaining() const override;
  uint32_t ContiguousUnreadCount() const override;
  bool IsEmpty() const override;

  virtual bool IsInitialised() const { return initialised_; }
  // The written bytes from index to the end of the chunk that holds it, where they are;
  // none (a null address) from the write index on. The positions stay as they are.
  BufferSegment_t WrittenSegment(uint32_t index);

private:
  // The bytes that the write or read chunk cannot take or give alone.
  Status_t WriteAcross(const uint8_t* data, uint32_t length);
  Status_t ReadAcross(uint8_t* destination, uint32_t length, bool advance);
  void RequireInitialised() const;
  bool HasStorage(uint32_t chunk) const { return chunk < allocatedChunks_; }

  Array_t<StorageBuffer_t> chunks_;
  uint32_t maximumSize_;
  uint32_t chunkSize_;
  bool initialised_;
  uint32_t chunkCount_;
  uint32_t readChunk_;
  uint32_t writeChunk_;
  uint32_t allocatedChunks_;
};

// Bytes that fit in the write chunk short of its end, within the maximum size, go
// straight to it: no chunk fills, so none needs storage or hands the position on.
TRAVO_BUFFER_COPY_INLINE Status_t ChunkBuffer_t::WriteBytes(const uint8_t* data, uint32_t length)
{
  if (HasStorage(writeChunk_)) {
    StorageBuffer_t& chunk = chunks_[writeChunk_];
    const uint32_t inChunk = chunk.StorageBuffer_t::WriteIndex();
    if (length < chunk.StorageBuffer_t::SpaceRemaining() &&
        uint64_t(writeChunk_) * chunkSize_ + inChunk + length <= maximumSize_) {
      return chunk.StorageBuffer_t::WriteBytes(data, length);
    }
  }
  return WriteAcross(data, length);
}

// Likewise bytes that the read chunk holds with more after them.
TRAVO_BUFFER_COPY_INLINE Status_t ChunkBuffer_t::ReadBytes(uint8_t* destination, uint32_t length, bool advance)
{
  if (length > 0 && HasStorage(readChunk_)) {
    StorageBuffer_t& chunk = chunks_[readChunk_];
    if (length < chunk.StorageBuffer_t::UnreadCount()) return chunk.StorageBuffer_t::ReadBytes(destination, length, advance);
  }
  return ReadAcross(destination, length, advance);
}

}  // namespace travo

#endif
