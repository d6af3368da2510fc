#ifndef TRAVO_CORE_SECURITY_POLICY_TABLE_H
#define TRAVO_CORE_SECURITY_POLICY_TABLE_H

#include <cstdint>

namespace travo {

// The published identifiers that go with each security policy: its OPC UA URI and the
// XML Encryption and XML Signature algorithms it names. Constant tables only, so every
// lookup is safe on any thread. A number that is no policy gets the None row's "no
// algorithm" answers and an empty URI.
class SecurityPolicyTable_t {
public:
  // The transport profile of UA TCP with UA Secure Conversation and the UA binary encoding.
  static const char* const kTransportProfileUri;

  static const char* SecurityPolicyUri(uint32_t policy);
  // The algorithm that wraps a user-name token's secret; an empty text for policy None.
  static const char* KeyWrapAlgorithmUri(uint32_t policy);
  // Null where the policy signs nothing.
  static const char* SignatureAlgorithmUri(uint32_t policy);
  // 0 none, 1 RSA with SHA-1, 2 RSA with SHA-256.
  static uint32_t SignatureAlgorithmKind(uint32_t policy);
  // 0 none, 1 RSA PKCS #1 v1.5, 2 RSA-OAEP.
  static uint32_t KeyWrapAlgorithmKind(uint32_t policy);
  // The name of the token policy that goes with an identity token's encoding id; empty
  // for any other id.
  static const char* UserTokenPolicyName(uint32_t identityTokenEncodingId);
};

}  // namespace travo

#endif
