#ifndef TRAVO_ENCODING_WRAP_BUFFER_H
#define TRAVO_ENCODING_WRAP_BUFFER_H

#include <cstdint>
#include <cstring>

#include "encoding/buffer_of.h"
#include "encoding/buffer_segment.h"
#include "runtime/trace.h"

namespace travo {

// A buffer over memory it does not own (the bytes of a ByteString_t, a stretch of a
// larger buffer), so the codec can work on them in place. Never allocates; the memory
// must outlive the buffer.
class WrapBuffer_t : public BufferOf_t<WrapBuffer_t> {
public:
  WrapBuffer_t();
  WrapBuffer_t(uint8_t* memory, uint32_t capacity);
  ~WrapBuffer_t() override {}

  // Replaces the block; both indices start again at 0.
  void Initialise(uint8_t* memory, uint32_t capacity, bool writable);

  Status_t WriteBytes(const uint8_t* data, uint32_t length) override;
  Status_t ReadBytes(uint8_t* destination, uint32_t length, bool advance) override;

  void Clear() override;
  Status_t WriteIndex(uint32_t index) override;
  uint32_t WriteIndex() const override { return writeIndex_; }
  Status_t ReadIndex(uint32_t index) override;
  uint32_t ReadIndex() const override { return readIndex_; }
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
  uint32_t Capacity() const override { return capacity_; }
  uint32_t SpaceRemaining() const override { return capacity_ - writeIndex_; }
  uint32_t UnreadCount() const override { return writeIndex_ - readIndex_; }
  uint32_t ContiguousSpaceRemaining() const override { return SpaceRemaining(); }
  uint32_t ContiguousUnreadCount() const override { return UnreadCount(); }
  bool IsEmpty() const override { return UnreadCount() == 0; }

  virtual BufferSegment_t ReadableSegment();
  virtual BufferSegment_t WritableSegment();

private:
  uint8_t* memory_;
  uint32_t capacity_;
  uint32_t writeIndex_;
  uint32_t readIndex_;
  bool writable_;
};

// A shortage of room is an everyday answer to the writer (the message is full), so it
// is not reported; a shortage of data on a read is a fault of whoever sent the bytes.
TRAVO_BUFFER_COPY_INLINE Status_t WrapBuffer_t::WriteBytes(const uint8_t* data, uint32_t length)
{
  if (!writable_ || memory_ == nullptr) return Status_t(BadOutOfRange);
  if (length == 0) return Status_t();
  if (capacity_ - writeIndex_ < length) return Status_t(BadOutOfRange);
  if (data != nullptr) std::memmove(memory_ + writeIndex_, data, length);
  writeIndex_ += length;
  return Status_t();
}

TRAVO_BUFFER_COPY_INLINE Status_t WrapBuffer_t::ReadBytes(uint8_t* destination, uint32_t length, bool advance)
{
  if (memory_ == nullptr || length == 0 || length > writeIndex_ - readIndex_) {
    return TRAVO_REPORT("travo::WrapBuffer_t::ReadBytes", BadOutOfRange);
  }
  if (destination != nullptr) std::memmove(destination, memory_ + readIndex_, length);
  if (advance) readIndex_ += length;
  return Status_t();
}

}  // namespace travo

#endif
