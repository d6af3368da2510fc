#include "subscription/notification_queue.h"

#include "runtime/trace.h"
#include "types/status_code.h"

namespace travo {

void NotificationQueue_t::MarkOverflow(QueuedDataValue_t& entry)
{
  DataValue_t* value = entry.Value();
  if (value == nullptr || !value->StatusCode().is_set()) return;
  UInt32_t& code = value->StatusCode()->Value();
  code = code.Value() | kOverflowBits;
}

Status_t NotificationQueue_t::Append(const IntrusivePtr_t<QueuedDataValue_t>& entry, uint32_t queueSize,
                                     bool discardOldest)
{
  if (!entry.is_set()) return TRAVO_REPORT("travo::NotificationQueue_t::Append", BadInvalidArgument);
  if (queueSize <= 1) {
    // A queue of one keeps the newest sample alone; nothing was lost that the client
    // could have had, so no overflow is marked.
    entries_.DeleteAll();
  } else if (entries_.Count() >= queueSize) {
    // A queue shrunk without being trimmed gives way until the new entry fits.
    if (discardOldest) {
      while (entries_.Count() >= queueSize) {
        if (!entries_.GetFirst().is_set())
          return TRAVO_REPORT("travo::NotificationQueue_t::Append", BadUnexpectedError);
        entries_.DeleteFirst();
      }
      IntrusivePtr_t<QueuedDataValue_t> head = entries_.GetFirst();
      if (head.is_set()) MarkOverflow(*head);
    } else {
      while (entries_.Count() >= queueSize) entries_.DeleteLast();
      MarkOverflow(*entry);
    }
  }
  Status_t status = entries_.AddToTail(entry);
  if (status.IsBad()) return status;
  last_ = entry;
  return Status_t();
}

Status_t NotificationQueue_t::Trim(uint32_t size, bool discardOldest)
{
  uint32_t count = entries_.Count();
  if (count <= size) return Status_t();
  uint32_t excess = count - size;
  if (discardOldest) {
    for (uint32_t i = 0; i < excess; ++i) entries_.DeleteFirst();
  } else {
    // The oldest entries stay, and the newest one, which holds the latest state.
    IntrusivePtr_t<QueuedDataValue_t> newest = entries_.GetAt(count - 1);
    if (!newest.is_set()) return TRAVO_REPORT("travo::NotificationQueue_t::Trim", BadUnexpectedError);
    uint32_t removals = excess + 1 < count ? excess + 1 : count;
    for (uint32_t i = 0; i < removals; ++i) entries_.DeleteLast();
    Status_t status = entries_.AddToTail(newest);
    if (status.IsBad()) return status;
  }
  if (size != 1) return Status_t();
  IntrusivePtr_t<QueuedDataValue_t> remaining = entries_.GetFirst();
  DataValue_t* value = remaining.is_set() ? remaining->Value() : nullptr;
  if (value == nullptr || !value->StatusCode().is_set()) return Status_t();
  // One entry now stands for itself alone.
  UInt32_t& code = value->StatusCode()->Value();
  code = code.Value() & ~kOverflowBit;
  return Status_t();
}

IntrusivePtr_t<QueuedDataValue_t> NotificationQueue_t::TakeFirst()
{
  IntrusivePtr_t<QueuedDataValue_t> first = entries_.GetFirst();
  if (first.is_set()) entries_.DeleteFirst();
  return first;
}

void NotificationQueue_t::Clear()
{
  entries_.DeleteAll();
  last_.reset();
}

}  // namespace travo
