#ifndef TRAVO_ENCODING_BUFFER_H
#define TRAVO_ENCODING_BUFFER_H

#include <cstdint>

#include "encoding/i_buffer.h"
#include "runtime/allocatable.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// The typed reads and writes of every buffer, built on two primitive byte copies.
// Plain buffers live as members and locals; one that is shared is made as
// SafeRefCount_t<StorageBuffer_t>, which supplies real counting.
class Buffer_t : public IBuffer_t, public Allocatable_t {
public:
  Buffer_t() {}
  ~Buffer_t() override {}

  TRAVO_UNCOUNTED_REF_COUNT()

  Status_t Write(bool value) override;
  Status_t Write(int8_t value) override;
  Status_t Write(uint8_t value) override;
  Status_t Write(int16_t value) override;
  Status_t Write(uint16_t value) override;
  Status_t Write(int32_t value) override;
  Status_t Write(uint32_t value) override;
  Status_t Write(int64_t value) override;
  Status_t Write(uint64_t value) override;
  Status_t Write(float value) override;
  Status_t Write(double value) override;
  Status_t Write(IBuffer_t& source, uint32_t length) override;
  Status_t Write(const uint8_t* data, uint32_t length) override;

  Status_t Read(bool& value) override;
  Status_t Read(int8_t& value) override;
  Status_t Read(uint8_t& value) override;
  Status_t Read(int16_t& value) override;
  Status_t Read(uint16_t& value) override;
  Status_t Read(int32_t& value) override;
  Status_t Read(uint32_t& value) override;
  Status_t Read(int64_t& value) override;
  Status_t Read(uint64_t& value) override;
  Status_t Read(float& value) override;
  Status_t Read(double& value) override;
  Status_t Read(uint8_t* destination, uint32_t length, bool advance) override;

  Status_t CopyFrom(IBuffer_t& source, uint32_t length) override;

  // A null data pointer reserves the bytes without writing them.
  virtual Status_t WriteBytes(const uint8_t* data, uint32_t length) = 0;
  // A null destination skips the bytes; without advance the read is a peek.
  virtual Status_t ReadBytes(uint8_t* destination, uint32_t length, bool advance) = 0;
  virtual bool ReservedQuery() const { return false; }

  Buffer_t(const Buffer_t&) = delete;
  Buffer_t& operator=(const Buffer_t&) = delete;

private:
  template <typename T>
  Status_t WriteValue(T value);
  template <typename T>
  Status_t ReadValue(T& value);
};

}  // namespace travo

#endif
