#ifndef TRAVO_TYPES_STATUS_CODE_H
#define TRAVO_TYPES_STATUS_CODE_H

#include <cstdint>

#include "types/numbers.h"

namespace travo {

// A status code held as a value; it travels as a UInt32.
class StatusCode_t : public Value_t<StatusCode_t, BaseDataType_t> {
public:
  typedef Value_t<StatusCode_t, BaseDataType_t> ValueBase_t;
  TRAVO_VALUE_OPERATIONS(ValueBase_t)

  static constexpr uint32_t kTypeId = 19;
  static constexpr const char* kCopyFromName = "travo::StatusCode_t::CopyFrom";

  StatusCode_t() {}
  explicit StatusCode_t(uint32_t code) : code_(code) {}
  StatusCode_t(const StatusCode_t& other) : ValueBase_t(), code_(other.code_) {}
  ~StatusCode_t() override {}
  StatusCode_t& operator=(const StatusCode_t& other)
  {
    code_ = other.code_;
    return *this;
  }
  StatusCode_t& operator=(uint32_t code)
  {
    code_ = code;
    return *this;
  }
  StatusCode_t& operator=(const Status_t& status)
  {
    code_ = status.Value();
    return *this;
  }
  StatusCode_t& operator=(const UInt32_t& code)
  {
    code_ = code;
    return *this;
  }

  UInt32_t& Value() { return code_; }
  const UInt32_t& Value() const { return code_; }
  Status_t ToStatus() const { return Status_t(code_.Value()); }

  bool operator==(const StatusCode_t& other) const { return code_ == other.code_; }
  // Unsigned: every bad code orders above every good and uncertain one.
  bool operator>(const StatusCode_t& other) const { return code_ > other.code_; }

  Status_t CopyFrom(const StatusCode_t& source) { return code_.CopyFrom(source.code_); }

  Status_t Encode(ICodec_t& encoder, IBuffer_t& buffer) const override { return code_.Encode(encoder, buffer); }
  static Status_t Decode(IBuffer_t& buffer, ICodec_t& decoder, StatusCode_t& result)
  {
    return UInt32_t::Decode(buffer, decoder, result.code_);
  }

private:
  UInt32_t code_;
};

}  // namespace travo

#endif
