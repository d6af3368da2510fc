#ifndef TRAVO_SERVICES_JOB_ID_COUNTER_H
#define TRAVO_SERVICES_JOB_ID_COUNTER_H

#include <cstdint>

namespace travo {

// The numbering of a director's jobs. 0 is never handed out: a job id of 0 is what a
// value access outside any service request carries (a monitored item's sampling).
// Used only by the director's own handlers, one at a time.
class JobIdCounter_t {
public:
  explicit JobIdCounter_t(uint32_t last = 0) : last_(last) {}

  uint32_t Next()
  {
    ++last_;
    if (last_ == 0) last_ = 1;
    return last_;
  }

private:
  uint32_t last_;
};

}  // namespace travo

#endif
