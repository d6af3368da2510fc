#ifndef TRAVO_SERVEROBJECT_SERVER_VARIABLE_SETTERS_H
#define TRAVO_SERVEROBJECT_SERVER_VARIABLE_SETTERS_H

#include <cstdint>
#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_variable_node.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"
#include "runtime/trace.h"
#include "types/data_value.h"
#include "types/node_id_numeric.h"

namespace travo {

// Gives the variable ns=0;i=identifier a copy of the value, in a data value that
// carries nothing else. A node that is not a variable is left as it is (Good); a
// missing one is BadNodeIdUnknown; a node that refuses the value gives its answer.
template <typename T>
Status_t SetServerVariableValue(uint32_t identifier, const T& value, IAddressSpace_t& addressSpace)
{
  NodeIdNumeric_t nodeId(0, identifier);
  Status_t status;
  IntrusivePtr_t<IVariableNode_t> node = addressSpace.FindVariableNode(nodeId, status);
  if (!node.is_set()) return status;
  IntrusivePtr_t<T> copy(new (std::nothrow) SafeRefCount_t<T>(), true);
  if (!copy.is_set()) return TRAVO_REPORT("travo::SetServerVariableValue<T>", BadOutOfMemory);
  status = copy->CopyFrom(value);
  if (status.IsBad()) return status;
  IntrusivePtr_t<DataValue_t> dataValue(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
  if (!dataValue.is_set()) return TRAVO_REPORT("travo::SetServerVariableValue<T>", BadOutOfMemory);
  dataValue->Value() = copy;
  return node->Value(IntrusivePtr_t<const DataValue_t>(dataValue));
}

// Takes the variable ns=0;i=identifier out of sight: the nodes it references lose
// their references back to it (so its parent no longer lists it) and clients no longer
// find it. A missing variable is passed over; always Good.
Status_t HideServerVariable(uint32_t identifier, IAddressSpace_t& addressSpace);

}  // namespace travo

#endif
