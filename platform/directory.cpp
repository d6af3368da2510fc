/*
 * Wraps the system's directory stream in a record that stays one entry ahead after opening.
 * opendir builds a search pattern from the name; StartSearch turns it back into a path, opens the
 * stream and parks the first entry in the record. readdir hands out that parked entry before it
 * asks the system for more, and rewinddir returns to the same state by searching again with the
 * kept pattern.
 */
#include "platform/directory.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace travo {
namespace {

bool EndsInSeparator(const char* name)
{
  size_t length = std::strlen(name);
  return length > 0 && std::strchr("/\\", name[length - 1]) != nullptr;
}

// Opens the system stream for a pattern ("dir/*" or "dir\*") and finds the first entry.
// A trailing backslash separates as a slash does.
bool StartSearch(DIR* dir)
{
  size_t length = std::strlen(dir->pattern);
  char* directory = new (std::nothrow) char[length];
  if (directory == nullptr) {
    errno = ENOMEM;
    return false;
  }
  // Drops the final "*": "dir\*" has length 5, so four characters are kept and "dir\" becomes
  // "dir/". opendir refuses an empty name, so the pattern has at least two characters.
  std::memcpy(directory, dir->pattern, length - 1);
  directory[length - 1] = '\0';
  if (directory[length - 2] == '\\') directory[length - 2] = '/';
  ::DIR* stream = ::opendir(directory);
  delete[] directory;
  if (stream == nullptr) return false;
  // A null from the system's readdir means either the end or a failure; only an errno cleared
  // beforehand tells them apart.
  errno = 0;
  ::dirent* first = ::readdir(stream);
  if (first == nullptr) {
    int error = errno == 0 ? ENOENT : errno;
    ::closedir(stream);
    errno = error;
    return false;
  }
  dir->search = stream;
  dir->record = first;
  dir->entry.d_name = nullptr;
  return true;
}

void FreeRecord(DIR* dir)
{
  delete[] dir->pattern;
  delete dir;
}

}  // namespace

DIR* opendir(const char* name)
{
  if (name == nullptr || name[0] == '\0') {
    errno = EINVAL;
    return nullptr;
  }
  const char* suffix = EndsInSeparator(name) ? "*" : "/*";
  DIR* dir = new (std::nothrow) DIR{nullptr, nullptr, dirent{nullptr}, nullptr};
  char* pattern = new (std::nothrow) char[std::strlen(name) + std::strlen(suffix) + 1];
  if (dir == nullptr || pattern == nullptr) {
    delete dir;
    delete[] pattern;
    errno = ENOMEM;
    return nullptr;
  }
  std::strcpy(pattern, name);
  std::strcat(pattern, suffix);
  dir->pattern = pattern;
  if (!StartSearch(dir)) {
    int error = errno;
    FreeRecord(dir);
    errno = error;
    return nullptr;
  }
  return dir;
}

dirent* readdir(DIR* dir)
{
  if (dir == nullptr || dir->search == nullptr) {
    errno = EBADF;
    return nullptr;
  }
  // A null d_name means the parked entry has not been handed out yet, so the stream is not
  // advanced.
  if (dir->entry.d_name != nullptr) {
    ::dirent* next = ::readdir(static_cast<::DIR*>(dir->search));
    if (next == nullptr) return nullptr;
    dir->record = next;
  }
  dir->entry.d_name = static_cast<::dirent*>(dir->record)->d_name;
  return &dir->entry;
}

void rewinddir(DIR* dir)
{
  if (dir == nullptr || dir->search == nullptr) {
    errno = EBADF;
    return;
  }
  ::closedir(static_cast<::DIR*>(dir->search));
  // Cleared before the new search: if that fails, readdir reports EBADF instead of using the
  // closed stream.
  dir->search = nullptr;
  dir->record = nullptr;
  dir->entry.d_name = nullptr;
  StartSearch(dir);
}

int closedir(DIR* dir)
{
  if (dir == nullptr) {
    errno = EBADF;
    return -1;
  }
  int result = -1;
  if (dir->search != nullptr) result = ::closedir(static_cast<::DIR*>(dir->search));
  FreeRecord(dir);
  if (result != 0) {
    errno = EBADF;
    return -1;
  }
  return 0;
}

}  // namespace travo
