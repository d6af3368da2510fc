#ifndef TRAVO_TYPES_ENUMERATION_H
#define TRAVO_TYPES_ENUMERATION_H

#include <cstdint>

#include "types/base_data_type.h"
#include "types/i_runtime_type.h"
#include "types/numbers.h"

namespace travo {

// The base of the enumerations: one signed 32-bit number that travels as an Int32. A
// plain integer reaches the value only through WriteIntToValue, the class's own range
// check, which refuses the number or stores the class's Invalid member instead.
class Enumeration_t : public BaseDataType_t {
  TRAVO_RUNTIME_TYPE(Enumeration_t, BaseDataType_t)

public:
  Enumeration_t() {}
  ~Enumeration_t() override {}

  virtual Status_t WriteIntToValue(int32_t value) = 0;

  // An Int32 source goes through the range check; any other class is refused.
  Status_t TryCopyFromInt32(const BaseDataType_t& source)
  {
    const Int32_t* number = ::travo::RuntimeCast<const Int32_t*>(&source);
    if (number == nullptr) return TRAVO_REPORT("travo::Enumeration_t::TryCopyFromInt32", BadTypeMismatch);
    return WriteIntToValue(number->Value());
  }

  // The decoder of every enumeration field: an Int32, then the target's range check.
  // The target is untouched when the number could not be read.
  static Status_t Decode(IBuffer_t& buffer, ICodec_t& decoder, Enumeration_t& result)
  {
    Int32_t number(0);
    Status_t status = Int32_t::Decode(buffer, decoder, number);
    if (status.IsBad()) return status;
    return result.WriteIntToValue(number.Value());
  }
};

}  // namespace travo

#endif
