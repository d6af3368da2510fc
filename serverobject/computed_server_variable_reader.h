#ifndef TRAVO_SERVEROBJECT_COMPUTED_SERVER_VARIABLE_READER_H
#define TRAVO_SERVEROBJECT_COMPUTED_SERVER_VARIABLE_READER_H

#include <cstdint>

#include "core/i_server_configuration.h"
#include "core/server_configuration.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "serverobject/copy_value_to_data_value.h"
#include "serverobject/server_variable_reader.h"

namespace travo {

class DataValue_t;

// The reader of one Server variable: kNodeId names the variable, V is the class of its
// value, kCompute computes that value from the configuration, and kGuardStatus is the
// answer of a reader that has no configuration to compute from.
template <typename V, uint32_t kNodeId, uint32_t kGuardStatus, Status_t (*kCompute)(IServerConfiguration_t&, V&)>
class ComputedServerVariableReader_t : public ServerVariableReader_t {
public:
  static constexpr uint32_t kIdentifier = kNodeId;

  ComputedServerVariableReader_t() {}
  ~ComputedServerVariableReader_t() override {}

  Status_t Initialise(IntrusivePtr_t<ServerConfiguration_t> configuration)
  {
    return ServerVariableReader_t::Initialise(configuration, kNodeId);
  }

  Status_t Read(IntrusivePtr_t<DataValue_t>& dataValue) override
  {
    const IntrusivePtr_t<ServerConfiguration_t>& configuration = Configuration();
    if (!configuration.is_set()) return TRAVO_REPORT("travo::ComputedServerVariableReader_t::Read", kGuardStatus);
    V value;
    Status_t status = kCompute(*configuration, value);
    if (status.IsBad()) return status;
    return CopyValueToDataValue(value, dataValue);
  }
};

}  // namespace travo

#endif
