// Export and import of nodes in the compact byte-array form.
#include "addressspace/address_space.h"

#include "addressspace/byte_array_node_set.h"
#include "runtime/trace.h"

namespace travo {

Status_t AddressSpace_t::ExportNodesToByteArray(IntrusiveList_t<INode_t>& nodes, bool storeDisplayNames,
                                                IBuffer_t& buffer)
{
  return ByteArrayNodeSet_t::Export(nodes, storeDisplayNames, buffer);
}

Status_t AddressSpace_t::ImportNodesFromByteArray(const IntrusivePtr_t<IBuffer_t>& buffer)
{
  return ByteArrayNodeSet_t::Import(*this, buffer);
}

}  // namespace travo
