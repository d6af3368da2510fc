// A server of one's own: the standard nodes and a folder Plant with the variable Setpoint,
// whose value the application keeps, and the method Adjust(Delta), on port 4840 until
// SIGINT or SIGTERM. Started in a folder that holds NodesetFiles/.
#include <cstdio>
#include <mutex>
#include <new>

#include "helpers/address_space_utilities.h"
#include "helpers/anonymous_user_permissions_provider.h"
#include "helpers/base_data_variable.h"
#include "helpers/folder.h"
#include "helpers/method.h"
#include "helpers/synchronous_method_handler.h"
#include "helpers/synchronous_value_reader_writer.h"
#include "host/ua_server.h"
#include "nodeset/import_nodeset_file.h"
#include "platform/stop_signals.h"
#include "types/access_level.h"
#include "types/argument.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/server_status_structures.h"

using namespace travo;

namespace {

// The node numbers belong to namespace 0, so they mean something only once the standard nodes have
// been imported.
constexpr uint32_t kPort = 4840, kWorkers = 4, kObjectsFolder = 85, kOrganizes = 35, kHasComponent = 47, kDouble = 11;
constexpr int32_t kScalar = -1;

// The application's own state, which the variable serves and the method changes.
std::mutex setpointLock;
// Read and written only under setpointLock, since calls may arrive on several workers at once.
double setpoint = 20.0;

// Gives an unset holder when memory runs out, because the allocation does not throw; callers test
// is_set() before use.
template <typename T>
IntrusivePtr_t<T> New()
{
  return IntrusivePtr_t<T>(new (std::nothrow) SafeRefCount_t<T>(), true);
}

// Setpoint's value, read and written on the worker that asks.
class Setpoint_t : public SynchronousValueReaderWriter_t {
  // The number is allocated before the lock is taken, so the lock covers only the copy. Each read
  // hands out an object of its own, which later changes of the setpoint do not touch.
  Status_t ReadValue(const IVariableNode_t&, IntrusivePtr_t<BaseDataType_t>& value) override
  {
    IntrusivePtr_t<Double_t> number = New<Double_t>();
    if (!number.is_set()) return BadOutOfMemory;
    std::lock_guard<std::mutex> guard(setpointLock);
    number->Value(setpoint);
    value = number;
    return Good;
  }
  Status_t WriteValue(IVariableNode_t&, const BaseDataType_t& value) override
  {
    // Only a Double is accepted, with no conversion from other number types; a mismatch returns
    // before the lock and leaves the setpoint as it was.
    const Double_t* number = RuntimeCast<const Double_t*>(&value);
    if (number == nullptr) return BadTypeMismatch;
    std::lock_guard<std::mutex> guard(setpointLock);
    setpoint = number->Value();
    return Good;
  }
};

// Adjust(Delta): adds Delta to the setpoint and answers the new setpoint.
class Adjust_t : public SynchronousMethodHandler_t {
  // Everything that can return an error comes before the addition, so a call that reports failure
  // has not moved the setpoint. The addition and the answer share one lock: from 20.0, a Delta of
  // 2.5 stores and answers 22.5, even if another call follows at once.
  Status_t Call(const ArrayUA_t<BaseDataType_t>& inputs, ArrayUA_t<BaseDataType_t>& outputs) override
  {
    IntrusivePtr_t<Double_t> delta, adjusted = New<Double_t>();
    if (!adjusted.is_set()) return BadOutOfMemory;
    Status_t status = AddressSpaceUtilities_t::CastInputArguments(inputs, delta);
    // The output array needs its one element before outputs[0] is assigned below.
    if (status.IsGood()) status = outputs.Initialise(1);
    if (status.IsBad()) return status;
    std::lock_guard<std::mutex> guard(setpointLock);
    setpoint += delta->Value();
    adjusted->Value(setpoint);
    outputs[0] = adjusted;
    return Good;
  }
};

// Plant (ns=1;s=Plant) under Objects, organising Setpoint (ns=1;s=Plant/Setpoint), a read/write
// Double served by Setpoint_t, with the component Adjust (ns=1;s=Plant/Adjust).
Status_t AddPlant(const IntrusivePtr_t<IAddressSpace_t>& space)
{
  // Both handlers are made before any node, so running out of memory here leaves the address space
  // unchanged.
  IntrusivePtr_t<Setpoint_t> readerWriter = New<Setpoint_t>();
  IntrusivePtr_t<Adjust_t> handler = New<Adjust_t>();
  if (!readerWriter.is_set() || !handler.is_set()) return BadOutOfMemory;
  // The ids carry the path below Plant, while the names hold only its last part; the folder uses
  // the same string for both.
  String_t plant, setpointId, setpointName, adjustId, adjustName;
  Status_t status = plant.CopyFrom("Plant");
  if (status.IsGood()) status = setpointId.CopyFrom("Plant/Setpoint");
  if (status.IsGood()) status = setpointName.CopyFrom("Setpoint");
  if (status.IsGood()) status = adjustId.CopyFrom("Plant/Adjust");
  if (status.IsGood()) status = adjustName.CopyFrom("Adjust");
  if (status.IsBad()) return status;

  IntrusivePtr_t<Folder_t> folder = Folder_t::CreateWithStringNodeId(1, plant, space, plant, status);
  if (status.IsBad()) return status;
  IntrusivePtr_t<INode_t> objects = space->FindObjectNode(NodeIdNumeric_t(0, kObjectsFolder), status);
  status = AddressSpaceUtilities_t::CreateReference(*space, objects, folder->Node(), kOrganizes);
  if (status.IsBad()) return status;
  // Unhidden only after the reference from Objects is in place; an early return above skips this
  // step.
  folder->Hide(false);

  IntrusivePtr_t<IVariableNode_t> variable = BaseDataVariable_t::CreateWithStringNodeId(
      1, setpointId, kDouble, space, setpointName, BaseDataVariable_t::kTypeDefinitionId, kScalar, status);
  // The value handler and access level are set before the variable is linked and unhidden, so it
  // is not put on show half configured.
  if (status.IsGood()) status = variable->ValueAttributeReaderWriter(readerWriter);
  // The level is a bit mask: 1 for reading plus 2 for writing makes 3.
  if (status.IsGood()) status = variable->AccessLevel(AccessLevel_t(3));  // CurrentRead and CurrentWrite
  if (status.IsGood()) status = AddressSpaceUtilities_t::CreateReference(*space, folder->Node(), variable, kOrganizes);
  if (status.IsBad()) return status;
  variable->Hide(false);

  IntrusivePtr_t<Method_t> adjust = Method_t::CreateWithStringNodeId(1, adjustId, space, adjustName, true, status);
  // These arrays describe the signature that Adjust_t::Call implements, one Double in and one
  // Double out. A change to either side has to be made on both.
  ArrayUA_t<Argument_t> inputs, outputs;
  if (status.IsGood()) status = adjust->MethodNode()->SetMethodHandler(handler);
  // Sized before CreateArgument fills element 0 of each array; a failure at any step skips the
  // rest of the chain.
  if (status.IsGood()) status = inputs.Initialise(1);
  if (status.IsGood()) status = outputs.Initialise(1);
  if (status.IsGood()) status = adjust->CreateArgument("Delta", kDouble, kScalar, inputs[0]);
  if (status.IsGood()) status = adjust->CreateArgument("Setpoint", kDouble, kScalar, outputs[0]);
  if (status.IsGood()) status = adjust->CreateInputArguments(inputs);
  if (status.IsGood()) status = adjust->CreateOutputArguments(outputs);
  if (status.IsBad()) return status;
  status = AddressSpaceUtilities_t::CreateReference(*space, folder->Node(), adjust->Node(), kHasComponent);
  // The method is shown only if its reference was made, and the status of that last step is the
  // result of the whole function.
  if (status.IsGood()) adjust->Hide(false);
  return status;
}

// Returns 1 so that main can report an error and set the exit code in one statement.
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
  // The path is relative to the working directory. The import has to precede AddPlant, which hangs
  // its folder under the standard Objects node.
  if (status.IsGood()) status = ImportNodesetFile("NodesetFiles/EmbeddedProfile_StandardNodes.xml", *space);
  if (status.IsBad()) return Fail("cannot load the standard nodes", status);
  status = AddPlant(space);
  if (status.IsBad()) return Fail("cannot add the plant", status);

  // One endpoint, security None with anonymous users, who get the rights the nodes give everyone.
  IntrusivePtr_t<IServerConfiguration_t> configuration = UAServer_t::CreateConfiguration(status);
  IntrusivePtr_t<String_t> uri = New<String_t>();
  IntrusivePtr_t<BuildInfo_t> buildInfo = New<BuildInfo_t>();
  IntrusivePtr_t<IUserPermissionsProvider_t> users = New<AnonymousUserPermissionsProvider_t>();
  // One test covers all four objects, and a missing one sets a bad status, which keeps the steps
  // below from using an unset holder.
  if (!configuration.is_set() || !uri.is_set() || !buildInfo.is_set() || !users.is_set()) status = BadOutOfMemory;
  if (status.IsGood()) status = uri->CopyFrom("urn:localhost:plant");
  if (status.IsGood()) status = buildInfo->ProductName().CopyFrom("Plant server");
  if (status.IsGood()) {
    status = configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                       user_token_type::Anonymous, SecurityPolicyNone);
  }
  if (status.IsBad()) return Fail("cannot configure the server", status);
  configuration->SetApplicationUri(IntrusivePtr_t<const String_t>(uri));
  configuration->SetBuildInfo(IntrusivePtr_t<const BuildInfo_t>(buildInfo));
  configuration->SetUserPermissionsProvider(users);
  configuration->SetAddressSpace(space);
  configuration->SetTcpPort(kPort);

  // Created last, when the address space and configuration it is to serve are complete.
  IntrusivePtr_t<UAServer_t> server = New<UAServer_t>();
  if (!server.is_set()) return Fail("cannot create the server", BadOutOfMemory);
  String_t unused;
  status = server->Initialise(configuration, kWorkers);
  if (status.IsGood()) status = server->Start(unused);
  if (status.IsGood()) {
    std::printf("serving opc.tcp://localhost:%u\n", unsigned(kPort));
    // Output to a pipe or file is usually buffered in blocks, so without the flush the line could
    // stay unseen while the server runs.
    std::fflush(stdout);
    // The waiting happens in the condition, so the body is empty; the loop ends when a stop has
    // been requested.
    while (!PlatformWaitForStopSignal(1000)) {
    }
    server->Stop();
  }
  // Reached after a failed Initialise or Start as well, whereas Stop runs only after a successful
  // Start. The status still holds the start result, which decides the exit code.
  server->Terminate();
  return status.IsGood() ? 0 : Fail("cannot serve on the port", status);
}
