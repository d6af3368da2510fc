/*
 * Keeps encoded bytes in a growing vector with separate write and read positions, so a test can
 * encode, look at the bytes and decode from one object. Numbers of all widths pass through
 * WriteNumber and ReadNumber into the raw byte overloads of Write and Read, where room and
 * remaining data are checked. The index and address methods move the same two positions, and the
 * read position must not pass the write position, because the unread count is their unsigned
 * difference.
 */
#ifndef TRAVO_TESTS_SUPPORT_VECTOR_BUFFER_H
#define TRAVO_TESTS_SUPPORT_VECTOR_BUFFER_H

#include <cstdint>
#include <cstring>
#include <vector>

#include "encoding/i_buffer.h"
#include "runtime/status.h"

namespace travo_test {

// A test buffer over a vector: bytes 0..WriteIndex()-1 are written, reading starts at
// ReadIndex(). Numbers go least significant byte first. A capacity can be set to
// make writes run out of room; a read past the written bytes gives BadDecodingError.
// It lives on the stack: counting it does nothing.
class VectorBuffer_t : public travo::IBuffer_t {
public:
  explicit VectorBuffer_t(uint32_t capacity = 1u << 20) : capacity_(capacity) {}
  ~VectorBuffer_t() override {}

  // The count is fixed, so a counted pointer to this buffer neither keeps it alive nor deletes it.
  // The scope that declares the buffer must outlast such pointers.
  int32_t RefCount() const override { return 1; }
  void AddRef() const override {}
  void Release() const override {}

  // The written bytes, for tests that look at the wire form.
  std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(data_.begin(), data_.begin() + write_); }
  // Replaces the content and rewinds reading to the start. The capacity is not consulted, so more
  // bytes than it allows can be loaded; later writes of one or more bytes then fail.
  void SetBytes(const std::vector<uint8_t>& bytes)
  {
    data_ = bytes;
    write_ = uint32_t(bytes.size());
    read_ = 0;
  }
  void SetCapacity(uint32_t capacity) { capacity_ = capacity; }

  travo::Status_t Write(bool value) override { return WriteNumber(uint8_t(value ? 1 : 0)); }
  travo::Status_t Write(int8_t value) override { return WriteNumber(value); }
  travo::Status_t Write(uint8_t value) override { return WriteNumber(value); }
  travo::Status_t Write(int16_t value) override { return WriteNumber(value); }
  travo::Status_t Write(uint16_t value) override { return WriteNumber(value); }
  travo::Status_t Write(int32_t value) override { return WriteNumber(value); }
  travo::Status_t Write(uint32_t value) override { return WriteNumber(value); }
  travo::Status_t Write(int64_t value) override { return WriteNumber(value); }
  travo::Status_t Write(uint64_t value) override { return WriteNumber(value); }
  travo::Status_t Write(float value) override { return WriteNumber(value); }
  travo::Status_t Write(double value) override { return WriteNumber(value); }
  travo::Status_t Write(IBuffer_t& source, uint32_t length) override { return CopyFrom(source, length); }
  // Writes all of the bytes or none, at the write position. After that position was moved back,
  // this overwrites old bytes and the vector grows only if the end is passed.
  travo::Status_t Write(const uint8_t* data, uint32_t length) override
  {
    if (length == 0) return travo::Status_t();
    if (data == nullptr) return travo::Status_t(travo::BadInvalidArgument);
    // Added in 64 bits, because a 32-bit sum could wrap round to a small number and pass the test.
    if (uint64_t(write_) + length > capacity_) return travo::Status_t(travo::BadEncodingLimitsExceeded);
    if (data_.size() < write_ + length) data_.resize(write_ + length);
    std::memcpy(data_.data() + write_, data, length);
    write_ += length;
    return travo::Status_t();
  }

  travo::Status_t Read(bool& value) override
  {
    uint8_t byte = 0;
    travo::Status_t status = ReadNumber(byte);
    // Any non-zero byte reads as true, although Write(bool) produces just 0 and 1.
    if (status.IsGood()) value = byte != 0;
    return status;
  }
  travo::Status_t Read(int8_t& value) override { return ReadNumber(value); }
  travo::Status_t Read(uint8_t& value) override { return ReadNumber(value); }
  travo::Status_t Read(int16_t& value) override { return ReadNumber(value); }
  travo::Status_t Read(uint16_t& value) override { return ReadNumber(value); }
  travo::Status_t Read(int32_t& value) override { return ReadNumber(value); }
  travo::Status_t Read(uint32_t& value) override { return ReadNumber(value); }
  travo::Status_t Read(int64_t& value) override { return ReadNumber(value); }
  travo::Status_t Read(uint64_t& value) override { return ReadNumber(value); }
  travo::Status_t Read(float& value) override { return ReadNumber(value); }
  travo::Status_t Read(double& value) override { return ReadNumber(value); }
  // With advance false this is a peek: the same bytes are read again next time. A request for more
  // than is left copies nothing and does not move the position.
  travo::Status_t Read(uint8_t* destination, uint32_t length, bool advance) override
  {
    if (length > UnreadCount()) return travo::Status_t(travo::BadDecodingError);
    if (length == 0) return travo::Status_t();
    if (destination == nullptr) return travo::Status_t(travo::BadInvalidArgument);
    std::memcpy(destination, data_.data() + read_, length);
    if (advance) read_ += length;
    return travo::Status_t();
  }

  travo::Status_t CopyFrom(IBuffer_t& source, uint32_t length) override
  {
    // The temporary copy lets source be this same buffer, where a write could move the vector's
    // storage during the copy. If the write then fails, the source has still been read past those
    // bytes.
    std::vector<uint8_t> bytes(length);
    travo::Status_t status = source.Read(bytes.data(), length, true);
    if (status.IsBad()) return status;
    return Write(bytes.data(), length);
  }
  // The capacity is kept, so a limit set for a test still holds afterwards.
  void Clear() override
  {
    data_.clear();
    write_ = 0;
    read_ = 0;
  }

  // Moving forward past the vector's end fills the gap with zeros. Moving back keeps the old bytes
  // in the vector, so moving forward again brings them back.
  travo::Status_t WriteIndex(uint32_t index) override
  {
    if (index > capacity_) return travo::Status_t(travo::BadInvalidArgument);
    if (data_.size() < index) data_.resize(index);
    write_ = index;
    // Keeps reading within the written bytes: with 10 written and 8 read, WriteIndex(4) puts both
    // positions at 4 and the unread count at 0, where 4 - 8 would wrap.
    if (read_ > write_) read_ = write_;
    return travo::Status_t();
  }
  uint32_t WriteIndex() const override { return write_; }
  travo::Status_t ReadIndex(uint32_t index) override
  {
    if (index > write_) return travo::Status_t(travo::BadInvalidArgument);
    read_ = index;
    return travo::Status_t();
  }
  uint32_t ReadIndex() const override { return read_; }
  travo::Status_t WriteAddress(const uint8_t* address) override
  {
    uint32_t index = 0;
    travo::Status_t status = GetIndexFromAddress(address, index);
    if (status.IsBad()) return status;
    return WriteIndex(index);
  }
  uint8_t* WriteAddress() override { return data_.data() + write_; }
  travo::Status_t ReadAddress(const uint8_t* address) override
  {
    uint32_t index = 0;
    travo::Status_t status = GetIndexFromAddress(address, index);
    if (status.IsBad()) return status;
    return ReadIndex(index);
  }
  // The pointer holds until the vector grows or is replaced, so fetch it again after a write.
  const uint8_t* ReadAddress() const override { return data_.data() + read_; }
  travo::Status_t GetIndexFromAddress(const uint8_t* address, uint32_t& index) const override
  {
    travo::Status_t status = ValidateAddress(address);
    if (status.IsBad()) return status;
    index = uint32_t(address - data_.data());
    return travo::Status_t();
  }
  travo::Status_t GetAddressFromIndex(uint32_t index, uint8_t*& address) override
  {
    // Measured against the vector's size, not the write position, so an address beyond the written
    // bytes can be asked for after the write index was moved back.
    if (index > data_.size()) return travo::Status_t(travo::BadInvalidArgument);
    address = data_.data() + index;
    return travo::Status_t();
  }
  travo::Status_t ValidateAddress(const uint8_t* address) const override
  {
    // The address one past the last byte is accepted, as it is where the next write goes when the
    // vector is full.
    if (address < data_.data() || address > data_.data() + data_.size())
      return travo::Status_t(travo::BadInvalidArgument);
    return travo::Status_t();
  }
  travo::Status_t IncrementWriteIndex(uint32_t count) override { return WriteIndex(write_ + count); }
  travo::Status_t DecrementWriteIndex(uint32_t count) override
  {
    // Tested first, since the unsigned subtraction below would wrap for a count above the write
    // position.
    if (count > write_) return travo::Status_t(travo::BadInvalidArgument);
    return WriteIndex(write_ - count);
  }
  travo::Status_t IncrementReadIndex(uint32_t count) override
  {
    // Skipping too far gives the same status as reading too far.
    if (count > UnreadCount()) return travo::Status_t(travo::BadDecodingError);
    read_ += count;
    return travo::Status_t();
  }
  travo::Status_t DecrementReadIndex(uint32_t count) override
  {
    if (count > read_) return travo::Status_t(travo::BadInvalidArgument);
    read_ -= count;
    return travo::Status_t();
  }
  // Counted from the start of the buffer, not from the memory address: position 10 with alignment
  // 4 gives 2. Zero is answered apart to avoid dividing by it.
  uint32_t WriteAddressMisalignment(uint32_t alignment) const override
  {
    return alignment == 0 ? 0 : write_ % alignment;
  }
  uint32_t Capacity() const override { return capacity_; }
  // The write position can lie above the capacity after SetBytes or SetCapacity, so the result is
  // held at 0.
  uint32_t SpaceRemaining() const override { return capacity_ > write_ ? capacity_ - write_ : 0; }
  uint32_t UnreadCount() const override { return write_ - read_; }
  uint32_t ContiguousSpaceRemaining() const override { return SpaceRemaining(); }
  uint32_t ContiguousUnreadCount() const override { return UnreadCount(); }
  bool IsEmpty() const override { return UnreadCount() == 0; }

private:
  template <typename T>
  travo::Status_t WriteNumber(T value)
  {
    // The complete number goes to Write in one piece, so running out of room never leaves half of
    // it. An int32_t of 258 becomes 2, 1, 0, 0.
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // x86_64 is little-endian, as the wire
    return Write(bytes, sizeof(T));
  }
  template <typename T>
  travo::Status_t ReadNumber(T& value)
  {
    // Read through a local array, so value keeps its content when too few bytes are left.
    uint8_t bytes[sizeof(T)];
    travo::Status_t status = Read(bytes, sizeof(T), true);
    if (status.IsBad()) return status;
    std::memcpy(&value, bytes, sizeof(T));
    return status;
  }

  // Can be longer than write_ after the write index was moved back; the bytes from write_ on do
  // not count as written.
  std::vector<uint8_t> data_;
  uint32_t write_ = 0;
  uint32_t read_ = 0;
  uint32_t capacity_;
};

}  // namespace travo_test

#endif
