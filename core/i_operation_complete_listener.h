#ifndef TRAVO_CORE_I_OPERATION_COMPLETE_LISTENER_H
#define TRAVO_CORE_I_OPERATION_COMPLETE_LISTENER_H

#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// Hears how an operation of the server core that may finish later has ended: called
// once, on whatever thread finished it.
class IOperationCompleteListener_t : public IRefCount_t {
public:
  ~IOperationCompleteListener_t() override {}
  virtual void OperationComplete(Status_t status) = 0;
};

}  // namespace travo

#endif
