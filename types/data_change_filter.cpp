#include "types/data_change_filter.h"

#include "runtime/trace.h"
#include "types/array_ua.h"

namespace travo {

namespace {

// StatusCode bits that a data value may gain without the status counting as changed:
// the info type that marks data value info bits, and overflow.
constexpr uint32_t kStatusInfoBits = 0x480u;

template <typename N>
double ScalarAsDouble(const BaseDataType_t& value)
{
  const N* number = ::travo::RuntimeCast<const N*>(&value);
  if (number == nullptr) return 0.0;
  return static_cast<double>(number->Value());
}

// Converts a scalar of the number class named by typeId; false for any other class.
bool NumberAsDouble(uint32_t typeId, const BaseDataType_t& value, double& result)
{
  switch (typeId) {
    case SByte_t::kTypeId: result = ScalarAsDouble<SByte_t>(value); return true;
    case Byte_t::kTypeId: result = ScalarAsDouble<Byte_t>(value); return true;
    case Int16_t::kTypeId: result = ScalarAsDouble<Int16_t>(value); return true;
    case UInt16_t::kTypeId: result = ScalarAsDouble<UInt16_t>(value); return true;
    case Int32_t::kTypeId: result = ScalarAsDouble<Int32_t>(value); return true;
    case UInt32_t::kTypeId: result = ScalarAsDouble<UInt32_t>(value); return true;
    case Int64_t::kTypeId: result = ScalarAsDouble<Int64_t>(value); return true;
    case UInt64_t::kTypeId: result = ScalarAsDouble<UInt64_t>(value); return true;
    case Float_t::kTypeId: result = ScalarAsDouble<Float_t>(value); return true;
    case Double_t::kTypeId: result = ScalarAsDouble<Double_t>(value); return true;
    default: return false;
  }
}

// Element by element under the deadband; counts that differ are a change.
template <typename N>
bool ElementsExceedDeadband(const DataChangeFilter_t& filter, const BaseDataType_t& newValue,
                            const BaseDataType_t& lastValue, const Range_t& euRange)
{
  const ArrayUA_t<N>* newArray = ::travo::RuntimeCast<const ArrayUA_t<N>*>(&newValue);
  const ArrayUA_t<N>* lastArray = ::travo::RuntimeCast<const ArrayUA_t<N>*>(&lastValue);
  if (newArray == nullptr || lastArray == nullptr) return false;
  if (newArray->ElementCount() != lastArray->ElementCount()) return true;
  for (uint32_t i = 0; i < newArray->Count(); ++i) {
    const IntrusivePtr_t<N>& a = (*newArray)[i];
    const IntrusivePtr_t<N>& b = (*lastArray)[i];
    // An element that is missing on either side cannot be measured: report it.
    if (!a.is_set() || !b.is_set()) return true;
    if (filter.ExceedsDeadband(static_cast<double>(a->Value()), static_cast<double>(b->Value()), euRange))
      return true;
  }
  return false;
}

}  // namespace

DataChangeFilter_t::DataChangeFilter_t(const DataChangeFilter_t& other) : StructureOf_t<DataChangeFilter_t>()
{
  *this = other;
}

DataChangeFilter_t& DataChangeFilter_t::operator=(const DataChangeFilter_t& other)
{
  if (this == &other) return *this;
  trigger_ = other.trigger_;
  deadbandType_ = other.deadbandType_.Value();
  deadbandValue_ = other.deadbandValue_.Value();
  return *this;
}

Status_t DataChangeFilter_t::CheckCopySource(const DataChangeFilter_t& source)
{
  if (source.trigger_ < kTriggerStatus || source.trigger_ > kTriggerStatusValueTimestamp)
    return Status_t(BadOutOfRange);
  return Status_t();
}

bool DataChangeFilter_t::PassesFilter(const DataValue_t& newValue, const DataValue_t& lastValue,
                                      const Range_t& euRange) const
{
  IntrusivePtr_t<const BaseDataType_t> newData = newValue.Value();
  IntrusivePtr_t<const BaseDataType_t> lastData = lastValue.Value();
  if (!newData.is_set() || !lastData.is_set()) return true;

  uint16_t newNamespace = 0;
  uint16_t lastNamespace = 0;
  if (newData->TypeId(newNamespace) != lastData->TypeId(lastNamespace)) return true;
  if (newData->IsArray() != lastData->IsArray()) return true;

  IntrusivePtr_t<const StatusCode_t> newStatus = newValue.StatusCode();
  IntrusivePtr_t<const StatusCode_t> lastStatus = lastValue.StatusCode();
  if (newStatus.is_set() != lastStatus.is_set()) return true;
  if (newStatus.is_set() && !(*newStatus == *lastStatus)) {
    // A status that only lost the info bits the last one carried is the same status.
    if ((newStatus->Value().Value() | kStatusInfoBits) != lastStatus->Value().Value()) return true;
  }

  if (trigger_ == kTriggerStatus) return false;

  if (trigger_ == kTriggerStatusValueTimestamp && deadbandType_.Value() == kDeadbandNone) {
    IntrusivePtr_t<const DateTime_t> newTime = newValue.SourceTimestamp();
    IntrusivePtr_t<const DateTime_t> lastTime = lastValue.SourceTimestamp();
    if (newTime.is_set() != lastTime.is_set()) return true;
    if (newTime.is_set() && newTime->Value() != lastTime->Value()) return true;
  }

  if (!newData->IsNumber() || deadbandType_.Value() == kDeadbandNone) return *newData != *lastData;

  if (newData->IsArray()) return ArrayExceedsDeadband(*newData, *lastData, euRange);
  return ScalarExceedsDeadband(*newData, *lastData, euRange);
}

bool DataChangeFilter_t::ScalarExceedsDeadband(const BaseDataType_t& newValue, const BaseDataType_t& lastValue,
                                               const Range_t& euRange) const
{
  uint16_t namespaceIndex = 0;
  uint32_t typeId = newValue.TypeId(namespaceIndex);
  double a = 0.0;
  double b = 0.0;
  if (!NumberAsDouble(typeId, newValue, a) || !NumberAsDouble(typeId, lastValue, b)) {
    // A number of a class the deadband cannot measure: report the sample rather than
    // lose a change.
    TRAVO_REPORT("travo::DataChangeFilter_t::PassesFilter", BadTypeMismatch);
    return true;
  }
  return ExceedsDeadband(a, b, euRange);
}

bool DataChangeFilter_t::ArrayExceedsDeadband(const BaseDataType_t& newValue, const BaseDataType_t& lastValue,
                                              const Range_t& euRange) const
{
  uint16_t namespaceIndex = 0;
  switch (newValue.TypeId(namespaceIndex)) {
    case SByte_t::kTypeId: return ElementsExceedDeadband<SByte_t>(*this, newValue, lastValue, euRange);
    case Byte_t::kTypeId: return ElementsExceedDeadband<Byte_t>(*this, newValue, lastValue, euRange);
    case Int16_t::kTypeId: return ElementsExceedDeadband<Int16_t>(*this, newValue, lastValue, euRange);
    case UInt16_t::kTypeId: return ElementsExceedDeadband<UInt16_t>(*this, newValue, lastValue, euRange);
    case Int32_t::kTypeId: return ElementsExceedDeadband<Int32_t>(*this, newValue, lastValue, euRange);
    case UInt32_t::kTypeId: return ElementsExceedDeadband<UInt32_t>(*this, newValue, lastValue, euRange);
    case Int64_t::kTypeId: return ElementsExceedDeadband<Int64_t>(*this, newValue, lastValue, euRange);
    case UInt64_t::kTypeId: return ElementsExceedDeadband<UInt64_t>(*this, newValue, lastValue, euRange);
    case Float_t::kTypeId: return ElementsExceedDeadband<Float_t>(*this, newValue, lastValue, euRange);
    case Double_t::kTypeId: return ElementsExceedDeadband<Double_t>(*this, newValue, lastValue, euRange);
    default: return false;
  }
}

bool DataChangeFilter_t::ExceedsDeadband(double a, double b, const Range_t& euRange) const
{
  double d = b - a;
  if (d < 0.0) d = -d;
  switch (deadbandType_.Value()) {
    case kDeadbandAbsolute: return d > deadbandValue_.Value();
    case kDeadbandPercent:
      return d > (deadbandValue_.Value() / 100.0) * (euRange.High().Value() - euRange.Low().Value());
    default: return a != b;
  }
}

}  // namespace travo
