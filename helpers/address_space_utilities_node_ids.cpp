// Building NodeIds and drawing identifiers that no node has yet.
#include <new>

#include "addressspace/i_address_space.h"
#include "helpers/address_space_utilities.h"
#include "platform/random.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/byte_string.h"
#include "types/guid.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"
#include "types/node_id_opaque.h"
#include "types/node_id_string.h"
#include "types/numbers.h"
#include "types/string.h"

namespace travo {

namespace {

// 32 random bits from the runtime's 15-bit generator: a namespace whose small numbers
// are all taken still has room.
uint32_t DrawIdentifier()
{
  uint32_t high = static_cast<uint32_t>(PlatformRandom());
  uint32_t middle = static_cast<uint32_t>(PlatformRandom());
  uint32_t low = static_cast<uint32_t>(PlatformRandom());
  return (high << 17) | (middle << 2) | (low & 3u);
}

// One NodeId of kind X, its identifier a copy of the given one; the result changes only
// on success.
template <typename X, typename I>
Status_t MakeNodeId(uint16_t namespaceIndex, const I& identifier, IntrusivePtr_t<NodeId_t>& result,
                    const char* functionName)
{
  IntrusivePtr_t<X> nodeId(new (std::nothrow) SafeRefCount_t<X>(), true);
  if (!nodeId.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  nodeId->NamespaceIndex() = namespaceIndex;
  Status_t status = nodeId->Identifier().CopyFrom(identifier);
  if (status.IsBad()) return status;
  result = nodeId;
  return Status_t();
}

Status_t AsConst(Status_t status, const IntrusivePtr_t<NodeId_t>& made, IntrusivePtr_t<const NodeId_t>& result)
{
  if (status.IsGood()) result = made;
  return status;
}

}  // namespace

Status_t AddressSpaceUtilities_t::GenerateNumericNodeId(uint16_t namespaceIndex, uint32_t identifier,
                                                        IntrusivePtr_t<NodeId_t>& result)
{
  return MakeNodeId<NodeIdNumeric_t>(namespaceIndex, UInt32_t(identifier), result,
                                     "travo::AddressSpaceUtilities_t::GenerateNumericNodeId");
}

Status_t AddressSpaceUtilities_t::GenerateStringNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                                       IntrusivePtr_t<NodeId_t>& result)
{
  return MakeNodeId<NodeIdString_t>(namespaceIndex, identifier, result,
                                    "travo::AddressSpaceUtilities_t::GenerateStringNodeId");
}

Status_t AddressSpaceUtilities_t::GenerateGuidNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                                     IntrusivePtr_t<NodeId_t>& result)
{
  return MakeNodeId<NodeIdGuid_t>(namespaceIndex, identifier, result,
                                  "travo::AddressSpaceUtilities_t::GenerateGuidNodeId");
}

Status_t AddressSpaceUtilities_t::GenerateGuidNodeId(uint16_t namespaceIndex, const uint8_t* identifier,
                                                     IntrusivePtr_t<NodeId_t>& result)
{
  Guid_t guid;
  Status_t status = guid.CopyFrom(identifier);
  if (status.IsBad()) return status;
  return GenerateGuidNodeId(namespaceIndex, guid, result);
}

Status_t AddressSpaceUtilities_t::GenerateGuidNodeId(uint16_t namespaceIndex, IntrusivePtr_t<NodeId_t>& result)
{
  Guid_t guid;
  Status_t status = guid.Generate();
  if (status.IsBad()) return status;
  return GenerateGuidNodeId(namespaceIndex, guid, result);
}

Status_t AddressSpaceUtilities_t::GenerateOpaqueNodeId(uint16_t namespaceIndex, const ByteString_t& identifier,
                                                       IntrusivePtr_t<NodeId_t>& result)
{
  return MakeNodeId<NodeIdOpaque_t>(namespaceIndex, identifier, result,
                                    "travo::AddressSpaceUtilities_t::GenerateOpaqueNodeId");
}

Status_t AddressSpaceUtilities_t::GenerateOpaqueNodeId(uint16_t namespaceIndex, IntrusivePtr_t<NodeId_t>& result)
{
  Guid_t guid;
  Status_t status = guid.Generate();
  if (status.IsBad()) return status;
  ByteString_t bytes;
  status = bytes.CopyFrom(guid.Value(), static_cast<int32_t>(Guid_t::kSize));
  if (status.IsBad()) return status;
  return GenerateOpaqueNodeId(namespaceIndex, bytes, result);
}

Status_t AddressSpaceUtilities_t::GenerateNumericNodeId(uint16_t namespaceIndex, uint32_t identifier,
                                                        IntrusivePtr_t<const NodeId_t>& result)
{
  IntrusivePtr_t<NodeId_t> made;
  return AsConst(GenerateNumericNodeId(namespaceIndex, identifier, made), made, result);
}

Status_t AddressSpaceUtilities_t::GenerateStringNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                                       IntrusivePtr_t<const NodeId_t>& result)
{
  IntrusivePtr_t<NodeId_t> made;
  return AsConst(GenerateStringNodeId(namespaceIndex, identifier, made), made, result);
}

Status_t AddressSpaceUtilities_t::GenerateGuidNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                                     IntrusivePtr_t<const NodeId_t>& result)
{
  IntrusivePtr_t<NodeId_t> made;
  return AsConst(GenerateGuidNodeId(namespaceIndex, identifier, made), made, result);
}

Status_t AddressSpaceUtilities_t::GenerateOpaqueNodeId(uint16_t namespaceIndex, const ByteString_t& identifier,
                                                       IntrusivePtr_t<const NodeId_t>& result)
{
  IntrusivePtr_t<NodeId_t> made;
  return AsConst(GenerateOpaqueNodeId(namespaceIndex, identifier, made), made, result);
}

uint32_t AddressSpaceUtilities_t::GenerateUniqueNumericIdentifier(uint16_t namespaceIndex,
                                                                  const IntrusivePtr_t<IAddressSpace_t>& addressSpace)
{
  static const char* const kName = "travo::AddressSpaceUtilities_t::GenerateUniqueNumericIdentifier";
  if (!addressSpace.is_set()) {
    TRAVO_REPORT(kName, BadInvalidArgument);
    return 0;
  }
  for (uint32_t draw = 0; draw < kMaxIdentifierDraws; ++draw) {
    uint32_t identifier = DrawIdentifier();
    if (identifier == 0) continue;
    NodeIdNumeric_t nodeId(namespaceIndex, identifier);
    Status_t status;
    IntrusivePtr_t<INode_t> node = addressSpace->FindNode(nodeId, status);
    if (node.is_set() || status == BadNodeIdExists) continue;
    return identifier;
  }
  TRAVO_REPORT(kName, BadNodeIdExists);
  return 0;
}

Status_t AddressSpaceUtilities_t::GenerateUniqueGuid(uint16_t, const IntrusivePtr_t<IAddressSpace_t>&, Guid_t& result)
{
  // Random GUIDs do not meet by chance; the only failure is having no random bytes,
  // and then the caller must not take the old value for a new one.
  return result.Generate();
}

}  // namespace travo
