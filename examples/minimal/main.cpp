// A server of one's own: the standard nodes and a folder Plant with the variable Setpoint,
// whose value the application keeps, and the method Adjust(Delta), on port 4840 until
// SIGINT or SIGTERM. Started in a folder that holds NodesetFiles/.
#include <cstdio>
#include <mutex>
#include <new>

#include "addressspace/i_callback_call_method_completed.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_node_method_handler.h"
#include "addressspace/i_node_value_attribute_reader_writer.h"
#include "addressspace/i_variable_node.h"
#include "core/i_user_permissions.h"
#include "core/i_user_permissions_provider.h"
#include "helpers/address_space_utilities.h"
#include "helpers/base_data_variable.h"
#include "helpers/folder.h"
#include "helpers/method.h"
#include "host/ua_server.h"
#include "nodeset/i_xml_nodeset_io.h"
#include "platform/std_file.h"
#include "platform/stop_signals.h"
#include "runtime/safe_ref_count.h"
#include "types/access_level.h"
#include "types/argument.h"
#include "types/data_value.h"
#include "types/method_structures.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/server_status_structures.h"
#include "types/write_mask.h"

using namespace travo;

namespace {

constexpr uint32_t kPort = 4840;
constexpr uint32_t kWorkers = 4;
constexpr uint16_t kNamespace = 1;
constexpr uint32_t kObjectsFolder = 85, kOrganizes = 35, kHasComponent = 47, kDouble = 11;
constexpr int32_t kScalar = -1;
constexpr uint8_t kReadWrite = 3;

// The application's own state, which the variable serves and the method changes.
std::mutex setpointLock;
double setpoint = 20.0;

template <typename T>
IntrusivePtr_t<T> New()
{
  return IntrusivePtr_t<T>(new (std::nothrow) SafeRefCount_t<T>(), true);
}

// Serves Setpoint's Value at once, on the worker that asks: the Begin forms are not offered.
class SetpointReaderWriter_t : public INodeValueAttributeReaderWriter_t, public Allocatable_t {
public:
  bool CanReadSynchronously(const IVariableNode_t&) override { return true; }
  bool CanWriteSynchronously(const IVariableNode_t&) override { return true; }
  Status_t ReadValueAttribute(const IVariableNode_t&, uint32_t, bool, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                              const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t,
                              IntrusivePtr_t<DataValue_t>& result, IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    IntrusivePtr_t<Double_t> value = New<Double_t>();
    result = New<DataValue_t>();
    if (!value.is_set() || !result.is_set()) return BadOutOfMemory;
    std::lock_guard<std::mutex> guard(setpointLock);
    value->Value(setpoint);
    result->Value() = value;
    return Good;
  }
  Status_t WriteValueAttribute(IVariableNode_t&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                               const IntrusivePtr_t<const DataValue_t>& written, uint32_t, uint32_t,
                               IntrusivePtr_t<DiagnosticInfo_t>&) override
  {
    IntrusivePtr_t<const BaseDataType_t> value = written->Value();
    const Double_t* number = value.is_set() ? RuntimeCast<const Double_t*>(value.get()) : nullptr;
    if (number == nullptr) return BadTypeMismatch;
    std::lock_guard<std::mutex> guard(setpointLock);
    setpoint = number->Value();
    return Good;
  }
  Status_t ReadValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>&, uint32_t, bool,
                                   const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
                                   const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&, uint32_t, uint32_t,
                                   const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&) override
  {
    return BadNotSupported;
  }
  Status_t WriteValueAttributeBegin(const IntrusivePtr_t<IVariableNode_t>&,
                                    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>&,
                                    const IntrusivePtr_t<const DataValue_t>&, uint32_t, uint32_t,
                                    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>&) override
  {
    return BadNothingToDo;
  }
};

// Adjust(Delta): adds Delta to the setpoint and answers the new setpoint.
class AdjustHandler_t : public INodeMethodHandler_t, public Allocatable_t {
public:
  Status_t CallMethodBegin(const IntrusivePtr_t<const NodeId_t>&, uint32_t, const IUserPermissions_t&, uint32_t,
                           const IntrusivePtr_t<IObjectNode_t>&, const IntrusivePtr_t<IMethodNode_t>&,
                           const IntrusivePtr_t<const CallMethodRequest_t>& request,
                           const IntrusivePtr_t<CallMethodResult_t>& result,
                           const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& completion) override
  {
    IntrusivePtr_t<Double_t> delta;
    Status_t status = AddressSpaceUtilities_t::CastInputArguments(request->InputArguments(), delta);
    IntrusivePtr_t<Double_t> adjusted = New<Double_t>();
    if (status.IsGood() && !adjusted.is_set()) status = BadOutOfMemory;
    if (status.IsGood()) status = result->OutputArguments().Initialise(1);
    if (status.IsBad()) return status;
    std::unique_lock<std::mutex> guard(setpointLock);
    setpoint += delta->Value();
    adjusted->Value(setpoint);
    guard.unlock();
    result->OutputArguments()[0] = adjusted;
    return completion->CallMethodCompleted(result);
  }
};

// Anonymous users only, each with the rights every node grants everyone.
class NodeRights_t : public IUserPermissions_t, public Allocatable_t {
public:
  bool operator==(const IUserPermissions_t&) const override { return true; }
  bool operator!=(const IUserPermissions_t&) const override { return false; }
  Status_t GetVariableNodeUserAccessLevel(const IVariableNode_t& node, AccessLevel_t& level) const override
  {
    level = node.AccessLevel();
    return Good;
  }
  Status_t GetNodeUserWriteMask(const INode_t& node, WriteMask_t& mask) const override
  {
    mask = node.WriteMask();
    return Good;
  }
  Status_t GetNodeUserVisibility(const INode_t&, bool& visible) const override
  {
    visible = true;
    return Good;
  }
  Status_t GetMethodNodeUserExecutable(const IMethodNode_t& node, bool& executable) const override
  {
    executable = node.Executable();
    return Good;
  }
  Status_t SetVariableNodeUserAccessLevel(const IVariableNode_t&, const AccessLevel_t&) const override
  {
    return BadNotWritable;
  }
  Status_t SetNodeUserWriteMask(const INode_t&, const WriteMask_t&) const override { return BadNotWritable; }
  Status_t SetNodeUserVisibility(const INode_t&, bool) const override { return BadNotWritable; }
  Status_t SetMethodNodeUserExecutable(const IMethodNode_t&, bool) const override { return BadNotWritable; }
};

class AnonymousUsers_t : public IUserPermissionsProvider_t, public Allocatable_t {
public:
  Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>&, const AnonymousIdentityToken_t&,
                              IntrusivePtr_t<IUserPermissions_t>& permissions) override
  {
    permissions = New<NodeRights_t>();
    return permissions.is_set() ? Good : BadOutOfMemory;
  }
  Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>&, const X509IdentityToken_t&,
                              IntrusivePtr_t<IUserPermissions_t>&) override
  {
    return BadIdentityTokenRejected;
  }
  Status_t GetUserPermissions(const IntrusivePtr_t<const NodeId_t>&, const String_t&, const String_t&,
                              IntrusivePtr_t<IUserPermissions_t>&) override
  {
    return BadIdentityTokenRejected;
  }
};

Status_t LoadStandardNodes(IAddressSpace_t& space)
{
  Status_t status;
  IntrusivePtr_t<IXmlNodesetIO_t> importer = UAServer_t::CreateXmlNodesetIO(true, status);
  IntrusivePtr_t<StdFile_t> file = New<StdFile_t>();
  IntrusivePtr_t<String_t> path = New<String_t>();
  if (!importer.is_set() || !file.is_set() || !path.is_set()) return BadOutOfMemory;
  status = path->CopyFrom("NodesetFiles/EmbeddedProfile_StandardNodes.xml");
  if (status.IsGood()) status = file->Initialise(false, path);
  return status.IsGood() ? importer->Import(*file, space) : status;
}

// Plant (ns=1;s=Plant) under Objects, organising Setpoint (ns=1;s=Plant/Setpoint), a read/write
// Double served by SetpointReaderWriter_t, with the component Adjust (ns=1;s=Plant/Adjust).
Status_t AddPlant(const IntrusivePtr_t<IAddressSpace_t>& space)
{
  String_t plantId, plantName, setpointId, setpointName, adjustId, adjustName;
  Status_t status = plantId.CopyFrom("Plant");
  if (status.IsGood()) status = plantName.CopyFrom("Plant");
  if (status.IsGood()) status = setpointId.CopyFrom("Plant/Setpoint");
  if (status.IsGood()) status = setpointName.CopyFrom("Setpoint");
  if (status.IsGood()) status = adjustId.CopyFrom("Plant/Adjust");
  if (status.IsGood()) status = adjustName.CopyFrom("Adjust");
  if (status.IsBad()) return status;

  IntrusivePtr_t<Folder_t> plant = Folder_t::CreateWithStringNodeId(kNamespace, plantId, space, plantName, status);
  if (status.IsBad()) return status;
  Status_t lookup;
  IntrusivePtr_t<IObjectNode_t> objects = space->FindObjectNode(NodeIdNumeric_t(0, kObjectsFolder), lookup);
  status = AddressSpaceUtilities_t::CreateReference(*space, objects, plant->ObjectNode(), kOrganizes);
  if (status.IsBad()) return status;
  plant->Hide(false);

  IntrusivePtr_t<IVariableNode_t> variable = BaseDataVariable_t::CreateWithStringNodeId(
      kNamespace, setpointId, kDouble, space, setpointName, BaseDataVariable_t::kTypeDefinitionId, kScalar, status);
  IntrusivePtr_t<INodeValueAttributeReaderWriter_t> readerWriter = New<SetpointReaderWriter_t>();
  if (status.IsGood() && !readerWriter.is_set()) status = BadOutOfMemory;
  if (status.IsGood()) status = variable->ValueAttributeReaderWriter(readerWriter);
  if (status.IsGood()) status = variable->AccessLevel(AccessLevel_t(kReadWrite));
  if (status.IsGood()) status = AddressSpaceUtilities_t::CreateReference(*space, plant->ObjectNode(), variable, kOrganizes);
  if (status.IsBad()) return status;
  variable->Hide(false);

  IntrusivePtr_t<Method_t> adjust = Method_t::CreateWithStringNodeId(kNamespace, adjustId, space, adjustName, true, status);
  IntrusivePtr_t<INodeMethodHandler_t> handler = New<AdjustHandler_t>();
  ArrayUA_t<Argument_t> inputs, outputs;
  if (status.IsGood() && !handler.is_set()) status = BadOutOfMemory;
  if (status.IsGood()) status = inputs.Initialise(1);
  if (status.IsGood()) status = outputs.Initialise(1);
  if (status.IsGood()) status = adjust->CreateArgument("Delta", kDouble, kScalar, inputs[0]);
  if (status.IsGood()) status = adjust->CreateArgument("Setpoint", kDouble, kScalar, outputs[0]);
  if (status.IsGood()) status = adjust->CreateInputArguments(inputs);
  if (status.IsGood()) status = adjust->CreateOutputArguments(outputs);
  if (status.IsGood()) status = adjust->MethodNode()->SetMethodHandler(handler);
  if (status.IsGood()) {
    status = AddressSpaceUtilities_t::CreateReference(*space, plant->ObjectNode(), adjust->MethodNode(), kHasComponent);
  }
  if (status.IsBad()) return status;
  adjust->Hide(false);
  return Good;
}

// One endpoint, security None with anonymous users, on kPort.
IntrusivePtr_t<IServerConfiguration_t> Configure(const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& status)
{
  IntrusivePtr_t<IServerConfiguration_t> configuration = UAServer_t::CreateConfiguration(status);
  IntrusivePtr_t<String_t> uri = New<String_t>();
  IntrusivePtr_t<BuildInfo_t> buildInfo = New<BuildInfo_t>();
  IntrusivePtr_t<IUserPermissionsProvider_t> users = New<AnonymousUsers_t>();
  if (!configuration.is_set() || !uri.is_set() || !buildInfo.is_set() || !users.is_set()) status = BadOutOfMemory;
  if (status.IsGood()) status = uri->CopyFrom("urn:localhost:plant");
  if (status.IsGood()) status = buildInfo->ProductName().CopyFrom("Plant server");
  if (status.IsGood()) {
    status = configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                       user_token_type::Anonymous, SecurityPolicyNone);
  }
  if (status.IsBad()) return IntrusivePtr_t<IServerConfiguration_t>();
  configuration->SetApplicationUri(IntrusivePtr_t<const String_t>(uri));
  configuration->SetBuildInfo(IntrusivePtr_t<const BuildInfo_t>(buildInfo));
  configuration->SetUserPermissionsProvider(users);
  configuration->SetAddressSpace(space);
  configuration->SetTcpPort(kPort);
  return configuration;
}

int Fail(const char* what, Status_t status)
{
  std::fprintf(stderr, "plant: %s: 0x%08X\n", what, static_cast<unsigned>(status.Value()));
  return 1;
}

}  // namespace

int main()
{
  // From here on SIGINT and SIGTERM are kept as the request to stop, which the loop below waits for.
  Status_t status = PlatformRequestStopOnSignal();
  if (status.IsBad()) return Fail("cannot catch the stop signals", status);
  IntrusivePtr_t<IAddressSpace_t> space = UAServer_t::CreateAddressSpace(status);
  if (status.IsGood()) status = space.is_set() ? LoadStandardNodes(*space) : Status_t(BadOutOfMemory);
  if (status.IsBad()) return Fail("cannot load the standard nodes", status);
  status = AddPlant(space);
  if (status.IsBad()) return Fail("cannot add the plant", status);
  IntrusivePtr_t<IServerConfiguration_t> configuration = Configure(space, status);
  if (status.IsBad()) return Fail("cannot configure the server", status);

  IntrusivePtr_t<UAServer_t> server = New<UAServer_t>();
  if (!server.is_set()) return Fail("cannot create the server", BadOutOfMemory);
  String_t unused;
  status = server->Initialise(configuration, kWorkers);
  if (status.IsGood()) status = server->Start(unused);
  if (status.IsGood()) {
    std::printf("serving opc.tcp://localhost:%u\n", unsigned(kPort));
    std::fflush(stdout);
    while (!PlatformWaitForStopSignal(1000)) {
    }
    server->Stop();
  }
  server->Terminate();
  return status.IsGood() ? 0 : Fail("cannot serve on the port", status);
}
