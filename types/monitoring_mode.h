#ifndef TRAVO_TYPES_MONITORING_MODE_H
#define TRAVO_TYPES_MONITORING_MODE_H

#include <cstdint>

#include "types/enumeration_value.h"

namespace travo {

// Whether a monitored item samples, and whether it reports. A number outside the
// members reads as Invalid, which the services refuse for the items that carry it: one
// bad item must not cost the client its channel.
class MonitoringMode_t : public EnumerationValue_t<MonitoringMode_t> {
public:
  enum Enum_t : int32_t {
    Disabled = 0,
    Sampling = 1,
    Reporting = 2,
    Invalid = 3
  };

  static constexpr uint32_t kTypeId = 716;
  static constexpr const char* kCopyFromName = "travo::MonitoringMode_t::CopyFrom";
  static constexpr const char* kWriteIntToValueName = "travo::MonitoringMode_t::WriteIntToValue";
  static constexpr int32_t kDefault = Disabled;
  static constexpr int32_t kWriteMax = 2;
  static constexpr int32_t kInvalid = Invalid;
  static constexpr int32_t kCopyMax = 3;
  static constexpr bool kReportsCopyFailure = false;
  static constexpr int32_t kGreaterGuardMax = -1;

  MonitoringMode_t() {}
  explicit MonitoringMode_t(int32_t value) : EnumerationValue_t(value) {}
  ~MonitoringMode_t() override {}
};

}  // namespace travo

#endif
