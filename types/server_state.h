#ifndef TRAVO_TYPES_SERVER_STATE_H
#define TRAVO_TYPES_SERVER_STATE_H

#include <cstdint>

#include "types/enumeration_value.h"

namespace travo {

// The state of the server as its Server object reports it; Unknown until it starts.
class ServerState_t : public EnumerationValue_t<ServerState_t> {
public:
  enum Enum_t : int32_t {
    Running = 0,
    Failed = 1,
    NoConfiguration = 2,
    Suspended = 3,
    Shutdown = 4,
    Test = 5,
    CommunicationFault = 6,
    Unknown = 7
  };

  static constexpr uint32_t kTypeId = 852;
  static constexpr const char* kCopyFromName = "travo::ServerState_t::CopyFrom";
  static constexpr const char* kWriteIntToValueName = "travo::ServerState_t::WriteIntToValue";
  static constexpr int32_t kDefault = Unknown;
  static constexpr int32_t kWriteMax = 7;
  static constexpr int32_t kInvalid = -1;
  static constexpr int32_t kCopyMax = 7;
  static constexpr bool kReportsCopyFailure = false;
  static constexpr int32_t kGreaterGuardMax = -1;

  ServerState_t() {}
  explicit ServerState_t(int32_t value) : EnumerationValue_t(value) {}
  ~ServerState_t() override {}
};

}  // namespace travo

#endif
