#ifndef TRAVO_TYPES_USER_IDENTITY_TOKEN_TYPE_H
#define TRAVO_TYPES_USER_IDENTITY_TOKEN_TYPE_H

#include <cstdint>

#include "types/enumeration_value.h"

namespace travo {

// The kind of identity a user token policy accepts.
class UserIdentityTokenType_t : public EnumerationValue_t<UserIdentityTokenType_t> {
public:
  enum Enum_t : int32_t {
    Anonymous = 0,
    UserName = 1,
    Certificate = 2,
    IssuedToken = 3
  };

  static constexpr uint32_t kTypeId = 316;
  static constexpr const char* kCopyFromName = "travo::UserIdentityTokenType_t::CopyFrom";
  static constexpr const char* kWriteIntToValueName = "travo::UserIdentityTokenType_t::WriteIntToValue";
  static constexpr int32_t kDefault = Anonymous;
  static constexpr int32_t kWriteMax = 3;
  static constexpr int32_t kInvalid = -1;
  static constexpr int32_t kCopyMax = 4;
  static constexpr bool kReportsCopyFailure = false;
  static constexpr int32_t kGreaterGuardMax = -1;

  UserIdentityTokenType_t() {}
  explicit UserIdentityTokenType_t(int32_t value) : EnumerationValue_t(value) {}
  ~UserIdentityTokenType_t() override {}
};

}  // namespace travo

#endif
