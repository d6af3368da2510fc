#ifndef TRAVO_SUBSCRIPTION_SUBSCRIPTION_FACTORY_H
#define TRAVO_SUBSCRIPTION_SUBSCRIPTION_FACTORY_H

#include "runtime/allocatable.h"
#include "session/i_subscription_factory.h"

namespace travo {

// Makes the subscription actors of the sessions: the server hands one factory to the
// session director, which passes it to every session it creates.
class SubscriptionFactory_t : public ISubscriptionFactory_t, public Allocatable_t {
public:
  SubscriptionFactory_t() {}
  ~SubscriptionFactory_t() override {}

  Status_t CreateSubscription(const SubscriptionSettings_t& settings,
                              IntrusivePtr_t<IActiveObject_t>& subscription) override;
};

}  // namespace travo

#endif
