#ifndef TRAVO_TESTS_SUPPORT_FAILING_NEW_H
#define TRAVO_TESTS_SUPPORT_FAILING_NEW_H

#include <cstdint>

// The SDK makes its objects with new (std::nothrow), not through the memory hooks. A
// test binary that links this replaces that form of new, so a test can make one chosen
// allocation fail and see what the failure leaves behind.
namespace failing_new {

// Allocation `n` (1 = the next one) of the nothrow form yields nothing; 0 disarms.
void FailAllocation(uint32_t n);
// Whether the armed allocation has been reached (and failed) since FailAllocation.
bool Failed();

// Arms for its lifetime, disarms at the end.
class FailingNew_t {
public:
  explicit FailingNew_t(uint32_t n) { FailAllocation(n); }
  ~FailingNew_t() { FailAllocation(0); }
  bool Failed() const { return failing_new::Failed(); }
};

}  // namespace failing_new

#endif
