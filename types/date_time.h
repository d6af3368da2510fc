#ifndef TRAVO_TYPES_DATE_TIME_H
#define TRAVO_TYPES_DATE_TIME_H

#include <cstdint>

#include "types/numbers.h"

namespace travo {

// A point in time: 100 ns ticks since 1601-01-01 00:00:00 UTC. It travels as an Int64.
class DateTime_t : public Value_t<DateTime_t, BaseDataType_t> {
public:
  typedef Value_t<DateTime_t, BaseDataType_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 13;
  static constexpr const char* kCopyFromName = "travo::DateTime_t::CopyFrom";
  static constexpr int64_t kTicksPerSecond = 10000000;
  // 1970-01-01 00:00:00 UTC.
  static constexpr int64_t kUnixEpochTicks = 116444736000000000;

  DateTime_t() {}
  explicit DateTime_t(int64_t ticks) : value_(ticks) {}
  DateTime_t(const DateTime_t& other) : ValueBase_t(), value_(other.value_) {}
  ~DateTime_t() override {}
  DateTime_t& operator=(const DateTime_t& other)
  {
    value_ = other.value_;
    return *this;
  }
  DateTime_t& operator=(const Int64_t& ticks)
  {
    value_ = ticks;
    return *this;
  }
  DateTime_t& operator=(int64_t ticks)
  {
    value_ = ticks;
    return *this;
  }

  int64_t Value() const { return value_.Value(); }
  void Value(int64_t ticks) { value_ = ticks; }

  bool operator==(const DateTime_t& other) const { return value_ == other.value_; }
  bool operator>(const DateTime_t& other) const { return value_ > other.value_; }

  Status_t CopyFrom(const DateTime_t& source) { return value_.CopyFrom(source.value_); }

  Status_t Encode(ICodec_t& encoder, IBuffer_t& buffer) const override { return value_.Encode(encoder, buffer); }
  // The value changes only when the ticks were read.
  static Status_t Decode(IBuffer_t& buffer, ICodec_t& decoder, DateTime_t& result)
  {
    Int64_t ticks;
    Status_t status = Int64_t::Decode(buffer, decoder, ticks);
    if (status.IsGood()) result.Value(ticks.Value());
    return status;
  }

private:
  Int64_t value_;
};

}  // namespace travo

#endif
