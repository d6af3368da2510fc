#ifndef TRAVO_TYPES_MESSAGE_SECURITY_MODE_H
#define TRAVO_TYPES_MESSAGE_SECURITY_MODE_H

#include <cstdint>

#include "types/enumeration_value.h"

namespace travo {

// How the messages of a channel are protected.
class MessageSecurityMode_t : public EnumerationValue_t<MessageSecurityMode_t> {
public:
  enum Enum_t : int32_t {
    Invalid = 0,
    None = 1,
    Sign = 2,
    SignAndEncrypt = 3
  };

  static constexpr uint32_t kTypeId = 302;
  static constexpr const char* kCopyFromName = "travo::MessageSecurityMode_t::CopyFrom";
  static constexpr const char* kWriteIntToValueName = "travo::MessageSecurityMode_t::WriteIntToValue";
  static constexpr int32_t kDefault = Invalid;
  static constexpr int32_t kWriteMax = 3;
  static constexpr int32_t kInvalid = -1;
  static constexpr int32_t kCopyMax = 4;
  static constexpr bool kReportsCopyFailure = false;
  static constexpr int32_t kGreaterGuardMax = -1;

  MessageSecurityMode_t() {}
  explicit MessageSecurityMode_t(int32_t value) : EnumerationValue_t(value) {}
  ~MessageSecurityMode_t() override {}
};

}  // namespace travo

#endif
