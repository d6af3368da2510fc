// The example OPC UA server: the standard nodes and its own folder, variables and method
// on opc.tcp://localhost:55000, served until a key is pressed or SIGINT/SIGTERM arrives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "examples/server/banner.h"
#include "examples/server/configuration_builder.h"
#include "examples/server/data_source.h"
#include "examples/server/example_nodes.h"
#include "examples/server/start_up_result.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "platform/random.h"
#include "platform/stop_signals.h"

using travo::IntrusivePtr_t;
using travo::Status_t;

namespace {

constexpr int kStartUpFailed = -1;
constexpr uint32_t kKeyPollMilliseconds = 1000;

// A failed start-up says what failed on standard error and ends the process at once:
// server threads may already run, so no object is released and no static is destroyed
// under them.
[[noreturn]] void FailStartUp(const char* what, Status_t status)
{
  WriteStartUpFailure(stderr, what, status);
  std::_Exit(kStartUpFailed);
}

}  // namespace

int main()
{
  // Nothing is served before the banner, so until then a stop signal may end the process
  // at once, also in the middle of a long NodeSet import.
  Status_t status = travo::PlatformExitOnStopSignal("travo: start-up stopped by");
  if (status.IsBad()) FailStartUp("cannot catch the stop signals", status);
  travo::PlatformShareOneHeap();
  travo::PlatformSeedRandom(static_cast<uint32_t>(travo::PlatformGetSystemTime()));

  StartUpResult_t startUp;
  IntrusivePtr_t<travo::UAServer_t> server = CreateServer(startUp);
  if (!server.is_set() || startUp.IsBad()) FailStartUp(startUp.What(), startUp.Status());
  IntrusivePtr_t<travo::IServerConfiguration_t> configuration = server->GetConfiguration(status);
  if (!configuration.is_set() || status.IsBad()) {
    FailStartUp("cannot get the server configuration", status.IsBad() ? status : Status_t(travo::BadConfigurationError));
  }
  IntrusivePtr_t<travo::IAddressSpace_t> addressSpace = configuration->GetAddressSpace();
  if (!addressSpace.is_set()) {
    FailStartUp("the server configuration holds no address space", travo::BadConfigurationError);
  }

  // The folder, then its three variables and its method; clients may already be
  // connected, but the server is not started yet.
  IntrusivePtr_t<travo::IObjectNode_t> folder;
  IntrusivePtr_t<DataSource_t> device;
  status = CreateExampleNodes(addressSpace, folder, device);
  if (status.IsBad()) FailStartUp("cannot add the example's folder, variables and method", status);

  // From the banner on, whoever connects is served until an orderly stop.
  status = travo::PlatformRequestStopOnSignal();
  if (status.IsBad()) FailStartUp("cannot catch the stop signals", status);
  PrintBanner(stdout);
  travo::String_t startText;
  server->Start(startText);

  while (!travo::PlatformKeyPressed() && !travo::PlatformWaitForStopSignal(kKeyPollMilliseconds)) {
  }
  travo::PlatformRestoreConsole();

  server->Stop();
  server->Terminate();
  // No pool worker is left to queue another read. A read the device still holds may hold
  // the last reference to the address space, which would end the device on its own
  // worker: it finishes them and its worker is joined here, while main still holds the
  // address space.
  device->Stop();
  // The locals go in reverse order: start text, device, folder, address space,
  // configuration, and the server host last.
  return 0;
}
