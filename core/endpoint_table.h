#ifndef TRAVO_CORE_ENDPOINT_TABLE_H
#define TRAVO_CORE_ENDPOINT_TABLE_H

#include <cstdint>

#include "core/security_policy.h"
#include "runtime/status.h"

namespace travo {

// The accepted user tokens of an endpoint, one bit per token type and the policy that
// protects the token.
namespace user_token_bit {
constexpr uint64_t Anonymous = 0x1;
constexpr uint64_t UserNameNone = 0x2;
constexpr uint64_t UserNameBasic128Rsa15 = 0x4;
constexpr uint64_t UserNameBasic256 = 0x8;
constexpr uint64_t UserNameBasic256Sha256 = 0x10;
constexpr uint64_t CertificateNone = 0x20;
constexpr uint64_t CertificateBasic128Rsa15 = 0x40;
constexpr uint64_t CertificateBasic256 = 0x80;
constexpr uint64_t CertificateBasic256Sha256 = 0x100;
}  // namespace user_token_bit

// For every pair of security policy and message security mode the server offers, the
// set of user tokens the endpoint accepts; an endpoint is open while its set is not
// empty. Entries in order: (None, None), then Sign and SignAndEncrypt of
// Basic128Rsa15, Basic256 and Basic256Sha256.
//
// A plain value: the configuration guards it with its lock and hands out copies. The
// operations return their refusals unreported; the configuration reports them under
// the name of the operation the application called.
class EndpointTable_t {
public:
  static constexpr uint32_t kEntryCount = 7;
  static constexpr uint32_t kNoneEntry = 0;

  EndpointTable_t() : masks_{} {}

  // Entries are numbered from 0 here; another index answers 0.
  uint64_t Mask(uint32_t entry) const { return entry < kEntryCount ? masks_[entry] : 0; }

  Status_t AddUserTokenPolicy(SecurityPolicy_t policy, uint32_t mode, uint32_t tokenType,
                              SecurityPolicy_t tokenPolicy);
  // Removing a token that is not there is Good; an entry that loses its last token closes.
  Status_t RemoveUserTokenPolicy(SecurityPolicy_t policy, uint32_t mode, uint32_t tokenType,
                                 SecurityPolicy_t tokenPolicy);
  Status_t CloseEndpoint(SecurityPolicy_t policy, uint32_t mode);
  Status_t CloseEndpoints(uint32_t mode);
  Status_t CloseEndpoints(SecurityPolicy_t policy);
  void CloseAllEndpoints();
  bool IsEndpointOpen(SecurityPolicy_t policy, uint32_t mode) const;
  bool IsSecurityPolicyOpen(SecurityPolicy_t policy) const;

  // The entry of a policy and mode; BadInvalidArgument for a pair the server does not offer.
  static Status_t SelectEntry(SecurityPolicy_t policy, uint32_t mode, uint32_t& entry);

  bool operator==(const EndpointTable_t& other) const;

private:
  // forAdding refuses a certificate token without token security, which can be removed
  // but never added.
  static Status_t SelectTokenBit(uint32_t tokenType, SecurityPolicy_t tokenPolicy, bool forAdding, uint64_t& bit);

  uint64_t masks_[kEntryCount];
};

}  // namespace travo

#endif
