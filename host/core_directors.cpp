#include "host/core_directors.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/attribute_service_director.h"
#include "services/discovery_service_director.h"
#include "services/method_service_director.h"
#include "services/view_service_director.h"
#include "session/session_director.h"
#include "subscription/subscription_factory.h"
#include "transport/channel_director.h"
#include "transport/connection_director.h"

namespace travo {

Status_t CreateSessionDirector(CoreDirector_t& director)
{
  // Sessions make their subscriptions through the director's factory, given before the
  // director is initialised.
  IntrusivePtr_t<ISubscriptionFactory_t> subscriptions(new (std::nothrow) SafeRefCount_t<SubscriptionFactory_t>(),
                                                      true);
  if (!subscriptions.is_set()) return TRAVO_REPORT("travo::CreateSessionDirector", BadOutOfMemory);
  Status_t status = CreateCoreDirector<SessionDirector_t>(director, "travo::CreateSessionDirector");
  if (status.IsBad()) return status;
  static_cast<SessionDirector_t&>(*director.actor).SetSubscriptionFactory(subscriptions);
  return status;
}

Status_t CreateChannelDirector(CoreDirector_t& director)
{
  return CreateCoreDirector<ChannelDirector_t>(director, "travo::CreateChannelDirector");
}

Status_t CreateConnectionDirector(CoreDirector_t& director)
{
  return CreateCoreDirector<ConnectionDirector_t>(director, "travo::CreateConnectionDirector");
}

Status_t CreateDiscoveryServiceDirector(CoreDirector_t& director)
{
  return CreateCoreDirector<DiscoveryServiceDirector_t>(director, "travo::CreateDiscoveryServiceDirector");
}

Status_t CreateAttributeServiceDirector(CoreDirector_t& director)
{
  return CreateCoreDirector<AttributeServiceDirector_t>(director, "travo::CreateAttributeServiceDirector");
}

Status_t CreateViewServiceDirector(CoreDirector_t& director)
{
  return CreateCoreDirector<ViewServiceDirector_t>(director, "travo::CreateViewServiceDirector");
}

Status_t CreateMethodServiceDirector(CoreDirector_t& director)
{
  return CreateCoreDirector<MethodServiceDirector_t>(director, "travo::CreateMethodServiceDirector");
}

Status_t CreateDirectorOfKind(DirectorKind_t kind, CoreDirector_t& director)
{
  switch (kind) {
    case DirectorKind_t::Session:
      return CreateSessionDirector(director);
    case DirectorKind_t::Channel:
      return CreateChannelDirector(director);
    case DirectorKind_t::Connection:
      return CreateConnectionDirector(director);
    case DirectorKind_t::Discovery:
      return CreateDiscoveryServiceDirector(director);
    case DirectorKind_t::Attribute:
      return CreateAttributeServiceDirector(director);
    case DirectorKind_t::View:
      return CreateViewServiceDirector(director);
    case DirectorKind_t::Method:
      return CreateMethodServiceDirector(director);
  }
  return TRAVO_REPORT("travo::CreateDirectorOfKind", BadInvalidArgument);
}

}  // namespace travo
