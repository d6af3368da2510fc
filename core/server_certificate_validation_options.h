#ifndef TRAVO_CORE_SERVER_CERTIFICATE_VALIDATION_OPTIONS_H
#define TRAVO_CORE_SERVER_CERTIFICATE_VALIDATION_OPTIONS_H

#include <cstdint>

#include "runtime/allocatable.h"
#include "runtime/assert.h"

namespace travo {

// Seven switches the application may keep with the configuration for a certificate
// check of its own. The server stores and returns them and consults none: there is no
// certificate handling in it.
class ServerCertificateValidationOptions_t : public Allocatable_t {
public:
  static constexpr uint32_t kFlagCount = 7;

  ServerCertificateValidationOptions_t() : flags_{false, false, false, false, true, false, true} {}
  ServerCertificateValidationOptions_t(const ServerCertificateValidationOptions_t& other) : Allocatable_t(other)
  {
    for (uint32_t i = 0; i < kFlagCount; ++i) flags_[i] = other.flags_[i];
  }
  ServerCertificateValidationOptions_t& operator=(const ServerCertificateValidationOptions_t& other)
  {
    for (uint32_t i = 0; i < kFlagCount; ++i) flags_[i] = other.flags_[i];
    return *this;
  }
  ~ServerCertificateValidationOptions_t() override {}

  // Flags are numbered from 0; another index is a programming error.
  bool Flag(uint32_t index) const
  {
    TRAVO_ASSERT(index < kFlagCount);
    return flags_[index];
  }
  void SetFlag(uint32_t index, bool value)
  {
    TRAVO_ASSERT(index < kFlagCount);
    flags_[index] = value;
  }

  bool operator==(const ServerCertificateValidationOptions_t& other) const
  {
    for (uint32_t i = 0; i < kFlagCount; ++i) {
      if (flags_[i] != other.flags_[i]) return false;
    }
    return true;
  }

private:
  bool flags_[kFlagCount];
};

}  // namespace travo

#endif
