/*
 * Makes the application type a value class: the constants give the EnumerationValue_t base this
 * enumeration's limits and report names, and the class itself adds only constructors.
 */
#ifndef TRAVO_TYPES_APPLICATION_TYPE_H
#define TRAVO_TYPES_APPLICATION_TYPE_H

#include <cstdint>

#include "types/enumeration_value.h"

namespace travo {

// What an application is: server, client, both, or a discovery server.
class ApplicationType_t : public EnumerationValue_t<ApplicationType_t> {
public:
  enum Enum_t : int32_t {
    Server = 0,
    Client = 1,
    ClientAndServer = 2,
    DiscoveryServer = 3
  };

  static constexpr uint32_t kTypeId = 307;
  static constexpr const char* kCopyFromName = "travo::ApplicationType_t::CopyFrom";
  static constexpr const char* kWriteIntToValueName = "travo::ApplicationType_t::WriteIntToValue";
  static constexpr int32_t kDefault = Server;
  // The highest enumerator, DiscoveryServer; kCopyMax and kGreaterGuardMax lie one above it, so
  // adding an enumerator means reconsidering all three.
  static constexpr int32_t kWriteMax = 3;
  static constexpr int32_t kInvalid = -1;
  static constexpr int32_t kCopyMax = 4;
  static constexpr bool kReportsCopyFailure = true;
  static constexpr int32_t kGreaterGuardMax = 4;

  ApplicationType_t() {}
  explicit ApplicationType_t(int32_t value) : EnumerationValue_t(value) {}
  ~ApplicationType_t() override {}
};

}  // namespace travo

#endif
