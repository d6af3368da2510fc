/*
 * Decides which user a session acts for, from the identity token a client sends.
 * ProcessIdentityToken gets the mask of token policies offered for the channel's security, picks a
 * branch by the body's encoding id and refuses a policy that shares no bit with the mask. The
 * branch then asks the configured provider for the user's permissions; a user name token has its
 * password decoded first. The session needs its configuration and its identifier before this runs,
 * as the provider is called with the session id.
 */
#include "core/endpoint_table.h"
#include "core/i_user_permissions_provider.h"
#include "core/security_policy.h"
#include "core/server_configuration.h"
#include "runtime/trace.h"
#include "session/parse_decimal.h"
#include "session/session.h"
#include "types/anonymous_identity_token.h"
#include "types/extensible_parameter.h"
#include "types/identity_tokens.h"

namespace travo {

namespace {

// No structure has encoding id 0: it stands for a token without a body.
constexpr uint32_t kNoTokenEncodingId = 0;
constexpr uint32_t kAnonymousTokenEncodingId = 321;
constexpr uint32_t kUserNameTokenEncodingId = 324;

// Overwrites the bytes of a secret before its storage is given back, so that a
// password outlives its check nowhere in memory.
void Wipe(ByteString_t& bytes)
{
  // The writes go through a volatile pointer because a compiler may otherwise drop stores to
  // memory that is not read again. Null data or a length of zero or less writes nothing.
  volatile uint8_t* data = bytes.Data();
  int32_t length = bytes.Length();
  for (int32_t i = 0; data != nullptr && i < length; ++i) data[i] = 0;
}

}  // namespace

// Every failure gives 0, and as ProcessIdentityToken tests a bitwise AND with this mask, 0 admits
// no token at all, not even an anonymous one.
uint64_t Session_t::GetUserTokenMask(uint32_t securityPolicy, uint32_t securityMode)
{
  if (!configuration_.is_set()) return 0;
  uint32_t entry = 0;
  if (EndpointTable_t::SelectEntry(SecurityPolicy_t(securityPolicy), securityMode, entry).IsBad()) return 0;
  return configuration_->GetEndpointTable().Mask(entry);
}

Status_t Session_t::ProcessIdentityToken(const ExtensibleParameter_t& token, uint32_t securityPolicy,
                                         uint32_t securityMode, IntrusivePtr_t<IUserPermissions_t>& permissions)
{
  uint64_t mask = GetUserTokenMask(securityPolicy, securityMode);
  IntrusivePtr_t<const Structure_t> body = token.Payload();
  // A client that sends no token, or one without a body, asks to be anonymous; it names
  // no policy, so the channel's offer alone decides.
  uint32_t encodingId = body.is_set() ? body->EncodingId() : kNoTokenEncodingId;

  Status_t status;
  // The encoding id only picks the branch. Where there is a body, the cast checks the object's
  // real type, so an id that does not fit its class ends in BadTypeMismatch.
  switch (encodingId) {
    case kNoTokenEncodingId:
      if ((mask & user_token_bit::Anonymous) == 0) {
        return TRAVO_REPORT("travo::Session_t::ProcessIdentityToken", BadIdentityTokenInvalid);
      }
      status = ProcessAnonymousToken(AnonymousIdentityToken_t(), permissions);
      break;
    case kAnonymousTokenEncodingId: {
      const AnonymousIdentityToken_t* anonymous = RuntimeCast<const AnonymousIdentityToken_t*>(body.get());
      if (anonymous == nullptr) return TRAVO_REPORT("travo::Session_t::ProcessIdentityToken", BadTypeMismatch);
      if ((ParseDecimalUInt64(anonymous->PolicyId()) & mask) == 0) {
        return TRAVO_REPORT("travo::Session_t::ProcessIdentityToken", BadIdentityTokenInvalid);
      }
      status = ProcessAnonymousToken(*anonymous, permissions);
      break;
    }
    case kUserNameTokenEncodingId: {
      const UsernameIdentityToken_t* user = RuntimeCast<const UsernameIdentityToken_t*>(body.get());
      if (user == nullptr) return TRAVO_REPORT("travo::Session_t::ProcessIdentityToken", BadTypeMismatch);
      // The policy id is a decimal number whose bits are matched against the mask: with a mask of
      // 6, a 2 passes and an 8 is refused. One common bit is enough here, but DecodeUserPassword
      // compares the whole value, so a 10 would pass this test and go on only if it were exactly
      // one of the four user name constants.
      uint64_t bits = ParseDecimalUInt64(user->PolicyId());
      if ((bits & mask) == 0) return TRAVO_REPORT("travo::Session_t::ProcessIdentityToken", BadIdentityTokenInvalid);
      status = ProcessUserNameToken(*user, bits, permissions);
      break;
    }
    default:
      // Certificate and issued tokens would need cryptography this server does not have.
      return TRAVO_REPORT("travo::Session_t::ProcessIdentityToken", BadIdentityTokenInvalid);
  }
  if (status.IsBad()) return status;
  // An application that admits a user owes the user's rights; the session cannot serve
  // anyone without them.
  if (!permissions.is_set()) return TRAVO_REPORT("travo::Session_t::ProcessIdentityToken", BadUnexpectedError);
  return status;
}

Status_t Session_t::ProcessAnonymousToken(const AnonymousIdentityToken_t& token,
                                          IntrusivePtr_t<IUserPermissions_t>& permissions)
{
  if (!configuration_.is_set() || !sessionId_.is_set()) {
    return TRAVO_REPORT("travo::Session_t::ProcessIdentityToken", BadUnexpectedError);
  }
  IntrusivePtr_t<IUserPermissionsProvider_t> provider = configuration_->GetUserPermissionsProvider();
  if (!provider.is_set()) return TRAVO_REPORT("travo::Session_t::ProcessIdentityToken", BadUnexpectedError);
  return provider->GetUserPermissions(sessionId_, token, permissions);
}

// Failures are gathered in status instead of returned at once, so that every path reaches the Wipe
// at the end. An early return added here would leave the plain password in released memory.
Status_t Session_t::ProcessUserNameToken(const UsernameIdentityToken_t& token, uint64_t policyBits,
                                         IntrusivePtr_t<IUserPermissions_t>& permissions)
{
  String_t password;
  Status_t status = DecodeUserPassword(token, policyBits, password);
  if (status.IsGood()) {
    if (!configuration_.is_set() || !sessionId_.is_set()) {
      status = TRAVO_REPORT("travo::Session_t::ProcessUserNameToken", BadUnexpectedError);
    } else {
      IntrusivePtr_t<IUserPermissionsProvider_t> provider = configuration_->GetUserPermissionsProvider();
      if (!provider.is_set()) {
        status = TRAVO_REPORT("travo::Session_t::ProcessUserNameToken", BadUnexpectedError);
      } else {
        status = provider->GetUserPermissions(sessionId_, token.UserName(), password, permissions);
      }
    }
  }
  Wipe(password.Payload());
  return status;
}

Status_t Session_t::DecodeUserPassword(const UsernameIdentityToken_t& token, uint64_t policyBits, String_t& password)
{
  uint32_t policy = 0;
  switch (policyBits) {
    case user_token_bit::UserNameNone: policy = SecurityPolicyNone; break;
    case user_token_bit::UserNameBasic128Rsa15: policy = SecurityPolicyBasic128Rsa15; break;
    case user_token_bit::UserNameBasic256: policy = SecurityPolicyBasic256; break;
    case user_token_bit::UserNameBasic256Sha256: policy = SecurityPolicyBasic256Sha256; break;
    default: return TRAVO_REPORT("travo::Session_t::DecodeUserPassword", BadIdentityTokenInvalid);
  }
  // The algorithm is checked before encrypting policies are turned down, so a wrong algorithm
  // gives BadIdentityTokenInvalid and only a matching one gives BadNotImplemented.
  Status_t status = CheckEncryptionAlgorithm(policy, token.EncryptionAlgorithm());
  if (status.IsBad()) return status;
  // An encrypted password needs the server's private key, which this server does not have.
  if (policy != SecurityPolicyNone) return TRAVO_REPORT("travo::Session_t::DecodeUserPassword", BadNotImplemented);
  // This is a copy: the token keeps its own bytes until WipeUserPassword clears them.
  return password.Payload().CopyFrom(token.Password());
}

Status_t Session_t::CheckEncryptionAlgorithm(uint32_t securityPolicy, const String_t& algorithm)
{
  uint32_t limit = configuration_.is_set() ? configuration_->GetMaxStringLength() : 0;
  // The bound is signed, so a larger limit is cut to INT32_MAX: 3000000000 becomes 2147483647,
  // where a plain cast would give a negative number.
  int32_t bound = limit > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(limit);
  String_t expected;
  Status_t status = expected.CopyFrom(ServerConfiguration_t::GetKeyWrapAlgorithmUri(securityPolicy), bound);
  if (status.IsBad()) return status;
  // A length of zero or less counts as no algorithm, so a null string and an empty one agree when
  // the policy expects none.
  if (expected.Length() <= 0 && algorithm.Length() <= 0) return Status_t();
  if (expected == algorithm) return Status_t();
  return TRAVO_REPORT("travo::Session_t::CheckEncryptionAlgorithm", BadIdentityTokenInvalid);
}

void Session_t::WipeUserPassword(ExtensibleParameter_t& token)
{
  UsernameIdentityToken_t* user = RuntimeCast<UsernameIdentityToken_t*>(token.Payload().get());
  if (user != nullptr) Wipe(user->Password());
}

}  // namespace travo
