#ifndef TRAVO_TYPES_NUMBERS_H
#define TRAVO_TYPES_NUMBERS_H

#include <cstdint>

#include "types/boolean.h"
#include "types/number.h"

namespace travo {

// The numeric built-in types. Each is its number's holder with its own TypeId, type tag,
// copy and codec operation; nothing else differs between them.

class SByte_t : public NumberValue_t<SByte_t, int8_t, 2> {
public:
  static constexpr const char* kCopyFromName = "travo::SByte_t::CopyFrom";
  using NumberValue_t::NumberValue_t;
  using NumberValue_t::operator=;
};

class Byte_t : public NumberValue_t<Byte_t, uint8_t, 3> {
public:
  static constexpr const char* kCopyFromName = "travo::Byte_t::CopyFrom";
  using NumberValue_t::NumberValue_t;
  using NumberValue_t::operator=;
};

class Int16_t : public NumberValue_t<Int16_t, int16_t, 4> {
public:
  static constexpr const char* kCopyFromName = "travo::Int16_t::CopyFrom";
  using NumberValue_t::NumberValue_t;
  using NumberValue_t::operator=;
};

class UInt16_t : public NumberValue_t<UInt16_t, uint16_t, 5> {
public:
  static constexpr const char* kCopyFromName = "travo::UInt16_t::CopyFrom";
  using NumberValue_t::NumberValue_t;
  using NumberValue_t::operator=;
};

class Int32_t : public NumberValue_t<Int32_t, int32_t, 6> {
public:
  static constexpr const char* kCopyFromName = "travo::Int32_t::CopyFrom";
  using NumberValue_t::NumberValue_t;
  using NumberValue_t::operator=;
};

class UInt32_t : public NumberValue_t<UInt32_t, uint32_t, 7> {
public:
  static constexpr const char* kCopyFromName = "travo::UInt32_t::CopyFrom";
  using NumberValue_t::NumberValue_t;
  using NumberValue_t::operator=;
};

class Int64_t : public NumberValue_t<Int64_t, int64_t, 8> {
public:
  static constexpr const char* kCopyFromName = "travo::Int64_t::CopyFrom";
  using NumberValue_t::NumberValue_t;
  using NumberValue_t::operator=;
};

class UInt64_t : public NumberValue_t<UInt64_t, uint64_t, 9> {
public:
  static constexpr const char* kCopyFromName = "travo::UInt64_t::CopyFrom";
  using NumberValue_t::NumberValue_t;
  using NumberValue_t::operator=;
};

class Float_t : public NumberValue_t<Float_t, float, 10> {
public:
  static constexpr const char* kCopyFromName = "travo::Float_t::CopyFrom";
  using NumberValue_t::NumberValue_t;
  using NumberValue_t::operator=;
};

class Double_t : public NumberValue_t<Double_t, double, 11> {
public:
  static constexpr const char* kCopyFromName = "travo::Double_t::CopyFrom";
  using NumberValue_t::NumberValue_t;
  using NumberValue_t::operator=;
};

}  // namespace travo

#include "types/duration.h"

#endif
