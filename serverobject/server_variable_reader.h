#ifndef TRAVO_SERVEROBJECT_SERVER_VARIABLE_READER_H
#define TRAVO_SERVEROBJECT_SERVER_VARIABLE_READER_H

#include <cstdint>

#include "core/server_configuration.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "serverobject/server_variable_value.h"

namespace travo {

class IAddressSpace_t;

// A Server variable value computed from the server configuration. Initialise binds the
// reader to its variable, which from then on holds the only lasting reference to it;
// the reader holds the configuration, which the configuration's release of its
// references at shutdown lets go of again (configuration, address space, node and
// reader hold one another in a ring until then).
//
// Nothing changes after Initialise, so any number of reads may run at once.
class ServerVariableReader_t : public ServerVariableValue_t, public Allocatable_t {
public:
  ServerVariableReader_t() {}
  ~ServerVariableReader_t() override {}
  ServerVariableReader_t(const ServerVariableReader_t&) = delete;
  ServerVariableReader_t& operator=(const ServerVariableReader_t&) = delete;

  // Keeps the configuration and binds the reader to the variable ns=0;i=identifier of
  // the configuration's address space.
  Status_t Initialise(IntrusivePtr_t<ServerConfiguration_t> configuration, uint32_t identifier);

protected:
  // Empty until Initialise.
  const IntrusivePtr_t<ServerConfiguration_t>& Configuration() const { return configuration_; }

private:
  IntrusivePtr_t<ServerConfiguration_t> configuration_;
};

// Makes the reader the value source of the variable ns=0;i=identifier, in place of a
// value the node stores. A node that is not a variable is left as it is (Good); a
// missing one is BadNodeIdUnknown; a node that refuses the reader keeps what it had and
// its answer is returned.
Status_t BindServerVariableReader(uint32_t identifier, const IntrusivePtr_t<INodeValueAttributeReaderWriter_t>& reader,
                                  IAddressSpace_t& addressSpace);

}  // namespace travo

#endif
