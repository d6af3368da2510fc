#ifndef TRAVO_TYPES_NUMBER_H
#define TRAVO_TYPES_NUMBER_H

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "types/base_data_type.h"
#include "types/value.h"

namespace travo {

// The holder of one number under every numeric class. Abstract: the concrete class
// gives the TypeId, the copy and the wire form.
template <typename T>
class Number_t : public BaseDataType_t {
public:
  typedef T NumberType_t;

  Number_t() : value_(0) {}
  explicit Number_t(T value) : value_(value) {}
  Number_t(const Number_t& other) : BaseDataType_t(), value_(other.value_) {}
  ~Number_t() override {}

  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  const void* RuntimeCast(const void* typeTag) const override
  {
    if (typeTag == TypeTag()) return this;
    return BaseDataType_t::RuntimeCast(typeTag);
  }
  void* RuntimeCast(const void* typeTag) override
  {
    if (typeTag == TypeTag()) return this;
    return BaseDataType_t::RuntimeCast(typeTag);
  }

  Number_t& operator=(T value)
  {
    value_ = value;
    return *this;
  }
  Number_t& operator=(const Number_t& other)
  {
    value_ = other.value_;
    return *this;
  }

  T Value() const { return value_; }
  Number_t& Value(T value)
  {
    value_ = value;
    return *this;
  }

  // IEEE comparisons for the floating types: a NaN equals nothing and orders nowhere.
  bool operator==(const Number_t& other) const { return value_ == other.value_; }
  bool operator>(const Number_t& other) const { return value_ > other.value_; }
  bool operator==(const BaseDataType_t& other) const override { return IsEqual<Number_t>(*this, other); }
  bool operator>(const BaseDataType_t& other) const override { return IsGreater<Number_t>(*this, other); }

  bool IsNumber() const override { return true; }

protected:
  T value_;
};

// What the concrete numeric classes share: X is the class, T its number, kId its TypeId.
// As values, two NaNs are the same value (a NaN written and read back is unchanged).
template <typename X, typename T, uint32_t kId>
class NumberValue_t : public Value_t<X, Number_t<T>> {
public:
  typedef Value_t<X, Number_t<T>> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = kId;

  NumberValue_t() {}
  explicit NumberValue_t(T value) : ValueBase_t(value) {}

  X& operator=(T value)
  {
    this->value_ = value;
    return static_cast<X&>(*this);
  }

  bool operator==(const X& other) const
  {
    if constexpr (std::is_floating_point<T>::value) {
      if (std::isnan(this->value_) && std::isnan(other.Value())) return true;
    }
    return this->value_ == other.Value();
  }
  bool operator>(const X& other) const { return this->value_ > other.Value(); }

  Status_t CopyFrom(const X& source)
  {
    this->value_ = source.Value();
    return Status_t();
  }
};

}  // namespace travo

#endif
