#include "serverobject/server_variable_setters.h"

#include "helpers/address_space_utilities.h"

namespace travo {

Status_t HideServerVariable(uint32_t identifier, IAddressSpace_t& addressSpace)
{
  NodeIdNumeric_t nodeId(0, identifier);
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> node = addressSpace.FindVariableNode(nodeId, status);
  if (!node.is_set() || status.IsBad()) return Status_t();
  // Hiding is best effort: what could be taken away is gone, the rest is hidden.
  AddressSpaceUtilities_t::RemoveAllInverseReferences(IntrusivePtr_t<INode_t>(node));
  node->Hide(true);
  return Status_t();
}

}  // namespace travo
