// Export and import of nodes in the compact byte-array form.
#include "addressspace/address_space.h"

#include "runtime/trace.h"

namespace travo {

Status_t AddressSpace_t::ExportNodesToByteArray(IntrusiveList_t<INode_t>&, bool, IBuffer_t&)
{
  return TRAVO_REPORT("travo::AddressSpace_t::ExportNodesToByteArray", BadNotImplemented);
}

Status_t AddressSpace_t::ImportNodesFromByteArray(const IntrusivePtr_t<IBuffer_t>&)
{
  return TRAVO_REPORT("travo::AddressSpace_t::ImportNodesFromByteArray", BadNotImplemented);
}

}  // namespace travo
