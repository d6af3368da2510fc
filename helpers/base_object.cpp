/*
 * Creates object nodes and wraps new or existing ones in a builder. The four public creators
 * differ only in the kind of identifier they take and meet in one private template, which makes
 * the node id, then the node, then passes the node to Create. New and existing objects are
 * therefore wrapped on the same path. A failed step ends the sequence with an empty pointer and
 * leaves its status in the caller's result.
 */
#include "helpers/base_object.h"

#include "types/byte_string.h"
#include "types/guid.h"
#include "types/node_id.h"
#include "types/string.h"

namespace travo {

IntrusivePtr_t<BaseObject_t> BaseObject_t::Create(const IntrusivePtr_t<IObjectNode_t>& object,
                                                  const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  return AttachBuilder<BaseObject_t>(object, space, result);
}

IntrusivePtr_t<BaseObject_t> BaseObject_t::Get(const IntrusivePtr_t<IObjectNode_t>& object,
                                               const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  // The 0 stands where DataItem_t passes its own type id, 2365. No single type is demanded here,
  // since this builder serves objects of any type.
  return GetBuilder<BaseObject_t>(object, space, 0, result);
}

IntrusivePtr_t<BaseObject_t> BaseObject_t::Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                               Status_t& result)
{
  return GetBuilderById<BaseObject_t, IObjectNode_t>(nodeId, space, 0, result);
}

template <typename I>
IntrusivePtr_t<BaseObject_t> BaseObject_t::CreateWithNodeId(uint16_t namespaceIndex, const I& identifier,
                                                            const IntrusivePtr_t<IAddressSpace_t>& space,
                                                            uint32_t typeDefinitionId, const String_t& browseName,
                                                            Status_t& result)
{
  IntrusivePtr_t<const NodeId_t> nodeId;
  result = GenerateNodeId(namespaceIndex, identifier, nodeId);
  if (result.IsBad()) return IntrusivePtr_t<BaseObject_t>();
  IntrusivePtr_t<IObjectNode_t> object = CreateObjectNode(nodeId, space, browseName, typeDefinitionId, result);
  // An empty object also stops here, even when the status is not bad, so Create is not handed a
  // null node. The returned pointer, not result alone, tells the caller whether there is an
  // object.
  if (result.IsBad() || !object.is_set()) return IntrusivePtr_t<BaseObject_t>();
  return Create(object, space, result);
}

IntrusivePtr_t<BaseObject_t> BaseObject_t::CreateWithGuidNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                                                const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                uint32_t typeDefinitionId, const String_t& browseName,
                                                                Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, typeDefinitionId, browseName, result);
}

IntrusivePtr_t<BaseObject_t> BaseObject_t::CreateWithNumericNodeId(uint16_t namespaceIndex, uint32_t identifier,
                                                                   const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                   uint32_t typeDefinitionId,
                                                                   const String_t& browseName, Status_t& result)
{
  // For example, namespaceIndex 2, identifier 5001 and typeDefinitionId 58 ask for a node
  // ns=2;i=5001 whose type definition is ns=0;i=58.
  return CreateWithNodeId(namespaceIndex, identifier, space, typeDefinitionId, browseName, result);
}

IntrusivePtr_t<BaseObject_t> BaseObject_t::CreateWithOpaqueNodeId(uint16_t namespaceIndex,
                                                                  const ByteString_t& identifier,
                                                                  const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                  uint32_t typeDefinitionId,
                                                                  const String_t& browseName, Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, typeDefinitionId, browseName, result);
}

IntrusivePtr_t<BaseObject_t> BaseObject_t::CreateWithStringNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                                                  const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                  uint32_t typeDefinitionId,
                                                                  const String_t& browseName, Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, space, typeDefinitionId, browseName, result);
}

IntrusivePtr_t<IObjectNode_t> BaseObject_t::ObjectNode() { return RuntimeCast<IObjectNode_t>(node.get()); }

IntrusivePtr_t<const IObjectNode_t> BaseObject_t::ObjectNode() const
{
  // The static_cast makes the node const before the runtime cast, so source and result are both
  // const and a const builder hands out read access only.
  return RuntimeCast<const IObjectNode_t>(static_cast<const INode_t*>(node.get()));
}

}  // namespace travo
