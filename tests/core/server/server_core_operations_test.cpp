/*
 * Drives a server core through its fixture and checks the status each operation returns, the
 * number of reports a trace recorder sees and the references left on the objects passed in. The
 * cases cover operations before Initialise, after it, while events cannot be allocated and after
 * Terminate. Work for the fake directors sits in the pool until a test calls RunAll, so a test can
 * look at the state between posting and handling. Where a test stops both, the pool is terminated
 * before the core.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/post_event.h"
#include "tests/core/server/server_core_fixture.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"

namespace {

using travo::IntrusivePtr_t;
using travo_test::kDirectorNames;
using travo_test::ServerCoreTest;

// The returned pointer holds the only reference. That is what lets a test read a RefCount() of 1
// as proof that neither the core nor an event still holds the connection.
IntrusivePtr_t<travo::ITcpConnectionPlatform_t> NewConnection()
{
  return IntrusivePtr_t<travo::ITcpConnectionPlatform_t>(
      travo_test::MakeObject<travo_test::PlaceholderConnection_t>());
}

TEST_F(ServerCoreTest, NewConnectionGoesToTheConnectionDirectorOnceInitialised)
{
  IntrusivePtr_t<travo::ITcpConnectionPlatform_t> connection = NewConnection();
  {
    // Scoped to this block so that the count covers the refused call alone.
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(core->TCPNewConnectionReceived(connection).Value(), travo::BadUnexpectedError);
    EXPECT_EQ(recorder.CountReports(travo::BadUnexpectedError), 1u);
  }
  // The event the failed call made is gone with its reference.
  EXPECT_EQ(connection->RefCount(), 1);

  ASSERT_TRUE(Initialise().IsGood());
  EXPECT_TRUE(core->TCPNewConnectionReceived(connection).IsGood());
  // The directors are indexed by the numeric value of DirectorKind_t.
  travo_test::FakeDirector_t* director = parts->directors[static_cast<uint32_t>(travo::DirectorKind_t::Connection)];
  // Handed over by an event: nothing reaches the director until a worker runs it.
  EXPECT_TRUE(director->connections.empty());
  pool->RunAll();
  ASSERT_EQ(director->connections.size(), 1u);
  // Compares addresses: the director must receive the very object that was passed in.
  EXPECT_EQ(director->connections[0].get(), connection.get());
  // Looks at the remaining directors too, so that an event sent to several of them fails the test
  // even though the right one got it.
  for (uint32_t i = 0; i < travo::kDirectorCount; ++i) {
    if (i != static_cast<uint32_t>(travo::DirectorKind_t::Connection)) {
      EXPECT_TRUE(parts->directors[i]->connections.empty());
    }
  }
}

TEST_F(ServerCoreTest, CertificateOperationsFailWithoutACertificateActorAndNeverComplete)
{
  ASSERT_TRUE(Initialise().IsGood());
  // The request is needed only as a counted object, so a placeholder connection serves.
  IntrusivePtr_t<travo::IRefCount_t> request(travo_test::MakeObject<travo_test::PlaceholderConnection_t>());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(core->SecurityCreateCertificateDirectoryStores(Completion()).Value(), travo::BadUnexpectedError);
  EXPECT_EQ(core->SecurityRefreshCertificateDirectoryStores(1, Completion()).Value(), travo::BadUnexpectedError);
  EXPECT_EQ(core->SecurityRefreshCertificateDirectoryStores(3, Completion()).Value(), travo::BadUnexpectedError);
  EXPECT_EQ(core->SecurityCreateSelfSignedApplicationInstanceCertificate(request, Completion()).Value(),
            travo::BadUnexpectedError);
  // One report for each refused call: one store creation, two refreshes and one self-signed
  // request, 1 + 2 + 1 = 4.
  EXPECT_EQ(recorder.CountReports(travo::BadUnexpectedError), 4u);
  // Validation is turned down with a status of its own, so it is counted apart and does not
  // disturb the 4 above.
  EXPECT_EQ(core->SecurityValidateApplicationInstanceCertificate(request).Value(), travo::BadNotSupported);
  EXPECT_EQ(recorder.CountReports(travo::BadNotSupported), 1u);
  // Only Initialise completed; the dropped events took their references along.
  EXPECT_EQ(completion->Statuses().size(), 1u);
  // An event that leaked would still hold its reference and push this count, or the request's
  // below, above 1.
  EXPECT_EQ(completion->RefCount(), 1);
  EXPECT_EQ(request->RefCount(), 1);
}

TEST_F(ServerCoreTest, EventsThatCannotBeMadeAreOutOfMemory)
{
  ASSERT_TRUE(Initialise().IsGood());
  IntrusivePtr_t<travo::ITcpConnectionPlatform_t> connection = NewConnection();
  travo_test::TraceRecorder_t recorder;
  // Declared last, so that the fixture, the connection and the recorder are set up before
  // allocations start to fail.
  travo_test::RefusingNew_t refusing;
  EXPECT_EQ(core->TCPNewConnectionReceived(connection).Value(), travo::BadOutOfMemory);
  EXPECT_EQ(core->SecurityCreateCertificateDirectoryStores(Completion()).Value(), travo::BadOutOfMemory);
  EXPECT_EQ(core->SecurityRefreshCertificateDirectoryStores(1, Completion()).Value(), travo::BadOutOfMemory);
  // The request is null here, and the answer is still the failed allocation rather than a
  // complaint about the argument.
  EXPECT_EQ(core->SecurityCreateSelfSignedApplicationInstanceCertificate(IntrusivePtr_t<travo::IRefCount_t>(),
                                                                         Completion())
                .Value(),
            travo::BadOutOfMemory);
  EXPECT_EQ(recorder.CountReports(travo::BadOutOfMemory), 4u);
}

TEST_F(ServerCoreTest, TerminateEndsEveryDirectorInOrderAndEmptiesTheRegistry)
{
  ASSERT_TRUE(Initialise().IsGood());
  travo_test::FakeDirector_t* connectionDirector =
      parts->directors[static_cast<uint32_t>(travo::DirectorKind_t::Connection)];
  // Keeps this director alive beyond core->Terminate(), because the test posts to it afterwards.
  IntrusivePtr_t<travo::IActiveObject_t> kept(connectionDirector);
  pool->Terminate();
  EXPECT_TRUE(core->Terminate().IsGood());
  // Comparing the whole list catches a wrong order, a director left out and one ended twice.
  EXPECT_EQ(parts->log.Of("terminate"),
            std::vector<std::string>(kDirectorNames, kDirectorNames + travo::kDirectorCount));
  EXPECT_FALSE(configuration->GetThreadPool().is_set());
  EXPECT_FALSE(configuration->GetTimerProvider().is_set());
  EXPECT_FALSE(configuration->GetSessionDirector().is_set());
  EXPECT_FALSE(configuration->GetMethodServiceDirector().is_set());

  // A stopped director deletes what is posted to it.
  IntrusivePtr_t<travo::ITcpConnectionPlatform_t> connection = NewConnection();
  // The event takes a reference to the connection, so the count falls back to 1 only when the
  // event is deleted.
  travo::ScopedPtr_t<travo::NewTcpConnectionEvent_t> event(new travo::NewTcpConnectionEvent_t(connection));
  travo::PostEvent(kept.get(), event);
  EXPECT_EQ(pool->Pending(), 0u);
  EXPECT_EQ(connection->RefCount(), 1);

  travo_test::TraceRecorder_t recorder;
  // After Terminate the core answers as it did before Initialise.
  EXPECT_EQ(core->TCPNewConnectionReceived(connection).Value(), travo::BadUnexpectedError);
  // The configuration stays with the core.
  travo::Status_t result;
  EXPECT_EQ(core->GetConfiguration(result).get(), configurationInterface.get());
}

TEST_F(ServerCoreTest, TerminateReleasesTheDirectorsForGood)
{
  ASSERT_TRUE(Initialise().IsGood());
  // The event is never run, so the teardown starts with a director's work still queued.
  ASSERT_TRUE(core->TCPNewConnectionReceived(NewConnection()).IsGood());
  EXPECT_EQ(travo_test::FakeDirector_t::live.load(), static_cast<int>(travo::kDirectorCount));
  pool->Terminate();
  ASSERT_TRUE(core->Terminate().IsGood());
  // No cycle between the configuration and its directors survives.
  EXPECT_EQ(travo_test::FakeDirector_t::live.load(), 0);
  // A second Terminate finds nothing left to end.
  EXPECT_TRUE(core->Terminate().IsGood());
  // The log is as long as after one call: the second Terminate reached no director.
  EXPECT_EQ(parts->log.Of("terminate").size(), travo::kDirectorCount);
}

TEST_F(ServerCoreTest, TerminateAfterAFailedInitialiseEndsWhatWasMade)
{
  parts->failInitialiseAt = 4;
  ASSERT_TRUE(Initialise().IsBad());
  pool->Terminate();
  ASSERT_TRUE(core->Terminate().IsGood());
  // The failed start excuses no director: the log holds the full kDirectorCount entries, and the
  // live count shows that none is left over.
  EXPECT_EQ(parts->log.Of("terminate").size(), travo::kDirectorCount);
  EXPECT_EQ(travo_test::FakeDirector_t::live.load(), 0);
}

}  // namespace
