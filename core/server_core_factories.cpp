#include "core/server_core_factories.h"

#include <new>

#include "core/server_configuration.h"
#include "core/server_core.h"
#include "runtime/safe_ref_count.h"

namespace travo {

IntrusivePtr_t<IServerCore_t> CreateServerCore(IntrusivePtr_t<IServerCoreParts_t> parts, Status_t& result)
{
  IntrusivePtr_t<ServerCore_t> core(new (std::nothrow) SafeRefCount_t<ServerCore_t>(), true);
  if (!core.is_set()) {
    result = BadOutOfMemory;
    return IntrusivePtr_t<IServerCore_t>();
  }
  core->SetParts(parts);
  result = Good;
  return IntrusivePtr_t<IServerCore_t>(core);
}

IntrusivePtr_t<IServerConfiguration_t> CreateServerConfiguration(Status_t& result)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration(new (std::nothrow) SafeRefCount_t<ServerConfiguration_t>(),
                                                      true);
  if (!configuration.is_set()) {
    result = BadOutOfMemory;
    return IntrusivePtr_t<IServerConfiguration_t>();
  }
  result = configuration->Initialise();
  return IntrusivePtr_t<IServerConfiguration_t>(configuration);
}

}  // namespace travo
