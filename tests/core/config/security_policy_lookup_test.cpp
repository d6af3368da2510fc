/*
 * Pins the static lookups that translate between security policy numbers, their URIs, algorithm
 * names and kinds, and token policy names. They need no configuration object. Numbers outside the
 * known set answer an empty result, not an error, whereas the way back from a URI fails with a
 * status, is reported to the trace and still writes its output.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/core/config/config_test_support.h"
#include "tests/support/trace_recorder.h"

namespace config_test {
namespace {

// Keeps a missing text apart from an empty one, and avoids building a std::string from null, which
// is undefined.
std::string OrNull(const char* text) { return text == nullptr ? std::string("(null)") : std::string(text); }

TEST(SecurityPolicyLookup, EachPolicyNamesItsUrisAndAlgorithms)
{
  struct Row_t {
    uint32_t policy;
    const char* uri;
    const char* keyWrap;
    const char* signature;  // "(null)": no text at all
    // A kind goes with its algorithm, not its policy: 2 and 3 both sign with rsa-sha1, kind 1, and
    // 3 and 4 both wrap keys with rsa-oaep, kind 2.
    uint32_t signatureKind;
    uint32_t keyWrapKind;
  };
  // The last three rows step outside the known range 1 to 4: just below, just above and the
  // largest number.
  const Row_t kRows[] = {
      {1, "http://opcfoundation.org/UA/SecurityPolicy#None", "", "(null)", 0, 0},
      {2, "http://opcfoundation.org/UA/SecurityPolicy#Basic128Rsa15", "http://www.w3.org/2001/04/xmlenc#rsa-1_5",
       "http://www.w3.org/2000/09/xmldsig#rsa-sha1", 1, 1},
      {3, "http://opcfoundation.org/UA/SecurityPolicy#Basic256", "http://www.w3.org/2001/04/xmlenc#rsa-oaep",
       "http://www.w3.org/2000/09/xmldsig#rsa-sha1", 1, 2},
      {4, "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256", "http://www.w3.org/2001/04/xmlenc#rsa-oaep",
       "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", 2, 2},
      {0, "", "", "(null)", 0, 0},
      {5, "", "", "(null)", 0, 0},
      {0xFFFFFFFFu, "", "", "(null)", 0, 0},
  };
  for (const Row_t& row : kRows) {
    SCOPED_TRACE(row.policy);
    EXPECT_EQ(OrNull(ServerConfiguration_t::GetSecurityPolicyUri(row.policy)), row.uri);
    EXPECT_EQ(OrNull(ServerConfiguration_t::GetKeyWrapAlgorithmUri(row.policy)), row.keyWrap);
    EXPECT_EQ(OrNull(ServerConfiguration_t::GetSignatureAlgorithmUri(row.policy)), row.signature);
    EXPECT_EQ(ServerConfiguration_t::GetSignatureAlgorithmKind(row.policy), row.signatureKind);
    EXPECT_EQ(ServerConfiguration_t::GetKeyWrapAlgorithmKind(row.policy), row.keyWrapKind);
  }
}

// EXPECT_STREQ tells null from empty, so an unknown number must answer a real empty string.
TEST(SecurityPolicyLookup, TokenPolicyNamesByIdentityTokenEncoding)
{
  const std::pair<uint32_t, const char*> kNames[] = {
      {321, "UserTokenPolicyAnonymous"}, {324, "UserTokenPolicyUsername"}, {327, "UserTokenPolicyCertificate"},
      {0, ""}, {322, ""}, {325, ""},
  };
  for (const auto& name : kNames) {
    EXPECT_STREQ(ServerConfiguration_t::GetUserTokenPolicyName(name.first), name.second) << name.first;
  }
}

TEST(SecurityPolicyLookup, PolicyFromUriNeedsTheExactUri)
{
  struct Case_t {
    const char* uri;  // null: a null string
    Status_t expected;
    uint32_t policy;
  };
  // The rejected texts differ by a trailing space, a lower-case letter and a missing last digit.
  // Basic256 is also the start of Basic256Sha256, so a prefix match would mix the two up.
  const Case_t kCases[] = {
      {"http://opcfoundation.org/UA/SecurityPolicy#None", Good, 1},
      {"http://opcfoundation.org/UA/SecurityPolicy#Basic128Rsa15", Good, 2},
      {"http://opcfoundation.org/UA/SecurityPolicy#Basic256", Good, 3},
      {"http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256", Good, 4},
      {"http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256 ", BadSecurityPolicyRejected, 0},
      {"http://opcfoundation.org/UA/SecurityPolicy#basic256", BadSecurityPolicyRejected, 0},
      {"http://opcfoundation.org/UA/SecurityPolicy#Basic25", BadSecurityPolicyRejected, 0},
      {nullptr, BadSecurityPolicyRejected, 0},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(OrNull(c.uri));
    travo_test::TraceRecorder_t recorder;
    String_t uri;
    if (c.uri != nullptr) {
      ASSERT_EQ(uri.CopyFrom(c.uri), Good);
    }
    // Starts at a real policy, so the 0 expected after a rejection must have been written by the
    // lookup.
    SecurityPolicy_t policy = SecurityPolicyBasic256;
    EXPECT_EQ(ServerConfiguration_t::GetSecurityPolicyFromUri(uri, policy).Value(), c.expected.Value());
    EXPECT_EQ(static_cast<uint32_t>(policy), c.policy);
    EXPECT_EQ(recorder.CountReports(BadSecurityPolicyRejected), c.expected.IsBad() ? 1u : 0u);
  }
}

}  // namespace
}  // namespace config_test
