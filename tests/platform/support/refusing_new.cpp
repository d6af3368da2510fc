#include "tests/platform/support/refusing_new.h"

#include <cstddef>
#include <new>

namespace {
thread_local int32_t tAllowed = -1;  // below 0: nothing is refused
thread_local int32_t tRefused = 0;

bool Refuse()
{
  if (tAllowed < 0) return false;
  if (tAllowed == 0) {
    ++tRefused;
    return true;
  }
  --tAllowed;
  return false;
}
}  // namespace

namespace travo_test {
RefusingNew_t::RefusingNew_t(int32_t allowed)
{
  tAllowed = allowed;
  tRefused = 0;
}
RefusingNew_t::~RefusingNew_t() { tAllowed = -1; }
int32_t RefusingNew_t::Refused() const { return tRefused; }
}  // namespace travo_test

// The allocation itself goes through the ordinary operator new, so the matching
// delete (and a sanitizer's bookkeeping) sees the kind of block it expects.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
  if (Refuse()) return nullptr;
  return ::operator new(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
  if (Refuse()) return nullptr;
  return ::operator new[](size);
}
