// Counts the heap allocations of the process it is preloaded into:
//   LD_PRELOAD=libtravo_alloc_count.so TRAVO_ALLOC_COUNT_FILE=/tmp/counts server ...
// Each SIGUSR2 writes the number of allocations so far (malloc, calloc, realloc, and so
// every operator new) as one line to that file, so a script can take the difference
// across a fixed number of requests. Frees are not counted.
#include <fcntl.h>
#include <signal.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

unsigned long long allocations;
int reportFile = -1;

// Async-signal-safe: digits by hand, one write.
void Report(int)
{
  char text[24];
  int at = static_cast<int>(sizeof text);
  text[--at] = '\n';
  unsigned long long value = __atomic_load_n(&allocations, __ATOMIC_RELAXED);
  do {
    text[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && at > 0);
  if (reportFile >= 0) (void)!write(reportFile, text + at, sizeof text - static_cast<size_t>(at));
}

__attribute__((constructor)) void Start()
{
  const char* path = getenv("TRAVO_ALLOC_COUNT_FILE");
  if (path == nullptr) return;
  reportFile = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = Report;
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR2, &action, nullptr);
}

}  // namespace

extern "C" {

void* malloc(size_t size) noexcept
{
  __atomic_add_fetch(&allocations, 1, __ATOMIC_RELAXED);
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept
{
  __atomic_add_fetch(&allocations, 1, __ATOMIC_RELAXED);
  return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) noexcept
{
  __atomic_add_fetch(&allocations, 1, __ATOMIC_RELAXED);
  return __libc_realloc(block, size);
}

int posix_memalign(void** block, size_t alignment, size_t size) noexcept
{
  __atomic_add_fetch(&allocations, 1, __ATOMIC_RELAXED);
  *block = __libc_memalign(alignment, size);
  return *block == nullptr ? 12 /* ENOMEM */ : 0;
}

void* aligned_alloc(size_t alignment, size_t size) noexcept
{
  __atomic_add_fetch(&allocations, 1, __ATOMIC_RELAXED);
  return __libc_memalign(alignment, size);
}

}  // extern "C"
