#ifndef TRAVO_TYPES_BOOLEAN_H
#define TRAVO_TYPES_BOOLEAN_H

#include <cstdint>

#include "types/base_data_type.h"
#include "types/value.h"

namespace travo {

// A bool kept in one byte, as it travels.
class Boolean_t : public Value_t<Boolean_t, BaseDataType_t> {
public:
  typedef Value_t<Boolean_t, BaseDataType_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 1;
  static constexpr const char* kCopyFromName = "travo::Boolean_t::CopyFrom";

  Boolean_t() : value_(0) {}
  explicit Boolean_t(bool value) : value_(value ? 1 : 0) {}
  Boolean_t(const Boolean_t& other) : ValueBase_t(), value_(other.value_) {}
  ~Boolean_t() override {}
  Boolean_t& operator=(const Boolean_t& other)
  {
    value_ = other.value_;
    return *this;
  }

  bool Value() const { return value_ != 0; }
  Status_t Value(bool value)
  {
    value_ = value ? 1 : 0;
    return Status_t();
  }

  bool operator==(const Boolean_t& other) const { return value_ == other.value_; }
  bool operator>(const Boolean_t& other) const { return Value() && !other.Value(); }

  Status_t CopyFrom(const Boolean_t& source)
  {
    value_ = source.value_;
    return Status_t();
  }

private:
  uint8_t value_;
};

}  // namespace travo

#endif
