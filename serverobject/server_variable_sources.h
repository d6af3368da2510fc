#ifndef TRAVO_SERVEROBJECT_SERVER_VARIABLE_SOURCES_H
#define TRAVO_SERVEROBJECT_SERVER_VARIABLE_SOURCES_H

#include <cstdint>

#include "core/i_server_configuration.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/date_time.h"
#include "types/duration.h"
#include "types/localized_text.h"
#include "types/numbers.h"
#include "types/server_state.h"
#include "types/server_status_structures.h"
#include "types/string.h"

namespace travo {

// What the Server variables show, each computed afresh from the configuration or the
// clock. A setting the application has not made answers BadConfigurationError, except
// the locales: a server without configured locales has none to show.

template <uint32_t (IServerConfiguration_t::*kGetter)()>
Status_t ReadUInt32Setting(IServerConfiguration_t& configuration, UInt32_t& value)
{
  value = (configuration.*kGetter)();
  return Status_t();
}

// For the variables declared UInt16: a client checks a value against the declared
// type, so the setting is shown as one, at most 65535.
template <uint32_t (IServerConfiguration_t::*kGetter)()>
Status_t ReadUInt16Setting(IServerConfiguration_t& configuration, UInt16_t& value)
{
  uint32_t setting = (configuration.*kGetter)();
  value = static_cast<uint16_t>(setting > 0xFFFFu ? 0xFFFFu : setting);
  return Status_t();
}

// One field of the build information.
template <typename V, const V& (BuildInfo_t::*kField)() const>
Status_t ReadBuildInfoField(IServerConfiguration_t& configuration, V& value)
{
  IntrusivePtr_t<const BuildInfo_t> buildInfo = configuration.GetBuildInfo();
  if (!buildInfo.is_set()) return TRAVO_REPORT("travo::ReadBuildInfoField", BadConfigurationError);
  return value.CopyFrom(((*buildInfo).*kField)());
}

// Milliseconds as a Duration; the setting is unsigned, and so is what it shows.
Status_t ReadMinSupportedSampleRate(IServerConfiguration_t& configuration, Duration_t& value);
Status_t ReadLocaleIdArray(IServerConfiguration_t& configuration, ArrayUA_t<String_t>& value);
Status_t ReadDiagnosticsEnabled(IServerConfiguration_t& configuration, Boolean_t& value);
Status_t ReadBuildInfo(IServerConfiguration_t& configuration, BuildInfo_t& value);
Status_t ReadCurrentTime(IServerConfiguration_t& configuration, DateTime_t& value);
Status_t ReadServerState(IServerConfiguration_t& configuration, ServerState_t& value);
// The server announces no shutdown and always serves at full level.
Status_t ReadSecondsTillShutdown(IServerConfiguration_t& configuration, UInt32_t& value);
Status_t ReadShutdownReason(IServerConfiguration_t& configuration, LocalizedText_t& value);
Status_t ReadServiceLevel(IServerConfiguration_t& configuration, Byte_t& value);

}  // namespace travo

#endif
