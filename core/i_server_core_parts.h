#ifndef TRAVO_CORE_I_SERVER_CORE_PARTS_H
#define TRAVO_CORE_I_SERVER_CORE_PARTS_H

#include "core/core_director.h"
#include "core/director_kind.h"
#include "core/server_configuration.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// What the server core is assembled from beyond itself. The standard Server object and
// the directors live in the layers above the core (which build on the core), so the
// core reaches them only through this; the host supplies the real parts, tests their
// own.
class IServerCoreParts_t : public IRefCount_t {
public:
  ~IServerCoreParts_t() override {}
  // Makes the standard Server object of the configuration's address space live.
  virtual Status_t BuildServerObject(IntrusivePtr_t<ServerConfiguration_t> configuration) = 0;
  // A new director of this kind, constructed and not initialised; a bad status is
  // reported where it arises.
  virtual Status_t CreateDirector(DirectorKind_t kind, CoreDirector_t& director) = 0;
};

}  // namespace travo

#endif
