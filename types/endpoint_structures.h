#ifndef TRAVO_TYPES_ENDPOINT_STRUCTURES_H
#define TRAVO_TYPES_ENDPOINT_STRUCTURES_H

#include <cstdint>
#include <tuple>

#include "types/app_description.h"
#include "types/array_ua.h"
#include "types/byte_string.h"
#include "types/field_descriptors.h"
#include "types/message_security_mode.h"
#include "types/numbers.h"
#include "types/string.h"
#include "types/structure_of.h"
#include "types/user_identity_token_type.h"

namespace travo {

// One kind of user identity an endpoint accepts. Policy ids and URIs are carried as
// they are; a policy URI the server does not know decodes like any other.
class UserTokenPolicy_t : public StructureOf_t<UserTokenPolicy_t> {
public:
  static constexpr uint32_t kTypeId = 304;
  static constexpr uint32_t kEncodingId = 306;
  TRAVO_STRUCTURE_NAMES(UserTokenPolicy_t)

  String_t& PolicyId() { return policyId_; }
  const String_t& PolicyId() const { return policyId_; }
  UserIdentityTokenType_t& TokenType() { return tokenType_; }
  const UserIdentityTokenType_t& TokenType() const { return tokenType_; }
  String_t& IssuedTokenType() { return issuedTokenType_; }
  const String_t& IssuedTokenType() const { return issuedTokenType_; }
  String_t& IssuerEndpointUrl() { return issuerEndpointUrl_; }
  const String_t& IssuerEndpointUrl() const { return issuerEndpointUrl_; }
  String_t& SecurityPolicyUri() { return securityPolicyUri_; }
  const String_t& SecurityPolicyUri() const { return securityPolicyUri_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&UserTokenPolicy_t::policyId_), Field(&UserTokenPolicy_t::tokenType_),
                           Field(&UserTokenPolicy_t::issuedTokenType_), Field(&UserTokenPolicy_t::issuerEndpointUrl_),
                           Field(&UserTokenPolicy_t::securityPolicyUri_));
  }

private:
  String_t policyId_;
  UserIdentityTokenType_t tokenType_;
  String_t issuedTokenType_;
  String_t issuerEndpointUrl_;
  String_t securityPolicyUri_;
};

// One endpoint of the server, as discovery and session creation describe it.
class EndpointDescription_t : public StructureOf_t<EndpointDescription_t> {
public:
  static constexpr uint32_t kTypeId = 312;
  static constexpr uint32_t kEncodingId = 314;
  TRAVO_STRUCTURE_NAMES(EndpointDescription_t)

  String_t& EndpointUrl() { return endpointUrl_; }
  const String_t& EndpointUrl() const { return endpointUrl_; }
  AppDescription_t& Server() { return server_; }
  const AppDescription_t& Server() const { return server_; }
  ByteString_t& ServerCertificate() { return serverCertificate_; }
  const ByteString_t& ServerCertificate() const { return serverCertificate_; }
  MessageSecurityMode_t& SecurityMode() { return securityMode_; }
  const MessageSecurityMode_t& SecurityMode() const { return securityMode_; }
  String_t& SecurityPolicyUri() { return securityPolicyUri_; }
  const String_t& SecurityPolicyUri() const { return securityPolicyUri_; }
  ArrayUA_t<UserTokenPolicy_t>& UserIdentityTokens() { return userIdentityTokens_; }
  const ArrayUA_t<UserTokenPolicy_t>& UserIdentityTokens() const { return userIdentityTokens_; }
  String_t& TransportProfileUri() { return transportProfileUri_; }
  const String_t& TransportProfileUri() const { return transportProfileUri_; }
  Byte_t& SecurityLevel() { return securityLevel_; }
  const Byte_t& SecurityLevel() const { return securityLevel_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&EndpointDescription_t::endpointUrl_), Field(&EndpointDescription_t::server_),
                           Field(&EndpointDescription_t::serverCertificate_),
                           Field(&EndpointDescription_t::securityMode_),
                           Field(&EndpointDescription_t::securityPolicyUri_),
                           Field(&EndpointDescription_t::userIdentityTokens_),
                           Field(&EndpointDescription_t::transportProfileUri_),
                           Field(&EndpointDescription_t::securityLevel_));
  }

private:
  String_t endpointUrl_;
  AppDescription_t server_;
  ByteString_t serverCertificate_;
  MessageSecurityMode_t securityMode_;
  String_t securityPolicyUri_;
  ArrayUA_t<UserTokenPolicy_t> userIdentityTokens_;
  String_t transportProfileUri_;
  Byte_t securityLevel_;
};

}  // namespace travo

#endif
