/*
 * Answers which published URIs and algorithm kinds belong to a security policy, out of one
 * constant table. The policy lookups go through Row, which falls back to a placeholder row, so a
 * getter reads its field without checking whether the policy exists. Token policy names come from
 * a separate switch keyed by encoding id.
 */
#include "core/security_policy_table.h"

#include "core/security_policy.h"

namespace travo {

namespace {

struct PolicyRow_t {
  uint32_t policy;
  const char* uri;
  const char* keyWrapUri;
  const char* signatureUri;
  // Each kind restates the URI beside it as a number, so the two must change together: kRsaSha1
  // goes with 1, kRsaSha256 with 2.
  uint32_t signatureKind;
  uint32_t keyWrapKind;
};

const char kRsa15[] = "http://www.w3.org/2001/04/xmlenc#rsa-1_5";
const char kRsaOaep[] = "http://www.w3.org/2001/04/xmlenc#rsa-oaep";
const char kRsaSha1[] = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
const char kRsaSha256[] = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";

const PolicyRow_t kPolicies[] = {
    {SecurityPolicyNone, "http://opcfoundation.org/UA/SecurityPolicy#None", "", nullptr, 0, 0},
    {SecurityPolicyBasic128Rsa15, "http://opcfoundation.org/UA/SecurityPolicy#Basic128Rsa15", kRsa15, kRsaSha1, 1, 1},
    {SecurityPolicyBasic256, "http://opcfoundation.org/UA/SecurityPolicy#Basic256", kRsaOaep, kRsaSha1, 1, 2},
    {SecurityPolicyBasic256Sha256, "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256", kRsaOaep, kRsaSha256,
     2, 2},
};

// Like the None row, it has a null signatureUri but an empty keyWrapUri.
const PolicyRow_t kUnknownPolicy = {0, "", "", nullptr, 0, 0};

const PolicyRow_t& Row(uint32_t policy)
{
  // Matches on the number, not the position: 3 finds Basic256, 9 falls through. Both results have
  // static storage, so the returned reference stays valid.
  for (const PolicyRow_t& row : kPolicies) {
    if (row.policy == policy) return row;
  }
  return kUnknownPolicy;
}

}  // namespace

const char* const SecurityPolicyTable_t::kTransportProfileUri =
    "http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary";

const char* SecurityPolicyTable_t::SecurityPolicyUri(uint32_t policy) { return Row(policy).uri; }

const char* SecurityPolicyTable_t::KeyWrapAlgorithmUri(uint32_t policy) { return Row(policy).keyWrapUri; }

const char* SecurityPolicyTable_t::SignatureAlgorithmUri(uint32_t policy) { return Row(policy).signatureUri; }

uint32_t SecurityPolicyTable_t::SignatureAlgorithmKind(uint32_t policy) { return Row(policy).signatureKind; }

uint32_t SecurityPolicyTable_t::KeyWrapAlgorithmKind(uint32_t policy) { return Row(policy).keyWrapKind; }

const char* SecurityPolicyTable_t::UserTokenPolicyName(uint32_t identityTokenEncodingId)
{
  switch (identityTokenEncodingId) {
    case 321: return "UserTokenPolicyAnonymous";
    case 324: return "UserTokenPolicyUsername";
    case 327: return "UserTokenPolicyCertificate";
    default: return "";
  }
}

}  // namespace travo
