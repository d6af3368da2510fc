#ifndef TRAVO_TYPES_ACCESS_LEVEL_H
#define TRAVO_TYPES_ACCESS_LEVEL_H

#include <cstdint>

#include "types/bit_set.h"
#include "types/numbers.h"

namespace travo {

// The AccessLevel bits of a variable. It is a Byte in every respect (TypeId, casts,
// copies, wire form); only the names of the bits are added. Bit 4 (SemanticChange)
// has no accessor.
class AccessLevel_t : public Byte_t {
public:
  static constexpr uint32_t kHighestBit = 6;

  AccessLevel_t() {}
  explicit AccessLevel_t(uint8_t bits) : Byte_t(bits) {}
  AccessLevel_t(const AccessLevel_t& other) : Byte_t(other.Value()) {}
  ~AccessLevel_t() override {}
  AccessLevel_t& operator=(const AccessLevel_t& other)
  {
    value_ = other.Value();
    return *this;
  }
  using Byte_t::operator=;

  void SetBit(bool value, uint32_t bit) { value_ = BitSetWith(value_, bit, value, kHighestBit); }

  void CurrentRead(bool value) { SetBit(value, 0); }
  bool CurrentRead() const { return BitSetHas(value_, 0); }
  void CurrentWrite(bool value) { SetBit(value, 1); }
  bool CurrentWrite() const { return BitSetHas(value_, 1); }
  void HistoryRead(bool value) { SetBit(value, 2); }
  bool HistoryRead() const { return BitSetHas(value_, 2); }
  void HistoryWrite(bool value) { SetBit(value, 3); }
  bool HistoryWrite() const { return BitSetHas(value_, 3); }
  void StatusWrite(bool value) { SetBit(value, 5); }
  bool StatusWrite() const { return BitSetHas(value_, 5); }
  void TimestampWrite(bool value) { SetBit(value, 6); }
  bool TimestampWrite() const { return BitSetHas(value_, 6); }
};

}  // namespace travo

#endif
