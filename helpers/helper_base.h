#ifndef TRAVO_HELPERS_HELPER_BASE_H
#define TRAVO_HELPERS_HELPER_BASE_H

#include <cstdint>
#include <initializer_list>
#include <new>

#include "addressspace/i_address_space.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_node.h"
#include "addressspace/i_object_node.h"
#include "addressspace/i_variable_node.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/safe_ref_count.h"
#include "runtime/status.h"

namespace travo {

class BaseDataType_t;
class ByteString_t;
class DateTime_t;
class Guid_t;
class ILocalizableText_t;
class NodeId_t;
class QualifiedName_t;
class String_t;

// The base of every node builder. A builder is a small counted handle on one node of an
// address space: it keeps the node and the address space, never a copy of attributes or
// values, so every operation acts on the node as it is now. Builders are used on the
// application's thread while it builds its address space; they take no lock of their
// own (nodes and the address space guard themselves).
//
// The statics are the steps from which all builders assemble their nodes: object,
// variable and method nodes with their standard attributes, properties (HasProperty
// children of PropertyType) whose NodeIds derive from their parent's, names, texts,
// stored values and the type-definition check.
//
// The node outlives the builder unless SetRemoveNodeOnDestruction(true) was called: then
// the destructor takes the node, its references and the references back to it out of
// the address space.
class HelperBase_t : public Allocatable_t, public virtual IRefCount_t {
public:
  static constexpr uint32_t kPropertyType = 68;
  static constexpr uint32_t kHasProperty = 46;
  static constexpr int32_t kPropertyValueRank = -2;
  // CurrentRead only: a built variable is written by the application, not by clients,
  // until the application opens it.
  static constexpr uint8_t kBuiltAccessLevel = 1;
  // A property name is joined to a string parent identifier: the bound keeps generated
  // NodeIds of a sane size.
  static constexpr uint32_t kMaxStringPropertyName = 200;
  static constexpr uint32_t kMaxOpaquePropertyName = 4096;

  HelperBase_t();
  ~HelperBase_t() override;
  HelperBase_t(const HelperBase_t&) = delete;
  HelperBase_t& operator=(const HelperBase_t&) = delete;

  void Initialise(IntrusivePtr_t<INode_t> builtNode, IntrusivePtr_t<IAddressSpace_t> space);
  IntrusivePtr_t<INode_t> Node();
  IntrusivePtr_t<const INode_t> Node() const;
  // Needs the node; the node's answer is not examined.
  void Hide(bool hide);
  void SetRemoveNodeOnDestruction(bool remove);

  // Placed between a parent's identifier and a property's name in generated string and
  // opaque NodeIds; one setting for the whole process, set before any builder runs.
  static char NodeIdSeparator();
  static void SetNodeIdSeparator(char separator);

  // Creates the property under the builder's node unless the holder already refers to
  // one (callers look it up first, so a property is made once). numericId is the new
  // property's identifier when the parent's NodeId is numeric and must be 0 otherwise.
  static Status_t CreateProperty(HelperBase_t& builder, uint32_t numericId, const char* browseName,
                                 uint32_t dataTypeId, IntrusivePtr_t<IVariableNode_t>& property);
  // The same, then a copy of value in valueObject (an empty value of the property's
  // type) becomes the property's value, stamped with the current time.
  static Status_t CreatePropertyAndAssignValue(HelperBase_t& builder, uint32_t numericId, const char* browseName,
                                               uint32_t dataTypeId, IntrusivePtr_t<BaseDataType_t> valueObject,
                                               const BaseDataType_t& value, IntrusivePtr_t<IVariableNode_t>& property);
  // The value object itself (not a copy) in a new data value with Good status and, for a
  // positive timestamp, that source timestamp. A variable served by a reader/writer that
  // writes synchronously gets it through that write; any other gets it stored.
  static Status_t CreateAndAssignDataValue(IntrusivePtr_t<IVariableNode_t> variable,
                                           const IntrusivePtr_t<BaseDataType_t>& value,
                                           const DateTime_t& sourceTimestamp);

  // New nodes with BrowseName (in the NodeId's namespace) and DisplayName from the name;
  // objects and variables with a HasTypeDefinition to ns=0;i=typeDefinitionId. A node
  // the address space refuses is BadUnexpectedError; a later failure leaves the node in
  // the address space.
  static IntrusivePtr_t<IObjectNode_t> CreateObjectNode(IntrusivePtr_t<const NodeId_t> nodeId,
                                                        const IntrusivePtr_t<IAddressSpace_t>& space,
                                                        const String_t& name, uint32_t typeDefinitionId,
                                                        Status_t& status);
  static IntrusivePtr_t<IVariableNode_t> CreateVariableNode(IntrusivePtr_t<const NodeId_t> nodeId,
                                                            uint32_t dataTypeId,
                                                            const IntrusivePtr_t<IAddressSpace_t>& space,
                                                            const String_t& name, uint32_t typeDefinitionId,
                                                            int32_t valueRank, Status_t& status);
  static IntrusivePtr_t<IMethodNode_t> CreateMethodNode(IntrusivePtr_t<const NodeId_t> nodeId,
                                                        const IntrusivePtr_t<IAddressSpace_t>& space,
                                                        const String_t& name, bool executable, Status_t& status);

  static Status_t UpdateAttributes(uint16_t namespaceIndex, const String_t& name, INode_t& target);
  // Also DataType ns=0;i=dataTypeId (shared with the DataType node when there is one),
  // the value rank and AccessLevel CurrentRead.
  static Status_t UpdateAttributes(uint16_t namespaceIndex, IAddressSpace_t& space, const String_t& name,
                                   uint32_t dataTypeId, int32_t valueRank, IntrusivePtr_t<IVariableNode_t>& variable);
  static Status_t CreateQualifiedName(const String_t& name, uint16_t namespaceIndex,
                                      IntrusivePtr_t<const QualifiedName_t>& result);
  // One text with an empty locale.
  static Status_t CreateLocalizableText(const String_t& text, IntrusivePtr_t<ILocalizableText_t>& result);
  // parent identifier + separator + name, in the parent's namespace.
  static Status_t GenerateStringNodeId(const NodeId_t& parent, const char* name, IntrusivePtr_t<NodeId_t>& result);
  // parent bytes + separator byte + name bytes, without a terminator.
  static Status_t GenerateOpaqueNodeId(uint16_t namespaceIndex, const void* parentBytes, int32_t parentByteCount,
                                       const char* name, IntrusivePtr_t<NodeId_t>& result);
  // The NodeId object of the node that has this NodeId, so attributes share it; a copy
  // when no node has it.
  static Status_t ResolveNodeId(const NodeId_t& nodeId, IAddressSpace_t& space,
                                IntrusivePtr_t<const NodeId_t>& result);
  // The node's type definition must have exactly this numeric identifier (in any
  // namespace).
  static Status_t CheckHasTypeDefinition(INode_t& target, IAddressSpace_t& space, uint32_t typeDefinitionId);
  // Empty when there is none; a missing property is no error.
  static IntrusivePtr_t<IVariableNode_t> FindProperty(IAddressSpace_t& space, INode_t& parent,
                                                      const char* browseName);

protected:
  // The builder's property of that name; empty without node, address space or property.
  IntrusivePtr_t<IVariableNode_t> PropertyNamed(const char* browseName);
  IntrusivePtr_t<const IVariableNode_t> PropertyNamed(const char* browseName) const;
  // Destruction steps of builders that own properties: each named property that exists
  // is removed from the address space.
  void RemovePropertyNodes(std::initializer_list<const char*> browseNames);

  // The wrapping steps every builder shares. Attach: a builder of class X over the node,
  // refused for a missing node or address space or a result that is already bad. Get:
  // the same after the type-definition check (none for 0). GetById: finds the node of
  // interface N first; a node that is missing or of another class is BadInvalidArgument.
  template <typename X, typename N>
  static IntrusivePtr_t<X> AttachBuilder(const IntrusivePtr_t<N>& target, const IntrusivePtr_t<IAddressSpace_t>& space,
                                         Status_t& result);
  template <typename X, typename N>
  static IntrusivePtr_t<X> GetBuilder(const IntrusivePtr_t<N>& target, const IntrusivePtr_t<IAddressSpace_t>& space,
                                      uint32_t typeDefinitionId, Status_t& result);
  template <typename X, typename N>
  static IntrusivePtr_t<X> GetBuilderById(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                          uint32_t typeDefinitionId, Status_t& result);

  // One NodeId generator per identifier kind, so that builders write their four
  // creators once.
  static Status_t GenerateNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                 IntrusivePtr_t<const NodeId_t>& result);
  static Status_t GenerateNodeId(uint16_t namespaceIndex, uint32_t identifier, IntrusivePtr_t<const NodeId_t>& result);
  static Status_t GenerateNodeId(uint16_t namespaceIndex, const ByteString_t& identifier,
                                 IntrusivePtr_t<const NodeId_t>& result);
  static Status_t GenerateNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                 IntrusivePtr_t<const NodeId_t>& result);

  IntrusivePtr_t<INode_t> node;
  IntrusivePtr_t<IAddressSpace_t> addressSpace;
  bool removeNodeOnDestruction;

private:
  static Status_t GeneratePropertyNodeId(const NodeId_t& parent, uint32_t numericId, const char* browseName,
                                         IntrusivePtr_t<NodeId_t>& result);
  static Status_t MovePropertyNameToNamespaceZero(IVariableNode_t& property);

  static char nodeIdSeparator;
};

template <typename X, typename N>
IntrusivePtr_t<X> HelperBase_t::AttachBuilder(const IntrusivePtr_t<N>& target,
                                              const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  if (!target.is_set() || !space.is_set() || result.IsBad()) {
    result = BadInvalidArgument;
    return IntrusivePtr_t<X>();
  }
  IntrusivePtr_t<X> builder(new (std::nothrow) SafeRefCount_t<X>(), true);
  if (!builder.is_set()) {
    result = BadOutOfMemory;
    return builder;
  }
  builder->Initialise(IntrusivePtr_t<INode_t>(target), space);
  result = Good;
  return builder;
}

template <typename X, typename N>
IntrusivePtr_t<X> HelperBase_t::GetBuilder(const IntrusivePtr_t<N>& target, const IntrusivePtr_t<IAddressSpace_t>& space,
                                           uint32_t typeDefinitionId, Status_t& result)
{
  if (!target.is_set() || !space.is_set()) {
    result = BadInvalidArgument;
    return IntrusivePtr_t<X>();
  }
  if (typeDefinitionId != 0) {
    result = CheckHasTypeDefinition(*target, *space, typeDefinitionId);
    if (result.IsBad()) return IntrusivePtr_t<X>();
  }
  return AttachBuilder<X>(target, space, result);
}

template <typename X, typename N>
IntrusivePtr_t<X> HelperBase_t::GetBuilderById(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                               uint32_t typeDefinitionId, Status_t& result)
{
  if (!space.is_set()) {
    result = BadInvalidArgument;
    return IntrusivePtr_t<X>();
  }
  Status_t lookup;
  IntrusivePtr_t<N> found = space->template FindNodeOfClass<N>(nodeId, lookup);
  // The caller asked for a node it can build on: whether it is missing or of another
  // class, the answer is the same.
  if (lookup.IsBad() || !found.is_set()) {
    result = BadInvalidArgument;
    return IntrusivePtr_t<X>();
  }
  result = Good;
  return GetBuilder<X>(found, space, typeDefinitionId, result);
}

}  // namespace travo

#endif
