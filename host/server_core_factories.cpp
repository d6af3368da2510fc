// The static factories of IServerCore_t. They are defined here, where the whole server
// is assembled, because the core cannot build on the layers above it (the address
// space, the NodeSet importer, the Server object and the directors build on the core).
#include <new>

#include "addressspace/address_space.h"
#include "core/i_server_core.h"
#include "core/server_core_factories.h"
#include "host/server_core_parts.h"
#include "nodeset/create_xml_nodeset_io.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"

namespace travo {

IntrusivePtr_t<IServerCore_t> IServerCore_t::Create(Status_t& result)
{
  IntrusivePtr_t<IServerCoreParts_t> parts(new (std::nothrow) SafeRefCount_t<ServerCoreParts_t>(), true);
  if (!parts.is_set()) {
    result = BadOutOfMemory;
    return IntrusivePtr_t<IServerCore_t>();
  }
  return CreateServerCore(parts, result);
}

IntrusivePtr_t<IServerConfiguration_t> IServerCore_t::CreateConfiguration(Status_t& result)
{
  return CreateServerConfiguration(result);
}

IntrusivePtr_t<IXmlNodesetIO_t> IServerCore_t::CreateXmlNodesetIO(bool checkExisting, Status_t& result)
{
  return travo::CreateXmlNodesetIO(checkExisting, result);
}

IntrusivePtr_t<IAddressSpace_t> IServerCore_t::CreateAddressSpace(uint32_t hashTableSize, Status_t& result)
{
  // The address space counts its buckets in 32 signed bits.
  if (hashTableSize > 0x7FFFFFFFu) {
    result = TRAVO_REPORT("travo::IServerCore_t::CreateAddressSpace", BadInvalidArgument);
    return IntrusivePtr_t<IAddressSpace_t>();
  }
  IntrusivePtr_t<AddressSpace_t> addressSpace(new (std::nothrow) SafeRefCount_t<AddressSpace_t>(), true);
  if (!addressSpace.is_set()) {
    result = BadOutOfMemory;
    return IntrusivePtr_t<IAddressSpace_t>();
  }
  result = addressSpace->Initialise(static_cast<int32_t>(hashTableSize));
  if (result.IsBad()) return IntrusivePtr_t<IAddressSpace_t>();
  return IntrusivePtr_t<IAddressSpace_t>(addressSpace);
}

IntrusivePtr_t<IAddressSpace_t> IServerCore_t::CreateAddressSpace(Status_t& result)
{
  IntrusivePtr_t<AddressSpace_t> addressSpace(new (std::nothrow) SafeRefCount_t<AddressSpace_t>(), true);
  if (!addressSpace.is_set()) {
    result = BadOutOfMemory;
    return IntrusivePtr_t<IAddressSpace_t>();
  }
  result = addressSpace->Initialise();
  return IntrusivePtr_t<IAddressSpace_t>(addressSpace);
}

Status_t IServerCore_t::CreateAllocator(IntrusivePtr_t<IRefCount_t>, uint32_t, uint32_t)
{
  return TRAVO_REPORT("travo::IServerCore_t::CreateAllocator", BadNotSupported);
}

}  // namespace travo
