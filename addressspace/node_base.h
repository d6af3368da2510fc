#ifndef TRAVO_ADDRESSSPACE_NODE_BASE_H
#define TRAVO_ADDRESSSPACE_NODE_BASE_H

#include <cstdint>

#include "addressspace/i_node.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/node_id.h"

namespace travo {

// Every node that the address space holds, whatever its storage (in memory, or decoded
// from a byte array on every read). It gives the node table what it needs of a node:
// its keys, read without the read hooks (the table must never call application code),
// and the hooks for changing the alias and for taking the node out.
class NodeBase_t : public virtual INode_t {
public:
  static const void* TypeTag()
  {
    static const char tag = 0;
    return &tag;
  }
  const void* RuntimeCast(const void* typeTag) const override;
  void* RuntimeCast(const void* typeTag) override;

  ~NodeBase_t() override {}

  // The hash of the alias when one is set, else of the NodeId; a node with neither
  // answers BadOutOfMemory (it was never initialised).
  Status_t HashKey(uint32_t& hash) const;
  // Whether the key is the node's NodeId or, failing that, its alias.
  Status_t MatchesKey(const NodeId_t& key, bool& matches) const;

  // The keys as the node table sees them. A node class whose getters run hooks or
  // decode overrides these with plain reads.
  virtual IntrusivePtr_t<const NodeId_t> KeyNodeId() const { return NodeId(); }
  virtual IntrusivePtr_t<const NodeId_t> KeyAlias() const { return Alias(); }

  // Sets the alias and gives back the one it replaces, as one step; BadNotSupported
  // from a node that keeps no alias.
  virtual Status_t ReplaceAlias(const IntrusivePtr_t<const NodeId_t>& alias, IntrusivePtr_t<const NodeId_t>& previous);
  // Clears the alias if it still is the given one.
  virtual Status_t ClearAlias(const NodeId_t& alias);

  // Called when the address space takes the node out: an in-memory node drops its
  // references (breaking the cycles that nodes holding each other make) and then
  // answers IsRemoved. A node that cannot change does nothing.
  virtual Status_t MarkRemoved() { return Status_t(); }
};

}  // namespace travo

#endif
