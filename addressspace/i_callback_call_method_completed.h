#ifndef TRAVO_ADDRESSSPACE_I_CALLBACK_CALL_METHOD_COMPLETED_H
#define TRAVO_ADDRESSSPACE_I_CALLBACK_CALL_METHOD_COMPLETED_H

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class CallMethodResult_t;
class DiagnosticInfo_t;

// Where a method handler delivers the end of a call. May be called on any thread.
class ICallbackCallMethodCompleted_t : public virtual IRefCount_t {
public:
  ~ICallbackCallMethodCompleted_t() override {}

  virtual Status_t CallMethodCompleted(const IntrusivePtr_t<CallMethodResult_t>& result,
                                       const IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) = 0;
  virtual Status_t CallMethodCompleted(const IntrusivePtr_t<CallMethodResult_t>& result) = 0;
};

}  // namespace travo

#endif
