/*
 * Opens one path as C streams and keeps each open stream in a list, which is both the record of
 * ownership and the test that a handle passed in is valid. Initialise sets the path and the write
 * permission first; the open calls then add a stream to the list and Close takes it out again. A
 * writer is also remembered on its own, which is how readers are turned away while it is open.
 * Failures of the system calls behind an open or a read leave their errno for LastError.
 */
#include "platform/std_file.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>

#include "runtime/array.h"
#include "runtime/scoped_ptr.h"
#include "runtime/trace.h"
#include "types/byte_string.h"
#include "types/string.h"

namespace travo {
namespace {

// A stream that is no regular file is no file of ours: here a directory opens as a
// stream, and only fails at the first read. 0 for a regular file, else why not.
int32_t RegularFileError(std::FILE* stream, struct stat& status)
{
  // The check goes through the open stream's descriptor, not the path, so it describes the very
  // file that was opened even if the path is replaced meanwhile. On success status also holds the
  // size that GetSize returns.
  int descriptor = fileno(stream);
  if (descriptor < 0 || fstat(descriptor, &status) != 0) return errno;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  // A pipe, a socket or a device: no size to read a whole document by.
  return S_ISREG(status.st_mode) ? 0 : EINVAL;
}

}  // namespace

StdFile_t::StdFile_t() : initialised_(false), writable_(false), writer_(nullptr), lastError_(0) {}

StdFile_t::~StdFile_t()
{
  for (std::FILE** handle = handles_.GetFirst(); handle != nullptr; handle = handles_.GetNext()) std::fclose(*handle);
  handles_.DeleteAll();
}

Status_t StdFile_t::Initialise(bool writable, const IntrusivePtr_t<String_t>& path)
{
  if (initialised_) return Status_t(BadInternalError);
  writable_ = writable;
  path_ = path;
  initialised_ = true;
  return Status_t();
}

bool StdFile_t::IsOpenHandle(std::FILE* handle) { return handle != nullptr && handles_.Find(handle) != nullptr; }

// The caller's handle is set only on success. On each failure after fopen the stream is closed
// here, so nothing stays open that the list does not know.
Status_t StdFile_t::OpenFile(const char* mode, bool seekToEnd, std::FILE*& handle)
{
  if (!path_.is_set()) return TRAVO_REPORT("travo::StdFile_t::OpenFile", BadInvalidArgument);
  ScopedPtr_t<Array_t<char>> text;
  Status_t status = path_->ToString(text);
  if (status.IsBad()) return status;
  if (text->Value() == nullptr || mode == nullptr) return TRAVO_REPORT("travo::StdFile_t::OpenFile", BadInvalidArgument);

  lastError_ = 0;
  std::FILE* stream = std::fopen(text->Value(), mode);
  if (stream == nullptr) {
    lastError_ = errno;
    return TRAVO_REPORT("travo::StdFile_t::OpenFile", BadInternalError);
  }
  struct stat fileStatus;
  lastError_ = RegularFileError(stream, fileStatus);
  // A stream that cannot be listed could never be used or closed through this object, so it is
  // given up at once. In that case LastError stays 0, since no system call failed.
  if (lastError_ != 0 || !handles_.AddToTail(stream)) {
    std::fclose(stream);
    return TRAVO_REPORT("travo::StdFile_t::OpenFile", BadInternalError);
  }
  // Where an appending stream starts before its first write is left to the C library; the seek
  // makes GetPosition report the end of the file from the start.
  if (seekToEnd && fseeko(stream, 0, SEEK_END) != 0) {
    handles_.Remove(stream);
    std::fclose(stream);
    return TRAVO_REPORT("travo::StdFile_t::OpenFile", BadInternalError);
  }
  handle = stream;
  return Status_t();
}

Status_t StdFile_t::OpenForReading(std::FILE*& handle)
{
  lastError_ = 0;
  if (writer_ != nullptr) return TRAVO_REPORT("travo::StdFile_t::OpenForReading", BadNotReadable);
  return OpenFile("rb", false, handle);
}

Status_t StdFile_t::Open(bool read, bool write, bool eraseExisting, bool append, std::FILE*& handle)
{
  if (!writable_ && (write || eraseExisting || append)) return TRAVO_REPORT("travo::StdFile_t::Open", BadInvalidArgument);
  if (read) return OpenForReading(handle);
  // This has to come before the open, because "wb" empties the file as soon as fopen succeeds,
  // under any reader still using it.
  if (handles_.Count() > 0) return TRAVO_REPORT("travo::StdFile_t::Open", BadNotWritable);
  Status_t status;
  if (eraseExisting) {
    status = OpenFile("wb", false, handle);
  } else if (write || append) {
    // Appending mode: every write goes to the end of the file, wherever the position is.
    status = OpenFile("ab", append, handle);
  } else {
    return Status_t(BadInvalidArgument);
  }
  if (status.IsGood()) writer_ = handle;
  return status;
}

Status_t StdFile_t::Close(std::FILE* handle)
{
  // The lookup comes before fclose: closing a stream twice, or one of another object, would be
  // undefined behaviour.
  if (!IsOpenHandle(handle)) return TRAVO_REPORT("travo::StdFile_t::Close", BadInvalidArgument);
  int closed = std::fclose(handle);
  bool removed = handles_.Remove(handle);
  // With the writer gone the file can be read again.
  if (handle == writer_) writer_ = nullptr;
  // fclose writes out what is still buffered, so a full disk may show up only here. The stream is
  // gone even when fclose fails, which is why it leaves the list either way.
  if (closed != 0 || !removed) return TRAVO_REPORT("travo::StdFile_t::Close", BadInternalError);
  return Status_t();
}

Status_t StdFile_t::Read(std::FILE* handle, int32_t count, ByteString_t& buffer)
{
  // A byte string has no empty state: the one to be sized is the null one.
  if (!IsOpenHandle(handle) || count < 1 || (!buffer.IsNull() && buffer.Length() < count))
    return TRAVO_REPORT("travo::StdFile_t::Read", BadInvalidArgument);
  if (buffer.IsNull()) {
    Status_t status = buffer.Initialise(count);
    if (status.IsBad()) return status;
  }
  lastError_ = 0;
  size_t read = std::fread(buffer.Data(), 1, static_cast<size_t>(count), handle);
  if (read != static_cast<size_t>(count)) {
    // A short read has two causes: with a stream error LastError gives errno, and at the end of
    // the file it is 0. The bytes that did arrive are in the buffer, but their number is not
    // reported.
    lastError_ = std::ferror(handle) ? errno : 0;
    return TRAVO_REPORT("travo::StdFile_t::Read", BadInternalError);
  }
  return Status_t();
}

Status_t StdFile_t::Write(std::FILE* handle, const ByteString_t& data)
{
  if (!writable_ || !IsOpenHandle(handle) || data.Length() <= 0)
    return TRAVO_REPORT("travo::StdFile_t::Write", BadInvalidArgument);
  // fwrite may only fill the stream's buffer, so a good status does not mean that the bytes have
  // reached the file.
  size_t written = std::fwrite(data.Data(), 1, static_cast<size_t>(data.Length()), handle);
  if (written != static_cast<size_t>(data.Length())) return TRAVO_REPORT("travo::StdFile_t::Write", BadInternalError);
  return Status_t();
}

Status_t StdFile_t::GetPosition(std::FILE* handle, int64_t& position)
{
  if (!IsOpenHandle(handle)) return TRAVO_REPORT("travo::StdFile_t::GetPosition", BadInvalidArgument);
  off_t at = ftello(handle);
  if (at < 0) return TRAVO_REPORT("travo::StdFile_t::GetPosition", BadInternalError);
  position = static_cast<int64_t>(at);
  return Status_t();
}

Status_t StdFile_t::SetPosition(std::FILE* handle, uint64_t position)
{
  if (!IsOpenHandle(handle)) return TRAVO_REPORT("travo::StdFile_t::SetPosition", BadInvalidArgument);
  // The size is measured by going to the end. In a file of 100 bytes, position 40 is used as it is
  // and position 250 becomes 100.
  if (fseeko(handle, 0, SEEK_END) != 0) return TRAVO_REPORT("travo::StdFile_t::SetPosition", BadInternalError);
  off_t size = ftello(handle);
  if (size < 0) return TRAVO_REPORT("travo::StdFile_t::SetPosition", BadInternalError);
  std::rewind(handle);
  // The comparison is made unsigned, before the cast: a position too large for off_t is caught
  // here and never turns into a negative offset.
  int result = position > static_cast<uint64_t>(size) ? fseeko(handle, 0, SEEK_END)
                                                     : fseeko(handle, static_cast<off_t>(position), SEEK_SET);
  if (result != 0) return TRAVO_REPORT("travo::StdFile_t::SetPosition", BadInternalError);
  return Status_t();
}

// Opens a stream of its own and closes it again, so the list and the open handles are not touched.
// Bytes still in a writer's buffer are not counted. 0 stands for an empty file as well as for a
// failure; LastError tells a failed open or a non-regular file from an empty one.
int64_t StdFile_t::GetSize()
{
  lastError_ = 0;
  if (!path_.is_set()) return 0;
  ScopedPtr_t<Array_t<char>> text;
  if (path_->ToString(text).IsBad() || text->Value() == nullptr) return 0;
  std::FILE* stream = std::fopen(text->Value(), "rb");
  if (stream == nullptr) {
    lastError_ = errno;
    return 0;
  }
  struct stat status;
  lastError_ = RegularFileError(stream, status);
  std::fclose(stream);
  return lastError_ == 0 ? static_cast<int64_t>(status.st_size) : 0;
}

}  // namespace travo
