#ifndef TRAVO_TESTS_SUPPORT_TEST_MEMORY_H
#define TRAVO_TESTS_SUPPORT_TEST_MEMORY_H

#include <cstdint>

// The test build's memory hooks count what they are asked for and can refuse.
namespace travo_test {

struct MemoryStats_t {
  uint64_t allocations;
  uint64_t frees;
  uint64_t largestRequest;
};

MemoryStats_t MemoryStats();
void ResetMemoryStats();
// Refuse every allocation while set (a refusing hook still counts the request).
void SetMemoryRefusing(bool refusing);

// Refuses allocations for its lifetime.
class RefusingMemory_t {
public:
  RefusingMemory_t() { SetMemoryRefusing(true); }
  ~RefusingMemory_t() { SetMemoryRefusing(false); }
};

}  // namespace travo_test

#endif
