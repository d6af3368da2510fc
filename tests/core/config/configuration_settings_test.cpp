/*
 * Tests the settings of the server configuration, mostly through a table that pairs each scalar's
 * setter and getter with its default. The table drives the checks for fresh defaults, for setters
 * that touch nothing else and for unchecked storage, so a new row is covered by them at once.
 * Separate tests cover what the table cannot express: certificate options, device profiles,
 * diagnostics, subscription ids and the clock. No configuration is shared between tests, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include "core/server_state.h"
#include "types/date_time.h"
#include "tests/core/config/config_test_support.h"
#include "tests/support/trace_recorder.h"

namespace config_test {
namespace {

// One scalar setting: a number or a switch, with its default.
struct Setting_t {
  const char* name;
  // Each row fills either the number pair or the switch pair and leaves the other null; calling
  // through the null pair would be undefined.
  void (IServerConfiguration_t::*setNumber)(uint32_t);
  uint32_t (IServerConfiguration_t::*getNumber)();
  void (IServerConfiguration_t::*setSwitch)(bool);
  bool (IServerConfiguration_t::*getSwitch)();
  uint32_t defaultValue;  // a switch: 0 or 1

  // Looks at the getter alone, so a row has to fill both switch members or neither.
  bool IsSwitch() const { return getSwitch != nullptr; }
  // A bool widens to 0 or 1, which lets a switch be compared with defaultValue just like a number.
  uint32_t Read(IServerConfiguration_t& c) const { return IsSwitch() ? (c.*getSwitch)() : (c.*getNumber)(); }
  void Write(IServerConfiguration_t& c, uint32_t value) const
  {
    if (IsSwitch()) {
      (c.*setSwitch)(value != 0);
    } else {
      (c.*setNumber)(value);
    }
  }
};

// The name is written once and supplies the text, the setter and the getter, so a row cannot pair
// the accessors of two settings. NUMBER(MaxSessions, 20) gives "MaxSessions", SetMaxSessions,
// GetMaxSessions, two nulls for the switch pair, and 20.
#define NUMBER(Name, value) \
  {#Name, &IServerConfiguration_t::Set##Name, &IServerConfiguration_t::Get##Name, nullptr, nullptr, value}
// The same columns with the number pair null; false and true end up as 0 and 1 in defaultValue.
#define SWITCH(Name, value) \
  {#Name, nullptr, nullptr, &IServerConfiguration_t::Set##Name, &IServerConfiguration_t::Get##Name, value}

// Every scalar setting with the default a new configuration answers, in the order of
// the interface.
const Setting_t kSettings[] = {
    NUMBER(MaxBrowseContinuationPoints, 10),
    NUMBER(MaxQueryContinuationPoints, 0),
    NUMBER(MaxHistoryContinuationPoints, 0),
    NUMBER(MaxArrayLength, 256),
    NUMBER(MaxStringLength, 4096),
    SWITCH(EnforceOperationLimits, false),
    NUMBER(MaxNodesPerRead, 100),
    NUMBER(MaxNodesPerHistoryReadData, 100),
    NUMBER(MaxNodesPerHistoryReadEvents, 100),
    NUMBER(MaxNodesPerWrite, 100),
    NUMBER(MaxNodesPerHistoryUpdateData, 100),
    NUMBER(MaxNodesPerHistoryUpdateEvents, 100),
    NUMBER(MaxNodesPerMethodCall, 100),
    NUMBER(MaxNodesPerBrowse, 100),
    NUMBER(MaxNodesPerRegisterNodes, 100),
    NUMBER(MaxNodesPerTranslateBrowsePathsToNodeIds, 100),
    NUMBER(MaxNodesPerNodeManagement, 100),
    NUMBER(MaxMonitoredItemsPerCall, 100),
    SWITCH(ReservedTcpFlag, true),
    NUMBER(ReservedTcpPort, 4840),
    NUMBER(TcpPort, 4840),
    NUMBER(TcpHelloTimeout, 60000),
    NUMBER(MaxMessageSize, 4194304),
    NUMBER(MaxBufferSize, 65536),
    NUMBER(MaxChunkCount, 0),
    NUMBER(MaxTcpConnections, 50),
    NUMBER(MinSecureChannelLifetime, 3600000),
    NUMBER(MaxSecureChannelLifetime, 86400000),
    NUMBER(MaxSecureChannels, 40),
    NUMBER(TimerResolution, 50),
    NUMBER(MinSessionTimeout, 60000),
    NUMBER(MaxSessionTimeout, 120000),
    NUMBER(MaxSessions, 20),
    NUMBER(MaxSubscriptionsPerSession, 10),
    NUMBER(MinKeepAliveCount, 1),
    NUMBER(MaxKeepAliveCount, 1000),
    NUMBER(MaxLifetimeCount, 10000),
    NUMBER(MaxQueuedPublishResponses, 10),
    NUMBER(MaxPublishRequestsPerSession, 15),
    NUMBER(MaxReferencesPerBrowseNode, 1000),
    NUMBER(MaxMonitoredItems, 1000),
    NUMBER(MaxMonitoredItemQueueSize, 1),
    SWITCH(PercentDeadbandRestrictionA, false),
    SWITCH(PercentDeadbandRestrictionB, false),
    SWITCH(PercentDeadbandRestrictionC, false),
    SWITCH(PercentDeadbandRestrictionD, false),
    SWITCH(PercentDeadbandRestrictionE, false),
    SWITCH(PercentDeadbandRestrictionF, false),
    SWITCH(ReservedMonitoringFlag, false),
    NUMBER(MinPublishingInterval, 50),
    NUMBER(MinSupportedSampleRate, 50),
    SWITCH(ReservedFlagA, false),
    SWITCH(ReservedFlagB, false),
};

#undef NUMBER
#undef SWITCH

// Every setting but the excepted one still at its default.
void ExpectDefaultsExcept(IServerConfiguration_t& configuration, const char* except)
{
  for (const Setting_t& s : kSettings) {
    // The null test has to come first, as comparing a std::string with a null pointer is
    // undefined. Names are compared as text, not by address.
    if (except != nullptr && std::string(s.name) == except) continue;
    EXPECT_EQ(s.Read(configuration), s.defaultValue) << s.name;
  }
}

TEST(ConfigurationSettings, FreshConfigurationAnswersEveryDefault)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  ExpectDefaultsExcept(*configuration, nullptr);
  EXPECT_EQ(configuration->GetServerState(), ServerState::Shutdown);
  EXPECT_FALSE(configuration->GetDiagnosticsEnabled());
  // No signature size has been set, so each state asked for answers 0.
  for (uint32_t state : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(state);
    EXPECT_EQ(configuration->GetSignatureSize(state), 0u);
  }
}

// Catches a setter wired to another setting's field.
TEST(ConfigurationSettings, EachSetterReachesOnlyItsOwnSetting)
{
  // Lies far above every default in the table, so a number that lands in the wrong field cannot
  // equal that field's default and go unnoticed. The number settings get 0xA5000001, 0xA5000002
  // and so on.
  uint32_t distinct = 0xA5000001u;
  for (const Setting_t& s : kSettings) {
    SCOPED_TRACE(s.name);
    // A new configuration for each row, so only the setting just written may differ from its
    // default.
    IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
    // A switch has two values, so the opposite of its default is the one that shows: 1 becomes 0,
    // and 0 becomes 1.
    uint32_t value = s.IsSwitch() ? !s.defaultValue : distinct++;
    s.Write(*configuration, value);
    EXPECT_EQ(s.Read(*configuration), value);
    ExpectDefaultsExcept(*configuration, s.name);
  }
}

TEST(ConfigurationSettings, NumbersAreStoredUnchecked)
{
  for (const Setting_t& s : kSettings) {
    if (s.IsSwitch()) continue;
    SCOPED_TRACE(s.name);
    IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
    // The smallest values and the largest 32-bit one: a setter that clamps or refuses would fail
    // here. Code that reads a setting therefore cannot count on a bound, nor on a minimum lying
    // below its maximum: MinSessionTimeout takes 0xFFFFFFFF while MaxSessionTimeout stays at
    // 120000.
    for (uint32_t value : {0u, 1u, 0xFFFFFFFFu}) {
      s.Write(*configuration, value);
      EXPECT_EQ(s.Read(*configuration), value);
    }
  }
}

TEST(ConfigurationSettings, MinimumIntervalsDoNotFollowTheTimerResolution)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  // Raises the resolution from its default of 50 to 100, above both minimums, which still answer
  // 50. A caller who wants them to match has to set them too.
  configuration->SetTimerResolution(100);
  EXPECT_EQ(configuration->GetTimerResolution(), 100u);
  EXPECT_EQ(configuration->GetMinPublishingInterval(), 50u);
  EXPECT_EQ(configuration->GetMinSupportedSampleRate(), 50u);
}

TEST(ConfigurationSettings, DiagnosticsCannotBeSwitchedOn)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  EXPECT_EQ(configuration->SetDiagnosticsEnabled(true), BadNotSupported);
  // Asking for false is refused as well, although diagnostics are already off, so both calls count
  // as reports below.
  EXPECT_EQ(configuration->SetDiagnosticsEnabled(false), BadNotSupported);
  EXPECT_FALSE(configuration->GetDiagnosticsEnabled());
  EXPECT_EQ(recorder.CountReports(BadNotSupported), 2u);
}

TEST(ConfigurationSettings, CertificateValidationOptionsAreStoredAsCopies)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  ServerCertificateValidationOptions_t options = configuration->GetServerCertificateValidationOptions();
  // Indexed by flag number: flags 4 and 6 start on, the other five off. The array needs an entry
  // for every flag up to kFlagCount, or the loop below reads past its end.
  const bool kDefaults[] = {false, false, false, false, true, false, true};
  for (uint32_t i = 0; i < ServerCertificateValidationOptions_t::kFlagCount; ++i) {
    EXPECT_EQ(options.Flag(i), kDefaults[i]) << i;
  }
  // One change in each direction, flag 0 from off to on and flag 6 from on to off, so storing that
  // could only add flags or only clear them would fail. Flag 4 is left alone and must still be on
  // at the end.
  options.SetFlag(0, true);
  options.SetFlag(6, false);
  configuration->SetServerCertificateValidationOptions(options);
  options.SetFlag(1, true);  // the configuration keeps its own copy
  ServerCertificateValidationOptions_t stored = configuration->GetServerCertificateValidationOptions();
  EXPECT_TRUE(stored.Flag(0));
  EXPECT_FALSE(stored.Flag(1));
  EXPECT_FALSE(stored.Flag(6));
  EXPECT_TRUE(stored.Flag(4));
}

TEST(ConfigurationSettingsDeathTest, CertificateOptionOutsideTheSevenHalts)
{
  ServerCertificateValidationOptions_t options;
  // Valid indexes run from 0 to 6, so 7 is the first one outside. EXPECT_DEATH runs the call in a
  // child process, so the halt does not end the test run.
  EXPECT_DEATH(options.Flag(7), "");
}

// Holds only a getter, as the profile does the writing. The name must be spelled as in kSettings,
// because the two tables are matched by text to find what the profile leaves alone.
struct ProfileValue_t {
  const char* name;
  uint32_t (IServerConfiguration_t::*get)();
  uint32_t expected;
};

TEST(ConfigurationSettings, MicroDeviceProfileSetsItsLimitsAndKeepsTheRest)
{
  const ProfileValue_t kLimits[] = {
      {"MaxBrowseContinuationPoints", &IServerConfiguration_t::GetMaxBrowseContinuationPoints, 1},
      {"MaxNodesPerRead", &IServerConfiguration_t::GetMaxNodesPerRead, 50},
      {"MaxNodesPerWrite", &IServerConfiguration_t::GetMaxNodesPerWrite, 50},
      {"MaxNodesPerMethodCall", &IServerConfiguration_t::GetMaxNodesPerMethodCall, 50},
      {"MaxNodesPerBrowse", &IServerConfiguration_t::GetMaxNodesPerBrowse, 50},
      {"MaxNodesPerRegisterNodes", &IServerConfiguration_t::GetMaxNodesPerRegisterNodes, 50},
      {"MaxNodesPerTranslateBrowsePathsToNodeIds", &IServerConfiguration_t::GetMaxNodesPerTranslateBrowsePathsToNodeIds,
       50},
      {"MaxMessageSize", &IServerConfiguration_t::GetMaxMessageSize, 8200},
      {"MaxBufferSize", &IServerConfiguration_t::GetMaxBufferSize, 8200},
      {"MaxChunkCount", &IServerConfiguration_t::GetMaxChunkCount, 1},
      {"MaxTcpConnections", &IServerConfiguration_t::GetMaxTcpConnections, 4},
      {"MaxSecureChannels", &IServerConfiguration_t::GetMaxSecureChannels, 3},
      {"MaxSessions", &IServerConfiguration_t::GetMaxSessions, 2},
      {"MaxReferencesPerBrowseNode", &IServerConfiguration_t::GetMaxReferencesPerBrowseNode, 50},
      {"MaxSubscriptionsPerSession", &IServerConfiguration_t::GetMaxSubscriptionsPerSession, 1},
      {"MaxPublishRequestsPerSession", &IServerConfiguration_t::GetMaxPublishRequestsPerSession, 2},
      {"MaxQueuedPublishResponses", &IServerConfiguration_t::GetMaxQueuedPublishResponses, 0},
      {"MaxMonitoredItemQueueSize", &IServerConfiguration_t::GetMaxMonitoredItemQueueSize, 1},
      {"MaxMonitoredItems", &IServerConfiguration_t::GetMaxMonitoredItems, 4},
  };
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  // The default is already 1, the value the profile sets, so without this line the check would
  // pass even if the profile never wrote it.
  configuration->SetMaxMonitoredItemQueueSize(7);
  EXPECT_EQ(configuration->ConfigureAsMicroDeviceServerProfile(), Good);
  // The member-pointer call needs a raw pointer, hence get() on the intrusive one.
  for (const ProfileValue_t& v : kLimits) EXPECT_EQ((configuration.get()->*v.get)(), v.expected) << v.name;
  // These three switches are off by default, so reading true shows that the profile has set them.
  EXPECT_TRUE(configuration->GetEnforceOperationLimits());
  EXPECT_TRUE(configuration->GetPercentDeadbandRestrictionA());
  EXPECT_TRUE(configuration->GetReservedMonitoringFlag());

  // Everything the preset does not name keeps its value.
  const std::string kNamedSwitches[] = {"EnforceOperationLimits", "PercentDeadbandRestrictionA",
                                        "ReservedMonitoringFlag"};
  // A setting found in neither list must still have its default: MaxNodesPerRead is listed and
  // skipped, while MaxNodesPerHistoryReadData has to stay at 100. When the profile gains a limit,
  // it has to be added above, or this loop fails.
  for (const Setting_t& s : kSettings) {
    bool named = false;
    for (const ProfileValue_t& v : kLimits) named = named || std::string(v.name) == s.name;
    for (const std::string& name : kNamedSwitches) named = named || name == s.name;
    if (!named) {
      EXPECT_EQ(s.Read(*configuration), s.defaultValue) << s.name;
    }
  }
  EXPECT_EQ(configuration->GetMaxSessionTimeout(), 120000u);
}

TEST(ConfigurationSettings, NanoAndEmbeddedProfilesAreRefusedAndChangeNothing)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  // The two refusals carry different statuses, and each is reported once. Checking the defaults
  // after both shows that neither applied part of a profile before refusing.
  EXPECT_EQ(configuration->ConfigureAsNanoDeviceServerProfile(), BadConfigurationError);
  EXPECT_EQ(configuration->ConfigureAsEmbeddedServerProfile(), BadNotImplemented);
  ExpectDefaultsExcept(*configuration, nullptr);
  EXPECT_EQ(recorder.CountReports(BadConfigurationError), 1u);
  EXPECT_EQ(recorder.CountReports(BadNotImplemented), 1u);
}

TEST(ConfigurationSettings, SubscriptionIdsFollowEachOtherAndAreNeverZero)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  // The starting id is not fixed, so the test counts on from whatever it gets: after a first id of
  // 500 it expects 501 to 599.
  uint32_t first = configuration->NextSubscriptionId();
  EXPECT_NE(first, 0u);
  for (uint32_t i = 1; i < 100; ++i) {
    uint32_t id = configuration->NextSubscriptionId();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(id, first + i);  // seeds lie far below a wrap
  }
}

TEST(ConfigurationSettings, NowIsTheWallClock)
{
  // DateTime ticks count 100 ns since 1601: any time now lies after 1970.
  DateTime_t now = ServerConfiguration_t::Now();
  // The epoch constant is about 1.16e17 ticks, so a clock that counted from 1970 instead of 1601
  // would give only some 1.7e16 and fail.
  EXPECT_GT(now.Value(), DateTime_t::kUnixEpochTicks);
}

}  // namespace
}  // namespace config_test
