#ifndef TRAVO_CORE_INTRUSIVE_QUEUE_LINK_H
#define TRAVO_CORE_INTRUSIVE_QUEUE_LINK_H

#include "runtime/scoped_ptr.h"

namespace travo {

// The owned link of an item that queues without a node: an item owns its successor.
template <typename T>
class IntrusiveQueueLink_t {
public:
  virtual ~IntrusiveQueueLink_t() {}
  // Exchanges the item's link with the given holder.
  virtual void SetNext(ScopedPtr_t<T>& next) = 0;
  virtual ScopedPtr_t<T>& NextLink() = 0;
};

}  // namespace travo

#endif
