/*
 * Binds each live variable of the Server object to the function that computes its value, at
 * compile time. A typedef fixes the value class, the numeric node id, the status for an absent
 * configuration and the source function. The plain numeric limits pass a configuration getter on
 * as a template argument, so two function templates serve them, and the build information fields
 * do the same with a field accessor. The value class is also the type of the source's output
 * parameter, so the two are changed together.
 */
#ifndef TRAVO_SERVEROBJECT_SERVER_VARIABLE_READERS_H
#define TRAVO_SERVEROBJECT_SERVER_VARIABLE_READERS_H

#include "core/i_server_configuration.h"
#include "runtime/status_codes.h"
#include "serverobject/computed_server_variable_reader.h"
#include "serverobject/server_status_reader.h"
#include "serverobject/server_variable_sources.h"

namespace travo {

// The readers of the standard Server object's live variables: the value class, the
// NodeId (namespace 0), the answer of a reader without configuration, and the source.

typedef ComputedServerVariableReader_t<ArrayUA_t<String_t>, 2271, BadUnexpectedError, &ReadLocaleIdArray>
    LocaleIdArrayReader_t;
// The getter is a template argument, so each limit has its own instance of ReadUInt32Setting and
// needs no state to tell which setting to read. The number is shown unchanged, 0 included.
typedef ComputedServerVariableReader_t<UInt32_t, 11702, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxArrayLength>>
    MaxArrayLengthReader_t;
// ReadUInt16Setting narrows the configuration's 32-bit number and caps it: 70000 is shown as
// 65535, while 100 stays 100. BrowseJob_t takes its limit from the getter of the same name without
// that cap.
typedef ComputedServerVariableReader_t<UInt16_t, 2735, BadUnexpectedError,
                                       &ReadUInt16Setting<&IServerConfiguration_t::GetMaxBrowseContinuationPoints>>
    MaxBrowseContinuationPointsReader_t;
// This id is 2737 and that of the query limit below is 2736: the group is in name order, not in id
// order, so an id cannot be derived from its neighbour.
typedef ComputedServerVariableReader_t<UInt16_t, 2737, BadUnexpectedError,
                                       &ReadUInt16Setting<&IServerConfiguration_t::GetMaxHistoryContinuationPoints>>
    MaxHistoryContinuationPointsReader_t;
typedef ComputedServerVariableReader_t<UInt16_t, 2736, BadUnexpectedError,
                                       &ReadUInt16Setting<&IServerConfiguration_t::GetMaxQueryContinuationPoints>>
    MaxQueryContinuationPointsReader_t;
typedef ComputedServerVariableReader_t<UInt32_t, 11703, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxStringLength>>
    MaxStringLengthReader_t;
// Shown as a Duration_t, so it has a source of its own that turns the configuration's number into
// a double: a setting of 250 reads as 250.0 milliseconds.
typedef ComputedServerVariableReader_t<Duration_t, 2272, BadUnexpectedError, &ReadMinSupportedSampleRate>
    MinSupportedSampleRateReader_t;

typedef ComputedServerVariableReader_t<UInt32_t, 11705, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxNodesPerRead>>
    MaxNodesPerReadReader_t;
// The four history limits have ids 12165 to 12168, away from the 117xx ids of the limits around
// them.
typedef ComputedServerVariableReader_t<UInt32_t, 12165, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxNodesPerHistoryReadData>>
    MaxNodesPerHistoryReadDataReader_t;
typedef ComputedServerVariableReader_t<UInt32_t, 12166, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxNodesPerHistoryReadEvents>>
    MaxNodesPerHistoryReadEventsReader_t;
typedef ComputedServerVariableReader_t<UInt32_t, 11707, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxNodesPerWrite>>
    MaxNodesPerWriteReader_t;
typedef ComputedServerVariableReader_t<UInt32_t, 12167, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxNodesPerHistoryUpdateData>>
    MaxNodesPerHistoryUpdateDataReader_t;
typedef ComputedServerVariableReader_t<UInt32_t, 12168, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxNodesPerHistoryUpdateEvents>>
    MaxNodesPerHistoryUpdateEventsReader_t;
typedef ComputedServerVariableReader_t<UInt32_t, 11709, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxNodesPerMethodCall>>
    MaxNodesPerMethodCallReader_t;
// BrowseJob_t checks requests against the getter of the same name, so the limit a client reads
// here and the one applied to its requests come from one setting.
typedef ComputedServerVariableReader_t<UInt32_t, 11710, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxNodesPerBrowse>>
    MaxNodesPerBrowseReader_t;
typedef ComputedServerVariableReader_t<UInt32_t, 11711, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxNodesPerRegisterNodes>>
    MaxNodesPerRegisterNodesReader_t;
typedef ComputedServerVariableReader_t<
    UInt32_t, 11712, BadUnexpectedError,
    &ReadUInt32Setting<&IServerConfiguration_t::GetMaxNodesPerTranslateBrowsePathsToNodeIds>>
    MaxNodesPerTranslateBrowsePathsToNodeIdsReader_t;
typedef ComputedServerVariableReader_t<UInt32_t, 11713, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxNodesPerNodeManagement>>
    MaxNodesPerNodeManagementReader_t;
typedef ComputedServerVariableReader_t<UInt32_t, 11714, BadUnexpectedError,
                                       &ReadUInt32Setting<&IServerConfiguration_t::GetMaxMonitoredItemsPerCall>>
    MaxMonitoredItemsPerCallReader_t;

// From this reader on, an absent configuration is answered with BadConfigurationError, where the
// limits above answer BadUnexpectedError. The build information sources return the same status
// when that setting is missing.
typedef ComputedServerVariableReader_t<Boolean_t, 2294, BadConfigurationError, &ReadDiagnosticsEnabled>
    DiagnosticsEnabledFlagReader_t;

// Serves the whole structure. The readers after it serve its single fields under ids 2261 to 2266,
// and each fetches the build information again, so a change made between two reads can show in one
// and not in the other.
typedef ComputedServerVariableReader_t<BuildInfo_t, 2260, BadConfigurationError, &ReadBuildInfo> BuildInfoReader_t;
typedef ComputedServerVariableReader_t<String_t, 2262, BadConfigurationError,
                                       &ReadBuildInfoField<String_t, &BuildInfo_t::ProductUri>>
    ProductUriReader_t;
typedef ComputedServerVariableReader_t<String_t, 2263, BadConfigurationError,
                                       &ReadBuildInfoField<String_t, &BuildInfo_t::ManufacturerName>>
    ManufacturerNameReader_t;
typedef ComputedServerVariableReader_t<String_t, 2261, BadConfigurationError,
                                       &ReadBuildInfoField<String_t, &BuildInfo_t::ProductName>>
    ProductNameReader_t;
typedef ComputedServerVariableReader_t<String_t, 2264, BadConfigurationError,
                                       &ReadBuildInfoField<String_t, &BuildInfo_t::SoftwareVersion>>
    SoftwareVersionReader_t;
typedef ComputedServerVariableReader_t<String_t, 2265, BadConfigurationError,
                                       &ReadBuildInfoField<String_t, &BuildInfo_t::BuildNumber>>
    BuildNumberReader_t;
// The one field here that is not a String_t: V becomes DateTime_t, so the accessor and the copy
// both work on that type.
typedef ComputedServerVariableReader_t<DateTime_t, 2266, BadConfigurationError,
                                       &ReadBuildInfoField<DateTime_t, &BuildInfo_t::BuildDate>>
    BuildDateReader_t;

// The source takes the time from the platform clock and ignores the configuration it is given.
typedef ComputedServerVariableReader_t<DateTime_t, 2258, BadConfigurationError, &ReadCurrentTime>
    CurrentTimeReader_t;
typedef ComputedServerVariableReader_t<ServerState_t, 2259, BadConfigurationError, &ReadServerState>
    ServerStateReader_t;
// The source answers a constant 0, whatever state ServerStateReader_t shows.
typedef ComputedServerVariableReader_t<UInt32_t, 2992, BadConfigurationError, &ReadSecondsTillShutdown>
    SecondsTillShutdownReader_t;
// The source returns Good without touching the value, so the text stays as it was before the call.
typedef ComputedServerVariableReader_t<LocalizedText_t, 2993, BadConfigurationError, &ReadShutdownReason>
    ShutdownReasonReader_t;
typedef ComputedServerVariableReader_t<Byte_t, 2267, BadConfigurationError, &ReadServiceLevel> ServiceLevelReader_t;

}  // namespace travo

#endif
