#ifndef TRAVO_SESSION_PENDING_PUBLISH_REQUEST_H
#define TRAVO_SESSION_PENDING_PUBLISH_REQUEST_H

#include <cstdint>

#include "runtime/allocatable.h"
#include "runtime/ref_count.h"
#include "types/array_ua.h"
#include "types/status_code.h"

namespace travo {

// What a PublishRequest leaves behind while it waits for a subscription: enough for the
// subscription that takes it to build the PublishResponse. The request itself is not
// kept, so a queued request costs a few words and its acknowledgement results.
class PendingPublishRequest_t : public IRefCount_t, public Allocatable_t {
public:
  PendingPublishRequest_t() : requestId_(0), requestHandle_(0), assignedTo_(0) {}
  ~PendingPublishRequest_t() override {}
  PendingPublishRequest_t(const PendingPublishRequest_t&) = delete;
  PendingPublishRequest_t& operator=(const PendingPublishRequest_t&) = delete;

  // The request id of the PublishRequest's chunks, which the response carries back.
  uint32_t& RequestId() { return requestId_; }
  uint32_t& RequestHandle() { return requestHandle_; }
  // One result per SubscriptionAcknowledgement of the request, in request order.
  ArrayUA_t<StatusCode_t>& AcknowledgementResults() { return acknowledgementResults_; }
  // The subscription the session handed the request to, 0 while it waits in the queue.
  // The session alone keeps it: a subscription that ends before it reads the hand-over
  // leaves the request to the session to pass on.
  uint32_t& AssignedTo() { return assignedTo_; }

private:
  uint32_t requestId_;
  uint32_t requestHandle_;
  uint32_t assignedTo_;
  ArrayUA_t<StatusCode_t> acknowledgementResults_;
};

}  // namespace travo

#endif
