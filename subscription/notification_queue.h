#ifndef TRAVO_SUBSCRIPTION_NOTIFICATION_QUEUE_H
#define TRAVO_SUBSCRIPTION_NOTIFICATION_QUEUE_H

#include <cstdint>

#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "subscription/queued_data_value.h"

namespace travo {

// The samples a monitored item has queued for publishing, oldest first, with the one
// queued last, which the next sample is compared with. A full queue gives way by its
// discard policy and marks the survivor that stands for the lost values with the
// Overflow info bits. No lock of its own: the item's lock guards it.
class NotificationQueue_t {
public:
  // InfoType DataValue (0x400) and Overflow (0x80) of a StatusCode's info bits.
  static constexpr uint32_t kOverflowBits = 0x480u;
  static constexpr uint32_t kOverflowBit = 0x80u;

  NotificationQueue_t() {}
  NotificationQueue_t(const NotificationQueue_t&) = delete;
  NotificationQueue_t& operator=(const NotificationQueue_t&) = delete;

  // Queues the entry within queueSize entries (0 counts as 1); on success it becomes
  // the last queued value.
  Status_t Append(const IntrusivePtr_t<QueuedDataValue_t>& entry, uint32_t queueSize, bool discardOldest);
  // Cuts the queue down to size entries by the policy; a queue cut to one entry no
  // longer says it overflowed.
  Status_t Trim(uint32_t size, bool discardOldest);
  // The oldest entry, taken out; empty when none is queued. The last queued value stays.
  IntrusivePtr_t<QueuedDataValue_t> TakeFirst();
  // Empties the queue and forgets the last queued value.
  void Clear();

  uint32_t Count() const { return entries_.Count(); }
  const IntrusivePtr_t<QueuedDataValue_t>& Last() const { return last_; }
  void ForgetLast() { last_.reset(); }
  // The entry at index (0 the oldest), for inspection.
  IntrusivePtr_t<QueuedDataValue_t> At(uint32_t index) { return entries_.GetAt(index); }

private:
  static void MarkOverflow(QueuedDataValue_t& entry);

  IntrusiveList_t<QueuedDataValue_t> entries_;
  IntrusivePtr_t<QueuedDataValue_t> last_;
};

}  // namespace travo

#endif
