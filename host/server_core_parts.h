#ifndef TRAVO_HOST_SERVER_CORE_PARTS_H
#define TRAVO_HOST_SERVER_CORE_PARTS_H

#include "core/i_server_core_parts.h"
#include "runtime/allocatable.h"

namespace travo {

// The parts of the real server: the standard Server object of serverobject/ and the
// directors of transport/, session/ and services/.
class ServerCoreParts_t : public IServerCoreParts_t, public Allocatable_t {
public:
  ServerCoreParts_t() {}
  ~ServerCoreParts_t() override {}

  Status_t BuildServerObject(IntrusivePtr_t<ServerConfiguration_t> configuration) override;
  Status_t CreateDirector(DirectorKind_t kind, CoreDirector_t& director) override;
};

}  // namespace travo

#endif
