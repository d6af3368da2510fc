#ifndef TRAVO_TYPES_IDENTITY_TOKENS_H
#define TRAVO_TYPES_IDENTITY_TOKENS_H

#include <cstdint>
#include <tuple>

#include "types/byte_string.h"
#include "types/field_descriptors.h"
#include "types/string.h"
#include "types/structure_of.h"

namespace travo {

// A user name with its password. The password is held exactly as the client sent it;
// nothing here decrypts, matches or traces it.
class UsernameIdentityToken_t : public StructureOf_t<UsernameIdentityToken_t> {
public:
  static constexpr uint32_t kTypeId = 322;
  static constexpr uint32_t kEncodingId = 324;
  TRAVO_STRUCTURE_NAMES(UsernameIdentityToken_t)
  TRAVO_VIRTUAL_TYPED_COPY(UsernameIdentityToken_t)

  String_t& PolicyId() { return policyId_; }
  const String_t& PolicyId() const { return policyId_; }
  String_t& UserName() { return userName_; }
  const String_t& UserName() const { return userName_; }
  ByteString_t& Password() { return password_; }
  const ByteString_t& Password() const { return password_; }
  String_t& EncryptionAlgorithm() { return encryptionAlgorithm_; }
  const String_t& EncryptionAlgorithm() const { return encryptionAlgorithm_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&UsernameIdentityToken_t::policyId_), Field(&UsernameIdentityToken_t::userName_),
                           Field(&UsernameIdentityToken_t::password_),
                           Field(&UsernameIdentityToken_t::encryptionAlgorithm_));
  }

private:
  String_t policyId_;
  String_t userName_;
  ByteString_t password_;
  String_t encryptionAlgorithm_;
};

// A user certificate, held unparsed.
class X509IdentityToken_t : public StructureOf_t<X509IdentityToken_t> {
public:
  static constexpr uint32_t kTypeId = 325;
  static constexpr uint32_t kEncodingId = 327;
  TRAVO_STRUCTURE_NAMES(X509IdentityToken_t)
  TRAVO_VIRTUAL_TYPED_COPY(X509IdentityToken_t)

  String_t& PolicyId() { return policyId_; }
  const String_t& PolicyId() const { return policyId_; }
  ByteString_t& CertificateData() { return certificateData_; }
  const ByteString_t& CertificateData() const { return certificateData_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&X509IdentityToken_t::policyId_), Field(&X509IdentityToken_t::certificateData_));
  }

private:
  String_t policyId_;
  ByteString_t certificateData_;
};

// A token issued by an authority the client trusts, held unread. It is decoded only so
// that it is refused for what it is rather than read as no token at all.
class IssuedIdentityToken_t : public StructureOf_t<IssuedIdentityToken_t> {
public:
  static constexpr uint32_t kTypeId = 938;
  static constexpr uint32_t kEncodingId = 940;
  TRAVO_STRUCTURE_NAMES(IssuedIdentityToken_t)
  TRAVO_VIRTUAL_TYPED_COPY(IssuedIdentityToken_t)

  String_t& PolicyId() { return policyId_; }
  const String_t& PolicyId() const { return policyId_; }
  ByteString_t& TokenData() { return tokenData_; }
  const ByteString_t& TokenData() const { return tokenData_; }
  String_t& EncryptionAlgorithm() { return encryptionAlgorithm_; }
  const String_t& EncryptionAlgorithm() const { return encryptionAlgorithm_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&IssuedIdentityToken_t::policyId_), Field(&IssuedIdentityToken_t::tokenData_),
                           Field(&IssuedIdentityToken_t::encryptionAlgorithm_));
  }

private:
  String_t policyId_;
  ByteString_t tokenData_;
  String_t encryptionAlgorithm_;
};

}  // namespace travo

#endif
