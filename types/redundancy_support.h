#ifndef TRAVO_TYPES_REDUNDANCY_SUPPORT_H
#define TRAVO_TYPES_REDUNDANCY_SUPPORT_H

#include <cstdint>

#include "types/enumeration_value.h"

namespace travo {

// The redundancy a server offers.
class RedundancySupport_t : public EnumerationValue_t<RedundancySupport_t> {
public:
  enum Enum_t : int32_t {
    None = 0,
    Cold = 1,
    Warm = 2,
    Hot = 3,
    Transparent = 4,
    HotAndMirrored = 5
  };

  static constexpr uint32_t kTypeId = 851;
  static constexpr const char* kCopyFromName = "travo::RedundancySupport_t::CopyFrom";
  static constexpr const char* kWriteIntToValueName = "travo::RedundancySupport_t::WriteIntToValue";
  static constexpr int32_t kDefault = None;
  static constexpr int32_t kWriteMax = 5;
  static constexpr int32_t kInvalid = -1;
  static constexpr int32_t kCopyMax = 6;
  static constexpr bool kReportsCopyFailure = true;
  static constexpr int32_t kGreaterGuardMax = 6;

  RedundancySupport_t() {}
  explicit RedundancySupport_t(int32_t value) : EnumerationValue_t(value) {}
  ~RedundancySupport_t() override {}
};

}  // namespace travo

#endif
