#ifndef TRAVO_SESSION_I_SUBSCRIPTION_FACTORY_H
#define TRAVO_SESSION_I_SUBSCRIPTION_FACTORY_H

#include "core/i_active_object.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

struct SubscriptionSettings_t;

// How a session makes the actor of a new subscription. The session only posts to its
// subscriptions and terminates them at shutdown, so it holds them as plain actors and
// stays independent of how they work.
class ISubscriptionFactory_t : public IRefCount_t {
public:
  ~ISubscriptionFactory_t() override {}
  // Creates and initialises the subscription; on a bad status there is none and the
  // output is left as it was.
  virtual Status_t CreateSubscription(const SubscriptionSettings_t& settings,
                                      IntrusivePtr_t<IActiveObject_t>& subscription) = 0;
};

}  // namespace travo

#endif
