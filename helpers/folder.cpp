#include "helpers/folder.h"

#include "types/byte_string.h"
#include "types/guid.h"
#include "types/node_id.h"
#include "types/string.h"

namespace travo {

IntrusivePtr_t<Folder_t> Folder_t::Create(const IntrusivePtr_t<const NodeId_t>& nodeId, const String_t& name,
                                          const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  IntrusivePtr_t<IObjectNode_t> object = CreateObjectNode(nodeId, space, name, kTypeDefinitionId, result);
  if (result.IsBad() || !object.is_set()) return IntrusivePtr_t<Folder_t>();
  return Attach(object, space, result);
}

template <typename I>
IntrusivePtr_t<Folder_t> Folder_t::CreateWithNodeId(uint16_t namespaceIndex, const I& identifier,
                                                    const IntrusivePtr_t<IAddressSpace_t>& space, const String_t& name,
                                                    Status_t& result)
{
  IntrusivePtr_t<const NodeId_t> nodeId;
  result = GenerateNodeId(namespaceIndex, identifier, nodeId);
  if (result.IsBad()) return IntrusivePtr_t<Folder_t>();
  return Create(nodeId, name, space, result);
}

IntrusivePtr_t<Folder_t> Folder_t::CreateWithGuidNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                                        const IntrusivePtr_t<IAddressSpace_t>& space,
                                                        const String_t& name, Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, name, result);
}

IntrusivePtr_t<Folder_t> Folder_t::CreateWithNumericNodeId(uint16_t namespaceIndex, uint32_t identifier,
                                                           const IntrusivePtr_t<IAddressSpace_t>& space,
                                                           const String_t& name, Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, name, result);
}

IntrusivePtr_t<Folder_t> Folder_t::CreateWithOpaqueNodeId(uint16_t namespaceIndex, const ByteString_t& identifier,
                                                          const IntrusivePtr_t<IAddressSpace_t>& space,
                                                          const String_t& name, Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, name, result);
}

IntrusivePtr_t<Folder_t> Folder_t::CreateWithStringNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                                          const IntrusivePtr_t<IAddressSpace_t>& space,
                                                          const String_t& name, Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, name, result);
}

IntrusivePtr_t<Folder_t> Folder_t::Attach(const IntrusivePtr_t<IObjectNode_t>& object,
                                          const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  return AttachBuilder<Folder_t>(object, space, result);
}

IntrusivePtr_t<Folder_t> Folder_t::Get(const IntrusivePtr_t<IObjectNode_t>& object,
                                       const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  return GetBuilder<Folder_t>(object, space, kTypeDefinitionId, result);
}

IntrusivePtr_t<Folder_t> Folder_t::Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                       Status_t& result)
{
  return GetBuilderById<Folder_t, IObjectNode_t>(nodeId, space, kTypeDefinitionId, result);
}

IntrusivePtr_t<IObjectNode_t> Folder_t::ObjectNode() { return RuntimeCast<IObjectNode_t>(node.get()); }

IntrusivePtr_t<const IObjectNode_t> Folder_t::ObjectNode() const
{
  return RuntimeCast<const IObjectNode_t>(static_cast<const INode_t*>(node.get()));
}

}  // namespace travo
