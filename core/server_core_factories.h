#ifndef TRAVO_CORE_SERVER_CORE_FACTORIES_H
#define TRAVO_CORE_SERVER_CORE_FACTORIES_H

#include "core/i_server_configuration.h"
#include "core/i_server_core.h"
#include "core/i_server_core_parts.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// What the core itself can make: the static factories of IServerCore_t forward here.
// Each sets the result on every path; an object that cannot be allocated gives
// BadOutOfMemory and an empty pointer, unreported (the caller decides).

// A core that takes its Server object and directors from the parts.
IntrusivePtr_t<IServerCore_t> CreateServerCore(IntrusivePtr_t<IServerCoreParts_t> parts, Status_t& result);

// A configuration with every setting at its default and an empty registry.
IntrusivePtr_t<IServerConfiguration_t> CreateServerConfiguration(Status_t& result);

}  // namespace travo

#endif
