#include "subscription/subscription_factory.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "subscription/subscription.h"

namespace travo {

Status_t SubscriptionFactory_t::CreateSubscription(const SubscriptionSettings_t& settings,
                                                   IntrusivePtr_t<IActiveObject_t>& subscription)
{
  IntrusivePtr_t<Subscription_t> created(new (std::nothrow) SafeRefCount_t<Subscription_t>());
  if (!created.is_set()) return TRAVO_REPORT("travo::SubscriptionFactory_t::CreateSubscription", BadOutOfMemory);
  Status_t status = created->Initialise(settings);
  if (status.IsBad()) return status;
  subscription = created;
  return Status_t();
}

}  // namespace travo
