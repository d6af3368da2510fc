#ifndef TRAVO_CORE_SECURITY_POLICY_H
#define TRAVO_CORE_SECURITY_POLICY_H

#include <cstdint>

namespace travo {

// The security policies an endpoint or a user token can name. Values outside the four
// arrive from applications and peers as plain numbers and are refused where they matter,
// so the type holds any 32-bit value.
enum SecurityPolicy_t : uint32_t {
  SecurityPolicyNone = 1,
  SecurityPolicyBasic128Rsa15 = 2,
  SecurityPolicyBasic256 = 3,
  SecurityPolicyBasic256Sha256 = 4,
};

// The OPC UA MessageSecurityMode numbers.
namespace security_mode {
constexpr uint32_t None = 1;
constexpr uint32_t Sign = 2;
constexpr uint32_t SignAndEncrypt = 3;
}  // namespace security_mode

// The OPC UA UserTokenType numbers.
namespace user_token_type {
constexpr uint32_t Anonymous = 0;
constexpr uint32_t UserName = 1;
constexpr uint32_t Certificate = 2;
constexpr uint32_t IssuedToken = 3;
}  // namespace user_token_type

}  // namespace travo

#endif
