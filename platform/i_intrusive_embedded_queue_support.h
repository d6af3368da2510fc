#ifndef TRAVO_PLATFORM_I_INTRUSIVE_EMBEDDED_QUEUE_SUPPORT_H
#define TRAVO_PLATFORM_I_INTRUSIVE_EMBEDDED_QUEUE_SUPPORT_H

#include "runtime/intrusive_ptr.h"

namespace travo {

// Lets an object sit in a queue of T through a link it carries itself, so that
// queueing it allocates nothing. The link holds one reference to the next object.
template <typename T>
class IIntrusiveEmbeddedQueueSupport_t {
public:
  virtual ~IIntrusiveEmbeddedQueueSupport_t() {}
  virtual void SetNext(const IntrusivePtr_t<T>& next) = 0;
  virtual IntrusivePtr_t<T>& NextLink() = 0;
};

}  // namespace travo

#endif
