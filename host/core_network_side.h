#ifndef TRAVO_HOST_CORE_NETWORK_SIDE_H
#define TRAVO_HOST_CORE_NETWORK_SIDE_H

#include <cstdint>

#include "core/i_server_core.h"
#include "platform/i_network_loop_core.h"
#include "runtime/intrusive_ptr.h"

namespace travo {

// The server core as the network loop sees it: settings and the white list come from
// the core's configuration, accepted connections go to the core.
class CoreNetworkSide_t : public INetworkLoopCore_t {
public:
  explicit CoreNetworkSide_t(const IntrusivePtr_t<IServerCore_t>& core) : core_(core) {}
  ~CoreNetworkSide_t() override {}

  Status_t GetLoopSettings(NetworkLoopSettings_t& settings) override;
  // With the white list enabled, a peer whose address cannot be put into a byte string
  // for the check is refused: admitting it unchecked would defeat the list.
  Status_t IsPeerAdmitted(const uint8_t (&address)[4], bool& admitted) override;
  Status_t NewConnection(IntrusivePtr_t<ITcpConnectionPlatform_t> connection) override;

private:
  IntrusivePtr_t<IServerCore_t> core_;
};

}  // namespace travo

#endif
