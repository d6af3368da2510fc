#ifndef TRAVO_TESTS_PLATFORM_SUPPORT_REFUSING_NEW_H
#define TRAVO_TESTS_PLATFORM_SUPPORT_REFUSING_NEW_H

#include <cstdint>

namespace travo_test {

// While it lives, the calling thread's nothrow allocations (the SDK's objects) pass
// `allowed` times and are refused after that. Other threads are not affected.
class RefusingNew_t {
public:
  explicit RefusingNew_t(int32_t allowed = 0);
  ~RefusingNew_t();
  RefusingNew_t(const RefusingNew_t&) = delete;
  RefusingNew_t& operator=(const RefusingNew_t&) = delete;
  // How many allocations were refused so far.
  int32_t Refused() const;
};

}  // namespace travo_test

#endif
