#ifndef TRAVO_SERVICES_OPERATION_COMPLETED_EVENT_H
#define TRAVO_SERVICES_OPERATION_COMPLETED_EVENT_H

#include <cstdint>

#include "core/actor_event.h"
#include "runtime/intrusive_ptr.h"
#include "types/diagnostic_info.h"

namespace travo {

// The end of one operation that the application finished later: which operation of the
// request (its index) and what it came to. The job makes the event before it starts
// the operation, so the completion only fills it in and posts it.
template <typename E, ActorEventId_t Id, Status_t (ActorEventHandler_t::*Handler)(E&), typename R>
class OperationCompletedEventOf_t : public ActorEventOf_t<E, Id, Handler> {
public:
  explicit OperationCompletedEventOf_t(uint32_t index) : index_(index), result_() {}
  ~OperationCompletedEventOf_t() override {}

  uint32_t Index() const { return index_; }
  R& Result() { return result_; }
  const R& Result() const { return result_; }
  // Never filled: diagnostics are not returned.
  IntrusivePtr_t<DiagnosticInfo_t>& DiagnosticInfo() { return diagnosticInfo_; }

private:
  uint32_t index_;
  R result_;
  IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo_;
};

}  // namespace travo

#endif
