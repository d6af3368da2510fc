#ifndef TRAVO_TYPES_DURATION_H
#define TRAVO_TYPES_DURATION_H

#include "types/numbers.h"

namespace travo {

// Milliseconds as a Double with a TypeId of its own. A Double takes a Duration, not
// the other way round; on the wire it is a Double.
class Duration_t : public Value_t<Duration_t, Double_t> {
public:
  typedef Value_t<Duration_t, Double_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 290;
  static constexpr const char* kCopyFromName = "travo::Duration_t::CopyFrom";

  Duration_t() {}
  explicit Duration_t(double value) : ValueBase_t(value) {}
  Duration_t(const Duration_t& other) : ValueBase_t() { value_ = other.Value(); }
  ~Duration_t() override {}
  Duration_t& operator=(const Duration_t& other)
  {
    value_ = other.Value();
    return *this;
  }
  Duration_t& operator=(double value)
  {
    value_ = value;
    return *this;
  }

  bool operator==(const Duration_t& other) const
  {
    return static_cast<const Double_t&>(*this) == static_cast<const Double_t&>(other);
  }
  bool operator>(const Duration_t& other) const
  {
    return static_cast<const Double_t&>(*this) > static_cast<const Double_t&>(other);
  }

  Status_t CopyFrom(const Duration_t& source)
  {
    value_ = source.Value();
    return Status_t();
  }
};

}  // namespace travo

#endif
