#ifndef TRAVO_ADDRESSSPACE_I_CALLBACK_NODE_VALUE_ATTRIBUTE_ACCESS_COMPLETED_H
#define TRAVO_ADDRESSSPACE_I_CALLBACK_NODE_VALUE_ATTRIBUTE_ACCESS_COMPLETED_H

#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

class DataValue_t;
class DiagnosticInfo_t;

// Where a reader/writer delivers the end of an operation it took over. The status of a
// read travels in the DataValue's StatusCode. May be called on any thread.
class ICallbackNodeValueAttributeAccessCompleted_t : public virtual IRefCount_t {
public:
  ~ICallbackNodeValueAttributeAccessCompleted_t() override {}

  virtual Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value,
                                               const IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) = 0;
  virtual Status_t ReadValueAttributeCompleted(const IntrusivePtr_t<DataValue_t>& value) = 0;
  virtual Status_t WriteValueAttributeCompleted(Status_t result,
                                                const IntrusivePtr_t<DiagnosticInfo_t>& diagnosticInfo) = 0;
  virtual Status_t WriteValueAttributeCompleted(Status_t result) = 0;
};

}  // namespace travo

#endif
