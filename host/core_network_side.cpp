#include "host/core_network_side.h"

#include "transport/waiting_capacity.h"
#include "types/byte_string.h"

namespace travo {

Status_t CoreNetworkSide_t::GetLoopSettings(NetworkLoopSettings_t& settings)
{
  if (!core_.is_set()) return BadConfigurationError;
  Status_t result;
  IntrusivePtr_t<IServerConfiguration_t> configuration = core_->GetConfiguration(result);
  if (!configuration.is_set()) return result.IsBad() ? result : Status_t(BadConfigurationError);
  settings.period = configuration->GetTimerResolution();
  settings.port = configuration->GetTcpPort();
  // The connections that wait for their Hello outside the limit need sockets too.
  const uint64_t limit = configuration->GetMaxTcpConnections();
  const uint64_t sockets = limit + WaitingCapacity(static_cast<uint32_t>(limit));
  settings.maxConnections = sockets > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sockets);
  return Status_t();
}

Status_t CoreNetworkSide_t::IsPeerAdmitted(const uint8_t (&address)[4], bool& admitted)
{
  admitted = false;
  if (!core_.is_set()) return BadConfigurationError;
  Status_t result;
  IntrusivePtr_t<IServerConfiguration_t> configuration = core_->GetConfiguration(result);
  if (!configuration.is_set()) return result.IsBad() ? result : Status_t(BadConfigurationError);
  if (!configuration->IsIPWhiteListEnabled()) {
    admitted = true;
    return Status_t();
  }
  ByteString_t bytes;
  if (bytes.CopyFrom(address, sizeof(address)).IsBad()) return Status_t();
  admitted = configuration->IsIPAddressWhiteListed(bytes);
  return Status_t();
}

Status_t CoreNetworkSide_t::NewConnection(IntrusivePtr_t<ITcpConnectionPlatform_t> connection)
{
  if (!core_.is_set()) return BadConfigurationError;
  return core_->TCPNewConnectionReceived(connection);
}

}  // namespace travo
