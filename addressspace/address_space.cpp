#include "addressspace/address_space.h"

#include <new>

#include "addressspace/data_type_node.h"
#include "addressspace/method_node.h"
#include "addressspace/object_node.h"
#include "addressspace/object_type_node.h"
#include "addressspace/reference_type_node.h"
#include "addressspace/type_tree.h"
#include "addressspace/variable_node.h"
#include "addressspace/variable_type_node.h"
#include "addressspace/view_node.h"
#include "core/i_user_permissions.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "types/guid.h"
#include "types/node_class.h"
#include "types/node_type_mask.h"

namespace travo {

namespace {
// The vendor-information variable's NodeId: this GUID in namespace 1, the same for the
// life of every server.
const uint8_t kVendorNodeGuid[Guid_t::kSize] = {0x7a, 0x3c, 0x91, 0x5e, 0x42, 0xb0, 0x4d, 0x6f,
                                                0x9e, 0x21, 0x85, 0xc4, 0x3a, 0x77, 0x10, 0xd2};
}  // namespace

AddressSpace_t::AddressSpace_t() { vendorInfoObjectId_.Initialise(0, kVendorServerInfoId); }

AddressSpace_t::~AddressSpace_t()
{
  // Nodes that reference each other by pointer hold each other; dropping every node's
  // references breaks those cycles, so the nodes go with the table.
  table_.ForEach([](const IntrusivePtr_t<NodeBase_t>& node) { node->MarkRemoved(); });
}

Status_t AddressSpace_t::Initialise(int32_t bucketCount)
{
  Status_t status = lock_.Initialise();
  if (status.IsBad()) return status;
  status = listenersLock_.Initialise();
  if (status.IsBad()) return status;
  vendorNodeId_.NamespaceIndex() = 1;
  status = vendorNodeId_.Identifier().CopyFrom(kVendorNodeGuid);
  if (status.IsBad()) return status;
  vendorInfoObjectId_.Initialise(0, kVendorServerInfoId);
  ScopedLock_t lock(lock_);
  return table_.Initialise(bucketCount);
}

bool AddressSpace_t::IsVendorNodeId(const NodeId_t& nodeId) const { return nodeId == vendorNodeId_; }

IntrusivePtr_t<NodeBase_t> AddressSpace_t::Lookup(const NodeId_t& key, Status_t& status) const
{
  IntrusivePtr_t<NodeBase_t> node;
  {
    ScopedLock_t lock(lock_);
    node = table_.Find(key);
  }
  // An unknown NodeId is an answer, not a fault: nothing is reported.
  status = node.is_set() ? Good : BadNodeIdUnknown;
  return node;
}

IntrusivePtr_t<const NodeBase_t> AddressSpace_t::FindEntry(const NodeId_t& nodeId, Status_t& status) const
{
  return Lookup(nodeId, status);
}

IntrusivePtr_t<NodeBase_t> AddressSpace_t::FindEntry(const NodeId_t& nodeId, Status_t& status)
{
  return Lookup(nodeId, status);
}

IntrusivePtr_t<const INode_t> AddressSpace_t::FindNode(const NodeId_t& nodeId, Status_t& status) const
{
  if (IsVendorNodeId(nodeId)) return MakeVendorNode(status);
  return FindEntry(nodeId, status);
}

IntrusivePtr_t<INode_t> AddressSpace_t::FindNode(const NodeId_t& nodeId, Status_t& status)
{
  if (IsVendorNodeId(nodeId)) return MakeVendorNode(status);
  return FindEntry(nodeId, status);
}

IntrusivePtr_t<INode_t> AddressSpace_t::FindNode(const NodeId_t& nodeId, const IUserPermissions_t& userPermissions,
                                                 bool secureChannel, Status_t& status)
{
  return FindVisibleEntry(nodeId, userPermissions, secureChannel, status);
}

IntrusivePtr_t<NodeBase_t> AddressSpace_t::FindVisibleEntry(const NodeId_t& nodeId,
                                                            const IUserPermissions_t& userPermissions,
                                                            bool secureChannel, Status_t& status)
{
  if (IsVendorNodeId(nodeId)) return MakeVendorNode(status);
  IntrusivePtr_t<NodeBase_t> node = FindEntry(nodeId, status);
  if (!node.is_set()) return node;
  // A client gets the same answer for a node it may not reach as for a missing one.
  if (node->Hide() || (!secureChannel && node->RequiresSecureTransportLayer()) ||
      !node->UserVisibility(userPermissions)) {
    status = BadNodeIdUnknown;
    return IntrusivePtr_t<NodeBase_t>();
  }
  return node;
}

Status_t AddressSpace_t::Insert(const IntrusivePtr_t<const NodeId_t>& key, const IntrusivePtr_t<NodeBase_t>& node)
{
  TypeTree_t::ChangeGuard_t changed;
  ScopedLock_t lock(lock_);
  // The vendor node's NodeId is always answered by the vendor node: a node filed under
  // it could never be reached.
  if (IsVendorNodeId(*key)) return TRAVO_REPORT("travo::AddressSpace_t::Insert", BadNodeIdExists);
  return table_.Insert(key, node);
}

template <typename X, typename I>
IntrusivePtr_t<I> AddressSpace_t::CreateNode(const IntrusivePtr_t<const NodeId_t>& nodeId, Status_t& status,
                                             const char* functionName)
{
  if (!nodeId.is_set()) {
    status = TRAVO_REPORT(functionName, BadInvalidArgument);
    return IntrusivePtr_t<I>();
  }
  if (nodeId->IsNull()) {
    status = TRAVO_REPORT(functionName, BadNodeIdInvalid);
    return IntrusivePtr_t<I>();
  }
  IntrusivePtr_t<X> node(new (std::nothrow) SafeRefCount_t<X>());
  if (!node.is_set()) {
    status = TRAVO_REPORT(functionName, BadOutOfMemory);
    return IntrusivePtr_t<I>();
  }
  // The node keeps its own copy: the caller's NodeId may change afterwards.
  IntrusivePtr_t<NodeId_t> copy;
  status = nodeId->Duplicate(copy);
  if (status.IsBad()) return IntrusivePtr_t<I>();
  if (*copy == vendorInfoObjectId_) {
    status = node->Initialise(copy, vendorNodeId_);
  } else {
    status = node->Initialise(copy);
  }
  if (status.IsBad()) return IntrusivePtr_t<I>();
  status = Insert(copy, node);
  if (status.IsBad()) return IntrusivePtr_t<I>();
  IntrusivePtr_t<I> typed(node);
  NotifyAdded(typed);
  status = Good;
  return typed;
}

IntrusivePtr_t<IViewNode_t> AddressSpace_t::CreateViewNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                           Status_t& status)
{
  return CreateNode<ViewNode_t, IViewNode_t>(nodeId, status, "travo::AddressSpace_t::CreateViewNode");
}

IntrusivePtr_t<IObjectNode_t> AddressSpace_t::CreateObjectNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                               Status_t& status)
{
  return CreateNode<ObjectNode_t, IObjectNode_t>(nodeId, status, "travo::AddressSpace_t::CreateObjectNode");
}

IntrusivePtr_t<IObjectTypeNode_t> AddressSpace_t::CreateObjectTypeNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                                       Status_t& status)
{
  return CreateNode<ObjectTypeNode_t, IObjectTypeNode_t>(nodeId, status,
                                                         "travo::AddressSpace_t::CreateObjectTypeNode");
}

IntrusivePtr_t<IVariableNode_t> AddressSpace_t::CreateVariableNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                                   Status_t& status)
{
  return CreateNode<VariableNode_t, IVariableNode_t>(nodeId, status, "travo::AddressSpace_t::CreateVariableNode");
}

IntrusivePtr_t<IVariableTypeNode_t> AddressSpace_t::CreateVariableTypeNode(
    const IntrusivePtr_t<const NodeId_t>& nodeId, Status_t& status)
{
  return CreateNode<VariableTypeNode_t, IVariableTypeNode_t>(nodeId, status,
                                                             "travo::AddressSpace_t::CreateVariableTypeNode");
}

IntrusivePtr_t<IMethodNode_t> AddressSpace_t::CreateMethodNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                               Status_t& status)
{
  return CreateNode<MethodNode_t, IMethodNode_t>(nodeId, status, "travo::AddressSpace_t::CreateMethodNode");
}

IntrusivePtr_t<IDataTypeNode_t> AddressSpace_t::CreateDataTypeNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                                   Status_t& status)
{
  return CreateNode<DataTypeNode_t, IDataTypeNode_t>(nodeId, status, "travo::AddressSpace_t::CreateDataTypeNode");
}

IntrusivePtr_t<IReferenceTypeNode_t> AddressSpace_t::CreateReferenceTypeNode(
    const IntrusivePtr_t<const NodeId_t>& nodeId, Status_t& status)
{
  return CreateNode<ReferenceTypeNode_t, IReferenceTypeNode_t>(nodeId, status,
                                                               "travo::AddressSpace_t::CreateReferenceTypeNode");
}

Status_t AddressSpace_t::RemoveNode(const NodeId_t& nodeId)
{
  Status_t status;
  IntrusivePtr_t<NodeBase_t> node = FindEntry(nodeId, status);
  if (!node.is_set()) return status;
  TypeTree_t::ChangeGuard_t changed;
  NotifyRemoved(node, static_cast<uint32_t>(node->NodeClass().Value()));
  IntrusivePtr_t<const NodeId_t> alias = node->KeyAlias();
  if (alias.is_set() && RemoveNodeAlias(*alias).IsBad()) Trace(2, "Remove node alias failed");
  node->MarkRemoved();
  // Filed under its own NodeId, whichever key the caller named it by.
  IntrusivePtr_t<const NodeId_t> key = node->KeyNodeId();
  ScopedLock_t lock(lock_);
  if (!key.is_set() || !table_.Delete(*key, node.get())) {
    return TRAVO_REPORT("travo::AddressSpace_t::RemoveNode", BadNotFound);
  }
  return Status_t();
}

Status_t AddressSpace_t::AddNodeAlias(const NodeId_t& nodeId, const IntrusivePtr_t<const NodeId_t>& alias)
{
  if (!alias.is_set()) return TRAVO_REPORT("travo::AddressSpace_t::AddNodeAlias", BadInvalidArgument);
  Status_t status;
  IntrusivePtr_t<NodeBase_t> node = FindEntry(nodeId, status);
  if (!node.is_set()) return status;
  IntrusivePtr_t<const NodeId_t> own = node->KeyNodeId();
  if (own.is_set() && *own == *alias) return Status_t();
  TypeTree_t::ChangeGuard_t changed;
  {
    ScopedLock_t lock(lock_);
    IntrusivePtr_t<NodeBase_t> holder = table_.Find(*alias);
    if (holder.get() == node.get()) return Status_t();
    if (holder.is_set() || IsVendorNodeId(*alias)) {
      return TRAVO_REPORT("travo::AddressSpace_t::AddNodeAlias", BadNodeIdExists);
    }
    status = table_.Insert(alias, node);
    if (status.IsBad()) return status;
  }
  // The node is told outside the store's lock; the entry of an alias it had before goes.
  IntrusivePtr_t<const NodeId_t> previous;
  status = node->ReplaceAlias(alias, previous);
  ScopedLock_t lock(lock_);
  if (status.IsBad()) {
    table_.Delete(*alias, node.get());
    return status;
  }
  if (previous.is_set() && !(*previous == *alias)) table_.Delete(*previous, node.get());
  return Status_t();
}

Status_t AddressSpace_t::RemoveNodeAlias(const NodeId_t& alias)
{
  Status_t status;
  IntrusivePtr_t<NodeBase_t> node = FindEntry(alias, status);
  if (!node.is_set()) return status;
  // A node's own NodeId is no alias: taking its entry out would lose the node.
  IntrusivePtr_t<const NodeId_t> own = node->KeyNodeId();
  if (own.is_set() && *own == alias) return TRAVO_REPORT("travo::AddressSpace_t::RemoveNodeAlias", BadNotFound);
  TypeTree_t::ChangeGuard_t changed;
  {
    ScopedLock_t lock(lock_);
    if (!table_.Delete(alias, node.get())) return TRAVO_REPORT("travo::AddressSpace_t::RemoveNodeAlias", BadNotFound);
  }
  return node->ClearAlias(alias);
}

Status_t AddressSpace_t::AddNode(const IntrusivePtr_t<NodeBase_t>& node)
{
  if (!node.is_set()) return TRAVO_REPORT("travo::AddressSpace_t::AddNode", BadInvalidArgument);
  IntrusivePtr_t<const NodeId_t> key = node->KeyNodeId();
  if (!key.is_set()) return TRAVO_REPORT("travo::AddressSpace_t::AddNode", BadNodeIdInvalid);
  return Insert(key, node);
}

Status_t AddressSpace_t::KeepImportedBuffer(const IntrusivePtr_t<IBuffer_t>& buffer)
{
  if (!buffer.is_set()) return TRAVO_REPORT("travo::AddressSpace_t::KeepImportedBuffer", BadInvalidArgument);
  ScopedLock_t lock(lock_);
  if (importedBuffer_.is_set()) return TRAVO_REPORT("travo::AddressSpace_t::KeepImportedBuffer", BadInvalidState);
  importedBuffer_ = buffer;
  return Status_t();
}

IntrusivePtr_t<IBuffer_t> AddressSpace_t::ImportedBuffer() const
{
  ScopedLock_t lock(lock_);
  return importedBuffer_;
}

uint32_t AddressSpace_t::EntryCount() const
{
  ScopedLock_t lock(lock_);
  return table_.Count();
}

Status_t AddressSpace_t::AddressSpaceListenerAdd(const IntrusivePtr_t<IAddressSpaceListener_t>& listener)
{
  if (!listener.is_set()) return TRAVO_REPORT("travo::AddressSpace_t::AddressSpaceListenerAdd", BadInvalidArgument);
  ScopedLock_t lock(listenersLock_);
  return listeners_.Add(listener);
}

Status_t AddressSpace_t::AddressSpaceListenerRemove(const IntrusivePtr_t<IAddressSpaceListener_t>& listener)
{
  if (!listener.is_set()) {
    return TRAVO_REPORT("travo::AddressSpace_t::AddressSpaceListenerRemove", BadInvalidArgument);
  }
  ScopedLock_t lock(listenersLock_);
  Status_t status;
  if (listeners_.Remove(listener.get(), status) != ListenerList_t<IAddressSpaceListener_t>::kRemoved) {
    if (status.IsBad()) return status;
    return TRAVO_REPORT("travo::AddressSpace_t::AddressSpaceListenerRemove", BadUnexpectedError);
  }
  return status;
}

IntrusivePtr_t<const ListenerList_t<IAddressSpaceListener_t>::Set_t> AddressSpace_t::Listeners() const
{
  ScopedLock_t lock(listenersLock_);
  return listeners_.Snapshot();
}

template <typename I>
void AddressSpace_t::NotifyAdded(const IntrusivePtr_t<I>& node)
{
  IntrusivePtr_t<const ListenerList_t<IAddressSpaceListener_t>::Set_t> listeners = Listeners();
  if (!listeners.is_set()) return;
  for (uint32_t i = 0; i < listeners->Count(); ++i) {
    IAddressSpaceListener_t& listener = (*listeners)[i];
    if ((listener.NodeTypesOfInterest(*node, I::kNodeClass).Value() & I::kNodeClass) == 0) continue;
    listener.NodeAdded(node);
  }
}

void AddressSpace_t::NotifyRemoved(const IntrusivePtr_t<INode_t>& node, uint32_t nodeClass)
{
  IntrusivePtr_t<const ListenerList_t<IAddressSpaceListener_t>::Set_t> listeners = Listeners();
  if (!listeners.is_set()) return;
  for (uint32_t i = 0; i < listeners->Count(); ++i) {
    IAddressSpaceListener_t& listener = (*listeners)[i];
    if ((listener.NodeTypesOfInterest(*node, nodeClass).Value() & nodeClass) == 0) continue;
    listener.NodeRemoved(node);
  }
}

}  // namespace travo
