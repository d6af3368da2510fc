#ifndef TRAVO_ENCODING_STORAGE_BUFFER_H
#define TRAVO_ENCODING_STORAGE_BUFFER_H

#include <cstdint>

#include "encoding/buffer_of.h"
#include "encoding/buffer_segment.h"
#include "encoding/wrap_buffer.h"
#include "runtime/array.h"

namespace travo {

// A buffer over a block of its own; every position operation is that of a wrap
// buffer laid over the block.
class StorageBuffer_t : public BufferOf_t<StorageBuffer_t> {
public:
  StorageBuffer_t() {}
  ~StorageBuffer_t() override {}

  // Replaces the block (the old bytes are gone) and starts both indices at 0.
  Status_t Allocate(uint32_t size);

  Status_t WriteBytes(const uint8_t* data, uint32_t length) override;
  Status_t ReadBytes(uint8_t* destination, uint32_t length, bool advance) override;

  void Clear() override { inner_.Clear(); }
  Status_t WriteIndex(uint32_t index) override { return inner_.WriteIndex(index); }
  uint32_t WriteIndex() const override { return inner_.WriteIndex(); }
  Status_t ReadIndex(uint32_t index) override { return inner_.ReadIndex(index); }
  uint32_t ReadIndex() const override { return inner_.ReadIndex(); }
  Status_t WriteAddress(const uint8_t* address) override { return inner_.WriteAddress(address); }
  uint8_t* WriteAddress() override { return inner_.WriteAddress(); }
  Status_t ReadAddress(const uint8_t* address) override { return inner_.ReadAddress(address); }
  const uint8_t* ReadAddress() const override { return inner_.ReadAddress(); }
  Status_t GetIndexFromAddress(const uint8_t* address, uint32_t& index) const override
  {
    return inner_.GetIndexFromAddress(address, index);
  }
  Status_t GetAddressFromIndex(uint32_t index, uint8_t*& address) override
  {
    return inner_.GetAddressFromIndex(index, address);
  }
  Status_t ValidateAddress(const uint8_t* address) const override { return inner_.ValidateAddress(address); }
  Status_t IncrementWriteIndex(uint32_t count) override { return inner_.IncrementWriteIndex(count); }
  Status_t DecrementWriteIndex(uint32_t count) override { return inner_.DecrementWriteIndex(count); }
  Status_t IncrementReadIndex(uint32_t count) override { return inner_.IncrementReadIndex(count); }
  Status_t DecrementReadIndex(uint32_t count) override { return inner_.DecrementReadIndex(count); }
  uint32_t WriteAddressMisalignment(uint32_t alignment) const override
  {
    return inner_.WriteAddressMisalignment(alignment);
  }
  uint32_t Capacity() const override { return inner_.Capacity(); }
  uint32_t SpaceRemaining() const override { return inner_.SpaceRemaining(); }
  uint32_t UnreadCount() const override { return inner_.UnreadCount(); }
  uint32_t ContiguousSpaceRemaining() const override { return SpaceRemaining(); }
  uint32_t ContiguousUnreadCount() const override { return UnreadCount(); }
  bool IsEmpty() const override { return inner_.IsEmpty(); }

  virtual bool IsAllocated() const;
  virtual BufferSegment_t ReadableSegment() { return inner_.ReadableSegment(); }
  virtual BufferSegment_t WritableSegment() { return inner_.WritableSegment(); }

private:
  Array_t<uint8_t> storage_;
  WrapBuffer_t inner_;
};

TRAVO_BUFFER_COPY_INLINE Status_t StorageBuffer_t::WriteBytes(const uint8_t* data, uint32_t length)
{
  return inner_.WriteBytes(data, length);
}

TRAVO_BUFFER_COPY_INLINE Status_t StorageBuffer_t::ReadBytes(uint8_t* destination, uint32_t length, bool advance)
{
  return inner_.ReadBytes(destination, length, advance);
}

}  // namespace travo

#endif
