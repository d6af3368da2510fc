#ifndef TRAVO_TYPES_ANONYMOUS_IDENTITY_TOKEN_H
#define TRAVO_TYPES_ANONYMOUS_IDENTITY_TOKEN_H

#include <cstdint>
#include <tuple>

#include "types/field_descriptors.h"
#include "types/string.h"
#include "types/structure_of.h"

namespace travo {

// The identity of a client that activates a session without a user: only the user
// token policy it follows.
class AnonymousIdentityToken_t : public StructureOf_t<AnonymousIdentityToken_t> {
public:
  static constexpr uint32_t kTypeId = 319;
  static constexpr uint32_t kEncodingId = 321;
  TRAVO_STRUCTURE_NAMES(AnonymousIdentityToken_t)
  TRAVO_VIRTUAL_TYPED_COPY(AnonymousIdentityToken_t)

  String_t& PolicyId() { return policyId_; }
  const String_t& PolicyId() const { return policyId_; }

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(Field(&AnonymousIdentityToken_t::policyId_));
  }

private:
  String_t policyId_;
};

}  // namespace travo

#endif
