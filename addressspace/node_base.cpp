/*
 * Answers questions about a node's two keys, the NodeId and the alias, and casts a node by type
 * tag. HashKey and MatchesKey read through KeyAlias and KeyNodeId, so a class that overrides those
 * changes both answers, while the alias changes use the Alias getter and setter.
 */
#include "addressspace/node_base.h"

#include "runtime/trace.h"
#include "types/node_id.h"

namespace travo {

const void* NodeBase_t::RuntimeCast(const void* typeTag) const
{
  // Tags are compared by address. The result points at the subobject of the type asked for, so the
  // caller must cast it back to exactly that type.
  if (typeTag == NodeBase_t::TypeTag()) return static_cast<const NodeBase_t*>(this);
  if (typeTag == INode_t::TypeTag()) return static_cast<const INode_t*>(this);
  return nullptr;
}

void* NodeBase_t::RuntimeCast(const void* typeTag)
{
  if (typeTag == NodeBase_t::TypeTag()) return static_cast<NodeBase_t*>(this);
  if (typeTag == INode_t::TypeTag()) return static_cast<INode_t*>(this);
  return nullptr;
}

Status_t NodeBase_t::HashKey(uint32_t& hash) const
{
  IntrusivePtr_t<const NodeId_t> key = KeyAlias();
  if (!key.is_set()) key = KeyNodeId();
  if (!key.is_set()) return TRAVO_REPORT("travo::NodeBase_t::HashKey", BadOutOfMemory);
  hash = key->Hash();
  return Status_t();
}

Status_t NodeBase_t::MatchesKey(const NodeId_t& key, bool& matches) const
{
  IntrusivePtr_t<const NodeId_t> nodeId = KeyNodeId();
  if (!nodeId.is_set()) return TRAVO_REPORT("travo::NodeBase_t::MatchesKey", BadOutOfMemory);
  matches = (*nodeId == key);
  if (!matches) {
    IntrusivePtr_t<const NodeId_t> alias = KeyAlias();
    matches = alias.is_set() && (*alias == key);
  }
  return Status_t();
}

Status_t NodeBase_t::ReplaceAlias(const IntrusivePtr_t<const NodeId_t>& alias, IntrusivePtr_t<const NodeId_t>& previous)
{
  IntrusivePtr_t<const NodeId_t> old = Alias();
  Status_t status = Alias(alias);
  // A refused change leaves previous as the caller passed it.
  if (status.IsBad()) return status;
  previous = old;
  return Status_t();
}

Status_t NodeBase_t::ClearAlias(const NodeId_t& alias)
{
  IntrusivePtr_t<const NodeId_t> current = Alias();
  // A missing or different alias counts as success and changes nothing.
  if (!current.is_set() || !(*current == alias)) return Status_t();
  return Alias(IntrusivePtr_t<const NodeId_t>());
}

}  // namespace travo
