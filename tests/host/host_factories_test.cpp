/*
 * Exercises the static factory functions of UAServer_t and the real core's creation, then the
 * listener on which the host waits for asynchronous operations. Factories report through a
 * Status_t out parameter as well as the returned pointer, so the tests preset that status to an
 * error and check both. The listener tests cover completion before the wait begins and completion
 * from another thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "addressspace/i_address_space.h"
#include "core/server_configuration.h"
#include "core/server_state.h"
#include "host/operation_complete_listener.h"
#include "host/ua_server.h"
#include "nodeset/i_xml_nodeset_io.h"
#include "tests/host/host_fakes.h"
#include "tests/support/trace_recorder.h"

namespace {

using travo::IntrusivePtr_t;
using travo::Status_t;
using travo::UAServer_t;

TEST(HostFactoriesTest, ConfigurationComesWithItsDefaults)
{
  // Starting from an error proves that the factory writes the status itself; a default status
  // could pass untouched.
  Status_t result = travo::BadInternalError;
  IntrusivePtr_t<travo::IServerConfiguration_t> configuration = UAServer_t::CreateConfiguration(result);
  ASSERT_TRUE(configuration.is_set());
  EXPECT_TRUE(result.IsGood());
  EXPECT_EQ(configuration->GetServerState(), travo::ServerState::Shutdown);
  EXPECT_EQ(configuration->GetTcpPort(), 4840u);
  // The cast relies on the factory returning a ServerConfiguration_t. A new configuration holds no
  // thread pool yet.
  EXPECT_FALSE(static_cast<travo::ServerConfiguration_t&>(*configuration).GetThreadPool().is_set());
}

TEST(HostFactoriesTest, AddressSpaceWithAndWithoutASize)
{
  // sized picks the overload: false calls the one without a size, and the size field is then
  // ignored.
  struct Case {
    const char* name;
    bool sized;
    uint32_t size;
    uint32_t expected;
    bool made;
  };
  // 0x80000000 is 2147483648, one more than a signed 32-bit integer can hold, and is refused just
  // as 0 is. 9973 passes.
  const Case kCases[] = {
      {"default", false, 0, travo::Good, true},
      {"the example's", true, 9973, travo::Good, true},
      {"none", true, 0, travo::BadInvalidArgument, false},
      {"beyond the bucket count's range", true, 0x80000000u, travo::BadInvalidArgument, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    travo_test::TraceRecorder_t recorder;
    Status_t result = travo::BadInternalError;
    IntrusivePtr_t<travo::IAddressSpace_t> space =
        c.sized ? UAServer_t::CreateAddressSpace(c.size, result) : UAServer_t::CreateAddressSpace(result);
    EXPECT_EQ(result.Value(), c.expected);
    EXPECT_EQ(space.is_set(), c.made);
    if (space.is_set()) {
      // The returned pointer must be the sole owner. A count of 2 would mean a reference that
      // nobody releases.
      EXPECT_EQ(space->RefCount(), 1);
    }
  }
}

TEST(HostFactoriesTest, NodesetImporterForEitherFlag)
{
  for (bool checkExisting : {true, false}) {
    Status_t result = travo::BadInternalError;
    IntrusivePtr_t<travo::IXmlNodesetIO_t> importer = UAServer_t::CreateXmlNodesetIO(checkExisting, result);
    EXPECT_TRUE(importer.is_set());
    EXPECT_TRUE(result.IsGood());
  }
}

TEST(HostFactoriesTest, AllocatorIsNotSupported)
{
  travo_test::TraceRecorder_t recorder;
  // A null first argument is enough here, because the call answers BadNotSupported and reports it
  // exactly once.
  EXPECT_EQ(UAServer_t::CreateAllocator(IntrusivePtr_t<travo::IRefCount_t>(), 1, 2).Value(), travo::BadNotSupported);
  EXPECT_EQ(recorder.CountReports(travo::BadNotSupported), 1u);
}

TEST(HostFactoriesTest, RealCoreStartsWithoutAConfiguration)
{
  Status_t result = travo::BadInternalError;
  IntrusivePtr_t<travo::IServerCore_t> core = travo::IServerCore_t::Create(result);
  ASSERT_TRUE(core.is_set());
  EXPECT_TRUE(result.IsGood());
  // A missing configuration shows up twice: as an unset pointer and as BadConfigurationError in
  // the out parameter.
  Status_t answer;
  EXPECT_FALSE(core->GetConfiguration(answer).is_set());
  EXPECT_EQ(answer.Value(), travo::BadConfigurationError);
}

TEST(HostFactoriesTest, ListenerSocketOfTheHostIsTheNetworkThreads)
{
  // Port 0 lets the system choose a free port, so the test cannot collide with another listener;
  // the port actually bound is read back from the socket.
  travo::SocketHandle_t listener = UAServer_t::CreateServerSocket(0);
  ASSERT_NE(listener, travo::kInvalidSocket);
  EXPECT_NE(travo::SocketLocalPort(listener), 0u);
  travo::SocketClose(listener);
  // 70000 is above 65535, the largest TCP port, so no socket may come back; a cut to 16 bits would
  // give port 4464 instead.
  EXPECT_EQ(UAServer_t::CreateServerSocket(70000), travo::kInvalidSocket);
}

TEST(OperationCompleteListenerTest, FirstCompletionCountsAndAnEarlyOneIsNotMissed)
{
  IntrusivePtr_t<travo::OperationCompleteListener_t> listener = travo_test::Make<travo::OperationCompleteListener_t>();
  EXPECT_FALSE(listener->IsComplete());
  // Both completions arrive before anyone waits. The first status, BadTimeout, is kept and the
  // later Good is dropped; the second wait shows that reading the status does not consume it.
  listener->OperationComplete(travo::BadTimeout);
  listener->OperationComplete(travo::Good);
  EXPECT_EQ(listener->WaitForCompletion().Value(), travo::BadTimeout);
  EXPECT_EQ(listener->WaitForCompletion().Value(), travo::BadTimeout);
}

TEST(OperationCompleteListenerTest, WaitReturnsWhenAnotherThreadCompletes)
{
  IntrusivePtr_t<travo::OperationCompleteListener_t> listener = travo_test::Make<travo::OperationCompleteListener_t>();
  // The lambda copies the smart pointer, so the thread holds its own reference. Completion may
  // come before or during the wait, and both orders must give the same status.
  std::thread completer([listener] { listener->OperationComplete(travo::BadUserAccessDenied); });
  EXPECT_EQ(listener->WaitForCompletion().Value(), travo::BadUserAccessDenied);
  completer.join();
}

}  // namespace
