#ifndef TRAVO_RUNTIME_ASSERT_H
#define TRAVO_RUNTIME_ASSERT_H

namespace travo {
// Halts on a programming error: a breakpoint trap for a debugger, then abort.
[[noreturn]] void AssertionFailed(const char* expression, const char* file, int line);
}  // namespace travo

#define TRAVO_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::travo::AssertionFailed(#condition, __FILE__, __LINE__))

#endif
