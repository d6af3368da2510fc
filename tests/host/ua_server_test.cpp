/*
 * Tests the host's own work with a fake core: starting the pool, timers and network thread,
 * waiting for the core's completions and taking everything down again. The fixture parks a
 * FakeCore_t in a global, and TakeFakeCore hands it to the server when Initialise asks for a core.
 * The fixture keeps its own reference, so a test can set answers beforehand and read the call log
 * afterwards. Tests tell apart what the host refuses by itself from what the core answers,
 * immediately or later.
 */
#include "host/ua_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/server_configuration.h"
#include "platform/thread_pool.h"
#include "platform/timer_provider.h"
#include "tests/host/host_fakes.h"
#include "tests/platform/net/net_test_support.h"
#include "tests/platform/support/threads.h"
#include "tests/support/trace_recorder.h"
#include "types/string.h"

namespace {

using travo::IntrusivePtr_t;
using travo::Status_t;
using travo::UAServer_t;
using travo_test::FakeCore_t;

// The factory's only way to hand a prepared fake to the host.
IntrusivePtr_t<FakeCore_t> gNextCore;

// Hands the prepared core over once and clears the global, so a second request gets an unset
// pointer and BadOutOfMemory.
IntrusivePtr_t<travo::IServerCore_t> TakeFakeCore(Status_t& result)
{
  result = gNextCore.is_set() ? travo::Good : travo::BadOutOfMemory;
  IntrusivePtr_t<travo::IServerCore_t> core(gNextCore);
  gNextCore.reset();
  return core;
}

class UAServerTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Status_t result;
    configuration = UAServer_t::CreateConfiguration(result);
    ASSERT_TRUE(result.IsGood());
    configuration->SetTcpPort(0);  // a port of the system's choosing
    configuration->SetTimerResolution(10);
    core = travo_test::Make<FakeCore_t>();
    // The core and its factory must be in place before Initialise, which is when the server asks
    // for them.
    gNextCore = core;
    server = travo_test::Make<UAServer_t>();
    server->SetCoreFactory(&TakeFakeCore);
  }
  void TearDown() override
  {
    server->Terminate();
    server.reset();
    gNextCore.reset();
  }
  // Valid only after Initialise has reached the core; before that the fake has no pool and this
  // returns null. The cast relies on the host's pool being a ThreadPool_t.
  travo::ThreadPool_t* Pool() { return static_cast<travo::ThreadPool_t*>(core->pool.get()); }

  IntrusivePtr_t<travo::IServerConfiguration_t> configuration;
  IntrusivePtr_t<FakeCore_t> core;
  IntrusivePtr_t<UAServer_t> server;
};

TEST_F(UAServerTest, InitialiseStartsWorkersTimersAndCoreAndWaitsForTheCore)
{
  core->completionAnswer = travo::Good;
  ASSERT_TRUE(server->Initialise(configuration, 3).IsGood());
  EXPECT_EQ(core->Calls(), std::vector<std::string>({"Initialise"}));
  ASSERT_TRUE(core->pool.is_set());
  EXPECT_EQ(Pool()->RunningWorkers(), 3);
  ASSERT_TRUE(core->timers.is_set());
  Status_t result;
  // Compares addresses: the server must give back the very configuration it was given, not a copy.
  EXPECT_EQ(server->GetConfiguration(result).get(), configuration.get());
  EXPECT_TRUE(result.IsGood());
  // The network thread runs from now on and hands every client to the core.
  ASSERT_TRUE(travo_test::WaitUntil([&] { return server->ListeningPort() != 0; }));
  int client = travo_test::ConnectClient(server->ListeningPort());
  ASSERT_GE(client, 0);
  EXPECT_TRUE(travo_test::SeesEndOfStream(client));  // the fake closes what it gets
  close(client);
  EXPECT_EQ(core->connections.load(), 1);
}

// An idle server sleeps: its workers park, the pool's relief rests, and the network and
// timer threads wake only for their periods. None of its threads stays awake, as one
// that spun or polled where it should sleep would.
TEST_F(UAServerTest, AnIdleServerSleeps)
{
  // Taken before Initialise, so that threads which already existed can be left out and only the
  // server's own are measured.
  const std::vector<int32_t> before = travo_test::ThreadIds();
  core->completionAnswer = travo::Good;
  ASSERT_TRUE(server->Initialise(configuration, 3).IsGood());
  ASSERT_TRUE(travo_test::WaitUntil([&] { return server->ListeningPort() != 0; }));
  // Sampling starts once all three workers are parked and the relief rests; otherwise the work of
  // starting up would count as being awake.
  ASSERT_TRUE(travo_test::WaitUntil([&] { return Pool()->ParkedWorkers() == 3 && Pool()->ReliefRests(); }));
  int32_t made = 0;
  for (int32_t tid : travo_test::ThreadIds()) {
    if (std::find(before.begin(), before.end(), tid) != before.end()) continue;
    ++made;
    SCOPED_TRACE(tid);
    // Of 50 looks fewer than 25 may find the thread awake. That leaves room for periodic wake-ups
    // but not for a thread that spins.
    EXPECT_LT(travo_test::AwakeLooks(tid, 50), 25);
  }
  EXPECT_GE(made, 3 + 1 + 1 + 1);  // the workers, the relief, the timer and network threads
}

TEST_F(UAServerTest, CompletionStatusOfTheCoreIsTheAnswer)
{
  // The fake still returns Good from the call itself and only the completion carries the error, so
  // a host that did not wait would report success.
  core->completionAnswer = travo::BadConfigurationError;
  EXPECT_EQ(server->Initialise(configuration, 1).Value(), travo::BadConfigurationError);
  // Without a completed core no client is accepted.
  EXPECT_EQ(server->ListeningPort(), 0u);
}

TEST_F(UAServerTest, FailuresBeforeTheCoreLeaveTheRestUnmade)
{
  struct Case {
    const char* name;
    uint32_t threads;
    uint32_t resolution;
    uint32_t expected;
  };
  // The first count is 2147483648, beyond a signed 32-bit integer. The second case has a valid
  // count of 2, so the pool is accepted and the failure comes from the timer tick.
  const Case kCases[] = {
      {"pool refuses the count", 0x80000000u, 10, travo::BadInvalidArgument},
      {"timer provider refuses a tick of 0", 2, 0, travo::BadInvalidArgument},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new server and core, so the fixture is rebuilt by hand; the first pass
    // replaces the one the framework had just set up.
    TearDown();
    SetUp();
    configuration->SetTimerResolution(c.resolution);
    EXPECT_EQ(server->Initialise(configuration, c.threads).Value(), c.expected);
    // An empty log shows that the core was never asked to initialise.
    EXPECT_TRUE(core->Calls().empty());
    EXPECT_EQ(server->ListeningPort(), 0u);
  }
}

TEST_F(UAServerTest, ImmediateFailureOfTheCoreIsReturnedWithoutWaiting)
{
  // The fake never completes the listener in this mode, so any wait would hang the test.
  core->immediateAnswer = travo::BadUserAccessDenied;
  EXPECT_EQ(server->Initialise(configuration, 1).Value(), travo::BadUserAccessDenied);
  travo::String_t text;
  // Although Initialise failed, the core is in place, so Start and Stop still reach it and return
  // its answer rather than BadInvalidState.
  EXPECT_EQ(server->Start(text).Value(), travo::BadUserAccessDenied);
  EXPECT_EQ(server->Stop().Value(), travo::BadUserAccessDenied);
  EXPECT_EQ(server->SecurityCreateCertificateDirectoryStores().Value(), travo::BadUserAccessDenied);
}

TEST_F(UAServerTest, StartStopAndCertificateOperationsWaitForTheirCompletion)
{
  ASSERT_TRUE(server->Initialise(configuration, 1).IsGood());
  // Changed only after Initialise has succeeded, so the later operations alone complete with
  // BadTimeout.
  core->completionAnswer = travo::BadTimeout;
  travo::String_t text;
  EXPECT_EQ(server->Start(text).Value(), travo::BadTimeout);
  EXPECT_EQ(server->Stop().Value(), travo::BadTimeout);
  // The request is only passed through and compared by address, so any reference-counted object
  // will do; a second fake core serves.
  IntrusivePtr_t<travo::IRefCount_t> request(travo_test::Make<FakeCore_t>());
  EXPECT_EQ(server->SecurityCreateSelfSignedApplicationInstanceCertificate(request).Value(), travo::BadTimeout);
  EXPECT_EQ(core->lastRequest.get(), request.get());
  EXPECT_EQ(server->SecurityCreateCertificateDirectoryStores().Value(), travo::BadTimeout);
  EXPECT_EQ(server->SecurityRefreshApplicationCertificateDirectoryStores().Value(), travo::BadTimeout);
  EXPECT_EQ(server->SecurityRefreshUserCertificateDirectoryStores().Value(), travo::BadTimeout);
  // Validation is answered at once, by the core.
  core->validateAnswer = travo::BadCertificateUntrusted;
  EXPECT_EQ(server->SecurityValidateApplicationInstanceCertificate(request).Value(), travo::BadCertificateUntrusted);
  // The log fixes the store kinds as well: the application refresh asks for 1 and the user refresh
  // for 3.
  EXPECT_EQ(core->Calls(), std::vector<std::string>({"Initialise", "Start", "Stop", "CreateSelfSigned", "CreateStores",
                                                     "Refresh 1", "Refresh 3", "Validate"}));
}

TEST_F(UAServerTest, OperationsBeforeInitialiseFindNoCore)
{
  travo_test::TraceRecorder_t recorder;
  Status_t result;
  EXPECT_FALSE(server->GetConfiguration(result).is_set());
  EXPECT_EQ(result.Value(), travo::BadConfigurationError);
  // Asking for a configuration too early is answered with a status but leaves no report, unlike
  // the five certificate operations below.
  EXPECT_TRUE(recorder.Reports().empty());

  IntrusivePtr_t<travo::IRefCount_t> request;
  const uint32_t kUnexpected = travo::BadUnexpectedError;
  EXPECT_EQ(server->SecurityValidateApplicationInstanceCertificate(request).Value(), kUnexpected);
  EXPECT_EQ(server->SecurityCreateSelfSignedApplicationInstanceCertificate(request).Value(), kUnexpected);
  EXPECT_EQ(server->SecurityCreateCertificateDirectoryStores().Value(), kUnexpected);
  EXPECT_EQ(server->SecurityRefreshApplicationCertificateDirectoryStores().Value(), kUnexpected);
  EXPECT_EQ(server->SecurityRefreshUserCertificateDirectoryStores().Value(), kUnexpected);
  EXPECT_EQ(recorder.CountReports(kUnexpected), 5u);
  travo::String_t text;
  // Start and Stop answer BadInvalidState without a core, while the certificate operations answer
  // BadUnexpectedError; callers can tell the two apart.
  EXPECT_EQ(server->Start(text).Value(), travo::BadInvalidState);
  EXPECT_EQ(server->Stop().Value(), travo::BadInvalidState);
  EXPECT_TRUE(server->Terminate().IsGood());
  EXPECT_TRUE(core->Calls().empty());
}

TEST_F(UAServerTest, TerminateStopsWorkersThenTheNetworkThreadThenTimersThenTheCore)
{
  ASSERT_TRUE(server->Initialise(configuration, 2).IsGood());
  ASSERT_TRUE(travo_test::WaitUntil([&] { return server->ListeningPort() != 0; }));
  uint32_t port = server->ListeningPort();
  travo::ThreadPool_t* pool = Pool();
  // The raw pointer stays valid because the fake core holds a reference to the pool. The fake
  // calls this from its Terminate, so a true result proves that the workers had stopped before the
  // core was terminated.
  core->poolStopped = [pool] { return pool->RunningWorkers() == 0; };
  // A failure from the core must reach the caller, yet the rest of the shutdown must still have
  // happened.
  core->terminateAnswer = travo::BadInternalError;
  EXPECT_EQ(server->Terminate().Value(), travo::BadInternalError);
  EXPECT_TRUE(core->poolStoppedAtTerminate);
  EXPECT_EQ(travo_test::ConnectClient(port), -1);
  // The timer thread is gone: the provider takes no more timers.
  IntrusivePtr_t<travo::ITimer_t> timer;
  // The provider object still exists because the fake holds a reference to it, so the call is
  // valid and must be refused.
  EXPECT_TRUE(core->timers->CreateOneShotTimer(10, IntrusivePtr_t<travo::ICallbackTimerElapsed_t>(), timer).IsBad());
  // Again: nothing left to join, the core is asked once more.
  EXPECT_EQ(server->Terminate().Value(), travo::BadInternalError);
  EXPECT_EQ(core->Calls(), std::vector<std::string>({"Initialise", "Terminate", "Terminate"}));
}

TEST_F(UAServerTest, ASecondInitialiseIsRefused)
{
  ASSERT_TRUE(server->Initialise(configuration, 1).IsGood());
  travo_test::TraceRecorder_t recorder;
  // The global is already empty, so a host that went on to the factory would answer
  // BadOutOfMemory; BadInvalidState shows it stopped earlier.
  EXPECT_EQ(server->Initialise(configuration, 1).Value(), travo::BadInvalidState);
  EXPECT_EQ(core->Calls(), std::vector<std::string>({"Initialise"}));
}

TEST_F(UAServerTest, NoCoreFromTheFactoryIsOutOfMemory)
{
  // With the global cleared, TakeFakeCore returns an unset pointer, which stands for a failed
  // allocation.
  gNextCore.reset();
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(server->Initialise(configuration, 1).Value(), travo::BadOutOfMemory);
  EXPECT_EQ(recorder.CountReports(travo::BadOutOfMemory), 1u);
}

TEST_F(UAServerTest, ReleasingTheHostWithoutTerminateStillStopsTheNetworkThread)
{
  ASSERT_TRUE(server->Initialise(configuration, 1).IsGood());
  ASSERT_TRUE(travo_test::WaitUntil([&] { return server->ListeningPort() != 0; }));
  uint32_t port = server->ListeningPort();
  // Drops the fixture's reference without calling Terminate, so the shutdown has to come from the
  // server's destruction.
  server.reset();
  EXPECT_EQ(travo_test::ConnectClient(port), -1);
  // TearDown calls Terminate through this pointer, so it must not be left unset.
  server = travo_test::Make<UAServer_t>();
}

}  // namespace
