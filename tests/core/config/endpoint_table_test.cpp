/*
 * Checks how a server configuration keeps track of its open endpoints. The endpoint table holds
 * one bit mask per offered pair of security policy and message mode, and a bit stands for one
 * accepted kind of user token. The tests add, remove and close through the configuration, then
 * compare a snapshot of all masks with the expected one, so a change to a wrong entry shows as
 * well. An endpoint counts as open while its mask is not zero, and the queries are checked against
 * that rule.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/core/config/config_test_support.h"
#include "tests/support/trace_recorder.h"

namespace config_test {
namespace {

// One mask per table entry, in table order. As a std::array it can be compared as a whole with ==.
typedef std::array<uint64_t, EndpointTable_t::kEntryCount> Masks_t;

Masks_t MasksOf(ServerConfiguration_t& configuration)
{
  // GetEndpointTable returns a copy, so the masks read below all belong to one state of the
  // configuration.
  EndpointTable_t table = configuration.GetEndpointTable();
  Masks_t masks;
  for (uint32_t i = 0; i < EndpointTable_t::kEntryCount; ++i) masks[i] = table.Mask(i);
  return masks;
}

const SecurityPolicy_t kNone = SecurityPolicyNone;
const SecurityPolicy_t kRsa15 = SecurityPolicyBasic128Rsa15;
const SecurityPolicy_t kB256 = SecurityPolicyBasic256;
const SecurityPolicy_t kSha256 = SecurityPolicyBasic256Sha256;
// Values that name no offered policy. As the policy of an endpoint they are refused with
// BadInvalidArgument, as the policy of a token with BadIdentityTokenInvalid.
const SecurityPolicy_t kPolicy0 = static_cast<SecurityPolicy_t>(0);
const SecurityPolicy_t kPolicy5 = static_cast<SecurityPolicy_t>(5);
const uint32_t kModeNone = security_mode::None;
const uint32_t kSign = security_mode::Sign;
const uint32_t kEncrypt = security_mode::SignAndEncrypt;
const uint32_t kAnonymous = user_token_type::Anonymous;
const uint32_t kUserName = user_token_type::UserName;
const uint32_t kCertificate = user_token_type::Certificate;
const uint32_t kIssued = user_token_type::IssuedToken;

// One call of AddEndpointUserTokenPolicy with its expected outcome. For a refused call entry and
// bit are not read, so those rows hold 0.
struct AddCase_t {
  const char* what;
  SecurityPolicy_t policy;
  uint32_t mode;
  uint32_t tokenType;
  SecurityPolicy_t tokenPolicy;
  Status_t expected;
  uint32_t entry;  // where the bit lands on Good
  uint64_t bit;
};

// Entry 0 is (None, None); then come Basic128Rsa15, Basic256 and Basic256Sha256, with Sign before
// SignAndEncrypt, as entries 1 to 6. The bit depends on the token alone: 0x1 is anonymous, 0x2,
// 0x4, 0x8 and 0x10 are user name under None, Basic128Rsa15, Basic256 and Basic256Sha256, and
// 0x40, 0x80 and 0x100 are certificate under the last three. So a Basic256Sha256 certificate on
// (Basic256Sha256, SignAndEncrypt) sets 0x100 in entry 6.
const AddCase_t kAddCases[] = {
    {"anonymous on None", kNone, kModeNone, kAnonymous, kNone, Good, 0, 0x1},
    {"user name on None", kNone, kModeNone, kUserName, kNone, Good, 0, 0x2},
    {"user name under Basic128Rsa15", kNone, kModeNone, kUserName, kRsa15, Good, 0, 0x4},
    {"user name under Basic256", kNone, kModeNone, kUserName, kB256, Good, 0, 0x8},
    {"certificate under Basic128Rsa15", kRsa15, kSign, kCertificate, kRsa15, Good, 1, 0x40},
    {"certificate under Basic256", kB256, kEncrypt, kCertificate, kB256, Good, 4, 0x80},
    {"Basic128Rsa15 SignAndEncrypt", kRsa15, kEncrypt, kAnonymous, kNone, Good, 2, 0x1},
    {"Basic256 Sign", kB256, kSign, kUserName, kNone, Good, 3, 0x2},
    {"Basic256Sha256 Sign with its own token policy", kSha256, kSign, kUserName, kSha256, Good, 5, 0x10},
    {"Basic256Sha256 SignAndEncrypt certificate", kSha256, kEncrypt, kCertificate, kSha256, Good, 6, 0x100},
    {"Basic256Sha256 user name without token security", kSha256, kSign, kUserName, kNone, Good, 5, 0x2},
    // The policy pair must be of one generation.
    {"None channel, Basic256Sha256 token", kNone, kModeNone, kUserName, kSha256, BadInvalidArgument, 0, 0},
    {"Basic256 channel, Basic256Sha256 token", kB256, kEncrypt, kUserName, kSha256, BadInvalidArgument, 0, 0},
    {"Basic128Rsa15 channel, Basic256Sha256 token", kRsa15, kSign, kCertificate, kSha256, BadInvalidArgument, 0, 0},
    {"Basic256Sha256 channel, Basic256 token", kSha256, kSign, kUserName, kB256, BadInvalidArgument, 0, 0},
    {"Basic256Sha256 channel, Basic128Rsa15 token", kSha256, kEncrypt, kCertificate, kRsa15, BadInvalidArgument, 0, 0},
    // Policy and mode must name an offered endpoint.
    {"None with Sign", kNone, kSign, kAnonymous, kNone, BadInvalidArgument, 0, 0},
    {"None with SignAndEncrypt", kNone, kEncrypt, kAnonymous, kNone, BadInvalidArgument, 0, 0},
    {"Basic256 without message security", kB256, kModeNone, kAnonymous, kNone, BadInvalidArgument, 0, 0},
    {"mode 0", kRsa15, 0, kAnonymous, kNone, BadInvalidArgument, 0, 0},
    {"mode 4", kSha256, 4, kAnonymous, kNone, BadInvalidArgument, 0, 0},
    {"policy 0", kPolicy0, kModeNone, kAnonymous, kNone, BadInvalidArgument, 0, 0},
    {"policy 5", kPolicy5, kSign, kAnonymous, kNone, BadInvalidArgument, 0, 0},
    // The token.
    {"anonymous under a token policy", kNone, kModeNone, kAnonymous, kRsa15, BadIdentityTokenInvalid, 0, 0},
    {"user name under policy 5", kNone, kModeNone, kUserName, kPolicy5, BadIdentityTokenInvalid, 0, 0},
    {"certificate without token security", kB256, kSign, kCertificate, kNone, BadNotSupported, 0, 0},
    {"certificate under policy 0", kB256, kSign, kCertificate, kPolicy0, BadIdentityTokenInvalid, 0, 0},
    {"issued token", kNone, kModeNone, kIssued, kNone, BadIdentityTokenRejected, 0, 0},
    {"token type 7", kNone, kModeNone, 7, kNone, BadIdentityTokenInvalid, 0, 0},
};

// Nothing is open by default: an application has to add a token policy before a client can find an
// open endpoint.
TEST(EndpointTable, FreshConfigurationHasNoOpenEndpoint)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  EXPECT_EQ(MasksOf(*configuration), Masks_t{});
  for (SecurityPolicy_t policy : {kNone, kRsa15, kB256, kSha256}) {
    EXPECT_FALSE(configuration->IsSecurityPolicyOpen(policy)) << policy;
    for (uint32_t mode : {kModeNone, kSign, kEncrypt}) EXPECT_FALSE(configuration->IsEndpointOpen(policy, mode));
  }
}

TEST(EndpointTable, AddSetsOneBitOrRefusesAndChangesNothing)
{
  for (const AddCase_t& c : kAddCases) {
    SCOPED_TRACE(c.what);
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
    Status_t status = configuration->AddEndpointUserTokenPolicy(c.policy, c.mode, c.tokenType, c.tokenPolicy);
    EXPECT_EQ(status.Value(), c.expected.Value());
    // The braces set all masks to zero. Without them the array would hold indeterminate values,
    // and the comparison for refused calls would be meaningless.
    Masks_t expected{};
    // One bit in one entry is the whole permitted effect. A refused call leaves the zeros, which
    // proves that the checks come before the change.
    if (c.expected.IsGood()) expected[c.entry] = c.bit;
    EXPECT_EQ(MasksOf(*configuration), expected);
    // A refusal is reported exactly once under the status it returns. For Good rows the same check
    // expects no report with the value of Good.
    EXPECT_EQ(recorder.CountReports(c.expected.Value()), c.expected.IsBad() ? 1u : 0u);
  }
}

// Bits are combined and not overwritten: 0x1 and 0x2 give 0x3, and adding the user name token a
// second time leaves 0x3.
TEST(EndpointTable, AddingKeepsTheOtherBitsAndIsIdempotent)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(kNone, kModeNone, kAnonymous, kNone), Good);
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(kNone, kModeNone, kUserName, kNone), Good);
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(kNone, kModeNone, kUserName, kNone), Good);
  EXPECT_EQ(MasksOf(*configuration), (Masks_t{0x3, 0, 0, 0, 0, 0, 0}));
}

TEST(EndpointTable, RemoveClearsOneBitWithoutTheCrossChecks)
{
  struct RemoveCase_t {
    const char* what;
    SecurityPolicy_t policy;
    uint32_t mode;
    uint32_t tokenType;
    SecurityPolicy_t tokenPolicy;
    Status_t expected;
    // The whole table after the call, so a bit cleared in the wrong entry is noticed too.
    Masks_t after;
  };
  // Starting from (None, None) with 0x3 and (Basic256Sha256, Sign) with 0x112.
  const RemoveCase_t kCases[] = {
      {"anonymous", kNone, kModeNone, kAnonymous, kNone, Good, {0x2, 0, 0, 0, 0, 0x112, 0}},
      {"certificate under Basic256Sha256", kSha256, kSign, kCertificate, kSha256, Good, {0x3, 0, 0, 0, 0, 0x12, 0}},
      {"a token that is not there", kNone, kModeNone, kUserName, kB256, Good, {0x3, 0, 0, 0, 0, 0x112, 0}},
      // Refused when adding, but removing it is harmless.
      {"certificate without token security", kSha256, kSign, kCertificate, kNone, Good, {0x3, 0, 0, 0, 0, 0x112, 0}},
      {"a policy pair refused when adding", kNone, kModeNone, kUserName, kSha256, Good, {0x3, 0, 0, 0, 0, 0x112, 0}},
      {"None with Sign", kNone, kSign, kAnonymous, kNone, BadInvalidArgument, {0x3, 0, 0, 0, 0, 0x112, 0}},
      {"issued token", kSha256, kSign, kIssued, kNone, BadIdentityTokenRejected, {0x3, 0, 0, 0, 0, 0x112, 0}},
      {"token type 9", kSha256, kSign, 9, kNone, BadIdentityTokenInvalid, {0x3, 0, 0, 0, 0, 0x112, 0}},
  };
  // Removing needs a valid endpoint and a known token type, but a token that is absent, or could
  // not have been added, is no error and changes nothing. For the certificate under
  // Basic256Sha256, 0x112 without 0x100 leaves 0x12 in entry 5.
  for (const RemoveCase_t& c : kCases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
    ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(kNone, kModeNone, kAnonymous, kNone), Good);
    ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(kNone, kModeNone, kUserName, kNone), Good);
    ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(kSha256, kSign, kUserName, kNone), Good);
    ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(kSha256, kSign, kUserName, kSha256), Good);
    ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(kSha256, kSign, kCertificate, kSha256), Good);
    // 0x2 for the plain user name, 0x10 for the user name under Basic256Sha256 and 0x100 for the
    // certificate add up to 0x112. If this start state were wrong, the expected masks would say
    // nothing about the removal.
    ASSERT_EQ(configuration->GetEndpointTable().Mask(5), 0x112u);
    EXPECT_EQ(configuration->RemoveEndpointUserTokenPolicy(c.policy, c.mode, c.tokenType, c.tokenPolicy).Value(),
              c.expected.Value());
    EXPECT_EQ(MasksOf(*configuration), c.after);
  }
}

// There is no separate open flag. The single bit 0x8 opens (Basic256, Sign), and clearing it
// brings the mask back to zero, which closes the endpoint and, as its other mode is not open
// either, the policy.
TEST(EndpointTable, RemovingTheLastTokenClosesTheEndpoint)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(kB256, kSign, kUserName, kB256), Good);
  EXPECT_TRUE(configuration->IsEndpointOpen(kB256, kSign));
  EXPECT_EQ(configuration->RemoveEndpointUserTokenPolicy(kB256, kSign, kUserName, kB256), Good);
  EXPECT_FALSE(configuration->IsEndpointOpen(kB256, kSign));
  EXPECT_FALSE(configuration->IsSecurityPolicyOpen(kB256));
}

// Every entry open with a bit of its own, to see exactly which ones a close clears.
void OpenAll(ServerConfiguration_t& configuration)
{
  // Anonymous gives this entry 0x1, while the secured ones get 0x2 from the user name token. A
  // failing ASSERT leaves just this helper and not the calling test; the comparison of masks there
  // would then fail.
  ASSERT_EQ(configuration.AddEndpointUserTokenPolicy(kNone, kModeNone, kAnonymous, kNone), Good);
  // None is left out because it pairs with mode None alone; the three policies with two modes each
  // fill entries 1 to 6.
  for (SecurityPolicy_t policy : {kRsa15, kB256, kSha256}) {
    for (uint32_t mode : {kSign, kEncrypt}) {
      ASSERT_EQ(configuration.AddEndpointUserTokenPolicy(policy, mode, kUserName, kNone), Good);
    }
  }
}

TEST(EndpointTable, ClosingClearsExactlyTheNamedEntries)
{
  // The start state made by OpenAll, and also the expected result of a refused close.
  const Masks_t kAllOpen = {0x1, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2};
  struct CloseCase_t {
    const char* what;
    // The lambdas give the different close methods one signature. CloseAllEndpoints has no status
    // to check, so its lambda returns a default Status_t, which compares as Good.
    std::function<Status_t(ServerConfiguration_t&)> close;
    Status_t expected;
    Masks_t after;
  };
  // The argument type selects what CloseEndpoints closes. With a uint32_t it is a mode: Sign
  // clears entries 1, 3 and 5. With a SecurityPolicy_t it is a policy: Basic128Rsa15 clears
  // entries 1 and 2. Passing a plain number for a policy would therefore address a mode, which is
  // why the named constants keep their types.
  const CloseCase_t kCases[] = {
      {"endpoint (None, None)", [](ServerConfiguration_t& c) { return c.CloseEndpoint(kNone, kModeNone); }, Good,
       {0, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2}},
      {"endpoint (Basic256, SignAndEncrypt)", [](ServerConfiguration_t& c) { return c.CloseEndpoint(kB256, kEncrypt); },
       Good, {0x1, 0x2, 0x2, 0x2, 0, 0x2, 0x2}},
      {"endpoint (None, Sign)", [](ServerConfiguration_t& c) { return c.CloseEndpoint(kNone, kSign); },
       BadInvalidArgument, kAllOpen},
      {"endpoint of policy 5", [](ServerConfiguration_t& c) { return c.CloseEndpoint(kPolicy5, kSign); },
       BadInvalidArgument, kAllOpen},
      {"mode None", [](ServerConfiguration_t& c) { return c.CloseEndpoints(kModeNone); }, Good,
       {0, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2}},
      {"mode Sign", [](ServerConfiguration_t& c) { return c.CloseEndpoints(kSign); }, Good,
       {0x1, 0, 0x2, 0, 0x2, 0, 0x2}},
      {"mode SignAndEncrypt", [](ServerConfiguration_t& c) { return c.CloseEndpoints(kEncrypt); }, Good,
       {0x1, 0x2, 0, 0x2, 0, 0x2, 0}},
      {"mode 0", [](ServerConfiguration_t& c) { return c.CloseEndpoints(0u); }, BadInvalidArgument, kAllOpen},
      {"policy None", [](ServerConfiguration_t& c) { return c.CloseEndpoints(kNone); }, Good,
       {0, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2}},
      {"policy Basic128Rsa15", [](ServerConfiguration_t& c) { return c.CloseEndpoints(kRsa15); }, Good,
       {0x1, 0, 0, 0x2, 0x2, 0x2, 0x2}},
      {"policy Basic256Sha256", [](ServerConfiguration_t& c) { return c.CloseEndpoints(kSha256); }, Good,
       {0x1, 0x2, 0x2, 0x2, 0x2, 0, 0}},
      {"policy 0", [](ServerConfiguration_t& c) { return c.CloseEndpoints(kPolicy0); }, BadInvalidArgument, kAllOpen},
      {"all", [](ServerConfiguration_t& c) { c.CloseAllEndpoints(); return Status_t(); }, Good, Masks_t{}},
  };
  for (const CloseCase_t& c : kCases) {
    SCOPED_TRACE(c.what);
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
    // Opened anew per case, as a close would otherwise carry over into the next row.
    OpenAll(*configuration);
    EXPECT_EQ(c.close(*configuration).Value(), c.expected.Value());
    EXPECT_EQ(MasksOf(*configuration), c.after);
    // The refused rows all expect BadInvalidArgument, so counting this one status is enough: one
    // report for a refusal, none for a close that worked.
    EXPECT_EQ(recorder.CountReports(BadInvalidArgument), c.expected.IsBad() ? 1u : 0u);
  }
}

// A policy is open as soon as one of its modes is, so Sign alone makes Basic256 open. The queries
// answer false for a policy or mode that does not exist, where adding or closing would return an
// error.
TEST(EndpointTable, OpenQueriesFollowTheEntries)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(kB256, kSign, kUserName, kNone), Good);
  EXPECT_TRUE(configuration->IsSecurityPolicyOpen(kB256));
  EXPECT_FALSE(configuration->IsSecurityPolicyOpen(kNone));
  EXPECT_FALSE(configuration->IsSecurityPolicyOpen(kRsa15));
  EXPECT_FALSE(configuration->IsSecurityPolicyOpen(kPolicy5));
  // Tries 5 policies with 4 modes, 20 pairs in all, including policy 0 and mode 0; (Basic256,
  // Sign) is the single pair expected to be open.
  for (SecurityPolicy_t policy : {kNone, kRsa15, kB256, kSha256, kPolicy0}) {
    for (uint32_t mode : {kModeNone, kSign, kEncrypt, 0u}) {
      bool expected = policy == kB256 && mode == kSign;
      EXPECT_EQ(configuration->IsEndpointOpen(policy, mode), expected) << policy << "/" << mode;
    }
  }
}

TEST(EndpointTable, TableOfAnAnonymousNoneEndpoint)
{
  IntrusivePtr_t<ServerConfiguration_t> configuration = NewConfiguration();
  ASSERT_EQ(configuration->AddEndpointUserTokenPolicy(kNone, kModeNone, kAnonymous, kNone), Good);
  EXPECT_EQ(MasksOf(*configuration), (Masks_t{0x1, 0, 0, 0, 0, 0, 0}));
  // A copy: later changes do not reach it.
  EndpointTable_t copy = configuration->GetEndpointTable();
  // Clears the table inside the configuration while the copy still shows 0x1. Code that holds such
  // a copy has to fetch a new one to see later changes.
  configuration->CloseAllEndpoints();
  EXPECT_EQ(copy.Mask(0), 0x1u);
  // The index just past the last entry gives an empty mask, so it reads like a closed endpoint.
  EXPECT_EQ(copy.Mask(EndpointTable_t::kEntryCount), 0u);
}

}  // namespace
}  // namespace config_test
