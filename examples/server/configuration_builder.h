#ifndef TRAVO_EXAMPLES_SERVER_CONFIGURATION_BUILDER_H
#define TRAVO_EXAMPLES_SERVER_CONFIGURATION_BUILDER_H

#include <cstdint>

#include "addressspace/i_address_space.h"
#include "core/i_server_configuration.h"
#include "examples/server/start_up_result.h"
#include "host/ua_server.h"
#include "nodeset/nodeset_import_report.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/server_status_structures.h"
#include "types/string.h"

// The example's start-up settings, all fixed here: there is no configuration file.

// Relative to the working directory: the server is started from the folder that holds
// NodesetFiles/.
constexpr const char* kStandardNodesFile = "./NodesetFiles/EmbeddedProfile_StandardNodes.xml";
constexpr uint32_t kAddressSpaceHashTableSize = 9973;
constexpr uint32_t kServerArrayId = 2254;
constexpr const char* kProductName = "Selvanto OPC UA SDK Example Server";
constexpr const char* kProductUri = "http://www.selvanto.example/TRAVO";
constexpr uint32_t kTcpPort = 55000;
constexpr uint32_t kMaxMonitoredItems = 10000;
constexpr uint32_t kTimerResolution = 100;
constexpr uint32_t kMaxReferencesPerBrowseNode = 1000;
// A build-time setting, so that a benchmark can build the example with another count.
#ifndef TRAVO_EXAMPLE_WORKERS
#define TRAVO_EXAMPLE_WORKERS 10
#endif
constexpr uint32_t kThreadPoolWorkers = TRAVO_EXAMPLE_WORKERS;

// Reads the NodeSet file into the address space, refusing nodes that already exist;
// report receives what the import could not use.
travo::Status_t ImportNodesetFile(const char* fileName, travo::IAddressSpace_t& addressSpace,
                                  travo::NodesetImportReport_t& report);

// Element 0 of the standard ServerArray variable (ns=0;i=2254), copied. BadConfigurationError
// when there is no such variable, it has no value, or the value is no array of String
// whose element 0 exists.
travo::Status_t ReadApplicationUri(travo::IAddressSpace_t& addressSpace, travo::IntrusivePtr_t<travo::String_t>& uri);

// ProductName and ProductUri set; the other fields empty.
travo::Status_t CreateBuildInfo(travo::IntrusivePtr_t<travo::BuildInfo_t>& buildInfo);

// The whole configuration: a new address space filled from the NodeSet file, its
// application URI, build information, the one endpoint (security None, anonymous users),
// the example's user permissions provider and state listener, and the limits above.
// Empty with the failed step in result. References of the file that name a node nowhere
// to be found leave their line on standard error.
travo::IntrusivePtr_t<travo::IServerConfiguration_t> BuildServerConfiguration(const char* nodesetFile,
                                                                              StartUpResult_t& result);

// The configuration from the standard nodes file and a server host initialised with it:
// on success it accepts TCP connections but is not started. Empty when the configuration
// could not be built; a host that failed to initialise comes back with the failure in
// result and must not be started.
travo::IntrusivePtr_t<travo::UAServer_t> CreateServer(StartUpResult_t& result);

#endif
