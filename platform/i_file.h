#ifndef TRAVO_PLATFORM_I_FILE_H
#define TRAVO_PLATFORM_I_FILE_H

#include <cstdint>
#include <cstdio>

#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class ByteString_t;

// One named file, opened any number of times; each opening gives a handle (the C
// library's stream) on which the caller reads, writes and moves a position. The
// operations follow those of the OPC UA FileType object.
class IFile_t : public IRefCount_t {
public:
  ~IFile_t() override {}
  // 0 when the size cannot be found out, also for a missing file.
  virtual int64_t GetSize() = 0;
  virtual bool IsWritable() = 0;
  virtual uint32_t GetOpenHandleCount() = 0;
  virtual Status_t OpenForReading(std::FILE*& handle) = 0;
  virtual Status_t Open(bool read, bool write, bool eraseExisting, bool append, std::FILE*& handle) = 0;
  virtual Status_t Close(std::FILE* handle) = 0;
  virtual Status_t Read(std::FILE* handle, int32_t count, ByteString_t& buffer) = 0;
  virtual Status_t Write(std::FILE* handle, const ByteString_t& data) = 0;
  virtual Status_t GetPosition(std::FILE* handle, int64_t& position) = 0;
  virtual Status_t SetPosition(std::FILE* handle, uint64_t position) = 0;
  // The system's error number (errno) of why the last GetSize, open or Read failed, for
  // telling the user; 0 when it succeeded or the failure had none (the file ended early).
  virtual int32_t LastError() = 0;
};

}  // namespace travo

#endif
