/*
 * Computes the values of the Server variables from the configuration, the platform clock or a
 * constant, and keeps nothing between calls. Each function writes into a value its caller owns and
 * tells success by the returned status.
 */
#include "serverobject/server_variable_sources.h"

#include "platform/clock.h"
#include "runtime/trace.h"

namespace travo {

Status_t ReadMinSupportedSampleRate(IServerConfiguration_t& configuration, Duration_t& value)
{
  value = static_cast<double>(configuration.GetMinSupportedSampleRate());
  return Status_t();
}

Status_t ReadLocaleIdArray(IServerConfiguration_t& configuration, ArrayUA_t<String_t>& value)
{
  IntrusivePtr_t<const ArrayUA_t<String_t>> locales = configuration.GetLocaleIdArray();
  // Having no locales is a valid setting, not an error: the output is emptied so that no earlier
  // content stays in it.
  if (!locales.is_set()) return value.Clear();
  return value.CopyFrom(*locales);
}

Status_t ReadDiagnosticsEnabled(IServerConfiguration_t& configuration, Boolean_t& value)
{
  value = Boolean_t(configuration.GetDiagnosticsEnabled());
  return Status_t();
}

Status_t ReadBuildInfo(IServerConfiguration_t& configuration, BuildInfo_t& value)
{
  IntrusivePtr_t<const BuildInfo_t> buildInfo = configuration.GetBuildInfo();
  // Tested before the dereference below; the output is left untouched in this case.
  if (!buildInfo.is_set()) return TRAVO_REPORT("travo::ReadBuildInfo", BadConfigurationError);
  return value.CopyFrom(*buildInfo);
}

Status_t ReadCurrentTime(IServerConfiguration_t&, DateTime_t& value)
{
  value.Value(PlatformGetSystemTime());
  return Status_t();
}

Status_t ReadServerState(IServerConfiguration_t& configuration, ServerState_t& value)
{
  value.Value() = configuration.GetServerState();
  return Status_t();
}

Status_t ReadSecondsTillShutdown(IServerConfiguration_t&, UInt32_t& value)
{
  value = 0u;
  return Status_t();
}

Status_t ReadShutdownReason(IServerConfiguration_t&, LocalizedText_t&) { return Status_t(); }

Status_t ReadServiceLevel(IServerConfiguration_t&, Byte_t& value)
{
  // The highest number a byte can hold.
  value = static_cast<uint8_t>(255);
  return Status_t();
}

}  // namespace travo
