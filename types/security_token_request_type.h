#ifndef TRAVO_TYPES_SECURITY_TOKEN_REQUEST_TYPE_H
#define TRAVO_TYPES_SECURITY_TOKEN_REQUEST_TYPE_H

#include <cstdint>

#include "types/enumeration_value.h"

namespace travo {

// Whether an OpenSecureChannel asks for a new channel or renews a token.
class SecurityTokenRequestType_t : public EnumerationValue_t<SecurityTokenRequestType_t> {
public:
  enum Enum_t : int32_t {
    Issue = 0,
    Renew = 1
  };

  static constexpr uint32_t kTypeId = 315;
  static constexpr const char* kCopyFromName = "travo::SecurityTokenRequestType_t::CopyFrom";
  static constexpr const char* kWriteIntToValueName = "travo::SecurityTokenRequestType_t::WriteIntToValue";
  static constexpr int32_t kDefault = Issue;
  static constexpr int32_t kWriteMax = 1;
  static constexpr int32_t kInvalid = -1;
  static constexpr int32_t kCopyMax = 1;
  static constexpr bool kReportsCopyFailure = false;
  static constexpr int32_t kGreaterGuardMax = -1;

  SecurityTokenRequestType_t() {}
  explicit SecurityTokenRequestType_t(int32_t value) : EnumerationValue_t(value) {}
  ~SecurityTokenRequestType_t() override {}
};

}  // namespace travo

#endif
