#ifndef TRAVO_ENCODING_BUFFER_H
#define TRAVO_ENCODING_BUFFER_H

#include <cstdint>

#include "encoding/i_buffer.h"
#include "runtime/allocatable.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// What every buffer shares: the copies between buffers, built on two primitive byte
// copies; the typed reads and writes come with BufferOf_t.
// Plain buffers live as members and locals; one that is shared is made as
// SafeRefCount_t<StorageBuffer_t>, which supplies real counting.
class Buffer_t : public IBuffer_t, public Allocatable_t {
public:
  Buffer_t() {}
  ~Buffer_t() override {}

  TRAVO_UNCOUNTED_REF_COUNT()

  using IBuffer_t::Write;
  Status_t Write(IBuffer_t& source, uint32_t length) override;

  Status_t CopyFrom(IBuffer_t& source, uint32_t length) override;

  // A null data pointer reserves the bytes without writing them.
  virtual Status_t WriteBytes(const uint8_t* data, uint32_t length) = 0;
  // A null destination skips the bytes; without advance the read is a peek.
  virtual Status_t ReadBytes(uint8_t* destination, uint32_t length, bool advance) = 0;
  virtual bool ReservedQuery() const { return false; }

  Buffer_t(const Buffer_t&) = delete;
  Buffer_t& operator=(const Buffer_t&) = delete;
};

}  // namespace travo

#endif
