#include "host/server_core_parts.h"

#include "host/core_directors.h"
#include "serverobject/server_object_builder.h"

namespace travo {

Status_t ServerCoreParts_t::BuildServerObject(IntrusivePtr_t<ServerConfiguration_t> configuration)
{
  return ServerObjectBuilder_t::BuildServerObject(configuration);
}

Status_t ServerCoreParts_t::CreateDirector(DirectorKind_t kind, CoreDirector_t& director)
{
  return CreateDirectorOfKind(kind, director);
}

}  // namespace travo
