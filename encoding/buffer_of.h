#ifndef TRAVO_ENCODING_BUFFER_OF_H
#define TRAVO_ENCODING_BUFFER_OF_H

#include <cstdint>
#include <cstring>

#include "encoding/buffer.h"
#include "runtime/status.h"

// Marks the byte copies of the concrete buffers (WriteBytes, ReadBytes) that every
// typed copy ends in: inlined there, a number's width turns the copy into one move,
// while the compiler's estimate of a copy of any length would keep them out of line.
#define TRAVO_BUFFER_COPY_INLINE __attribute__((always_inline)) inline

namespace travo {

// The typed reads and writes of one concrete buffer class B, bound to B's own byte
// copies when compiled: a number read or written through the interface costs that one
// call and a copy of its width, where a second call through the byte copies would
// also keep the copy from being inlined. B's WriteBytes and ReadBytes are called by
// their qualified names, so a class derived from B (its counted form) takes the same
// path.
template <typename B>
class BufferOf_t : public Buffer_t {
public:
  Status_t Write(bool value) override { return WriteValue<uint8_t>(value ? 1 : 0); }
  Status_t Write(int8_t value) override { return WriteValue(value); }
  Status_t Write(uint8_t value) override { return WriteValue(value); }
  Status_t Write(int16_t value) override { return WriteValue(value); }
  Status_t Write(uint16_t value) override { return WriteValue(value); }
  Status_t Write(int32_t value) override { return WriteValue(value); }
  Status_t Write(uint32_t value) override { return WriteValue(value); }
  Status_t Write(int64_t value) override { return WriteValue(value); }
  Status_t Write(uint64_t value) override { return WriteValue(value); }
  Status_t Write(float value) override { return WriteValue(value); }
  Status_t Write(double value) override { return WriteValue(value); }
  Status_t Write(const uint8_t* data, uint32_t length) override { return Self().B::WriteBytes(data, length); }
  using Buffer_t::Write;

  Status_t Read(bool& value) override
  {
    uint8_t byte = 0;
    Status_t status = Self().B::ReadBytes(&byte, 1, true);
    if (status.IsBad()) return status;
    value = (byte != 0);
    return status;
  }
  Status_t Read(int8_t& value) override { return ReadValue(value); }
  Status_t Read(uint8_t& value) override { return ReadValue(value); }
  Status_t Read(int16_t& value) override { return ReadValue(value); }
  Status_t Read(uint16_t& value) override { return ReadValue(value); }
  Status_t Read(int32_t& value) override { return ReadValue(value); }
  Status_t Read(uint32_t& value) override { return ReadValue(value); }
  Status_t Read(int64_t& value) override { return ReadValue(value); }
  Status_t Read(uint64_t& value) override { return ReadValue(value); }
  Status_t Read(float& value) override { return ReadValue(value); }
  Status_t Read(double& value) override { return ReadValue(value); }
  Status_t Read(uint8_t* destination, uint32_t length, bool advance) override
  {
    return Self().B::ReadBytes(destination, length, advance);
  }

private:
  B& Self() { return static_cast<B&>(*this); }

  // The hosts are little-endian (see buffer.cpp): a value's bytes in memory are its
  // bytes on the wire.
  template <typename T>
  Status_t WriteValue(T value)
  {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return Self().B::WriteBytes(bytes, sizeof(T));
  }
  template <typename T>
  Status_t ReadValue(T& value)
  {
    uint8_t bytes[sizeof(T)] = {};
    Status_t status = Self().B::ReadBytes(bytes, sizeof(T), true);
    if (status.IsBad()) return status;
    std::memcpy(&value, bytes, sizeof(T));
    return status;
  }
};

}  // namespace travo

#endif
