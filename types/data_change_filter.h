#ifndef TRAVO_TYPES_DATA_CHANGE_FILTER_H
#define TRAVO_TYPES_DATA_CHANGE_FILTER_H

#include <cstdint>
#include <tuple>

#include "types/data_value.h"
#include "types/engineering_unit_structures.h"
#include "types/field_descriptors.h"
#include "types/numbers.h"
#include "types/structure_of.h"

namespace travo {

// The filter of a data-change monitored item, and the decision it stands for: whether
// a new sample differs enough from the one the item queued last to be reported.
class DataChangeFilter_t : public StructureOf_t<DataChangeFilter_t> {
public:
  static constexpr uint32_t kTypeId = 722;
  static constexpr uint32_t kEncodingId = 724;
  TRAVO_STRUCTURE_NAMES(DataChangeFilter_t)

  // DataChangeTrigger
  static constexpr int32_t kTriggerStatus = 0;
  static constexpr int32_t kTriggerStatusValue = 1;
  static constexpr int32_t kTriggerStatusValueTimestamp = 2;
  // DeadbandType
  static constexpr uint32_t kDeadbandNone = 0;
  static constexpr uint32_t kDeadbandAbsolute = 1;
  static constexpr uint32_t kDeadbandPercent = 2;

  DataChangeFilter_t() : trigger_(kTriggerStatusValue) {}
  DataChangeFilter_t(const DataChangeFilter_t& other);
  // Takes the fields as they are, unchecked: the monitored item has validated them.
  DataChangeFilter_t& operator=(const DataChangeFilter_t& other);

  int32_t& Trigger() { return trigger_; }
  const int32_t& Trigger() const { return trigger_; }
  UInt32_t& DeadbandType() { return deadbandType_; }
  const UInt32_t& DeadbandType() const { return deadbandType_; }
  Double_t& DeadbandValue() { return deadbandValue_; }
  const Double_t& DeadbandValue() const { return deadbandValue_; }

  // A copy refuses a trigger that is none of the three, before anything is copied.
  static Status_t CheckCopySource(const DataChangeFilter_t& source);

  // True when newValue is to be reported against lastValue, the value queued last.
  // euRange is read only under a percent deadband. Never fails, changes nothing.
  bool PassesFilter(const DataValue_t& newValue, const DataValue_t& lastValue, const Range_t& euRange) const;
  // Whether a change from b to a exceeds the deadband; strictly, so a change exactly
  // equal to the deadband is not one.
  bool ExceedsDeadband(double a, double b, const Range_t& euRange) const;

  static constexpr auto Fields()
  {
    using namespace fields;
    return std::make_tuple(PlainField<Int32_t>(&DataChangeFilter_t::trigger_),
                           Field(&DataChangeFilter_t::deadbandType_), Field(&DataChangeFilter_t::deadbandValue_));
  }

private:
  bool ScalarExceedsDeadband(const BaseDataType_t& newValue, const BaseDataType_t& lastValue,
                             const Range_t& euRange) const;
  bool ArrayExceedsDeadband(const BaseDataType_t& newValue, const BaseDataType_t& lastValue,
                            const Range_t& euRange) const;

  int32_t trigger_;
  UInt32_t deadbandType_;
  Double_t deadbandValue_;
};

}  // namespace travo

#endif
