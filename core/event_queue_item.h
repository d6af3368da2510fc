#ifndef TRAVO_CORE_EVENT_QUEUE_ITEM_H
#define TRAVO_CORE_EVENT_QUEUE_ITEM_H

#include "core/intrusive_queue_link.h"
#include "runtime/status.h"

namespace travo {

class ActorEventHandler_t;

// What an actor's event queue holds: an item that knows which handler it goes to.
class EventQueueItem_t : public IntrusiveQueueLink_t<EventQueueItem_t> {
public:
  ~EventQueueItem_t() override {}
  // Calls the handler of the item's own event number with the item.
  virtual Status_t Dispatch(ActorEventHandler_t& handler) = 0;
};

}  // namespace travo

#endif
