#ifndef TRAVO_SERVEROBJECT_SERVER_STATUS_READER_H
#define TRAVO_SERVEROBJECT_SERVER_STATUS_READER_H

#include <cstdint>

#include "core/server_configuration.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "serverobject/server_variable_reader.h"

namespace travo {

class DataValue_t;

// The Server's ServerStatus structure: the start time as the StartTime variable holds
// it, the clock, the server state and the build information. The fields are read one
// after another, so they are not one snapshot of the configuration.
class ServerStatusReader_t : public ServerVariableReader_t {
public:
  static constexpr uint32_t kIdentifier = 2256;
  static constexpr uint32_t kStartTimeIdentifier = 2257;

  ServerStatusReader_t() {}
  ~ServerStatusReader_t() override {}

  Status_t Initialise(IntrusivePtr_t<ServerConfiguration_t> configuration)
  {
    return ServerVariableReader_t::Initialise(configuration, kIdentifier);
  }
  Status_t Read(IntrusivePtr_t<DataValue_t>& dataValue) override;
};

}  // namespace travo

#endif
