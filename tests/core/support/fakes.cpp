/*
 * Defines the shared count of living SequencedEvent_t objects, starting at zero.
 */
#include "tests/core/support/fakes.h"

namespace travo_test {
std::atomic<int> SequencedEvent_t::live{0};
}  // namespace travo_test
