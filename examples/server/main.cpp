// The example OPC UA server: the standard nodes and its own folder, variables and method
// on opc.tcp://localhost:55000, served until a key is pressed or SIGINT/SIGTERM arrives.
#include <cstdint>
#include <cstdlib>

#include "examples/server/banner.h"
#include "examples/server/configuration_builder.h"
#include "examples/server/example_nodes.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/random.h"
#include "platform/stop_signals.h"

using travo::IntrusivePtr_t;
using travo::Status_t;

namespace {

constexpr int kStartUpFailed = -1;
constexpr uint32_t kKeyPollMilliseconds = 1000;

// A failed start-up ends the process at once: server threads may already run, so no
// object is released and no static is destroyed under them.
[[noreturn]] void FailStartUp() { std::_Exit(kStartUpFailed); }

}  // namespace

int main()
{
  travo::PlatformSeedRandom(static_cast<uint32_t>(travo::PlatformGetSystemTime()));
  // Before any server thread exists, so that every thread inherits the blocked set and a
  // stop signal waits for the poll below instead of killing the process.
  if (travo::PlatformBlockStopSignals().IsBad()) FailStartUp();

  Status_t status;
  IntrusivePtr_t<travo::UAServer_t> server = CreateServer(status);
  if (!server.is_set() || status.IsBad()) FailStartUp();
  IntrusivePtr_t<travo::IServerConfiguration_t> configuration = server->GetConfiguration(status);
  if (!configuration.is_set() || status.IsBad()) FailStartUp();
  IntrusivePtr_t<travo::IAddressSpace_t> addressSpace = configuration->GetAddressSpace();
  if (!addressSpace.is_set()) FailStartUp();

  // The folder, then its three variables and its method; clients may already be
  // connected, but the server is not started yet.
  IntrusivePtr_t<travo::IObjectNode_t> folder;
  if (CreateExampleNodes(addressSpace, folder).IsBad()) FailStartUp();

  PrintBanner(stdout);
  travo::String_t startText;
  server->Start(startText);

  while (!travo::PlatformKeyPressed()) {
    if (travo::PlatformWaitForStopSignal(kKeyPollMilliseconds)) break;
  }
  travo::PlatformRestoreConsole();
  // A second Ctrl-C now ends a shutdown that hangs.
  travo::PlatformUnblockStopSignals();

  server->Stop();
  server->Terminate();
  // The locals go in reverse order: start text, folder, address space, configuration,
  // and the server host last.
  return 0;
}
