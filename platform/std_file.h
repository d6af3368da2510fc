#ifndef TRAVO_PLATFORM_STD_FILE_H
#define TRAVO_PLATFORM_STD_FILE_H

#include <cstdint>
#include <cstdio>

#include "platform/i_file.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/linked_list.h"

namespace travo {

class String_t;

// A file over C streams, opened in binary modes. Any number of readers, or one
// writer and nobody else. No lock: one thread uses an object at a time.
class StdFile_t : public IFile_t, public Allocatable_t {
public:
  StdFile_t();
  // Closes the streams that are still open.
  ~StdFile_t() override;
  StdFile_t(const StdFile_t&) = delete;
  StdFile_t& operator=(const StdFile_t&) = delete;

  // Once; a second call is BadInternalError.
  Status_t Initialise(bool writable, const IntrusivePtr_t<String_t>& path);

  int64_t GetSize() override;
  bool IsWritable() override { return writable_; }
  uint32_t GetOpenHandleCount() override { return handles_.Count(); }
  // Refused (BadNotReadable) while a writer is open.
  Status_t OpenForReading(std::FILE*& handle) override;
  // read wins over the other flags. eraseExisting creates or truncates the file;
  // write and append add at its end. A write mode needs a writable file and no
  // other open handle (BadNotWritable).
  Status_t Open(bool read, bool write, bool eraseExisting, bool append, std::FILE*& handle) override;
  Status_t Close(std::FILE* handle) override;
  // count bytes into the start of buffer; a null buffer is sized to count first.
  // Fewer bytes than count is BadInternalError.
  Status_t Read(std::FILE* handle, int32_t count, ByteString_t& buffer) override;
  Status_t Write(std::FILE* handle, const ByteString_t& data) override;
  Status_t GetPosition(std::FILE* handle, int64_t& position) override;
  // A position beyond the end places the stream at the end.
  Status_t SetPosition(std::FILE* handle, uint64_t position) override;
  int32_t LastError() override { return lastError_; }

private:
  Status_t OpenFile(const char* mode, bool seekToEnd, std::FILE*& handle);
  bool IsOpenHandle(std::FILE* handle);

  bool initialised_;
  bool writable_;
  IntrusivePtr_t<String_t> path_;
  // The write-mode stream while it is open; reading is refused meanwhile.
  std::FILE* writer_;
  LinkedList_t<std::FILE*> handles_;
  int32_t lastError_;
};

}  // namespace travo

#endif
