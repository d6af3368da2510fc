#ifndef TRAVO_ADDRESSSPACE_ADDRESS_SPACE_H
#define TRAVO_ADDRESSSPACE_ADDRESS_SPACE_H

#include <cstdint>

#include "addressspace/hash_table.h"
#include "addressspace/i_address_space.h"
#include "addressspace/i_address_space_listener.h"
#include "addressspace/listener_list.h"
#include "addressspace/node_base.h"
#include "addressspace/type_tree.h"
#include "encoding/i_buffer.h"
#include "platform/lock.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "types/node_id.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"

namespace travo {

class IBuffer_t;

// The node store behind IAddressSpace_t: a hash table of nodes by NodeId and alias
// with a fixed bucket count. Its lock covers the table and nothing else, and no node is
// asked anything while it is held (the table keeps each entry's key itself), so a node
// lock may be held while the store is called but the store never waits for a node.
// Listeners and MarkRemoved run without the lock, so a listener may call back into the
// store.
//
// Each NodeId and each alias names at most one node: creating a node whose NodeId is
// already a key, or giving a node an alias that is already one, is BadNodeIdExists.
class AddressSpace_t : public IAddressSpace_t, public Allocatable_t {
public:
  static constexpr int32_t kDefaultBucketCount = 997;
  // The standard Server object's VendorServerInfo.
  static constexpr uint32_t kVendorServerInfoId = 2295;

  AddressSpace_t();
  ~AddressSpace_t() override;
  AddressSpace_t(const AddressSpace_t&) = delete;
  AddressSpace_t& operator=(const AddressSpace_t&) = delete;

  Status_t Initialise(int32_t bucketCount);
  Status_t Initialise() { return Initialise(kDefaultBucketCount); }

  Status_t RemoveNode(const NodeId_t& nodeId) override;
  IntrusivePtr_t<INode_t> FindNode(const NodeId_t& nodeId, const IUserPermissions_t& userPermissions,
                                   bool secureChannel, Status_t& status) override;
  IntrusivePtr_t<const INode_t> FindNode(const NodeId_t& nodeId, Status_t& status) const override;
  IntrusivePtr_t<INode_t> FindNode(const NodeId_t& nodeId, Status_t& status) override;

  IntrusivePtr_t<IViewNode_t> CreateViewNode(const IntrusivePtr_t<const NodeId_t>& nodeId, Status_t& status) override;
  IntrusivePtr_t<IObjectNode_t> CreateObjectNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                 Status_t& status) override;
  IntrusivePtr_t<IObjectTypeNode_t> CreateObjectTypeNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                         Status_t& status) override;
  IntrusivePtr_t<IVariableNode_t> CreateVariableNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                     Status_t& status) override;
  IntrusivePtr_t<IVariableTypeNode_t> CreateVariableTypeNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                             Status_t& status) override;
  IntrusivePtr_t<IMethodNode_t> CreateMethodNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                 Status_t& status) override;
  IntrusivePtr_t<IDataTypeNode_t> CreateDataTypeNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                     Status_t& status) override;
  IntrusivePtr_t<IReferenceTypeNode_t> CreateReferenceTypeNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                               Status_t& status) override;

  Status_t AddressSpaceListenerAdd(const IntrusivePtr_t<IAddressSpaceListener_t>& listener) override;
  Status_t AddressSpaceListenerRemove(const IntrusivePtr_t<IAddressSpaceListener_t>& listener) override;
  Status_t AddNodeAlias(const NodeId_t& nodeId, const IntrusivePtr_t<const NodeId_t>& alias) override;
  Status_t RemoveNodeAlias(const NodeId_t& alias) override;
  Status_t ExportNodesToByteArray(IntrusiveList_t<INode_t>& nodes, bool storeDisplayNames, IBuffer_t& buffer) override;
  Status_t ImportNodesFromByteArray(const IntrusivePtr_t<IBuffer_t>& buffer) override;
  TypeTree_t* TypeTree() const override { return &typeTree_; }

  // The checked lookup behind the checked FindNode.
  virtual IntrusivePtr_t<NodeBase_t> FindVisibleEntry(const NodeId_t& nodeId, const IUserPermissions_t& userPermissions,
                                                      bool secureChannel, Status_t& status);
  // The table lookups: BadNodeIdUnknown and an empty result when no node has the key.
  virtual IntrusivePtr_t<const NodeBase_t> FindEntry(const NodeId_t& nodeId, Status_t& status) const;
  virtual IntrusivePtr_t<NodeBase_t> FindEntry(const NodeId_t& nodeId, Status_t& status);

  // Files a node that was made elsewhere (an imported one) under its NodeId, with no
  // listener told; BadNodeIdExists when the NodeId is taken.
  Status_t AddNode(const IntrusivePtr_t<NodeBase_t>& node);
  // The buffer that imported nodes live in; an address space takes at most one, for its
  // whole life (BadInvalidState for a second).
  Status_t KeepImportedBuffer(const IntrusivePtr_t<IBuffer_t>& buffer);
  IntrusivePtr_t<IBuffer_t> ImportedBuffer() const;

  // Keys in the table: one per node, and one more per alias.
  uint32_t EntryCount() const;
  const NodeIdGuid_t& VendorNodeId() const { return vendorNodeId_; }

private:
  template <typename X, typename I>
  IntrusivePtr_t<I> CreateNode(const IntrusivePtr_t<const NodeId_t>& nodeId, Status_t& status,
                               const char* functionName);
  Status_t Insert(const IntrusivePtr_t<const NodeId_t>& key, const IntrusivePtr_t<NodeBase_t>& node);
  IntrusivePtr_t<NodeBase_t> Lookup(const NodeId_t& key, Status_t& status) const;
  // A new vendor-information variable, made afresh for every request.
  IntrusivePtr_t<NodeBase_t> MakeVendorNode(Status_t& status) const;
  bool IsVendorNodeId(const NodeId_t& nodeId) const;
  template <typename I>
  void NotifyAdded(const IntrusivePtr_t<I>& node);
  void NotifyRemoved(const IntrusivePtr_t<INode_t>& node, uint32_t nodeClass);
  IntrusivePtr_t<const ListenerList_t<IAddressSpaceListener_t>::Set_t> Listeners() const;

  mutable Lock_t lock_;
  HashTable_t<NodeBase_t, NodeId_t> table_;
  NodeIdGuid_t vendorNodeId_;
  NodeIdNumeric_t vendorInfoObjectId_;
  IntrusivePtr_t<IBuffer_t> importedBuffer_;
  mutable Lock_t listenersLock_;
  ListenerList_t<IAddressSpaceListener_t> listeners_;
  mutable TypeTree_t typeTree_;
};

}  // namespace travo

#endif
