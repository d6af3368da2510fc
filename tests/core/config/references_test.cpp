/*
 * Checks how the server configuration keeps, hands out and gives up the counted objects set on it.
 * Several tests walk one table that reduces a pointer setting to a name and two closures over a
 * common counted base, so that emptiness, identity and reference counts can be checked without
 * knowing the type behind it. The others look closer at directors, at the cycle they form with the
 * configuration, and at destructors and readers on other threads. The proofs rest on exact counts:
 * a local holder is often dropped on purpose to leave the configuration as the sole owner.
 */
#include <gtest/gtest.h>

#include "runtime/intrusive_list.h"
#include "tests/core/config/config_test_support.h"
#include "types/array_ua.h"
#include "types/server_status_structures.h"

namespace config_test {
namespace {

// One pointer entry of the configuration, reached through its setter and getter.
struct PointerEntry_t {
  const char* name;
  // Sets a new object and answers it; a fake counts its destruction in destroyed.
  std::function<IntrusivePtr_t<const IRefCount_t>(ServerConfiguration_t&, int* destroyed)> fill;
  // A counted copy of what the getter answers, empty when the entry is empty.
  std::function<IntrusivePtr_t<const IRefCount_t>(ServerConfiguration_t&)> get;
};

// Upcasts the held pointer and wraps it in a new holder with a reference of its own, so the
// object's count is one higher for as long as the result lives. An empty holder gives a null
// pointer, which stays null through the cast, and so an empty result.
template <typename Object, typename Held>
IntrusivePtr_t<const IRefCount_t> AsCounted(const IntrusivePtr_t<Held>& held)
{
  return IntrusivePtr_t<const IRefCount_t>(static_cast<const IRefCount_t*>(held.get()));
}

// An application object (a fake of the interface).
template <typename Fake, typename Interface>
PointerEntry_t Entry(const char* name, void (ServerConfiguration_t::*set)(IntrusivePtr_t<Interface>),
                     IntrusivePtr_t<Interface> (ServerConfiguration_t::*get)())
{
  return PointerEntry_t{
      name,
      [set](ServerConfiguration_t& configuration, int* destroyed) {
        IntrusivePtr_t<Fake> object = Make<Fake>();
        object->destroyed = destroyed;
        // Fill and get both reach the counted base from an Interface holder. The same route gives
        // the same address, which lets a test compare the two results even if Fake has several
        // bases.
        IntrusivePtr_t<Interface> face(object);
        (configuration.*set)(face);
        // object and face end with this call, so two references remain: the configuration's and
        // the answered one, which a caller may throw away.
        return AsCounted<Fake>(face);
      },
      [get](ServerConfiguration_t& configuration) { return AsCounted<Interface>((configuration.*get)()); },
  };
}

// A value or list the configuration keeps.
template <typename Value, typename Held>
PointerEntry_t ValueEntry(const char* name, void (ServerConfiguration_t::*set)(IntrusivePtr_t<Held>),
                          IntrusivePtr_t<Held> (ServerConfiguration_t::*get)())
{
  // The counter is ignored here, so a test's destroyed value stays 0 for these entries whatever
  // happens; for them the reference counts carry the proof.
  return PointerEntry_t{
      name,
      [set](ServerConfiguration_t& configuration, int*) {
        IntrusivePtr_t<Held> object(Make<Value>());
        (configuration.*set)(object);
        return AsCounted<Value>(object);
      },
      [get](ServerConfiguration_t& configuration) { return AsCounted<Value>((configuration.*get)()); },
  };
}

using C = ServerConfiguration_t;
typedef IntrusiveList_t<String_t> HostNames_t;

// Builds the table anew at each call. A setting missing from it is skipped by the tests that walk
// it, so a new pointer setting needs a row here. Rows such as the seven directors share one
// interface type, so the compiler would accept a setter paired with a neighbour's getter.
std::vector<PointerEntry_t> PointerEntries()
{
  return {
      Entry<FakeUserPermissionsProvider_t>("UserPermissionsProvider", &C::SetUserPermissionsProvider,
                                           &C::GetUserPermissionsProvider),
      Entry<RecordingStateListener_t>("ServerStateListener", &C::SetServerStateListener, &C::GetServerStateListener),
      ValueEntry<String_t>("ReservedString", &C::SetReservedString, &C::GetReservedString),
      ValueEntry<HostNames_t>("SecondaryHostNames", &C::SetSecondaryHostNames, &C::GetSecondaryHostNames),
      ValueEntry<HostNames_t>("PrimaryHostNames", &C::SetPrimaryHostNames, &C::GetPrimaryHostNames),
      ValueEntry<String_t>("ApplicationUri", &C::SetApplicationUri, &C::GetApplicationUri),
      ValueEntry<ArrayUA_t<String_t>>("LocaleIdArray", &C::SetLocaleIdArray, &C::GetLocaleIdArray),
      ValueEntry<BuildInfo_t>("BuildInfo", &C::SetBuildInfo, &C::GetBuildInfo),
      Entry<FakeObject_t>("ReservedListenerA", &C::SetReservedListenerA, &C::GetReservedListenerA),
      Entry<FakeObject_t>("ReservedListenerB", &C::SetReservedListenerB, &C::GetReservedListenerB),
      Entry<FakeRegisterNodesListener_t>("RegisterNodesListener", &C::SetRegisterNodesListener,
                                         &C::GetRegisterNodesListener),
      Entry<FakeServiceListener_t>("ReadListener", &C::SetReadListener, &C::GetReadListener),
      Entry<FakeServiceListener_t>("WriteListener", &C::SetWriteListener, &C::GetWriteListener),
      Entry<FakeServiceListener_t>("CallListener", &C::SetCallListener, &C::GetCallListener),
      Entry<FakeMonitoredItemListener_t>("MonitoredItemListener", &C::SetMonitoredItemListener,
                                         &C::GetMonitoredItemListener),
      Entry<FakeThreadPool_t>("ThreadPool", &C::SetThreadPool, &C::GetThreadPool),
      Entry<FakeTimerProvider_t>("TimerProvider", &C::SetTimerProvider, &C::GetTimerProvider),
      Entry<FakeActor_t>("SessionDirector", &C::SetSessionDirector, &C::GetSessionDirector),
      Entry<FakeActor_t>("ChannelDirector", &C::SetChannelDirector, &C::GetChannelDirector),
      Entry<FakeActor_t>("ConnectionDirector", &C::SetConnectionDirector, &C::GetConnectionDirector),
      Entry<FakeActor_t>("DiscoveryServiceDirector", &C::SetDiscoveryServiceDirector,
                         &C::GetDiscoveryServiceDirector),
      Entry<FakeActor_t>("AttributeServiceDirector", &C::SetAttributeServiceDirector,
                         &C::GetAttributeServiceDirector),
      Entry<FakeActor_t>("ViewServiceDirector", &C::SetViewServiceDirector, &C::GetViewServiceDirector),
      Entry<FakeActor_t>("MethodServiceDirector", &C::SetMethodServiceDirector, &C::GetMethodServiceDirector),
  };
}

TEST(ConfigurationReferences, EveryPointerGetterOfAFreshConfigurationIsEmpty)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  for (const PointerEntry_t& entry : PointerEntries()) {
    EXPECT_FALSE(entry.get(*configuration).is_set()) << entry.name;
  }
  // These two have no row in the table, so they are asked by name.
  EXPECT_FALSE(configuration->GetAddressSpace().is_set());
  EXPECT_FALSE(configuration->GetCertificateActor().is_set());
}

// Catches a setter that fills another entry, and a getter that answers another one.
TEST(ConfigurationReferences, EachSetterFillsOnlyItsOwnEntry)
{
  // One vector serves both loops, because the inner one tells entries apart by their address; a
  // second call to PointerEntries would make every row look like another.
  std::vector<PointerEntry_t> entries = PointerEntries();
  for (const PointerEntry_t& entry : entries) {
    SCOPED_TRACE(entry.name);
    IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
    IntrusivePtr_t<const IRefCount_t> object = entry.fill(*configuration, nullptr);
    EXPECT_EQ(entry.get(*configuration).get(), object.get());
    for (const PointerEntry_t& other : entries) {
      if (&other != &entry) {
        EXPECT_FALSE(other.get(*configuration).is_set()) << other.name;
      }
    }
    EXPECT_FALSE(configuration->GetAddressSpace().is_set());
    EXPECT_FALSE(configuration->GetCertificateActor().is_set());
  }
}

// Follows one director's count: 1 for the test's holder, 2 once set, 4 while first and second
// live, 2 again after the block, and 1 when an empty holder replaces it.
TEST(ConfigurationReferences, EachLiveCopyOfADirectorHoldsOneReference)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  IntrusivePtr_t<FakeActor_t> director = Make<FakeActor_t>();
  configuration->SetSessionDirector(director);
  EXPECT_EQ(director->RefCount(), 2);
  {
    IntrusivePtr_t<IActiveObject_t> first = configuration->GetSessionDirector();
    IntrusivePtr_t<IActiveObject_t> second = configuration->GetSessionDirector();
    EXPECT_EQ(first.get(), static_cast<IActiveObject_t*>(director.get()));
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(director->RefCount(), 4);
  }
  EXPECT_EQ(director->RefCount(), 2);
  configuration->SetSessionDirector(IntrusivePtr_t<IActiveObject_t>());
  EXPECT_EQ(director->RefCount(), 1);
  EXPECT_FALSE(configuration->GetSessionDirector().is_set());
}

// The road of every request asks for its director lent, without a count: it must be
// the one set, counted by nobody more, and gone with the registry.
TEST(ConfigurationReferences, EachDirectorIsLentAsSetUncountedAndNotOnceReleased)
{
  struct Director_t {
    const char* name;
    void (ServerConfiguration_t::*set)(IntrusivePtr_t<IActiveObject_t>);
    // Answers a bare pointer, so the caller owns nothing and may use it only while the
    // configuration, or someone else, still holds the director.
    IActiveObject_t* (ServerConfiguration_t::*lent)() const;
  };
  const Director_t kDirectors[] = {
      {"Connection", &C::SetConnectionDirector, &C::LentConnectionDirector},
      {"Channel", &C::SetChannelDirector, &C::LentChannelDirector},
      {"Session", &C::SetSessionDirector, &C::LentSessionDirector},
      {"DiscoveryService", &C::SetDiscoveryServiceDirector, &C::LentDiscoveryServiceDirector},
      {"AttributeService", &C::SetAttributeServiceDirector, &C::LentAttributeServiceDirector},
      {"ViewService", &C::SetViewServiceDirector, &C::LentViewServiceDirector},
      {"MethodService", &C::SetMethodServiceDirector, &C::LentMethodServiceDirector},
  };
  for (const Director_t& d : kDirectors) {
    SCOPED_TRACE(d.name);
    IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
    EXPECT_EQ(nullptr, ((*configuration).*d.lent)());
    IntrusivePtr_t<FakeActor_t> director = Make<FakeActor_t>();
    ((*configuration).*d.set)(director);
    EXPECT_EQ(static_cast<IActiveObject_t*>(director.get()), ((*configuration).*d.lent)());
    EXPECT_EQ(director->RefCount(), 2);
    for (const Director_t& other : kDirectors) {
      if (&other != &d) {
        EXPECT_EQ(nullptr, ((*configuration).*other.lent)()) << other.name;
      }
    }
    // The test's holder keeps the director alive, so a null answer shows that the pointer was
    // cleared and not merely that the object is gone.
    configuration->ReleaseAllReferences();
    EXPECT_EQ(nullptr, ((*configuration).*d.lent)());
    EXPECT_EQ(director->RefCount(), 1);
  }
}

// Runs two rounds per setting, one ending in a replacement and one in a release. In both the count
// falls from 2, for configuration and copy, to 1.
TEST(ConfigurationReferences, ACopyOutlivesItsSettingBeingReplacedOrReleased)
{
  for (const PointerEntry_t& entry : PointerEntries()) {
    SCOPED_TRACE(entry.name);
    IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
    int firstDestroyed = 0;
    entry.fill(*configuration, &firstDestroyed);
    IntrusivePtr_t<const IRefCount_t> firstCopy = entry.get(*configuration);
    entry.fill(*configuration, nullptr);
    // The configuration let go of the first object; the copy alone keeps it.
    EXPECT_EQ(firstCopy->RefCount(), 1);
    EXPECT_EQ(firstDestroyed, 0);
    firstCopy.reset();

    IntrusivePtr_t<const IRefCount_t> secondCopy = entry.get(*configuration);
    configuration->ReleaseAllReferences();
    EXPECT_FALSE(entry.get(*configuration).is_set());
    EXPECT_EQ(secondCopy->RefCount(), 1);
  }
}

// Separates what a release gives up from what it keeps: counted objects and session listeners go,
// while numbers, endpoints, the white list, the connection count and the validation options stay.
TEST(ConfigurationReferences, ReleaseEmptiesEveryPointerAndKeepsTheRest)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  std::vector<PointerEntry_t> entries = PointerEntries();
  // Sized once, before the addresses of its elements are handed out: growth would move the
  // counters away from the fakes that write to them. It is declared before copies, so it also
  // outlives the last references held there.
  std::vector<int> destroyed(entries.size(), 0);
  std::vector<IntrusivePtr_t<const IRefCount_t>> copies;
  for (size_t i = 0; i < entries.size(); ++i) copies.push_back(entries[i].fill(*configuration, &destroyed[i]));
  IntrusivePtr_t<RecordingSessionListener_t> sessionListener = Make<RecordingSessionListener_t>();
  int sessionListenerDestroyed = 0;
  sessionListener->destroyed = &sessionListenerDestroyed;
  ASSERT_EQ(configuration->AddSessionListener(sessionListener), Good);
  // Leaves the configuration's list as the sole owner, so the release has to destroy this
  // listener, unlike the entries whose copies are kept.
  sessionListener.reset();
  configuration->SetTcpPort(55000);
  configuration->SetTimerResolution(100);
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                      user_token_type::Anonymous, SecurityPolicyNone),
            Good);
  ASSERT_EQ(configuration->AddIPAddressToWhiteList(*MakeString("10.0.0.7")), Good);
  configuration->IncrementTcpConnectionCount();
  ServerCertificateValidationOptions_t options;
  options.SetFlag(2, true);
  configuration->SetServerCertificateValidationOptions(options);

  configuration->ReleaseAllReferences();

  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].name);
    EXPECT_FALSE(entries[i].get(*configuration).is_set());
    EXPECT_EQ(copies[i]->RefCount(), 1);  // the test's copy is the last reference
    EXPECT_EQ(destroyed[i], 0);
  }
  EXPECT_EQ(sessionListenerDestroyed, 1);
  EXPECT_EQ(configuration->GetTcpPort(), 55000u);
  EXPECT_EQ(configuration->GetTimerResolution(), 100u);
  EXPECT_TRUE(configuration->IsEndpointOpen(SecurityPolicyNone, security_mode::None));
  EXPECT_TRUE(configuration->IsIPWhiteListEnabled());
  EXPECT_EQ(configuration->GetTcpConnectionCount(), 1u);
  EXPECT_TRUE(configuration->GetServerCertificateValidationOptions().Flag(2));
  configuration->DecrementTcpConnectionCount();
}

// The configuration holds the directors and every director holds the configuration:
// the release at termination is what lets all of them go.
TEST(ConfigurationReferences, ReleaseBreaksTheCycleBetweenConfigurationAndDirectors)
{
  void (ServerConfiguration_t::*const kSetters[])(IntrusivePtr_t<IActiveObject_t>) = {
      &C::SetSessionDirector,          &C::SetChannelDirector,      &C::SetConnectionDirector,
      &C::SetDiscoveryServiceDirector, &C::SetAttributeServiceDirector, &C::SetViewServiceDirector,
      &C::SetMethodServiceDirector,
  };
  int directorsDestroyed = 0;
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  for (auto set : kSetters) {
    // The local holder ends with each pass, so a director is then owned by the configuration alone
    // while it owns the configuration in turn.
    IntrusivePtr_t<FakeActor_t> director = Make<FakeActor_t>();
    director->destroyed = &directorsDestroyed;
    director->configuration = configuration;
    (configuration.get()->*set)(director);
  }
  // One reference is the test's and seven come from the directors' configuration fields.
  EXPECT_EQ(static_cast<IServerConfiguration_t&>(*configuration).RefCount(), 8);
  EXPECT_EQ(directorsDestroyed, 0);

  // Dropping a director lets go of its reference to the configuration, so the count falls by seven
  // while the release is still running; the test's own holder is what keeps the configuration
  // alive through that.
  configuration->ReleaseAllReferences();
  EXPECT_EQ(directorsDestroyed, 7);
  EXPECT_EQ(static_cast<IServerConfiguration_t&>(*configuration).RefCount(), 1);
}

// A replaced object may be application code whose destructor uses the configuration
// from another thread; it must not run under the configuration's lock.
TEST(ConfigurationReferences, ReplacedObjectsAreReleasedOutsideTheLock)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  uint32_t seenPort = 0;
  // Uses a second thread because the lock is re-entrant and would let this one through. If the
  // lock were held during the destructor, the thread would wait for the lock and join for the
  // thread, so a failure shows as a hang and not as a wrong value.
  auto useFromAnotherThread = [&]() {
    std::thread other([&]() { seenPort = configuration->GetTcpPort(); });
    other.join();
  };
  IntrusivePtr_t<FakeServiceListener_t> listener = Make<FakeServiceListener_t>();
  listener->onDestroy = useFromAnotherThread;
  configuration->SetReadListener(listener);
  // Without this the test's holder would keep the object alive and the replacement would not run
  // its destructor.
  listener.reset();
  configuration->SetReadListener(Make<FakeServiceListener_t>());
  // 4840 is what a fresh configuration answers; as seenPort starts at 0, it also proves that the
  // destructor ran.
  EXPECT_EQ(seenPort, 4840u);

  seenPort = 0;
  IntrusivePtr_t<FakeActor_t> director = Make<FakeActor_t>();
  director->onDestroy = useFromAnotherThread;
  configuration->SetViewServiceDirector(director);
  director.reset();
  configuration->ReleaseAllReferences();
  EXPECT_EQ(seenPort, 4840u);
}

// Readers on many workers while the application replaces a setting: every copy a
// reader takes must stay a whole, live object.
TEST(ConfigurationReferences, ReadersAndAWriterShareAPointerSetting)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  const int kReaders = 4;
  const int kRounds = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kReaders; ++t) {
    threads.emplace_back([&]() {
      for (int i = 0; i < kRounds; ++i) {
        IntrusivePtr_t<const BuildInfo_t> buildInfo = configuration->GetBuildInfo();
        // Readers may start before the first SetBuildInfo, when the setting is still empty.
        if (buildInfo.is_set()) {
          EXPECT_EQ(Text(buildInfo->ProductName()), "product");
        }
      }
    });
  }
  for (int i = 0; i < kRounds; ++i) {
    // Filled completely before it is set, since readers can take it from that moment on; a new
    // object per round leaves the ones already handed out unchanged.
    IntrusivePtr_t<BuildInfo_t> buildInfo = Make<BuildInfo_t>();
    buildInfo->ProductName().CopyFrom("product");
    configuration->SetBuildInfo(buildInfo);
  }
  // The threads use configuration by reference, so they must end before it does; a std::thread
  // destroyed while joinable would also end the program.
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
}  // namespace config_test
