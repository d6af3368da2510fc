#ifndef TRAVO_RUNTIME_STATUS_H
#define TRAVO_RUNTIME_STATUS_H

#include <cstdint>

namespace travo {

// The result of nearly every operation: an OPC UA StatusCode, so a failure can
// travel unchanged from where it is detected to the status of a service response.
class Status_t {
public:
  Status_t() : code_(0) {}
  Status_t(uint32_t code) : code_(code) {}  // NOLINT: codes convert implicitly
  Status_t(const Status_t& other) = default;
  Status_t& operator=(const uint32_t& code) { code_ = code; return *this; }
  Status_t& operator=(const Status_t& other) = default;

  // Only bit 31 decides: Good codes with a sub-code and Uncertain codes count as good.
  bool IsBad() const { return (code_ & 0x80000000u) != 0; }
  bool IsGood() const { return !IsBad(); }
  uint32_t Value() const { return code_; }
  bool operator==(uint32_t code) const { return code_ == code; }
  bool operator!=(uint32_t code) const { return code_ != code; }
  bool IsOutOfMemory() const { return code_ == 0x80030000u; }

private:
  uint32_t code_;
};

}  // namespace travo

#include "runtime/status_codes.h"

#endif
