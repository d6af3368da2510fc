#ifndef TRAVO_SUBSCRIPTION_QUEUED_DATA_VALUE_H
#define TRAVO_SUBSCRIPTION_QUEUED_DATA_VALUE_H

#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/notification_structures.h"

namespace travo {

// One entry of a monitored item's notification queue: the notification that goes out
// with the next NotificationMessage, and the sample the next one is compared with.
class QueuedDataValue_t : public IRefCount_t, public Allocatable_t {
public:
  QueuedDataValue_t() {}
  ~QueuedDataValue_t() override {}
  QueuedDataValue_t(const QueuedDataValue_t&) = delete;
  QueuedDataValue_t& operator=(const QueuedDataValue_t&) = delete;

  // Creates the empty notification.
  Status_t Initialise();

  IntrusivePtr_t<MonItemNotification_t>& Notification() { return notification_; }
  // The queued sample, or null when there is none.
  DataValue_t* Value() const { return notification_.is_set() ? notification_->Value().get() : nullptr; }

private:
  IntrusivePtr_t<MonItemNotification_t> notification_;
};

}  // namespace travo

#endif
