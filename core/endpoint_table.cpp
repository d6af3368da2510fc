/*
 * Keeps one bit set of accepted user tokens for each of seven endpoints, and opens, narrows or
 * closes endpoints by changing those bits. SelectEntry turns a security policy and message mode
 * into an index, and SelectTokenBit turns a token type and its policy into a bit. The public
 * operations combine the two and touch masks_ after the checks have passed, so a refused call
 * leaves the table as it was.
 */
#include "core/endpoint_table.h"

namespace travo {

// Computes the index from the layout: None is 0, and each other policy has two neighbouring
// entries, Sign first. Basic256 with Sign gives 3, with SignAndEncrypt 4. On refusal entry is not
// written, so callers must test the status before indexing with it.
Status_t EndpointTable_t::SelectEntry(SecurityPolicy_t policy, uint32_t mode, uint32_t& entry)
{
  // Policy None is only ever offered without message security, the others only with it.
  if (policy == SecurityPolicyNone) {
    if (mode != security_mode::None) return BadInvalidArgument;
    entry = kNoneEntry;
    return Good;
  }
  // The odd index of the policy's Sign entry. A policy outside the four known ones is refused
  // here, before the mode is looked at.
  uint32_t first = 0;
  switch (policy) {
    case SecurityPolicyBasic128Rsa15: first = 1; break;
    case SecurityPolicyBasic256: first = 3; break;
    case SecurityPolicyBasic256Sha256: first = 5; break;
    default: return BadInvalidArgument;
  }
  if (mode == security_mode::Sign) {
    entry = first;
  } else if (mode == security_mode::SignAndEncrypt) {
    entry = first + 1;
  } else {
    // Reached for mode None with a real policy, and for unknown mode values.
    return BadInvalidArgument;
  }
  return Good;
}

// Refusals here are identity token statuses, whereas SelectEntry answers BadInvalidArgument, so a
// caller can tell a bad token from a bad endpoint. The bit is written just when the result is
// Good.
Status_t EndpointTable_t::SelectTokenBit(uint32_t tokenType, SecurityPolicy_t tokenPolicy, bool forAdding,
                                         uint64_t& bit)
{
  switch (tokenType) {
    case user_token_type::Anonymous:
      // An anonymous token has nothing to protect, so a policy other than None makes the request
      // invalid.
      if (tokenPolicy != SecurityPolicyNone) return BadIdentityTokenInvalid;
      bit = user_token_bit::Anonymous;
      return Good;
    case user_token_type::UserName:
      switch (tokenPolicy) {
        case SecurityPolicyNone: bit = user_token_bit::UserNameNone; return Good;
        case SecurityPolicyBasic128Rsa15: bit = user_token_bit::UserNameBasic128Rsa15; return Good;
        case SecurityPolicyBasic256: bit = user_token_bit::UserNameBasic256; return Good;
        case SecurityPolicyBasic256Sha256: bit = user_token_bit::UserNameBasic256Sha256; return Good;
        default: return BadIdentityTokenInvalid;
      }
    case user_token_type::Certificate:
      switch (tokenPolicy) {
        case SecurityPolicyNone:
          // A certificate token needs a policy to prove possession of its key.
          if (forAdding) return BadNotSupported;
          // Reached when removing. Adding cannot set this bit, yet asking for its removal still
          // succeeds.
          bit = user_token_bit::CertificateNone;
          return Good;
        case SecurityPolicyBasic128Rsa15: bit = user_token_bit::CertificateBasic128Rsa15; return Good;
        case SecurityPolicyBasic256: bit = user_token_bit::CertificateBasic256; return Good;
        case SecurityPolicyBasic256Sha256: bit = user_token_bit::CertificateBasic256Sha256; return Good;
        default: return BadIdentityTokenInvalid;
      }
    case user_token_type::IssuedToken:
      // Issued tokens are a known type that is not accepted, hence Rejected instead of the Invalid
      // given for unknown types.
      return BadIdentityTokenRejected;
    default:
      return BadIdentityTokenInvalid;
  }
}

Status_t EndpointTable_t::AddUserTokenPolicy(SecurityPolicy_t policy, uint32_t mode, uint32_t tokenType,
                                             SecurityPolicy_t tokenPolicy)
{
  // A token may not be protected by a policy of another generation than its channel's.
  bool olderChannelPolicy =
      policy == SecurityPolicyNone || policy == SecurityPolicyBasic128Rsa15 || policy == SecurityPolicyBasic256;
  // Token policy None passes both checks, whatever the channel's policy. An unknown channel policy
  // passes too and is refused by SelectEntry.
  if (olderChannelPolicy && tokenPolicy == SecurityPolicyBasic256Sha256) return BadInvalidArgument;
  if (policy == SecurityPolicyBasic256Sha256 &&
      (tokenPolicy == SecurityPolicyBasic128Rsa15 || tokenPolicy == SecurityPolicyBasic256)) {
    return BadInvalidArgument;
  }
  uint32_t entry = 0;
  Status_t status = SelectEntry(policy, mode, entry);
  if (status.IsBad()) return status;
  uint64_t bit = 0;
  status = SelectTokenBit(tokenType, tokenPolicy, true, bit);
  if (status.IsBad()) return status;
  // The first bit set opens the endpoint, and adding the same token again changes nothing. For
  // example, a user name token under Basic256 on a Basic256 endpoint with Sign sets 0x8 in entry
  // 3.
  masks_[entry] |= bit;
  return Good;
}

Status_t EndpointTable_t::RemoveUserTokenPolicy(SecurityPolicy_t policy, uint32_t mode, uint32_t tokenType,
                                                SecurityPolicy_t tokenPolicy)
{
  uint32_t entry = 0;
  Status_t status = SelectEntry(policy, mode, entry);
  if (status.IsBad()) return status;
  uint64_t bit = 0;
  status = SelectTokenBit(tokenType, tokenPolicy, false, bit);
  if (status.IsBad()) return status;
  // Clears this one bit and keeps the others: 0x9 without 0x8 leaves 0x1, and the endpoint stays
  // open for anonymous users.
  masks_[entry] &= ~bit;
  return Good;
}

Status_t EndpointTable_t::CloseEndpoint(SecurityPolicy_t policy, uint32_t mode)
{
  uint32_t entry = 0;
  Status_t status = SelectEntry(policy, mode, entry);
  if (status.IsBad()) return status;
  masks_[entry] = 0;
  return Good;
}

// Closes the endpoints of one message mode across the policies.
Status_t EndpointTable_t::CloseEndpoints(uint32_t mode)
{
  switch (mode) {
    case security_mode::None:
      masks_[kNoneEntry] = 0;
      return Good;
    case security_mode::Sign:
    case security_mode::SignAndEncrypt: {
      // Sign entries are the odd indexes and SignAndEncrypt the even ones from 2, so steps of two
      // visit 1, 3, 5 or 2, 4, 6. Starting at 2 leaves the None entry alone.
      uint32_t offset = mode == security_mode::Sign ? 1 : 2;
      for (uint32_t entry = offset; entry < kEntryCount; entry += 2) masks_[entry] = 0;
      return Good;
    }
    default:
      return BadInvalidArgument;
  }
}

Status_t EndpointTable_t::CloseEndpoints(SecurityPolicy_t policy)
{
  // None has a single entry and is refused with Sign, so it cannot take the path below.
  if (policy == SecurityPolicyNone) return CloseEndpoint(policy, security_mode::None);
  uint32_t entry = 0;
  Status_t status = SelectEntry(policy, security_mode::Sign, entry);
  if (status.IsBad()) return status;
  masks_[entry] = 0;
  // The Sign entry is at most 5, so its SignAndEncrypt neighbour stays within the seven entries.
  masks_[entry + 1] = 0;
  return Good;
}

void EndpointTable_t::CloseAllEndpoints()
{
  for (uint32_t entry = 0; entry < kEntryCount; ++entry) masks_[entry] = 0;
}

bool EndpointTable_t::IsEndpointOpen(SecurityPolicy_t policy, uint32_t mode) const
{
  uint32_t entry = 0;
  // A pair that is not offered counts as closed and gives no error.
  if (SelectEntry(policy, mode, entry).IsBad()) return false;
  return masks_[entry] != 0;
}

bool EndpointTable_t::IsSecurityPolicyOpen(SecurityPolicy_t policy) const
{
  if (policy == SecurityPolicyNone) return IsEndpointOpen(policy, security_mode::None);
  return IsEndpointOpen(policy, security_mode::Sign) || IsEndpointOpen(policy, security_mode::SignAndEncrypt);
}

// Compares the token sets themselves: two tables with the same endpoints open still differ if one
// entry holds 0x1 and the other 0x3.
bool EndpointTable_t::operator==(const EndpointTable_t& other) const
{
  for (uint32_t entry = 0; entry < kEntryCount; ++entry) {
    if (masks_[entry] != other.masks_[entry]) return false;
  }
  return true;
}

}  // namespace travo
