#ifndef TRAVO_TESTS_ADDRESSSPACE_FAILING_NEW_H
#define TRAVO_TESTS_ADDRESSSPACE_FAILING_NEW_H

#include <cstdint>

// Nodes, references and lists are made with new (std::nothrow), not through the memory
// hooks. This test binary replaces that form of new so a test can make one chosen
// allocation fail and see what the failure leaves behind.
namespace failing_new {

// Allocation `n` (1 = the next one) of the nothrow form yields nothing; 0 disarms.
void FailAllocation(uint32_t n);
bool Failed();

// Arms for its lifetime.
class FailingNew_t {
public:
  explicit FailingNew_t(uint32_t n) { FailAllocation(n); }
  ~FailingNew_t() { FailAllocation(0); }
  bool Failed() const { return failing_new::Failed(); }
};

}  // namespace failing_new

#endif
