/*
 * Counts nothrow allocations, scalar and array alike, down to the armed one and makes that one
 * return null; the others go through the ordinary new, with its exceptions turned into null.
 */
#include "tests/support/failing_new.h"

#include <atomic>
#include <cstddef>
#include <new>

namespace {
std::atomic<uint32_t> gCountdown{0};
std::atomic<bool> gFailed{false};

bool ShouldFail()
{
  uint32_t left = gCountdown.load();
  while (left != 0) {
    // A failed exchange reloads left, so each allocation takes one count. Armed with 3, the third
    // sees 1 and fails, leaving 0, disarmed.
    if (gCountdown.compare_exchange_weak(left, left - 1)) {
      if (left == 1) {
        gFailed = true;
        return true;
      }
      return false;
    }
  }
  return false;
}

void* Allocate(std::size_t size)
{
  if (ShouldFail()) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
}  // namespace

namespace failing_new {
void FailAllocation(uint32_t n)
{
  gFailed = false;
  gCountdown = n;
}
bool Failed() { return gFailed.load(); }
}  // namespace failing_new

// The pairing deletes stay the library's: these allocate through the ordinary new.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
  if (ShouldFail()) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
