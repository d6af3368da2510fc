/*
 * Turns the fixed settings of the header into an initialised server host, in one pass.
 * CreateServer calls BuildServerConfiguration, which fills a new address space from the NodeSet
 * file and then reads the application URI back out of the imported nodes, so the import has to
 * come first. The smaller steps return a Status_t; the builder turns a bad one into a message in
 * StartUpResult_t and an empty pointer. What the steps create is held by IntrusivePtr_t, so an
 * early return drops it.
 */
#include "examples/server/configuration_builder.h"

#include <new>

#include "core/i_server_state_listener.h"
#include "core/i_user_permissions_provider.h"
#include "core/security_policy.h"
#include "examples/server/server_state_listener.h"
#include "examples/server/user_permissions_provider.h"
#include "nodeset/i_xml_nodeset_io.h"
#include "platform/std_file.h"
#include "runtime/safe_ref_count.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/node_id_numeric.h"

using travo::IntrusivePtr_t;
using travo::IServerConfiguration_t;
using travo::SafeRefCount_t;
using travo::Status_t;
using travo::String_t;

Status_t ImportNodesetFile(const char* fileName, travo::IAddressSpace_t& addressSpace,
                           travo::NodesetImportReport_t& report)
{
  // Cleared before anything can fail, so a return ahead of the import does not leave the caller
  // with the findings of an earlier one.
  report.Clear();
  Status_t result;
  IntrusivePtr_t<travo::IXmlNodesetIO_t> importer = travo::UAServer_t::CreateXmlNodesetIO(true, result);
  if (!importer.is_set()) return travo::BadOutOfMemory;
  // With nothrow a failed allocation gives a null pointer instead of an exception; one test below
  // covers both objects.
  IntrusivePtr_t<travo::StdFile_t> file(new (std::nothrow) SafeRefCount_t<travo::StdFile_t>(), true);
  IntrusivePtr_t<String_t> name(new (std::nothrow) SafeRefCount_t<String_t>(), true);
  if (!file.is_set() || !name.is_set()) return travo::BadOutOfMemory;
  result = name->CopyFrom(fileName);
  if (result.IsBad()) return result;
  result = file->Initialise(false, name);
  if (result.IsBad()) return result;
  result = importer->Import(*file, addressSpace);
  // Taken whether or not the import succeeded, because BuildServerConfiguration puts the report's
  // failure text into its message.
  report = importer->ImportReport();
  return result;
}

Status_t ReadApplicationUri(travo::IAddressSpace_t& addressSpace, IntrusivePtr_t<String_t>& uri)
{
  Status_t lookup;
  IntrusivePtr_t<travo::IVariableNode_t> serverArray =
      addressSpace.FindVariableNode(travo::NodeIdNumeric_t(0, kServerArrayId), lookup);
  // The lookup status is not passed on: a failed lookup and a missing node both end as
  // BadConfigurationError.
  if (!serverArray.is_set()) return travo::BadConfigurationError;
  IntrusivePtr_t<const travo::DataValue_t> dataValue = serverArray->Value();
  if (!dataValue.is_set()) return travo::BadConfigurationError;
  IntrusivePtr_t<const travo::BaseDataType_t> value = dataValue->Value();
  if (!value.is_set()) return travo::BadConfigurationError;
  // The cast gives null for a value of another type, a single String for example. The raw pointer
  // only borrows the array, so value has to stay in scope until the copy below is made.
  const travo::ArrayUA_t<String_t>* servers = ::travo::RuntimeCast<const travo::ArrayUA_t<String_t>*>(value.get());
  // The order of the tests matters: the pointer before Count, and Count before element 0 is
  // touched.
  if (servers == nullptr || servers->Count() < 1 || !(*servers)[0].is_set()) return travo::BadConfigurationError;

  IntrusivePtr_t<String_t> copy(new (std::nothrow) SafeRefCount_t<String_t>(), true);
  if (!copy.is_set()) return travo::BadOutOfMemory;
  Status_t result = copy->CopyFrom(*(*servers)[0]);
  if (result.IsBad()) return result;
  // Assigned only once the copy is complete, so on a failure the caller's pointer keeps what it
  // had. The configuration then holds a string object separate from the node's.
  uri = copy;
  return Status_t();
}

Status_t CreateBuildInfo(IntrusivePtr_t<travo::BuildInfo_t>& buildInfo)
{
  IntrusivePtr_t<travo::BuildInfo_t> created(new (std::nothrow) SafeRefCount_t<travo::BuildInfo_t>(), true);
  if (!created.is_set()) return travo::BadOutOfMemory;
  Status_t result = created->ProductName().CopyFrom(kProductName);
  // Skipped after a bad ProductName, so result keeps the first failure.
  if (result.IsGood()) result = created->ProductUri().CopyFrom(kProductUri);
  if (result.IsBad()) return result;
  buildInfo = created;
  return Status_t();
}

IntrusivePtr_t<IServerConfiguration_t> BuildServerConfiguration(const char* nodesetFile, StartUpResult_t& result)
{
  IntrusivePtr_t<IServerConfiguration_t> none;
  Status_t status;
  IntrusivePtr_t<travo::IAddressSpace_t> addressSpace =
      travo::UAServer_t::CreateAddressSpace(kAddressSpaceHashTableSize, status);
  if (!addressSpace.is_set() || status.IsBad()) {
    // The factory can come back empty without a bad status. BadOutOfMemory is used then, so that a
    // failure is never recorded with a good status.
    result.Fail(status.IsBad() ? status : Status_t(travo::BadOutOfMemory), "cannot create the address space");
    return none;
  }
  travo::NodesetImportReport_t report;
  status = ImportNodesetFile(nodesetFile, *addressSpace, report);
  if (status.IsBad()) {
    const char* failure = report.Failure();
    // The separator depends on the failure text: with "x" the message ends in the file name
    // followed by ": x", with an empty text it ends in the file name alone. The first character is
    // read directly, so Failure() has to return a string even when there is nothing to tell.
    result.Fail(status, "cannot load the standard nodes from %s%s%s", nodesetFile, failure[0] != 0 ? ": " : "",
                failure);
    return none;
  }
  // Reached only after a good import: unresolved references are written out, but they do not stop
  // the start-up.
  WriteUnresolvedReferences(stderr, nodesetFile, report);

  IntrusivePtr_t<String_t> applicationUri;
  status = ReadApplicationUri(*addressSpace, applicationUri);
  if (status.IsBad()) {
    result.Fail(status, "no application URI in ServerArray (ns=0;i=%u) of %s", kServerArrayId, nodesetFile);
    return none;
  }
  IntrusivePtr_t<travo::BuildInfo_t> buildInfo;
  status = CreateBuildInfo(buildInfo);
  if (status.IsBad()) {
    result.Fail(status, "cannot create the build information");
    return none;
  }

  IntrusivePtr_t<IServerConfiguration_t> configuration = travo::UAServer_t::CreateConfiguration(status);
  if (!configuration.is_set() || status.IsBad()) {
    result.Fail(status.IsBad() ? status : Status_t(travo::BadOutOfMemory), "cannot create the server configuration");
    return none;
  }
  // In OPC UA, mode None means that messages are neither signed nor encrypted, and Anonymous that
  // a client presents no credentials.
  status = configuration->AddEndpointUserTokenPolicy(travo::SecurityPolicyNone, travo::security_mode::None,
                                                     travo::user_token_type::Anonymous, travo::SecurityPolicyNone);
  if (status.IsBad()) {
    result.Fail(status, "cannot add the endpoint");
    return none;
  }

  IntrusivePtr_t<travo::IUserPermissionsProvider_t> permissions(
      new (std::nothrow) SafeRefCount_t<UserPermissionsProvider_t>(), true);
  IntrusivePtr_t<travo::IServerStateListener_t> listener(new (std::nothrow) SafeRefCount_t<ServerStateListener_t>(),
                                                         true);
  // Both objects are checked before the first setter runs, so a failed allocation ends the build
  // before either is handed to the configuration.
  if (!permissions.is_set() || !listener.is_set()) {
    result.Fail(travo::BadOutOfMemory, "cannot create the user permissions and the state listener");
    return none;
  }
  configuration->SetServerStateListener(listener);
  configuration->SetUserPermissionsProvider(permissions);
  configuration->SetApplicationUri(IntrusivePtr_t<const String_t>(applicationUri));
  configuration->SetBuildInfo(IntrusivePtr_t<const travo::BuildInfo_t>(buildInfo));
  configuration->SetTcpPort(kTcpPort);
  configuration->SetMaxMonitoredItems(kMaxMonitoredItems);
  configuration->SetTimerResolution(kTimerResolution);
  configuration->SetMaxReferencesPerBrowseNode(kMaxReferencesPerBrowseNode);
  configuration->SetAddressSpace(addressSpace);
  return configuration;
}

// Failures come back in two shapes: without a configuration or a host object the pointer is empty,
// but after a bad Initialise it is set. A caller therefore has to look at result and not only at
// the pointer.
IntrusivePtr_t<travo::UAServer_t> CreateServer(StartUpResult_t& result)
{
  IntrusivePtr_t<IServerConfiguration_t> configuration = BuildServerConfiguration(kStandardNodesFile, result);
  // No message is added here, since BuildServerConfiguration has already put the failed step into
  // result.
  if (!configuration.is_set()) return IntrusivePtr_t<travo::UAServer_t>();
  IntrusivePtr_t<travo::UAServer_t> server(new (std::nothrow) SafeRefCount_t<travo::UAServer_t>(), true);
  if (!server.is_set()) {
    result.Fail(travo::BadOutOfMemory, "cannot create the server host");
    return server;
  }
  Status_t status = server->Initialise(configuration, kThreadPoolWorkers);
  // Most often another process holds the port.
  if (status.IsBad()) result.Fail(status, "cannot start the server on port %u", kTcpPort);
  return server;
}
