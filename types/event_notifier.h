#ifndef TRAVO_TYPES_EVENT_NOTIFIER_H
#define TRAVO_TYPES_EVENT_NOTIFIER_H

#include <cstdint>

#include "types/bit_set.h"
#include "types/i_runtime_type.h"
#include "types/numbers.h"

namespace travo {

// The EventNotifier bits of an object or view: a Byte (TypeId, copies, wire form) that
// casts to its own class too.
class EventNotifier_t : public Byte_t {
  TRAVO_RUNTIME_TYPE(EventNotifier_t, Byte_t)

public:
  static constexpr uint32_t kHighestBit = 3;

  EventNotifier_t() {}
  explicit EventNotifier_t(uint8_t bits) : Byte_t(bits) {}
  EventNotifier_t(const EventNotifier_t& other) : Byte_t(other.Value()) {}
  ~EventNotifier_t() override {}
  EventNotifier_t& operator=(const EventNotifier_t& other)
  {
    value_ = other.Value();
    return *this;
  }
  using Byte_t::operator=;

  void SetBit(bool value, uint32_t bit) { value_ = BitSetWith(value_, bit, value, kHighestBit); }

  void SubscribeToEvents(bool value) { SetBit(value, 0); }
  bool SubscribeToEvents() const { return BitSetHas(value_, 0); }
  void HistoryRead(bool value) { SetBit(value, 2); }
  bool HistoryRead() const { return BitSetHas(value_, 2); }
  void HistoryWrite(bool value) { SetBit(value, 3); }
  bool HistoryWrite() const { return BitSetHas(value_, 3); }
};

}  // namespace travo

#endif
