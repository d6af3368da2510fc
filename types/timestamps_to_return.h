#ifndef TRAVO_TYPES_TIMESTAMPS_TO_RETURN_H
#define TRAVO_TYPES_TIMESTAMPS_TO_RETURN_H

#include <cstdint>

#include "types/enumeration_value.h"

namespace travo {

// Which timestamps a read returns. A number outside the members reads as Invalid,
// which the service refuses; an Invalid value is never copied.
class TimestampsToReturn_t : public EnumerationValue_t<TimestampsToReturn_t> {
public:
  enum Enum_t : int32_t {
    Source = 0,
    Server = 1,
    Both = 2,
    Neither = 3,
    Invalid = 4
  };

  static constexpr uint32_t kTypeId = 625;
  static constexpr const char* kCopyFromName = "travo::TimestampsToReturn_t::CopyFrom";
  static constexpr const char* kWriteIntToValueName = "travo::TimestampsToReturn_t::WriteIntToValue";
  static constexpr int32_t kDefault = Neither;
  static constexpr int32_t kWriteMax = 3;
  static constexpr int32_t kInvalid = 4;
  static constexpr int32_t kCopyMax = 3;
  static constexpr bool kReportsCopyFailure = false;
  static constexpr int32_t kGreaterGuardMax = -1;

  TimestampsToReturn_t() {}
  explicit TimestampsToReturn_t(int32_t value) : EnumerationValue_t(value) {}
  ~TimestampsToReturn_t() override {}
};

}  // namespace travo

#endif
