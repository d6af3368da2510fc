#ifndef TRAVO_CORE_I_SERVICE_LISTENER_H
#define TRAVO_CORE_I_SERVICE_LISTENER_H

#include <cstdint>

#include "runtime/ref_count.h"

namespace travo {

// An application hook around one service request (Read, Write, Call): told before the
// job works through its operations and after it has. Runs on the job's worker.
class IServiceListener_t : public IRefCount_t {
public:
  ~IServiceListener_t() override {}
  virtual void ServiceStarted(uint32_t jobId, uint32_t operationCount) = 0;
  virtual void ServiceFinished(uint32_t jobId) = 0;
};

}  // namespace travo

#endif
