/*
 * Checks the endpoint descriptions that a server configuration returns to a discovery request. The
 * tests start from a configuration with application and build data, open endpoints by adding user
 * token policies, optionally set host names, port or limits, and then ask for descriptions with a
 * requested URL. They cover which endpoints and tokens are listed, how the URL is chosen or built,
 * and what remains in the output array when a call fails. The last two tests refuse memory during
 * the call and expect an out-of-memory status.
 */
#include <gtest/gtest.h>

#include "tests/core/config/config_test_support.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/endpoint_structures.h"
#include "types/server_status_structures.h"

namespace config_test {
namespace {

// The expected URIs are spelled out here, so a changed constant in the configuration code fails
// the tests instead of changing both sides.
const char kNoneUri[] = "http://opcfoundation.org/UA/SecurityPolicy#None";
const char kTransportUri[] = "http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary";

// A configuration as an application fills it for discovery.
IntrusivePtr_t<ServerConfiguration_t> DescribableConfiguration()
{
  // No endpoint is open yet and no host name is set, so a test has to add a token policy before
  // anything is described. The application URI and the BuildInfo set here are both required:
  // FailuresLeaveTheOutputAsItWas removes one at a time and gets BadUnexpectedError.
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  configuration->SetApplicationUri(MakeString("urn:example:server"));
  IntrusivePtr_t<BuildInfo_t> buildInfo = Make<BuildInfo_t>();
  buildInfo->ProductUri().CopyFrom("urn:example:product");
  buildInfo->ProductName().CopyFrom("Example Server");
  configuration->SetBuildInfo(buildInfo);
  return configuration;
}

// A nullptr among the names becomes a null element in the list, not an empty string. An empty
// initialiser gives a list without elements, which is another state than never setting a list.
IntrusivePtr_t<IntrusiveList_t<String_t>> HostNames(std::initializer_list<const char*> names)
{
  IntrusivePtr_t<IntrusiveList_t<String_t>> list = Make<IntrusiveList_t<String_t>>();
  for (const char* name : names) list->AddToTail(name == nullptr ? IntrusivePtr_t<String_t>() : MakeString(name));
  return list;
}

// The request text is a temporary that lives until the call returns. A null requested still has to
// give a String_t object, since the result of MakeText is dereferenced here.
Status_t Describe(ServerConfiguration_t& configuration, const char* requested,
                  ArrayUA_t<EndpointDescription_t>& descriptions)
{
  return configuration.GetEndpointDescriptions(*MakeText(requested), false, descriptions);
}

// Folds a bad status and a count other than one into "(failed)", so a caller can compare one
// string and still see a failure in the message. It suits configurations with a single describable
// endpoint.
std::string DescribedUrl(ServerConfiguration_t& configuration, const char* requested)
{
  ArrayUA_t<EndpointDescription_t> descriptions;
  Status_t status = Describe(configuration, requested, descriptions);
  if (status.IsBad() || descriptions.Count() != 1) return "(failed)";
  return Text(descriptions[0]->EndpointUrl());
}

TEST(EndpointDescriptions, NoOpenEndpointGivesAnEmptyArray)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  ArrayUA_t<EndpointDescription_t> descriptions;
  // Two elements are put in first so that the count of 0 proves the call emptied the array.
  // Success with nothing to describe replaces the old content, while a failure keeps it.
  ASSERT_EQ(descriptions.Initialise(2), Good);
  EXPECT_EQ(Describe(*configuration, "opc.tcp://host:4840", descriptions), Good);
  EXPECT_EQ(descriptions.Count(), 0u);
}

TEST(EndpointDescriptions, AnAnonymousNoneEndpointIsDescribedInFull)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = DescribableConfiguration();
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                      user_token_type::Anonymous, SecurityPolicyNone),
            Good);
  ArrayUA_t<EndpointDescription_t> descriptions;
  // Stops the test on failure, as the checks below index into the array.
  ASSERT_EQ(Describe(*configuration, "opc.tcp://plant:4840", descriptions), Good);
  ASSERT_EQ(descriptions.Count(), 1u);
  // Refers into descriptions, which must stay unchanged while d is in use.
  const EndpointDescription_t& d = *descriptions[0];
  EXPECT_EQ(Text(d.EndpointUrl()), "opc.tcp://plant:4840");
  // The application URI comes from the configuration itself, whereas the product URI and the
  // application name come from ProductUri and ProductName of the BuildInfo. The name carries no
  // locale.
  EXPECT_EQ(Text(d.Server().ApplicationUri()), "urn:example:server");
  EXPECT_EQ(Text(d.Server().ProductUri()), "urn:example:product");
  EXPECT_EQ(Text(d.Server().ApplicationName().Text()), "Example Server");
  EXPECT_TRUE(d.Server().ApplicationName().Locale().IsNull());
  EXPECT_EQ(d.Server().ApplicationType().Value(), 0);
  EXPECT_TRUE(d.Server().GatewayServerUri().IsNull());
  EXPECT_TRUE(d.Server().DiscoveryProfileUri().IsNull());
  // The server has one discovery URL, and it repeats the endpoint URL.
  ASSERT_EQ(d.Server().DiscoveryUrls().Count(), 1u);
  EXPECT_EQ(Text(*d.Server().DiscoveryUrls()[0]), "opc.tcp://plant:4840");
  EXPECT_TRUE(d.ServerCertificate().IsNull());
  // These are the OPC UA enumeration values: an endpoint opened with mode None reads 1, and an
  // anonymous token reads 0.
  EXPECT_EQ(d.SecurityMode().Value(), 1);
  EXPECT_EQ(Text(d.SecurityPolicyUri()), kNoneUri);
  EXPECT_EQ(Text(d.TransportProfileUri()), kTransportUri);
  EXPECT_EQ(d.SecurityLevel().Value(), 0);
  ASSERT_EQ(d.UserIdentityTokens().Count(), 1u);
  const UserTokenPolicy_t& token = *d.UserIdentityTokens()[0];
  EXPECT_EQ(Text(token.PolicyId()), "1");
  EXPECT_EQ(token.TokenType().Value(), 0);
  EXPECT_EQ(Text(token.SecurityPolicyUri()), kNoneUri);
  EXPECT_TRUE(token.IssuedTokenType().IsNull());
  EXPECT_TRUE(token.IssuerEndpointUrl().IsNull());
}

// The order of the listed tokens does not depend on the order in which they were added. The
// PolicyId belongs to the kind of token and is no running number: a user name token keeps "2" even
// when it stands alone.
TEST(EndpointDescriptions, TokenPoliciesFollowTheirBits)
{
  struct Case_t {
    const char* what;
    std::vector<std::pair<uint32_t, SecurityPolicy_t>> tokens;
    std::vector<std::pair<std::string, int32_t>> policies;  // PolicyId, TokenType
  };
  const Case_t kCases[] = {
      {"anonymous and user name, added in reverse",
       {{user_token_type::UserName, SecurityPolicyNone}, {user_token_type::Anonymous, SecurityPolicyNone}},
       {{"1", 0}, {"2", 1}}},
      {"user name only", {{user_token_type::UserName, SecurityPolicyNone}}, {{"2", 1}}},
      // A protected secret needs cryptography: such tokens are not offered.
      {"user name under Basic256 besides anonymous",
       {{user_token_type::Anonymous, SecurityPolicyNone}, {user_token_type::UserName, SecurityPolicyBasic256}},
       {{"1", 0}}},
      {"only a protected user name", {{user_token_type::UserName, SecurityPolicyBasic128Rsa15}}, {}},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    // Starts afresh per case, because token policies add up on a configuration.
    IntrusivePtr_t<ServerConfiguration_t> configuration = DescribableConfiguration();
    for (const auto& token : c.tokens) {
      ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None, token.first,
                                                          token.second),
                Good);
    }
    ArrayUA_t<EndpointDescription_t> descriptions;
    ASSERT_EQ(Describe(*configuration, "opc.tcp://plant:4840", descriptions), Good);
    // Holds for the last case too. Its user name token opens the endpoint, so the endpoint is
    // described, but with an empty token list because the token itself is left out.
    ASSERT_EQ(descriptions.Count(), 1u);
    const ArrayUA_t<UserTokenPolicy_t>& tokens = descriptions[0]->UserIdentityTokens();
    // The sizes must agree before the loop, which uses the same index for both lists.
    ASSERT_EQ(tokens.Count(), c.policies.size());
    for (uint32_t i = 0; i < tokens.Count(); ++i) {
      EXPECT_EQ(Text(tokens[i]->PolicyId()), c.policies[i].first);
      EXPECT_EQ(tokens[i]->TokenType().Value(), c.policies[i].second);
    }
  }
}

TEST(EndpointDescriptions, SecuredEndpointsAreNeverDescribed)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = DescribableConfiguration();
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyBasic256, security_mode::Sign,
                                                      user_token_type::UserName, SecurityPolicyBasic256),
            Good);
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyBasic256Sha256, security_mode::SignAndEncrypt,
                                                      user_token_type::Certificate, SecurityPolicyBasic256Sha256),
            Good);
  // Shows that the endpoint really is open, so the empty result below comes from leaving secured
  // endpoints out and not from a failed add. Leaving them out is no error: the status stays Good.
  EXPECT_TRUE(configuration->IsSecurityPolicyOpen(SecurityPolicyBasic256));
  ArrayUA_t<EndpointDescription_t> descriptions;
  EXPECT_EQ(Describe(*configuration, "opc.tcp://plant:4840", descriptions), Good);
  EXPECT_EQ(descriptions.Count(), 0u);
}

// With neither host list set there is nothing to match or to build from, so the text is returned
// unparsed; even "x" comes back as "x". The same text appears as endpoint URL and as discovery
// URL.
TEST(EndpointDescriptions, WithoutHostNamesTheRequestedUrlIsAnsweredAsSent)
{
  const char* const kRequested[] = {"opc.tcp://plant:4840", "opc.tcp://10.1.2.3:55000/path", "x", nullptr, ""};
  // One configuration answers all the requests in turn, so a URL remembered from an earlier
  // request would show up in a later one.
  IntrusivePtr_t<ServerConfiguration_t> configuration = DescribableConfiguration();
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                      user_token_type::Anonymous, SecurityPolicyNone),
            Good);
  for (const char* requested : kRequested) {
    SCOPED_TRACE(requested == nullptr ? "(null)" : requested);
    ArrayUA_t<EndpointDescription_t> descriptions;
    ASSERT_EQ(Describe(*configuration, requested, descriptions), Good);
    ASSERT_EQ(descriptions.Count(), 1u);
    IntrusivePtr_t<String_t> expected = MakeText(requested);
    // Compares the String_t objects themselves, including for the null and the empty request,
    // instead of converting them with Text first.
    EXPECT_TRUE(descriptions[0]->EndpointUrl() == *expected);
    ASSERT_EQ(descriptions[0]->Server().DiscoveryUrls().Count(), 1u);
    EXPECT_TRUE(*descriptions[0]->Server().DiscoveryUrls()[0] == *expected);
  }
}

TEST(EndpointDescriptions, HostNamesChooseTheEndpointUrl)
{
  struct Case_t {
    const char* what;
    std::vector<const char*> primary;  // empty: no list set
    std::vector<const char*> secondary;
    const char* requested;
    std::string expected;
  };
  const Case_t kCases[] = {
      {"a host named first", {"plant"}, {}, "opc.tcp://plant:4841", "opc.tcp://plant:4841"},
      {"a host part that begins with the name", {"plant"}, {}, "opc.tcp://plant-2.example:9/x",
       "opc.tcp://plant-2.example:9/x"},
      {"another host", {"plant"}, {}, "opc.tcp://office:4841", "opc.tcp://plant:4841"},
      {"a null request", {"plant"}, {}, nullptr, "opc.tcp://plant:4841"},
      {"too short to hold a host", {"plant"}, {}, "opc.tcp://", "opc.tcp://plant:4841"},
      {"a host longer than the request", {"plant.example.com"}, {}, "opc.tcp://plant", "opc.tcp://plant.example.com:4841"},
      {"the scheme is not looked at", {"plant"}, {}, "http://///plant:80", "http://///plant:80"},
      {"the second primary name", {"plant", "office"}, {}, "opc.tcp://office:1", "opc.tcp://office:1"},
      {"a secondary name", {"plant"}, {"office"}, "opc.tcp://office:1", "opc.tcp://office:1"},
      {"no match falls back on the first primary", {"plant"}, {"office"}, "opc.tcp://lab:1", "opc.tcp://plant:4841"},
      {"only secondary names", {}, {"office"}, "opc.tcp://lab:1", "opc.tcp://office:4841"},
      {"only secondary names, matched", {}, {"office"}, "opc.tcp://office:7", "opc.tcp://office:7"},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<ServerConfiguration_t> configuration = DescribableConfiguration();
    // Differs from the 4840 that a configuration uses when no port is set, so a built URL shows
    // that the configured port was taken.
    configuration->SetTcpPort(4841);
    ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                        user_token_type::Anonymous, SecurityPolicyNone),
              Good);
    // For an empty vector the setter is not called at all, which leaves the list unset. A list
    // that is set but empty is tried in FailuresLeaveTheOutputAsItWas.
    if (!c.primary.empty()) {
      IntrusivePtr_t<IntrusiveList_t<String_t>> list = Make<IntrusiveList_t<String_t>>();
      for (const char* name : c.primary) list->AddToTail(MakeString(name));
      configuration->SetPrimaryHostNames(list);
    }
    if (!c.secondary.empty()) {
      IntrusivePtr_t<IntrusiveList_t<String_t>> list = Make<IntrusiveList_t<String_t>>();
      for (const char* name : c.secondary) list->AddToTail(MakeString(name));
      configuration->SetSecondaryHostNames(list);
    }
    EXPECT_EQ(DescribedUrl(*configuration, c.requested), c.expected);
  }
}

// The port is an unsigned 32-bit value and is printed whole: 4294967295 needs all ten digits and
// is neither cut to 16 bits nor shown as negative.
TEST(EndpointDescriptions, BuiltUrlsCarryThePortInDecimal)
{
  const std::pair<uint32_t, const char*> kPorts[] = {
      {0, "opc.tcp://h:0"}, {4840, "opc.tcp://h:4840"}, {65535, "opc.tcp://h:65535"},
      {4294967295u, "opc.tcp://h:4294967295"},
  };
  for (const auto& port : kPorts) {
    SCOPED_TRACE(port.first);
    IntrusivePtr_t<ServerConfiguration_t> configuration = DescribableConfiguration();
    configuration->SetTcpPort(port.first);
    ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                        user_token_type::Anonymous, SecurityPolicyNone),
              Good);
    configuration->SetPrimaryHostNames(HostNames({"h"}));
    // A null request cannot match "h", so the URL has to be built, which is the path that prints
    // the port.
    EXPECT_EQ(DescribedUrl(*configuration, nullptr), port.second);
  }
}

TEST(EndpointDescriptions, FailuresLeaveTheOutputAsItWas)
{
  struct Case_t {
    const char* what;
    // Runs after the endpoint has been opened, so the call gets as far as describing it and fails
    // on the one thing taken away.
    std::function<void(ServerConfiguration_t&)> spoil;
    const char* requested;
    Status_t expected;
  };
  // Two kinds of failure are covered: data that is absent gives BadUnexpectedError, and a limit
  // that is exceeded gives BadInvalidArgument. In the last case the bound of 10 is below the 47
  // characters of the security policy URI.
  const Case_t kCases[] = {
      {"no application URI", [](ServerConfiguration_t& c) { c.SetApplicationUri(IntrusivePtr_t<const String_t>()); },
       "opc.tcp://plant:1", BadUnexpectedError},
      {"no BuildInfo", [](ServerConfiguration_t& c) { c.SetBuildInfo(IntrusivePtr_t<const BuildInfo_t>()); },
       "opc.tcp://plant:1", BadUnexpectedError},
      {"an empty first host name", [](ServerConfiguration_t& c) { c.SetPrimaryHostNames(HostNames({nullptr})); },
       "opc.tcp://plant:1", BadUnexpectedError},
      {"an empty primary list and an empty first secondary name", [](ServerConfiguration_t& c) {
         // A primary list that is set but has no elements counts as having no first name, so the
         // choice moves on to the secondary list. There the first element is null and the call
         // fails; "office" behind it is not used instead.
         c.SetPrimaryHostNames(HostNames({}));
         c.SetSecondaryHostNames(HostNames({nullptr, "office"}));
       }, "opc.tcp://plant:1", BadUnexpectedError},
      {"an empty first host name for a null request", [](ServerConfiguration_t& c) {
         // The null first name fails the call with a null request as well, so the error does not
         // depend on having a URL to match.
         c.SetPrimaryHostNames(HostNames({nullptr}));
       }, nullptr, BadUnexpectedError},
      {"a string bound too small for the policy URI", [](ServerConfiguration_t& c) { c.SetMaxStringLength(10); },
       "opc.tcp://plant:1", BadInvalidArgument},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<ServerConfiguration_t> configuration = DescribableConfiguration();
    ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                        user_token_type::Anonymous, SecurityPolicyNone),
              Good);
    c.spoil(*configuration);
    ArrayUA_t<EndpointDescription_t> descriptions;
    ASSERT_EQ(descriptions.Initialise(3), Good);
    EXPECT_EQ(Describe(*configuration, c.requested, descriptions).Value(), c.expected.Value());
    // The three elements put in beforehand are still there, so a caller may keep its old array
    // when the status is bad.
    EXPECT_EQ(descriptions.Count(), 3u);
    // A lower bound, because a null name may be reported while matching and again when the
    // fallback meets it.
    EXPECT_GE(recorder.CountReports(c.expected.Value()), 1u);
  }
}

// A failed look-up among the names is not the last word: the fallback that follows decides.
TEST(EndpointDescriptions, AFailedMatchIsOvertakenByTheFallback)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<ServerConfiguration_t> configuration = DescribableConfiguration();
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                      user_token_type::Anonymous, SecurityPolicyNone),
            Good);
  configuration->SetPrimaryHostNames(HostNames({"office", nullptr}));
  EXPECT_EQ(DescribedUrl(*configuration, "opc.tcp://plant:1"), "opc.tcp://office:4840");
  // The report of the failed look-up remains although the call as a whole succeeds.
  EXPECT_EQ(recorder.CountReports(BadUnexpectedError), 1u);
}

TEST(EndpointDescriptions, RefusedValueStorageFailsCleanly)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = DescribableConfiguration();
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                      user_token_type::Anonymous, SecurityPolicyNone),
            Good);
  // Prepared before memory is refused. Calling Describe instead would build the request text
  // inside the refusing scope, and the test could fail there and not in the call under test.
  IntrusivePtr_t<String_t> requested = MakeText("opc.tcp://plant:1");
  ArrayUA_t<EndpointDescription_t> descriptions;
  ASSERT_EQ(descriptions.Initialise(2), Good);
  // Declared outside the block so that it can be checked once memory is available again; the
  // expectations themselves may allocate.
  Status_t status;
  {
    travo_test::RefusingMemory_t refusing;
    status = configuration->GetEndpointDescriptions(*requested, false, descriptions);
  }
  EXPECT_EQ(status, BadOutOfMemory);
  // The two old elements survive, as with the other failures.
  EXPECT_EQ(descriptions.Count(), 2u);
}

// Moves the point of failure forward by one allocation per round, so that the error path behind
// each allocation of the call is run once. Two token policies are added so that the building of a
// second list element is covered too.
TEST(EndpointDescriptions, EveryRefusedAllocationFailsCleanly)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = DescribableConfiguration();
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                      user_token_type::Anonymous, SecurityPolicyNone),
            Good);
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(SecurityPolicyNone, security_mode::None,
                                                      user_token_type::UserName, SecurityPolicyNone),
            Good);
  IntrusivePtr_t<String_t> requested = MakeText("opc.tcp://plant:1");
  // Refuse the first, second, ... allocation until the description needs no more.
  bool completed = false;
  // The bound of 50 ends the loop if the call does not get through; completed then stays false and
  // the last check fails.
  for (int32_t allowed = 0; allowed < 50 && !completed; ++allowed) {
    SCOPED_TRACE(allowed);
    // A new, empty array per round, so the count of 0 after a refusal shows that no half-built
    // description was handed out.
    ArrayUA_t<EndpointDescription_t> descriptions;
    Status_t status;
    int32_t refused = 0;
    {
      travo_test::RefusingNew_t refusing(allowed);
      status = configuration->GetEndpointDescriptions(*requested, false, descriptions);
      // Read before the block closes, because the counter goes away with the refusing object.
      refused = refusing.Refused();
    }
    // No refusal means the call had all the allocations it needed, so this round must succeed, and
    // it ends the loop.
    if (refused == 0) {
      EXPECT_EQ(status, Good);
      EXPECT_EQ(descriptions.Count(), 1u);
      completed = true;
    } else {
      EXPECT_EQ(status, BadOutOfMemory);
      EXPECT_EQ(descriptions.Count(), 0u);
    }
  }
  EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace config_test
