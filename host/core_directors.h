#ifndef TRAVO_HOST_CORE_DIRECTORS_H
#define TRAVO_HOST_CORE_DIRECTORS_H

#include "core/core_director.h"
#include "core/director_kind.h"
#include "runtime/status.h"

namespace travo {

// The seven directors of the server, one function each: the only code that knows
// their classes. Each makes a new director, constructed and not initialised.
Status_t CreateSessionDirector(CoreDirector_t& director);
Status_t CreateChannelDirector(CoreDirector_t& director);
Status_t CreateConnectionDirector(CoreDirector_t& director);
Status_t CreateDiscoveryServiceDirector(CoreDirector_t& director);
Status_t CreateAttributeServiceDirector(CoreDirector_t& director);
Status_t CreateViewServiceDirector(CoreDirector_t& director);
Status_t CreateMethodServiceDirector(CoreDirector_t& director);

// The function of that kind; BadInvalidArgument (reported) for a kind there is none of.
Status_t CreateDirectorOfKind(DirectorKind_t kind, CoreDirector_t& director);

}  // namespace travo

#endif
