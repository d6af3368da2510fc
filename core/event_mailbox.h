#ifndef TRAVO_CORE_EVENT_MAILBOX_H
#define TRAVO_CORE_EVENT_MAILBOX_H

#include <atomic>
#include <cstdint>

#include "core/event_queue_item.h"
#include "core/intrusive_queue.h"
#include "runtime/scoped_ptr.h"

namespace travo {

// The events posted to one actor and not yet run. Any thread adds, without a lock, by
// one exchange on the newest posted item; one taker at a time (the actor's run, or
// whoever drops them), which the owner's state word picks. Items are taken oldest
// first: the order in which their adds took effect, so one poster's events keep that
// poster's order.
class EventMailbox_t {
public:
  EventMailbox_t() : posted_(nullptr) {}
  // Nothing adds or takes any more.
  ~EventMailbox_t() { MovePostedToTaken(); }
  EventMailbox_t(const EventMailbox_t&) = delete;
  EventMailbox_t& operator=(const EventMailbox_t&) = delete;

  // Any thread; the holder is empty afterwards.
  void Add(ScopedPtr_t<EventQueueItem_t>& item)
  {
    if (!item.is_set()) return;
    ScopedPtr_t<EventQueueItem_t>& link = item->NextLink();
    link.reset();
    EventQueueItem_t* added = item.release();
    EventQueueItem_t* newest = posted_.load(std::memory_order_relaxed);
    do {
      // The link owns the items posted before; a failed exchange gives it back.
      link.release();
      link.reset(newest);
    } while (!posted_.compare_exchange_weak(newest, added, std::memory_order_seq_cst, std::memory_order_relaxed));
  }

  // Whether anything was added and not yet taken into the taken list; any thread.
  bool HasPosted() const { return posted_.load(std::memory_order_seq_cst) != nullptr; }

  // The rest: the taker only.
  void TakeOldest(ScopedPtr_t<EventQueueItem_t>& out)
  {
    if (taken_.Count() == 0) {
      // A lone posted item, the usual case, is handed out without queueing it.
      EventQueueItem_t* newest = posted_.exchange(nullptr, std::memory_order_acq_rel);
      if (newest == nullptr || !newest->NextLink().is_set()) {
        out.reset(newest);
        return;
      }
      Enqueue(newest);
    }
    taken_.RemoveHead(out);
  }
  bool HasTaken() const { return taken_.Count() > 0; }
  uint32_t Count() const
  {
    uint32_t count = taken_.Count();
    for (EventQueueItem_t* item = posted_.load(); item != nullptr; item = item->NextLink().get()) ++count;
    return count;
  }
  // Hands every queued item to a queue of the caller's, behind what it holds, to
  // delete later.
  void TakeAll(IntrusiveQueue_t<EventQueueItem_t>& into)
  {
    if (HasPosted()) MovePostedToTaken();
    into.Append(taken_);
  }

private:
  void MovePostedToTaken() { Enqueue(posted_.exchange(nullptr, std::memory_order_acq_rel)); }

  // A posted chain, newest first, goes behind the taken items in the order of its adds.
  // The chain is turned round by its raw links, each item owning the next throughout.
  void Enqueue(EventQueueItem_t* newest)
  {
    EventQueueItem_t* oldestFirst = nullptr;
    while (newest != nullptr) {
      ScopedPtr_t<EventQueueItem_t>& link = newest->NextLink();
      EventQueueItem_t* older = link.release();
      link.reset(oldestFirst);
      oldestFirst = newest;
      newest = older;
    }
    while (oldestFirst != nullptr) {
      EventQueueItem_t* later = oldestFirst->NextLink().release();
      ScopedPtr_t<EventQueueItem_t> item(oldestFirst);
      taken_.AddToTail(item);
      oldestFirst = later;
    }
  }

  std::atomic<EventQueueItem_t*> posted_;  // owns the posted items, newest first
  IntrusiveQueue_t<EventQueueItem_t> taken_;
};

}  // namespace travo

#endif
