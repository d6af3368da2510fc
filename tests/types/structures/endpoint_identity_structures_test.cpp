#include <gtest/gtest.h>

#include "tests/support/trace_recorder.h"
#include "tests/types/structures/structure_samples.h"

using namespace travo;
using namespace structures_test;

TEST(ChannelSecurityTokenTest, LifetimeIsSigned)
{
  ChannelSecurityToken_t token;
  Bytes_t body = Concat({UInt32Bytes(1), UInt32Bytes(2), FromHex("00 00 00 00 00 00 00 00"), FromHex("FF FF FF FF")});
  ASSERT_TRUE(DecodeFrom(body, token).IsGood());
  EXPECT_EQ(token.RevisedLifetime().Value(), -1);
  ChannelSecurityToken_t zero;
  zero.ChannelId() = 2u;
  zero.TokenId() = 3u;
  zero.CreatedAt() = int64_t(1);
  EXPECT_FALSE(token > zero);  // -1 orders below 0
}

TEST(EndpointDescriptionTest, SecurityModeOutsideTheMembersFailsAfterTheFieldsBeforeIt)
{
  const char* kModes[] = {"04 00 00 00", "FF FF FF FF"};
  for (const char* mode : kModes) {
    SCOPED_TRACE(mode);
    travo_test::TraceRecorder_t recorder;
    EndpointDescription_t source;
    Fill(source);
    Bytes_t body = Body(source);
    EndpointDescription_t decoded;
    // The mode follows EndpointUrl, the whole Server description and the certificate.
    AppDescription_t server;
    Fill(server);
    size_t modeAt = StringBytes("opc.tcp://localhost:55000").size() + Body(server).size() + 5;
    Bytes_t bad(body.begin(), body.end());
    Bytes_t modeBytes = FromHex(mode);
    std::copy(modeBytes.begin(), modeBytes.end(), bad.begin() + modeAt);
    EXPECT_EQ(DecodeFrom(bad, decoded), BadDecodingError);
    EXPECT_TRUE(decoded.EndpointUrl() == source.EndpointUrl());
    EXPECT_TRUE(decoded.Server() == source.Server());
    EXPECT_TRUE(decoded.ServerCertificate() == source.ServerCertificate());
    EXPECT_EQ(decoded.SecurityMode().Value(), 0);
    EXPECT_TRUE(decoded.SecurityPolicyUri().IsNull());
    EXPECT_EQ(recorder.CountReports(BadDecodingError), 1u);
  }
}

TEST(EndpointDescriptionTest, SecurityLevelIsOneByteAndPoliciesFollowTheirCount)
{
  EndpointDescription_t endpoint;
  endpoint.SecurityLevel() = uint8_t(255);
  Bytes_t body = Body(endpoint);
  EXPECT_EQ(body.back(), 0xFF);

  IntrusivePtr_t<UserTokenPolicy_t> a = New<UserTokenPolicy_t>();
  IntrusivePtr_t<UserTokenPolicy_t> b = New<UserTokenPolicy_t>();
  IntrusivePtr_t<UserTokenPolicy_t> c = New<UserTokenPolicy_t>();
  Fill(*b);
  FillArray(endpoint.UserIdentityTokens(), {a, b, c});
  Bytes_t withPolicies = Body(endpoint);
  UserTokenPolicy_t plain;
  size_t policies = 4 + 2 * Body(plain).size() + Body(*b).size();
  EXPECT_EQ(withPolicies.size(), body.size() - 4 + policies);
  EndpointDescription_t decoded;
  ASSERT_TRUE(DecodeFrom(withPolicies, decoded).IsGood());
  EXPECT_EQ(decoded.UserIdentityTokens().Count(), 3u);
  EXPECT_TRUE(decoded == endpoint);
}

TEST(UserTokenPolicyTest, TokenTypeOutsideTheMembersFails)
{
  UserTokenPolicy_t policy;
  Bytes_t body = Concat({kNullString, UInt32Bytes(4), kNullString, kNullString, kNullString});
  EXPECT_EQ(DecodeFrom(body, policy), BadDecodingError);
}

TEST(UsernameIdentityTokenTest, ThePasswordTakesPartInComparison)
{
  UsernameIdentityToken_t a;
  UsernameIdentityToken_t b;
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a > b);
  Fill(a);
  Fill(b);
  EXPECT_TRUE(a == b);
  ASSERT_TRUE(b.Password().CopyFrom(reinterpret_cast<const uint8_t*>("other"), 5).IsGood());
  EXPECT_FALSE(a == b);
}

TEST(UsernameIdentityTokenTest, EmptyPolicyIdIsTheNullString)
{
  UsernameIdentityToken_t token;
  Bytes_t body = Concat({UInt32Bytes(0), kNullString, kNullString, kNullString});
  ASSERT_TRUE(DecodeFrom(body, token).IsGood());
  EXPECT_TRUE(token.PolicyId().IsNull());
  EXPECT_TRUE(token == UsernameIdentityToken_t());
}

TEST(IdentityTokenTest, TokensOfDifferentClassesNeverCompare)
{
  travo_test::TraceRecorder_t recorder;
  UsernameIdentityToken_t user;
  X509IdentityToken_t certificate;
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(user) == certificate);
  EXPECT_FALSE(static_cast<const BaseDataType_t&>(user) > certificate);
  EXPECT_EQ(user.CopyFrom(static_cast<const BaseDataType_t&>(certificate)), BadTypeMismatch);
  EXPECT_EQ(recorder.CountReports(BadTypeMismatch), 1u);
}

// The typed copy of an identity token is virtual, so a copy through the base class
// reaches the derived class's own.
TEST(IdentityTokenTest, TypedCopyIsVirtual)
{
  UsernameIdentityToken_t source;
  Fill(source);
  UsernameIdentityToken_t target;
  Status_t (UsernameIdentityToken_t::*copy)(const UsernameIdentityToken_t&) = &UsernameIdentityToken_t::CopyFrom;
  ASSERT_TRUE((target.*copy)(source).IsGood());
  EXPECT_TRUE(target == source);
}

TEST(SignatureDataTest, GreaterNeedsBothFieldsGreater)
{
  SignatureData_t a;
  SignatureData_t b;
  SetText(a.Algorithm(), "b");
  SetText(b.Algorithm(), "a");
  ASSERT_TRUE(a.Signature().CopyFrom(reinterpret_cast<const uint8_t*>("\x01"), 1).IsGood());
  ASSERT_TRUE(b.Signature().CopyFrom(reinterpret_cast<const uint8_t*>("\x01"), 1).IsGood());
  EXPECT_FALSE(a > b);
  ASSERT_TRUE(a.Signature().CopyFrom(reinterpret_cast<const uint8_t*>("\x02"), 1).IsGood());
  EXPECT_TRUE(a > b);
}
