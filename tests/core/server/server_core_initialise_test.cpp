/*
 * Drives a server core through Initialise, Start and Stop over the fakes and checks what it leaves
 * behind. The good path comes first: the Server object is built, pool and timers enter the
 * registry, all directors are made, then all are initialised, and the listener is called before
 * Initialise returns. Most other tests break one step and read from the log, the registry and the
 * directors' flags how far the work got. Loops over several failures call TearDown and SetUp
 * themselves, so that each round has new objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/server_core.h"
#include "core/server_state.h"
#include "tests/core/server/server_core_fixture.h"
#include "tests/support/trace_recorder.h"

namespace travo_test {
// The header only declares this counter; the test program needs exactly one definition of it.
std::atomic<int> FakeDirector_t::live{0};
}  // namespace travo_test

namespace {

using travo::IntrusivePtr_t;
using travo_test::kDirectorNames;
using travo_test::ServerCoreTest;

// The expected order when all directors are reached. It copies from constant data, which is ready
// before this constructor runs.
const std::vector<std::string> kAllDirectors(kDirectorNames, kDirectorNames + travo::kDirectorCount);

// Listed in the order of kDirectorNames, so entry i can be compared with parts->directors[i]. A
// getter out of place would be checked against the wrong director.
std::vector<IntrusivePtr_t<travo::IActiveObject_t>> RegistryDirectors(travo::ServerConfiguration_t& configuration)
{
  return {configuration.GetSessionDirector(),   configuration.GetChannelDirector(),
          configuration.GetConnectionDirector(), configuration.GetDiscoveryServiceDirector(),
          configuration.GetAttributeServiceDirector(), configuration.GetViewServiceDirector(),
          configuration.GetMethodServiceDirector()};
}

TEST_F(ServerCoreTest, SuccessfulInitialiseFillsTheRegistryAndCompletesBeforeReturning)
{
  // Set up before the call, so that the first line it catches is the product banner.
  travo_test::TraceRecorder_t recorder;
  ASSERT_TRUE(Initialise().IsGood());
  EXPECT_EQ(completion->Statuses(), std::vector<uint32_t>({travo::Good}));
  // The call came on this thread and is already recorded, so it was made from inside Initialise.
  EXPECT_EQ(completion->Threads(), std::vector<std::thread::id>({std::this_thread::get_id()}));
  ASSERT_FALSE(recorder.Lines().empty());
  EXPECT_EQ(recorder.Lines().front(), travo::ServerCore_t::ProductBanner());

  EXPECT_EQ(configuration->GetThreadPool().get(), pool.get());
  EXPECT_EQ(configuration->GetTimerProvider().get(), timers.get());
  std::vector<IntrusivePtr_t<travo::IActiveObject_t>> registered = RegistryDirectors(*configuration);
  for (uint32_t i = 0; i < travo::kDirectorCount; ++i) {
    SCOPED_TRACE(kDirectorNames[i]);
    // Each entry holds the director made for it, bound and in its initial state.
    EXPECT_EQ(registered[i].get(), static_cast<travo::IActiveObject_t*>(parts->directors[i]));
    EXPECT_TRUE(parts->directors[i]->initialised);
    EXPECT_TRUE(parts->directors[i]->entered);
    // Recorded while the director was being initialised, so it proves that pool and timer provider
    // were registered by then and not just at the end.
    EXPECT_TRUE(parts->directors[i]->sawPool);
  }
  EXPECT_FALSE(configuration->GetCertificateActor().is_set());

  // Server object first, then every director made before any is initialised.
  std::vector<std::string> entries = parts->log.Entries();
  // One build entry, then a create and an initialise entry for each of the seven directors: 1 + 2
  // * 7 = 15.
  ASSERT_EQ(entries.size(), 1u + 2 * travo::kDirectorCount);
  EXPECT_EQ(entries[0], "build ServerObject");
  EXPECT_TRUE(parts->registryEmptyAtBuild);
  // Positions 1 to 7; the second iterator is the end of the range and is not included.
  EXPECT_EQ(std::vector<std::string>(entries.begin() + 1, entries.begin() + 8),
            std::vector<std::string>({"create Session", "create Channel", "create Connection", "create Discovery",
                                      "create Attribute", "create View", "create Method"}));
  EXPECT_EQ(parts->log.Of("initialise"), kAllDirectors);
}

// The listener is optional: an empty pointer must be neither refused nor called.
TEST_F(ServerCoreTest, InitialiseWithoutAListenerSucceedsAndCallsNobody)
{
  EXPECT_TRUE(core->Initialise(configurationInterface, IntrusivePtr_t<travo::IThreadPool_t>(pool),
                               IntrusivePtr_t<travo::ITimerProvider_t>(timers),
                               IntrusivePtr_t<travo::IOperationCompleteListener_t>())
                  .IsGood());
  EXPECT_EQ(parts->log.Of("initialise").size(), travo::kDirectorCount);
}

// As far as the core can tell, a configuration of another class than its own.
class ForeignConfiguration_t : public travo::ServerConfiguration_t {
public:
  // Denies the tag of ServerConfiguration_t and leaves other tags to the base class, so a runtime
  // cast to that class fails although the object is derived from it.
  const void* RuntimeCast(const void* typeTag) const override
  {
    return typeTag == ServerConfiguration_t::TypeTag() ? nullptr : ServerConfiguration_t::RuntimeCast(typeTag);
  }
  // Overridden along with the const form, as a cast through a pointer to non-const would otherwise
  // still succeed.
  void* RuntimeCast(const void* typeTag) override
  {
    return typeTag == ServerConfiguration_t::TypeTag() ? nullptr : ServerConfiguration_t::RuntimeCast(typeTag);
  }
};

// The core uses its own configuration class's registry and counters: a configuration of
// any other class is refused, not cast blindly.
TEST_F(ServerCoreTest, ConfigurationOfAnotherClassIsRefused)
{
  // Derived from the real class, so the test can call Initialise and read the registry on it while
  // the core sees a stranger.
  IntrusivePtr_t<travo::ServerConfiguration_t> foreign(new travo::SafeRefCount_t<ForeignConfiguration_t>(), true);
  ASSERT_TRUE(foreign->Initialise().IsGood());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(core->Initialise(IntrusivePtr_t<travo::IServerConfiguration_t>(foreign.get()),
                             IntrusivePtr_t<travo::IThreadPool_t>(pool), IntrusivePtr_t<travo::ITimerProvider_t>(timers),
                             Completion())
                .Value(),
            travo::BadConfigurationError);
  EXPECT_EQ(recorder.CountReports(travo::BadConfigurationError), 1u);
  // The refusal comes before any other work: no completion, no Server object, no director and no
  // pool in the registry.
  EXPECT_TRUE(completion->Statuses().empty());
  EXPECT_TRUE(parts->log.Entries().empty());
  EXPECT_FALSE(foreign->GetThreadPool().is_set());
  // The core's own class passes the same check.
  EXPECT_EQ(travo::RuntimeCast<travo::ServerConfiguration_t*>(configurationInterface.get()), configuration);
}

TEST_F(ServerCoreTest, MissingSettingFailsWithConfigurationErrorAndNoDirector)
{
  struct Case {
    const char* missing;
    bool builds;  // whether the Server object was built before the failing check
  };
  // The address space is checked before the Server object is built, the other three settings after
  // it. All four checks come before the pool is registered and before a director is made.
  const Case kCases[] = {{"address space", false}, {"build info", true}, {"application uri", true},
                         {"user permissions provider", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.missing);
    // The framework has already run SetUp and will run TearDown after the test. Beginning each
    // round with TearDown keeps the two in pairs.
    TearDown();
    SetUp();
    // A std::string makes the comparisons below compare text and not pointers.
    const std::string missing = c.missing;
    if (missing == "address space") configuration->SetAddressSpace(IntrusivePtr_t<travo::IAddressSpace_t>());
    if (missing == "build info") configuration->SetBuildInfo(IntrusivePtr_t<const travo::BuildInfo_t>());
    if (missing == "application uri") configuration->SetApplicationUri(IntrusivePtr_t<const travo::String_t>());
    if (missing == "user permissions provider") {
      configuration->SetUserPermissionsProvider(IntrusivePtr_t<travo::IUserPermissionsProvider_t>());
    }
    // Begins after the new fixture is in place, so its count covers this Initialise alone.
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(Initialise().Value(), travo::BadConfigurationError);
    EXPECT_EQ(recorder.CountReports(travo::BadConfigurationError), 1u);
    EXPECT_TRUE(completion->Statuses().empty());
    EXPECT_EQ(parts->log.Of("build").size(), c.builds ? 1u : 0u);
    EXPECT_TRUE(parts->log.Of("create").empty());
    EXPECT_FALSE(configuration->GetThreadPool().is_set());
    EXPECT_FALSE(configuration->GetSessionDirector().is_set());
  }
}

// The status of the parts object comes back unchanged and the core adds no report of its own. No
// director is made after it.
TEST_F(ServerCoreTest, ServerObjectFailureIsPassedOnUnreportedAndStopsInitialise)
{
  parts->buildAnswer = travo::BadNodeIdUnknown;
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(Initialise().Value(), travo::BadNodeIdUnknown);
  EXPECT_TRUE(recorder.Reports().empty());
  EXPECT_TRUE(parts->log.Of("create").empty());
  EXPECT_TRUE(completion->Statuses().empty());
}

// Tries the first, a middle and the last director. With failing at 2, create is logged for 0, 1
// and 2, entries 0 and 1 are registered and none is initialised. The pool is registered already,
// because that happens before the first director is made.
TEST_F(ServerCoreTest, DirectorThatCannotBeMadeLeavesTheEarlierOnesRegisteredUninitialised)
{
  for (uint32_t failing : {0u, 2u, 6u}) {
    SCOPED_TRACE(kDirectorNames[failing]);
    TearDown();
    SetUp();
    parts->failCreateAt = failing;
    EXPECT_EQ(Initialise().Value(), travo::BadOutOfMemory);
    EXPECT_TRUE(completion->Statuses().empty());
    EXPECT_TRUE(configuration->GetThreadPool().is_set());
    std::vector<IntrusivePtr_t<travo::IActiveObject_t>> registered = RegistryDirectors(*configuration);
    for (uint32_t i = 0; i < travo::kDirectorCount; ++i) {
      SCOPED_TRACE(kDirectorNames[i]);
      EXPECT_EQ(registered[i].is_set(), i < failing);
      // From the failing index on, the pointers in parts->directors are null and must not be
      // followed.
      if (i < failing) {
        EXPECT_FALSE(parts->directors[i]->initialised);
      }
    }
    EXPECT_EQ(parts->log.Of("create").size(), failing + 1);
    EXPECT_TRUE(parts->log.Of("initialise").empty());
  }
}

// All seven directors exist before the first is initialised, so each pointer can be followed here
// and the Method entry is set even when the first one fails. With failing at 3 the log holds four
// initialise entries, but only directors 0 to 2 are marked initialised.
TEST_F(ServerCoreTest, DirectorWhoseInitialiseFailsStopsTheOnesAfterIt)
{
  for (uint32_t failing : {0u, 3u, 6u}) {
    SCOPED_TRACE(kDirectorNames[failing]);
    TearDown();
    SetUp();
    parts->failInitialiseAt = failing;
    EXPECT_EQ(Initialise().Value(), travo::BadUnexpectedError);
    EXPECT_TRUE(completion->Statuses().empty());
    EXPECT_EQ(parts->log.Of("initialise"),
              std::vector<std::string>(kDirectorNames, kDirectorNames + failing + 1));
    for (uint32_t i = 0; i < travo::kDirectorCount; ++i) {
      SCOPED_TRACE(kDirectorNames[i]);
      EXPECT_EQ(parts->directors[i]->initialised, i < failing);
    }
    EXPECT_TRUE(configuration->GetMethodServiceDirector().is_set());
  }
}

// The second call fails with BadInvalidState. The one completion and the seven create entries are
// still those of the first call.
TEST_F(ServerCoreTest, ASecondInitialiseIsRefused)
{
  ASSERT_TRUE(Initialise().IsGood());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(Initialise().Value(), travo::BadInvalidState);
  EXPECT_EQ(completion->Statuses().size(), 1u);
  EXPECT_EQ(parts->log.Of("create").size(), travo::kDirectorCount);
}

// The factory accepts empty parts; the refusal comes from Initialise, with no call to the
// listener.
TEST_F(ServerCoreTest, CoreWithoutPartsCannotInitialise)
{
  travo::Status_t result;
  IntrusivePtr_t<travo::IServerCore_t> bare =
      travo::CreateServerCore(IntrusivePtr_t<travo::IServerCoreParts_t>(), result);
  ASSERT_TRUE(result.IsGood());
  EXPECT_EQ(bare->Initialise(configurationInterface, IntrusivePtr_t<travo::IThreadPool_t>(pool),
                             IntrusivePtr_t<travo::ITimerProvider_t>(timers), Completion())
                .Value(),
            travo::BadInvalidState);
  EXPECT_TRUE(completion->Statuses().empty());
}

TEST_F(ServerCoreTest, ConfigurationIsAnsweredOnlyAfterInitialise)
{
  travo_test::TraceRecorder_t recorder;
  travo::Status_t result;
  // Asking too early is answered to the caller alone, with an empty pointer and a bad status, and
  // nothing is reported.
  EXPECT_FALSE(core->GetConfiguration(result).is_set());
  EXPECT_EQ(result.Value(), travo::BadConfigurationError);
  EXPECT_TRUE(recorder.Reports().empty());
  ASSERT_TRUE(Initialise().IsGood());
  EXPECT_EQ(core->GetConfiguration(result).get(), configurationInterface.get());
  EXPECT_TRUE(result.IsGood());
}

TEST_F(ServerCoreTest, StartAndStopSwitchTheServerStateAndComplete)
{
  // Start before Initialise is refused without calling the listener, otherwise the count at the
  // end would be five and not four.
  EXPECT_EQ(core->Start(Completion()).Value(), travo::BadUnexpectedError);
  ASSERT_TRUE(Initialise().IsGood());
  EXPECT_EQ(configuration->GetServerState(), travo::ServerState::Shutdown);
  ASSERT_TRUE(core->Start(Completion()).IsGood());
  EXPECT_EQ(configuration->GetServerState(), travo::ServerState::Running);
  ASSERT_TRUE(core->Stop(Completion()).IsGood());
  EXPECT_EQ(configuration->GetServerState(), travo::ServerState::Shutdown);
  ASSERT_TRUE(core->Start(Completion()).IsGood());
  // The listener hears of the three switches. The Shutdown state that Initialise leaves in place
  // is not announced.
  EXPECT_EQ(states->States(), std::vector<int32_t>({travo::ServerState::Running, travo::ServerState::Shutdown,
                                                    travo::ServerState::Running}));
  // Initialise, then three switches, each on the calling thread.
  EXPECT_EQ(completion->Statuses(), std::vector<uint32_t>(4, travo::Good));
}

// Runs on a core that was not initialised: the calls answer 0 whatever they are given, and the
// core still has no configuration afterwards.
TEST_F(ServerCoreTest, ReservedOperationsDoNothing)
{
  EXPECT_EQ(core->ReservedOperation1(5), 0u);
  EXPECT_EQ(core->ReservedOperation2(5), 0u);
  EXPECT_EQ(core->ReservedOperation3(5, 6), 0u);
  core->ReservedOperation4(5);
  travo::Status_t result;
  EXPECT_FALSE(core->GetConfiguration(result).is_set());
}

}  // namespace
