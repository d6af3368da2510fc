#include "encoding/chunk_buffer.h"

#include "runtime/assert.h"
#include "runtime/trace.h"

namespace travo {

ChunkBuffer_t::ChunkBuffer_t()
  : maximumSize_(0),
    chunkSize_(0),
    initialised_(false),
    chunkCount_(0),
    readChunk_(0),
    writeChunk_(0),
    allocatedChunks_(0)
{
}

void ChunkBuffer_t::RequireInitialised() const { TRAVO_ASSERT(initialised_); }

// One chunk more than the maximum needs, so the chunks together always hold more than
// the maximum size and the last one never fills.
Status_t ChunkBuffer_t::Initialise(uint32_t maximumSize, uint32_t chunkSize)
{
  if (chunkSize == 0) return TRAVO_REPORT("travo::ChunkBuffer_t::Initialise", BadInvalidArgument);
  uint64_t chunkCount = uint64_t(maximumSize / chunkSize) + 1;
  if (chunkCount > uint64_t(INT32_MAX)) return TRAVO_REPORT("travo::ChunkBuffer_t::Initialise", BadOutOfMemory);
  initialised_ = false;
  allocatedChunks_ = 0;
  readChunk_ = 0;
  writeChunk_ = 0;
  maximumSize_ = maximumSize;
  chunkSize_ = chunkSize;
  chunkCount_ = static_cast<uint32_t>(chunkCount);
  Status_t status = chunks_.Initialise(static_cast<int32_t>(chunkCount));
  if (status.IsBad()) return status;
  status = chunks_[0].Allocate(chunkSize_);
  if (status.IsBad()) return status;
  allocatedChunks_ = 1;
  initialised_ = true;
  return Status_t();
}

// A requirement that ends exactly at a chunk boundary also gives storage to the chunk
// after it: that is where the write chunk moves next.
Status_t ChunkBuffer_t::Allocate(uint32_t requiredSize)
{
  if (requiredSize > maximumSize_) return TRAVO_REPORT("travo::ChunkBuffer_t::Allocate", BadOutOfRange);
  if (uint64_t(requiredSize) <= uint64_t(allocatedChunks_) * chunkSize_) return Status_t();
  uint32_t last = requiredSize / chunkSize_;
  while (allocatedChunks_ <= last) {
    Status_t status = chunks_[allocatedChunks_].Allocate(chunkSize_);
    if (status.IsBad()) return status;
    ++allocatedChunks_;
  }
  return Status_t();
}

Status_t ChunkBuffer_t::WriteAcross(const uint8_t* data, uint32_t length)
{
  RequireInitialised();
  if (length > ChunkBuffer_t::SpaceRemaining()) return Status_t(BadOutOfRange);
  if (Allocate(ChunkBuffer_t::WriteIndex() + length).IsBad()) return Status_t(BadOutOfRange);
  while (length > 0) {
    StorageBuffer_t& chunk = chunks_[writeChunk_];
    uint32_t piece = chunk.StorageBuffer_t::SpaceRemaining();
    if (length < piece) piece = length;
    Status_t status = chunk.StorageBuffer_t::WriteBytes(data, piece);
    if (status.IsBad()) return status;
    if (data != nullptr) data += piece;
    length -= piece;
    if (chunk.StorageBuffer_t::SpaceRemaining() == 0 && writeChunk_ + 1 < chunkCount_) ++writeChunk_;
  }
  return Status_t();
}

// A chunk read to its end hands the read position to the next chunk even when nothing
// is unread yet, so the read chunk is always the one whose bytes come next.
Status_t ChunkBuffer_t::ReadAcross(uint8_t* destination, uint32_t length, bool advance)
{
  RequireInitialised();
  if (length > ChunkBuffer_t::UnreadCount()) return Status_t(BadOutOfRange);
  uint32_t chunkIndex = readChunk_;
  while (length > 0 && chunkIndex < allocatedChunks_) {
    StorageBuffer_t& chunk = chunks_[chunkIndex];
    uint32_t piece = chunk.StorageBuffer_t::UnreadCount();
    if (piece == 0) {
      ++chunkIndex;
      continue;
    }
    if (length < piece) piece = length;
    Status_t status = chunk.StorageBuffer_t::ReadBytes(destination, piece, advance);
    if (status.IsBad()) return status;
    if (destination != nullptr) destination += piece;
    length -= piece;
    if (advance && chunk.StorageBuffer_t::ReadIndex() == chunkSize_ && chunkIndex + 1 < chunkCount_) readChunk_ = chunkIndex + 1;
    // Either the length is used up or every unread byte of this chunk was taken.
    ++chunkIndex;
  }
  return length == 0 ? Status_t() : Status_t(BadOutOfRange);
}

void ChunkBuffer_t::Clear()
{
  RequireInitialised();
  for (uint32_t i = 0; i < allocatedChunks_; ++i) chunks_[i].StorageBuffer_t::Clear();
  readChunk_ = 0;
  writeChunk_ = 0;
}

Status_t ChunkBuffer_t::WriteIndex(uint32_t index)
{
  RequireInitialised();
  Status_t status = Allocate(index);
  if (status.IsBad()) return status;
  writeChunk_ = index / chunkSize_;
  for (uint32_t i = 0; i < allocatedChunks_; ++i) {
    chunks_[i].StorageBuffer_t::WriteIndex(i < writeChunk_ ? chunkSize_ : 0);
  }
  if (HasStorage(writeChunk_)) chunks_[writeChunk_].StorageBuffer_t::WriteIndex(index % chunkSize_);
  return Status_t();
}

uint32_t ChunkBuffer_t::WriteIndex() const
{
  RequireInitialised();
  uint32_t inChunk = HasStorage(writeChunk_) ? chunks_[writeChunk_].StorageBuffer_t::WriteIndex() : 0;
  return writeChunk_ * chunkSize_ + inChunk;
}

Status_t ChunkBuffer_t::ReadIndex(uint32_t index)
{
  RequireInitialised();
  if (index > ChunkBuffer_t::WriteIndex()) return Status_t(BadOutOfRange);
  readChunk_ = index / chunkSize_;
  for (uint32_t i = 0; i < allocatedChunks_; ++i) {
    chunks_[i].StorageBuffer_t::ReadIndex(i < readChunk_ ? chunkSize_ : 0);
  }
  if (HasStorage(readChunk_)) chunks_[readChunk_].StorageBuffer_t::ReadIndex(index % chunkSize_);
  return Status_t();
}

uint32_t ChunkBuffer_t::ReadIndex() const
{
  RequireInitialised();
  uint32_t inChunk = HasStorage(readChunk_) ? chunks_[readChunk_].StorageBuffer_t::ReadIndex() : 0;
  return readChunk_ * chunkSize_ + inChunk;
}

Status_t ChunkBuffer_t::WriteAddress(const uint8_t*)
{
  RequireInitialised();
  return TRAVO_REPORT("travo::ChunkBuffer_t::WriteAddress", BadNotImplemented);
}

uint8_t* ChunkBuffer_t::WriteAddress()
{
  RequireInitialised();
  TRAVO_ASSERT(HasStorage(writeChunk_));
  return chunks_[writeChunk_].WriteAddress();
}

Status_t ChunkBuffer_t::ReadAddress(const uint8_t* address)
{
  uint32_t index = 0;
  Status_t status = GetIndexFromAddress(address, index);
  if (status.IsBad()) return status;
  return ReadIndex(index);
}

const uint8_t* ChunkBuffer_t::ReadAddress() const
{
  RequireInitialised();
  TRAVO_ASSERT(HasStorage(readChunk_));
  return chunks_[readChunk_].StorageBuffer_t::ReadAddress();
}

Status_t ChunkBuffer_t::GetIndexFromAddress(const uint8_t* address, uint32_t& index) const
{
  RequireInitialised();
  uintptr_t at = reinterpret_cast<uintptr_t>(address);
  for (uint32_t i = 0; i < allocatedChunks_; ++i) {
    // A chunk's block starts where its read address is when its read index is 0.
    const StorageBuffer_t& chunk = chunks_[i];
    uintptr_t start = reinterpret_cast<uintptr_t>(chunk.ReadAddress()) - chunk.ReadIndex();
    if (at >= start && at - start < chunkSize_) {
      index = i * chunkSize_ + static_cast<uint32_t>(at - start);
      return Status_t();
    }
  }
  return Status_t(BadOutOfRange);
}

Status_t ChunkBuffer_t::GetAddressFromIndex(uint32_t index, uint8_t*& address)
{
  RequireInitialised();
  if (index > maximumSize_) return Status_t(BadOutOfRange);
  uint32_t chunk = index / chunkSize_;
  if (!HasStorage(chunk)) return Status_t(BadOutOfRange);
  return chunks_[chunk].GetAddressFromIndex(index % chunkSize_, address);
}

BufferSegment_t ChunkBuffer_t::WrittenSegment(uint32_t index)
{
  RequireInitialised();
  BufferSegment_t segment = {0, 0, nullptr};
  // Every chunk before the write chunk is full, so the chunk of a written byte has
  // storage and holds the bytes up to its own write index.
  if (index >= ChunkBuffer_t::WriteIndex()) return segment;
  StorageBuffer_t& chunk = chunks_[index / chunkSize_];
  const uint32_t inChunk = index % chunkSize_;
  if (chunk.StorageBuffer_t::GetAddressFromIndex(inChunk, segment.address).IsBad()) return segment;
  segment.filled = chunk.StorageBuffer_t::WriteIndex() - inChunk;
  // The last chunk reaches past the maximum size, as in ContiguousSpaceRemaining.
  segment.length = chunkSize_ - inChunk;
  if (segment.length > maximumSize_ - index) segment.length = maximumSize_ - index;
  return segment;
}

Status_t ChunkBuffer_t::ValidateAddress(const uint8_t* address) const
{
  uint32_t index = 0;
  return GetIndexFromAddress(address, index);
}

Status_t ChunkBuffer_t::IncrementWriteIndex(uint32_t count)
{
  uint32_t index = WriteIndex();
  if (count > UINT32_MAX - index) return TRAVO_REPORT("travo::ChunkBuffer_t::IncrementWriteIndex", BadOutOfRange);
  return WriteIndex(index + count);
}

Status_t ChunkBuffer_t::DecrementWriteIndex(uint32_t count)
{
  uint32_t index = WriteIndex();
  if (count > index) return Status_t(BadOutOfRange);
  return WriteIndex(index - count);
}

// A step within the read chunk's unread bytes moves that chunk alone and, as a read of
// them would, hands the position on from a chunk stepped to its end.
Status_t ChunkBuffer_t::IncrementReadIndex(uint32_t count)
{
  if (HasStorage(readChunk_)) {
    StorageBuffer_t& chunk = chunks_[readChunk_];
    if (count <= chunk.StorageBuffer_t::UnreadCount()) {
      Status_t status = chunk.StorageBuffer_t::IncrementReadIndex(count);
      if (status.IsBad()) return status;
      if (chunk.StorageBuffer_t::ReadIndex() == chunkSize_ && readChunk_ + 1 < chunkCount_) ++readChunk_;
      return status;
    }
  }
  uint32_t index = ChunkBuffer_t::ReadIndex();
  if (count > UINT32_MAX - index) return Status_t(BadOutOfRange);
  return ChunkBuffer_t::ReadIndex(index + count);
}

Status_t ChunkBuffer_t::DecrementReadIndex(uint32_t count)
{
  uint32_t index = ChunkBuffer_t::ReadIndex();
  if (count > index) return Status_t(BadOutOfRange);
  return ChunkBuffer_t::ReadIndex(index - count);
}

uint32_t ChunkBuffer_t::WriteAddressMisalignment(uint32_t alignment) const
{
  RequireInitialised();
  TRAVO_ASSERT(HasStorage(writeChunk_));
  return chunks_[writeChunk_].WriteAddressMisalignment(alignment);
}

uint32_t ChunkBuffer_t::Capacity() const
{
  RequireInitialised();
  return maximumSize_;
}

uint32_t ChunkBuffer_t::SpaceRemaining() const
{
  RequireInitialised();
  return maximumSize_ - ChunkBuffer_t::WriteIndex();
}

uint32_t ChunkBuffer_t::UnreadCount() const
{
  RequireInitialised();
  uint32_t written = ChunkBuffer_t::WriteIndex();
  uint32_t read = ChunkBuffer_t::ReadIndex();
  TRAVO_ASSERT(read <= written);
  return written - read;
}

// The last chunk reaches past the maximum size: its free bytes count only up to it.
uint32_t ChunkBuffer_t::ContiguousSpaceRemaining() const
{
  if (!initialised_) return 0;
  uint32_t room = HasStorage(writeChunk_) ? chunks_[writeChunk_].StorageBuffer_t::SpaceRemaining() : chunkSize_;
  uint32_t space = ChunkBuffer_t::SpaceRemaining();
  return room < space ? room : space;
}

uint32_t ChunkBuffer_t::ContiguousUnreadCount() const
{
  if (!initialised_) return 0;
  return HasStorage(readChunk_) ? chunks_[readChunk_].StorageBuffer_t::UnreadCount() : 0;
}

bool ChunkBuffer_t::IsEmpty() const { return ChunkBuffer_t::UnreadCount() == 0; }

}  // namespace travo
