#ifndef TRAVO_CORE_I_SERVER_STATE_LISTENER_H
#define TRAVO_CORE_I_SERVER_STATE_LISTENER_H

#include <cstdint>

#include "runtime/ref_count.h"
#include "runtime/status.h"

namespace travo {

// The application's listener for changes of the server state and for bad statuses
// that no handler dealt with. Called on whichever thread made the change or ran the
// failing handler, with no lock of the server held.
class IServerStateListener_t : public IRefCount_t {
public:
  ~IServerStateListener_t() override {}
  // state: one of the ServerState values (core/server_state.h).
  virtual void ServerStateChanged(int32_t state) = 0;
  virtual void UnhandledBadStatus(Status_t status) = 0;
};

}  // namespace travo

#endif
