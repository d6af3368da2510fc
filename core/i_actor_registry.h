#ifndef TRAVO_CORE_I_ACTOR_REGISTRY_H
#define TRAVO_CORE_I_ACTOR_REGISTRY_H

#include <cstdint>

#include "core/i_server_state_listener.h"
#include "platform/i_thread_pool.h"
#include "platform/i_timer_provider.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"

namespace travo {

// What every actor needs of the server configuration it is bound to: where it runs
// and times out, and where a bad status that no handler dealt with goes. The server
// configuration implements it; getters answer counted copies, empty when unset.
class IActorRegistry_t : public IRefCount_t {
public:
  ~IActorRegistry_t() override {}
  virtual IntrusivePtr_t<IThreadPool_t> GetThreadPool() = 0;
  virtual IntrusivePtr_t<ITimerProvider_t> GetTimerProvider() = 0;
  // state: one of the ServerState values; the listener hears of a change.
  virtual void SetServerState(int32_t state) = 0;
  virtual IntrusivePtr_t<IServerStateListener_t> GetServerStateListener() = 0;
};

}  // namespace travo

#endif
