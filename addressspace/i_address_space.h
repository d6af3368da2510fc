#ifndef TRAVO_ADDRESSSPACE_I_ADDRESS_SPACE_H
#define TRAVO_ADDRESSSPACE_I_ADDRESS_SPACE_H

#include "addressspace/i_data_type_node.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_node.h"
#include "addressspace/i_object_node.h"
#include "addressspace/i_object_type_node.h"
#include "addressspace/i_reference_type_node.h"
#include "addressspace/i_variable_node.h"
#include "addressspace/i_variable_type_node.h"
#include "addressspace/i_view_node.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/i_runtime_type.h"

namespace travo {

class IAddressSpaceListener_t;
class IBuffer_t;
template <typename T>
class IntrusiveList_t;
class IUserPermissions_t;
class NodeId_t;
class TypeTree_t;

// The node store of the server: every node by its NodeId (and by an alias, when it has
// one). Finders return the node with a counted reference, used after the store's lock
// is released; the node's own lock guards its attributes.
//
// The plain finders see every node. The checked finder acts for a client: a node that
// is hidden, that needs an encrypted channel the request did not come over, or that
// the user may not see is answered exactly like a missing one, BadNodeIdUnknown, so a
// client never learns that it exists. The typed finders cast the node to its class
// interface; a node of another class gives an empty result with the finder's status.
class IAddressSpace_t : public IRefCount_t {
public:
  ~IAddressSpace_t() override {}

  virtual Status_t RemoveNode(const NodeId_t& nodeId) = 0;

  virtual IntrusivePtr_t<INode_t> FindNode(const NodeId_t& nodeId, const IUserPermissions_t& userPermissions,
                                           bool secureChannel, Status_t& status) = 0;
  virtual IntrusivePtr_t<const INode_t> FindNode(const NodeId_t& nodeId, Status_t& status) const = 0;
  virtual IntrusivePtr_t<INode_t> FindNode(const NodeId_t& nodeId, Status_t& status) = 0;
  IntrusivePtr_t<INode_t> FindNodeForUser(const NodeId_t& nodeId, const IUserPermissions_t& userPermissions,
                                          bool secureChannel, Status_t& status)
  {
    return FindNode(nodeId, userPermissions, secureChannel, status);
  }

  template <typename I>
  IntrusivePtr_t<I> FindNodeOfClass(const NodeId_t& nodeId, const IUserPermissions_t& userPermissions,
                                    bool secureChannel, Status_t& status)
  {
    IntrusivePtr_t<INode_t> node = FindNode(nodeId, userPermissions, secureChannel, status);
    return RuntimeCast<I>(node.get());
  }
  template <typename I>
  IntrusivePtr_t<const I> FindNodeOfClass(const NodeId_t& nodeId, Status_t& status) const
  {
    IntrusivePtr_t<const INode_t> node = FindNode(nodeId, status);
    return RuntimeCast<const I>(node.get());
  }
  template <typename I>
  IntrusivePtr_t<I> FindNodeOfClass(const NodeId_t& nodeId, Status_t& status)
  {
    IntrusivePtr_t<INode_t> node = FindNode(nodeId, status);
    return RuntimeCast<I>(node.get());
  }

  IntrusivePtr_t<IViewNode_t> FindViewNode(const NodeId_t& nodeId, const IUserPermissions_t& userPermissions,
                                           bool secureChannel, Status_t& status)
  {
    return FindNodeOfClass<IViewNode_t>(nodeId, userPermissions, secureChannel, status);
  }
  IntrusivePtr_t<const IViewNode_t> FindViewNode(const NodeId_t& nodeId, Status_t& status) const
  {
    return FindNodeOfClass<IViewNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IViewNode_t> FindViewNode(const NodeId_t& nodeId, Status_t& status)
  {
    return FindNodeOfClass<IViewNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IObjectNode_t> FindObjectNode(const NodeId_t& nodeId, const IUserPermissions_t& userPermissions,
                                               bool secureChannel, Status_t& status)
  {
    return FindNodeOfClass<IObjectNode_t>(nodeId, userPermissions, secureChannel, status);
  }
  IntrusivePtr_t<const IObjectNode_t> FindObjectNode(const NodeId_t& nodeId, Status_t& status) const
  {
    return FindNodeOfClass<IObjectNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IObjectNode_t> FindObjectNode(const NodeId_t& nodeId, Status_t& status)
  {
    return FindNodeOfClass<IObjectNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IObjectTypeNode_t> FindObjectTypeNode(const NodeId_t& nodeId,
                                                       const IUserPermissions_t& userPermissions, bool secureChannel,
                                                       Status_t& status)
  {
    return FindNodeOfClass<IObjectTypeNode_t>(nodeId, userPermissions, secureChannel, status);
  }
  IntrusivePtr_t<const IObjectTypeNode_t> FindObjectTypeNode(const NodeId_t& nodeId, Status_t& status) const
  {
    return FindNodeOfClass<IObjectTypeNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IObjectTypeNode_t> FindObjectTypeNode(const NodeId_t& nodeId, Status_t& status)
  {
    return FindNodeOfClass<IObjectTypeNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IVariableNode_t> FindVariableNode(const NodeId_t& nodeId, const IUserPermissions_t& userPermissions,
                                                   bool secureChannel, Status_t& status)
  {
    return FindNodeOfClass<IVariableNode_t>(nodeId, userPermissions, secureChannel, status);
  }
  IntrusivePtr_t<const IVariableNode_t> FindVariableNode(const NodeId_t& nodeId, Status_t& status) const
  {
    return FindNodeOfClass<IVariableNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IVariableNode_t> FindVariableNode(const NodeId_t& nodeId, Status_t& status)
  {
    return FindNodeOfClass<IVariableNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IVariableTypeNode_t> FindVariableTypeNode(const NodeId_t& nodeId,
                                                           const IUserPermissions_t& userPermissions,
                                                           bool secureChannel, Status_t& status)
  {
    return FindNodeOfClass<IVariableTypeNode_t>(nodeId, userPermissions, secureChannel, status);
  }
  IntrusivePtr_t<const IVariableTypeNode_t> FindVariableTypeNode(const NodeId_t& nodeId, Status_t& status) const
  {
    return FindNodeOfClass<IVariableTypeNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IVariableTypeNode_t> FindVariableTypeNode(const NodeId_t& nodeId, Status_t& status)
  {
    return FindNodeOfClass<IVariableTypeNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IMethodNode_t> FindMethodNode(const NodeId_t& nodeId, const IUserPermissions_t& userPermissions,
                                               bool secureChannel, Status_t& status)
  {
    return FindNodeOfClass<IMethodNode_t>(nodeId, userPermissions, secureChannel, status);
  }
  IntrusivePtr_t<const IMethodNode_t> FindMethodNode(const NodeId_t& nodeId, Status_t& status) const
  {
    return FindNodeOfClass<IMethodNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IMethodNode_t> FindMethodNode(const NodeId_t& nodeId, Status_t& status)
  {
    return FindNodeOfClass<IMethodNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IDataTypeNode_t> FindDataTypeNode(const NodeId_t& nodeId, const IUserPermissions_t& userPermissions,
                                                   bool secureChannel, Status_t& status)
  {
    return FindNodeOfClass<IDataTypeNode_t>(nodeId, userPermissions, secureChannel, status);
  }
  IntrusivePtr_t<const IDataTypeNode_t> FindDataTypeNode(const NodeId_t& nodeId, Status_t& status) const
  {
    return FindNodeOfClass<IDataTypeNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IDataTypeNode_t> FindDataTypeNode(const NodeId_t& nodeId, Status_t& status)
  {
    return FindNodeOfClass<IDataTypeNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IReferenceTypeNode_t> FindReferenceTypeNode(const NodeId_t& nodeId,
                                                             const IUserPermissions_t& userPermissions,
                                                             bool secureChannel, Status_t& status)
  {
    return FindNodeOfClass<IReferenceTypeNode_t>(nodeId, userPermissions, secureChannel, status);
  }
  IntrusivePtr_t<const IReferenceTypeNode_t> FindReferenceTypeNode(const NodeId_t& nodeId, Status_t& status) const
  {
    return FindNodeOfClass<IReferenceTypeNode_t>(nodeId, status);
  }
  IntrusivePtr_t<IReferenceTypeNode_t> FindReferenceTypeNode(const NodeId_t& nodeId, Status_t& status)
  {
    return FindNodeOfClass<IReferenceTypeNode_t>(nodeId, status);
  }

  // A new node holds only its NodeId and its class's defaults (hidden among them); the
  // caller sets its attributes afterwards. A NodeId already in the store is refused
  // with BadNodeIdExists.
  virtual IntrusivePtr_t<IViewNode_t> CreateViewNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                     Status_t& status) = 0;
  virtual IntrusivePtr_t<IObjectNode_t> CreateObjectNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                         Status_t& status) = 0;
  virtual IntrusivePtr_t<IObjectTypeNode_t> CreateObjectTypeNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                                 Status_t& status) = 0;
  virtual IntrusivePtr_t<IVariableNode_t> CreateVariableNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                             Status_t& status) = 0;
  virtual IntrusivePtr_t<IVariableTypeNode_t> CreateVariableTypeNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                                     Status_t& status) = 0;
  virtual IntrusivePtr_t<IMethodNode_t> CreateMethodNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                         Status_t& status) = 0;
  virtual IntrusivePtr_t<IDataTypeNode_t> CreateDataTypeNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                             Status_t& status) = 0;
  virtual IntrusivePtr_t<IReferenceTypeNode_t> CreateReferenceTypeNode(const IntrusivePtr_t<const NodeId_t>& nodeId,
                                                                       Status_t& status) = 0;

  virtual Status_t AddressSpaceListenerAdd(const IntrusivePtr_t<IAddressSpaceListener_t>& listener) = 0;
  virtual Status_t AddressSpaceListenerRemove(const IntrusivePtr_t<IAddressSpaceListener_t>& listener) = 0;

  // The node is then found by its NodeId and by the alias.
  virtual Status_t AddNodeAlias(const NodeId_t& nodeId, const IntrusivePtr_t<const NodeId_t>& alias) = 0;
  virtual Status_t RemoveNodeAlias(const NodeId_t& alias) = 0;

  // The nodes as one compact container at the buffer's write position, and back: the
  // imported nodes live in the buffer, which the address space then keeps.
  virtual Status_t ExportNodesToByteArray(IntrusiveList_t<INode_t>& nodes, bool storeDisplayNames,
                                          IBuffer_t& buffer) = 0;
  virtual Status_t ImportNodesFromByteArray(const IntrusivePtr_t<IBuffer_t>& buffer) = 0;

  // Where climbs up the type tree keep the supertype links they walk; a store without
  // one has every climb walked.
  virtual TypeTree_t* TypeTree() const { return nullptr; }
};

}  // namespace travo

#endif
