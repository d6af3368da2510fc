#ifndef TRAVO_ENCODING_I_BUFFER_H
#define TRAVO_ENCODING_I_BUFFER_H

#include <cstdint>

#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// A block of bytes with a write index (where the next byte goes) and a read index
// (where the next byte comes from); typed values travel least significant byte first.
class IBuffer_t : public IRefCount_t {
public:
  ~IBuffer_t() override {}

  virtual Status_t Write(bool value) = 0;
  virtual Status_t Write(int8_t value) = 0;
  virtual Status_t Write(uint8_t value) = 0;
  virtual Status_t Write(int16_t value) = 0;
  virtual Status_t Write(uint16_t value) = 0;
  virtual Status_t Write(int32_t value) = 0;
  virtual Status_t Write(uint32_t value) = 0;
  virtual Status_t Write(int64_t value) = 0;
  virtual Status_t Write(uint64_t value) = 0;
  virtual Status_t Write(float value) = 0;
  virtual Status_t Write(double value) = 0;
  virtual Status_t Write(IBuffer_t& source, uint32_t length) = 0;
  virtual Status_t Write(const uint8_t* data, uint32_t length) = 0;

  virtual Status_t Read(bool& value) = 0;
  virtual Status_t Read(int8_t& value) = 0;
  virtual Status_t Read(uint8_t& value) = 0;
  virtual Status_t Read(int16_t& value) = 0;
  virtual Status_t Read(uint16_t& value) = 0;
  virtual Status_t Read(int32_t& value) = 0;
  virtual Status_t Read(uint32_t& value) = 0;
  virtual Status_t Read(int64_t& value) = 0;
  virtual Status_t Read(uint64_t& value) = 0;
  virtual Status_t Read(float& value) = 0;
  virtual Status_t Read(double& value) = 0;
  virtual Status_t Read(uint8_t* destination, uint32_t length, bool advance) = 0;

  virtual Status_t CopyFrom(IBuffer_t& source, uint32_t length) = 0;
  virtual void Clear() = 0;

  virtual Status_t WriteIndex(uint32_t index) = 0;
  virtual uint32_t WriteIndex() const = 0;
  virtual Status_t ReadIndex(uint32_t index) = 0;
  virtual uint32_t ReadIndex() const = 0;
  virtual Status_t WriteAddress(const uint8_t* address) = 0;
  virtual uint8_t* WriteAddress() = 0;
  virtual Status_t ReadAddress(const uint8_t* address) = 0;
  virtual const uint8_t* ReadAddress() const = 0;
  virtual Status_t GetIndexFromAddress(const uint8_t* address, uint32_t& index) const = 0;
  virtual Status_t GetAddressFromIndex(uint32_t index, uint8_t*& address) = 0;
  virtual Status_t ValidateAddress(const uint8_t* address) const = 0;
  virtual Status_t IncrementWriteIndex(uint32_t count) = 0;
  virtual Status_t DecrementWriteIndex(uint32_t count) = 0;
  virtual Status_t IncrementReadIndex(uint32_t count) = 0;
  virtual Status_t DecrementReadIndex(uint32_t count) = 0;
  virtual uint32_t WriteAddressMisalignment(uint32_t alignment) const = 0;
  virtual uint32_t Capacity() const = 0;
  virtual uint32_t SpaceRemaining() const = 0;
  virtual uint32_t UnreadCount() const = 0;
  virtual uint32_t ContiguousSpaceRemaining() const = 0;
  virtual uint32_t ContiguousUnreadCount() const = 0;
  virtual bool IsEmpty() const = 0;
};

}  // namespace travo

#endif
