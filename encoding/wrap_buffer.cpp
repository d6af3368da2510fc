/*
 * Keeps a write index and a read index over a block of memory that the caller supplies, and
 * converts between indices and addresses with bounds checks. Relative moves and address setters
 * first test the distance, then end in WriteIndex(uint32_t) or ReadIndex(uint32_t), which test the
 * result again and store it. The write index is bounded by the capacity, the read index by the
 * write index. Functions that deal in addresses assert that a block has been given.
 */
#include "encoding/wrap_buffer.h"

#include "runtime/assert.h"
#include "runtime/trace.h"

namespace travo {

WrapBuffer_t::WrapBuffer_t() : memory_(nullptr), capacity_(0), writeIndex_(0), readIndex_(0), writable_(true) {}

WrapBuffer_t::WrapBuffer_t(uint8_t* memory, uint32_t capacity)
  : memory_(memory), capacity_(capacity), writeIndex_(0), readIndex_(0), writable_(true)
{
}

// Bytes already in the new block do not count as written: to read a filled block of 10 bytes, call
// WriteIndex(10) afterwards, or UnreadCount() stays 0.
void WrapBuffer_t::Initialise(uint8_t* memory, uint32_t capacity, bool writable)
{
  memory_ = memory;
  capacity_ = capacity;
  writeIndex_ = 0;
  readIndex_ = 0;
  writable_ = writable;
}

void WrapBuffer_t::Clear()
{
  writeIndex_ = 0;
  readIndex_ = 0;
}

Status_t WrapBuffer_t::WriteIndex(uint32_t index)
{
  // An index equal to the capacity is valid and means a full buffer.
  if (index > capacity_) return Status_t(BadOutOfRange);
  writeIndex_ = index;
  return Status_t();
}

Status_t WrapBuffer_t::ReadIndex(uint32_t index)
{
  if (index > writeIndex_) return Status_t(BadOutOfRange);
  readIndex_ = index;
  return Status_t();
}

// The sums are tested before they are formed: an index plus a count may not wrap.
Status_t WrapBuffer_t::IncrementWriteIndex(uint32_t count)
{
  // The difference cannot wrap, because writeIndex_ never exceeds capacity_. With capacity 10 and
  // write index 8, a count of 2 is taken and 3 is refused.
  if (count > capacity_ - writeIndex_) return Status_t(BadOutOfRange);
  return WriteIndex(writeIndex_ + count);
}

Status_t WrapBuffer_t::DecrementWriteIndex(uint32_t count)
{
  if (count > writeIndex_) return Status_t(BadOutOfRange);
  return WriteIndex(writeIndex_ - count);
}

Status_t WrapBuffer_t::IncrementReadIndex(uint32_t count)
{
  if (count > writeIndex_ - readIndex_) return Status_t(BadOutOfRange);
  return ReadIndex(readIndex_ + count);
}

Status_t WrapBuffer_t::DecrementReadIndex(uint32_t count)
{
  if (count > readIndex_) return Status_t(BadOutOfRange);
  return ReadIndex(readIndex_ - count);
}

uint8_t* WrapBuffer_t::WriteAddress()
{
  TRAVO_ASSERT(memory_ != nullptr);
  return memory_ + writeIndex_;
}

const uint8_t* WrapBuffer_t::ReadAddress() const
{
  TRAVO_ASSERT(memory_ != nullptr);
  return memory_ + readIndex_;
}

// Addresses are compared as integers: an address from another block has no defined
// order against this one as a pointer.
Status_t WrapBuffer_t::WriteAddress(const uint8_t* address)
{
  TRAVO_ASSERT(memory_ != nullptr);
  uintptr_t start = reinterpret_cast<uintptr_t>(memory_);
  uintptr_t at = reinterpret_cast<uintptr_t>(address);
  if (at < start) return TRAVO_REPORT("travo::WrapBuffer_t::WriteAddress", BadOutOfRange);
  // The address one past the block is accepted, as it stands for a full buffer.
  if (at - start > capacity_) return Status_t(BadOutOfRange);
  return WriteIndex(static_cast<uint32_t>(at - start));
}

Status_t WrapBuffer_t::ReadAddress(const uint8_t* address)
{
  TRAVO_ASSERT(memory_ != nullptr);
  uintptr_t start = reinterpret_cast<uintptr_t>(memory_);
  uintptr_t at = reinterpret_cast<uintptr_t>(address);
  if (at < start) return TRAVO_REPORT("travo::WrapBuffer_t::ReadAddress", BadOutOfRange);
  if (at - start > writeIndex_) return Status_t(BadOutOfRange);
  return ReadIndex(static_cast<uint32_t>(at - start));
}

Status_t WrapBuffer_t::GetIndexFromAddress(const uint8_t* address, uint32_t& index) const
{
  TRAVO_ASSERT(memory_ != nullptr);
  uintptr_t start = reinterpret_cast<uintptr_t>(memory_);
  uintptr_t at = reinterpret_cast<uintptr_t>(address);
  // Stricter than WriteAddress: the address must name a byte inside the block, so with capacity 10
  // offset 9 passes and offset 10 fails.
  if (at < start || at - start >= capacity_) {
    return TRAVO_REPORT("travo::WrapBuffer_t::GetIndexFromAddress", BadOutOfRange);
  }
  index = static_cast<uint32_t>(at - start);
  return Status_t();
}

Status_t WrapBuffer_t::GetAddressFromIndex(uint32_t index, uint8_t*& address)
{
  TRAVO_ASSERT(memory_ != nullptr);
  if (index > capacity_) return TRAVO_REPORT("travo::WrapBuffer_t::GetAddressFromIndex", BadOutOfRange);
  address = memory_ + index;
  return Status_t();
}

Status_t WrapBuffer_t::ValidateAddress(const uint8_t* address) const
{
  uint32_t index = 0;
  return GetIndexFromAddress(address, index);
}

uint32_t WrapBuffer_t::WriteAddressMisalignment(uint32_t alignment) const
{
  TRAVO_ASSERT(memory_ != nullptr);
  uintptr_t at = reinterpret_cast<uintptr_t>(memory_ + writeIndex_);
  // The mask works for powers of two only: an address ending in 6 gives 6 & 3 = 2 for alignment 4.
  return static_cast<uint32_t>(at & (uintptr_t(alignment) - 1));
}

BufferSegment_t WrapBuffer_t::ReadableSegment()
{
  TRAVO_ASSERT(memory_ != nullptr);
  return BufferSegment_t{UnreadCount(), UnreadCount(), memory_ + readIndex_};
}

BufferSegment_t WrapBuffer_t::WritableSegment()
{
  TRAVO_ASSERT(memory_ != nullptr);
  // With capacity 10, write index 6 and read index 2, this gives 0, 4 and memory_ + 6, while
  // ReadableSegment gives 4, 4 and memory_ + 2.
  return BufferSegment_t{0, SpaceRemaining(), memory_ + writeIndex_};
}

}  // namespace travo
