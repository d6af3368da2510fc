#ifndef TRAVO_PLATFORM_DIRECTORY_H
#define TRAVO_PLATFORM_DIRECTORY_H

namespace travo {

// The directory-stream functions in the form that ports of the SDK expect, kept in
// this namespace so that they never stand in for the system's own. Failures set errno.

// The entry last read; d_name stays valid until the next read of its stream.
struct dirent {
  char* d_name;
};

struct DIR {
  void* search;     // the open system stream; null when no search is open
  void* record;     // the system's entry last found; the first one waits here after opening
  dirent entry;     // what readdir hands out; d_name null before the first read
  char* pattern;    // the directory name followed by "*" (after a separator) or "/*"
};

// EINVAL for a null or empty name, ENOMEM when the record cannot be allocated;
// otherwise the search's own errno (ENOENT for a missing directory).
DIR* opendir(const char* name);
// EBADF without an open search; null after the last entry.
dirent* readdir(DIR* dir);
// Starts the search again from the first entry (EBADF without an open search).
void rewinddir(DIR* dir);
// 0, or -1 with EBADF for a null record or one without an open search.
int closedir(DIR* dir);

}  // namespace travo

#endif
