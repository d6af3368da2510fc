#ifndef TRAVO_TYPES_BROWSE_DIRECTION_H
#define TRAVO_TYPES_BROWSE_DIRECTION_H

#include <cstdint>

#include "types/enumeration_value.h"

namespace travo {

// Which references a browse follows. A number outside the members reads as Invalid,
// which the browse answers with its own error.
class BrowseDirection_t : public EnumerationValue_t<BrowseDirection_t> {
public:
  enum Enum_t : int32_t {
    Forward = 0,
    Inverse = 1,
    Both = 2,
    Invalid = 3
  };

  static constexpr uint32_t kTypeId = 510;
  static constexpr const char* kCopyFromName = "travo::BrowseDirection_t::CopyFrom";
  static constexpr const char* kWriteIntToValueName = "travo::BrowseDirection_t::WriteIntToValue";
  static constexpr int32_t kDefault = Forward;
  static constexpr int32_t kWriteMax = 3;
  static constexpr int32_t kInvalid = 3;
  static constexpr int32_t kCopyMax = 4;
  static constexpr bool kReportsCopyFailure = false;
  static constexpr int32_t kGreaterGuardMax = 4;

  BrowseDirection_t() {}
  explicit BrowseDirection_t(int32_t value) : EnumerationValue_t(value) {}
  ~BrowseDirection_t() override {}
};

}  // namespace travo

#endif
