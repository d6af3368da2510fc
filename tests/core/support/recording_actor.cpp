/*
 * Defines the shared count of living RecordingActor_t objects, starting at zero.
 */
#include "tests/core/support/recording_actor.h"

namespace travo_test {
std::atomic<int> RecordingActor_t::live{0};
}  // namespace travo_test
