#include "platform/file_descriptors.h"

#include "platform/socket_poll.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"

namespace travo {

FileDescriptors_t::FileDescriptors_t() : wakeHandle_(kInvalidSocket) {}

FileDescriptors_t::~FileDescriptors_t() { SocketCloseWakeHandle(wakeHandle_); }

Status_t FileDescriptors_t::Initialise()
{
  Status_t status = lock_.Initialise();
  if (status.IsBad()) return status;
  ScopedLock_t guard(lock_);
  read_ = SocketSet_t();
  write_ = SocketSet_t();
  error_ = SocketSet_t();
  if (wakeHandle_ == kInvalidSocket) wakeHandle_ = SocketCreateWakeHandle();
  if (wakeHandle_ == kInvalidSocket) return TRAVO_REPORT("travo::FileDescriptors_t::Initialise", BadResourceUnavailable);
  return Status_t();
}

void FileDescriptors_t::AddToErrorSet(SocketHandle_t socket)
{
  ScopedLock_t guard(lock_);
  error_.Add(socket);
}

void FileDescriptors_t::AddToReadSet(SocketHandle_t socket)
{
  {
    ScopedLock_t guard(lock_);
    if (!error_.Contains(socket) || !read_.Add(socket)) return;
  }
  Wake();
}

void FileDescriptors_t::RemoveFromReadSet(SocketHandle_t socket)
{
  ScopedLock_t guard(lock_);
  read_.Remove(socket);
}

void FileDescriptors_t::AddToWriteSet(SocketHandle_t socket)
{
  {
    ScopedLock_t guard(lock_);
    if (!error_.Contains(socket) || !write_.Add(socket)) return;
  }
  Wake();
}

void FileDescriptors_t::Remove(SocketHandle_t socket)
{
  {
    ScopedLock_t guard(lock_);
    error_.Remove(socket);
    read_.Remove(socket);
    write_.Remove(socket);
  }
  Wake();
}

void FileDescriptors_t::RemoveFromWriteSet(SocketHandle_t socket)
{
  ScopedLock_t guard(lock_);
  write_.Remove(socket);
}

SocketSet_t FileDescriptors_t::GetErrorSet()
{
  ScopedLock_t guard(lock_);
  return error_;
}

SocketSet_t FileDescriptors_t::GetReadSet()
{
  ScopedLock_t guard(lock_);
  return read_;
}

SocketSet_t FileDescriptors_t::GetWriteSet()
{
  ScopedLock_t guard(lock_);
  return write_;
}

void FileDescriptors_t::Wake() { SocketSignalWake(wakeHandle_); }

}  // namespace travo
