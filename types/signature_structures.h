#ifndef TRAVO_TYPES_SIGNATURE_STRUCTURES_H
#define TRAVO_TYPES_SIGNATURE_STRUCTURES_H

#include <cstdint>
#include <tuple>

#include "types/byte_string.h"
#include "types/field_descriptors.h"
#include "types/string.h"
#include "types/structure_of.h"

namespace travo {

// A signature with the algorithm it names. Nothing here computes or checks one.
class SignatureData_t : public StructureOf_t<SignatureData_t> {
public:
  static constexpr uint32_t kTypeId = 456;
  static constexpr uint32_t kEncodingId = 458;
  TRAVO_STRUCTURE_NAMES(SignatureData_t)
  TRAVO_VIRTUAL_TYPED_COPY(SignatureData_t)

  String_t& Algorithm() { return algorithm_; }
  const String_t& Algorithm() const { return algorithm_; }
  ByteString_t& Signature() { return signature_; }
  const ByteString_t& Signature() const { return signature_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&SignatureData_t::algorithm_), Field(&SignatureData_t::signature_));
  }

private:
  String_t algorithm_;
  ByteString_t signature_;
};

// A software certificate with its signature, held unparsed.
class SignedSoftwareCertificate_t : public StructureOf_t<SignedSoftwareCertificate_t> {
public:
  static constexpr uint32_t kTypeId = 344;
  static constexpr uint32_t kEncodingId = 346;
  TRAVO_STRUCTURE_NAMES(SignedSoftwareCertificate_t)

  ByteString_t& CertificateData() { return certificateData_; }
  const ByteString_t& CertificateData() const { return certificateData_; }
  ByteString_t& Signature() { return signature_; }
  const ByteString_t& Signature() const { return signature_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&SignedSoftwareCertificate_t::certificateData_),
                           Field(&SignedSoftwareCertificate_t::signature_));
  }

private:
  ByteString_t certificateData_;
  ByteString_t signature_;
};

}  // namespace travo

#endif
