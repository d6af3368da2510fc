#ifndef TRAVO_TYPES_ENUMERATION_VALUE_H
#define TRAVO_TYPES_ENUMERATION_VALUE_H

#include <cstdint>

#include "runtime/trace.h"
#include "types/enumeration.h"
#include "types/numbers.h"
#include "types/value.h"

namespace travo {

// What the enumerations share; the class X gives its table:
//   kTypeId, kCopyFromName, kWriteIntToValueName, kDefault;
//   kWriteMax: WriteIntToValue stores 0..kWriteMax;
//   kInvalid: stored for a number outside that range, or -1 to refuse it (BadDecodingError);
//   kCopyMax: the typed copy takes 0..kCopyMax, else BadOutOfRange (reported when
//   kReportsCopyFailure);
//   kGreaterGuardMax: the typed ordering is false when the other's number lies outside
//   0..kGreaterGuardMax, or -1 for no guard.
// The stored number itself is not bound to the members: constructors and Value()
// store anything, and Encode writes whatever is stored.
template <typename X>
class EnumerationValue_t : public Value_t<X, Enumeration_t> {
public:
  typedef Value_t<X, Enumeration_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  EnumerationValue_t() : value_(X::kDefault) {}
  explicit EnumerationValue_t(int32_t value) : value_(value) {}
  EnumerationValue_t(const EnumerationValue_t& other) : ValueBase_t(), value_(other.value_) {}
  EnumerationValue_t& operator=(const EnumerationValue_t& other)
  {
    value_ = other.value_;
    return *this;
  }
  ~EnumerationValue_t() override {}

  int32_t& Value() { return value_; }
  const int32_t& Value() const { return value_; }

  bool operator==(const X& other) const { return value_ == other.Value(); }
  bool operator>(const X& other) const
  {
    if (X::kGreaterGuardMax >= 0 && !Within(other.Value(), X::kGreaterGuardMax)) return false;
    return value_ > other.Value();
  }

  Status_t CopyFrom(const X& source)
  {
    if (!Within(source.Value(), X::kCopyMax)) {
      if (X::kReportsCopyFailure) return TRAVO_REPORT(X::kCopyFromName, BadOutOfRange);
      return Status_t(BadOutOfRange);
    }
    value_ = source.Value();
    return Status_t();
  }

  // A value of this class, else an Int32 through the range check.
  Status_t CopyFrom(const BaseDataType_t& source) override
  {
    const X* typed = ::travo::RuntimeCast<const X*>(&source);
    if (typed != nullptr) return static_cast<X&>(*this).CopyFrom(*typed);
    return this->TryCopyFromInt32(source);
  }

  Status_t WriteIntToValue(int32_t value) override
  {
    if (Within(value, X::kWriteMax)) {
      value_ = value;
      return Status_t();
    }
    if (X::kInvalid >= 0) {
      value_ = X::kInvalid;
      return Status_t();
    }
    return TRAVO_REPORT(X::kWriteIntToValueName, BadDecodingError);
  }

  Status_t Encode(ICodec_t& encoder, IBuffer_t& buffer) const override
  {
    return Int32_t(value_).Encode(encoder, buffer);
  }
  static Status_t Decode(IBuffer_t& buffer, ICodec_t& decoder, X& result)
  {
    return Enumeration_t::Decode(buffer, decoder, result);
  }

private:
  static bool Within(int32_t value, int32_t max) { return value >= 0 && value <= max; }

  int32_t value_;
};

}  // namespace travo

#endif
