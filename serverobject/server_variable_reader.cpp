/*
 * Connects a reader to its variable, so that reads of the node are answered by the reader and no
 * longer by a stored value. Initialise keeps the configuration first, then finds the node through
 * its address space and installs the reader there.
 */
#include "serverobject/server_variable_reader.h"

#include "addressspace/i_address_space.h"
#include "addressspace/i_variable_node.h"
#include "runtime/trace.h"
#include "types/data_value.h"
#include "types/node_id_numeric.h"

namespace travo {

Status_t ServerVariableReader_t::Initialise(IntrusivePtr_t<ServerConfiguration_t> configuration, uint32_t identifier)
{
  if (!configuration.is_set()) return TRAVO_REPORT("travo::ServerVariableReader_t::Initialise", BadInvalidArgument);
  configuration_ = configuration;
  IntrusivePtr_t<IAddressSpace_t> addressSpace = configuration->GetAddressSpace();
  if (!addressSpace.is_set()) return TRAVO_REPORT("travo::ServerVariableReader_t::Initialise", BadUnexpectedError);
  // The node keeps a counted reference to this object, so it must be created on the heap with a
  // reference count, as CreateServerVariableReader does.
  return BindServerVariableReader(identifier, IntrusivePtr_t<INodeValueAttributeReaderWriter_t>(this), *addressSpace);
}

Status_t BindServerVariableReader(uint32_t identifier, const IntrusivePtr_t<INodeValueAttributeReaderWriter_t>& reader,
                                  IAddressSpace_t& addressSpace)
{
  NodeIdNumeric_t nodeId(0, identifier);
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> node = addressSpace.FindVariableNode(nodeId, status);
  if (!node.is_set()) return status;

  // A variable serves either a stored value or its reader/writer: an imported node may
  // come with a value, which the reader replaces.
  IntrusivePtr_t<const DataValue_t> stored = node->Value();
  if (stored.is_set()) {
    status = node->Value(IntrusivePtr_t<const DataValue_t>());
    if (status.IsBad()) return status;
  }
  status = node->ValueAttributeReaderWriter(reader);
  // Puts the old value back after a refusal. Its own result is not kept, so the caller gets the
  // reason for the refusal.
  if (status.IsBad() && stored.is_set()) node->Value(stored);
  return status;
}

}  // namespace travo
