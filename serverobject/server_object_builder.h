#ifndef TRAVO_SERVEROBJECT_SERVER_OBJECT_BUILDER_H
#define TRAVO_SERVEROBJECT_SERVER_OBJECT_BUILDER_H

#include "core/server_configuration.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

// Makes the standard Server object of the configuration's address space live: its
// status, capability and diagnostics variables get their readers, a few others fixed
// values, and the diagnostics arrays that the server does not keep are hidden. It
// creates no node; every node it touches was imported before, and whatever it does not
// set stays as imported.
//
// Called once, while the core initialises, before anything can read the address
// space. There is no rollback: a failing step leaves the steps before it in place.
class ServerObjectBuilder_t {
public:
  // Good, or the status of the first step that failed (BadNodeIdUnknown for a missing
  // variable). A missing diagnostics array is passed over.
  static Status_t BuildServerObject(IntrusivePtr_t<ServerConfiguration_t> configuration);
};

}  // namespace travo

#endif
