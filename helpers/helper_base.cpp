// The builder's own state, node creation with the standard attributes, names, texts and
// the type-definition check.
#include "helpers/helper_base.h"

#include <new>

#include "helpers/address_space_utilities.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/access_level.h"
#include "types/byte_string.h"
#include "types/guid.h"
#include "types/localizable_text_stored.h"
#include "types/localized_text.h"
#include "types/node_id.h"
#include "types/node_id_numeric.h"
#include "types/qualified_name.h"
#include "types/string.h"

namespace travo {

char HelperBase_t::nodeIdSeparator = '/';

HelperBase_t::HelperBase_t() : removeNodeOnDestruction(false) {}

HelperBase_t::~HelperBase_t()
{
  if (removeNodeOnDestruction && addressSpace.is_set() && node.is_set()) {
    // The neighbours first: once the node is gone nothing may still lead to it.
    AddressSpaceUtilities_t::RemoveAllInverseReferences(node);
    IntrusivePtr_t<const NodeId_t> nodeId = node->NodeId();
    if (nodeId.is_set()) {
      node->ReferencesRemoveAllReferences();
      addressSpace->RemoveNode(*nodeId);
    }
  }
  addressSpace.reset();
  node.reset();
}

void HelperBase_t::Initialise(IntrusivePtr_t<INode_t> builtNode, IntrusivePtr_t<IAddressSpace_t> space)
{
  node = builtNode;
  addressSpace = space;
}

IntrusivePtr_t<INode_t> HelperBase_t::Node() { return node; }

IntrusivePtr_t<const INode_t> HelperBase_t::Node() const { return IntrusivePtr_t<const INode_t>(node); }

void HelperBase_t::Hide(bool hide) { node->Hide(hide); }

void HelperBase_t::SetRemoveNodeOnDestruction(bool remove) { removeNodeOnDestruction = remove; }

char HelperBase_t::NodeIdSeparator() { return nodeIdSeparator; }

void HelperBase_t::SetNodeIdSeparator(char separator) { nodeIdSeparator = separator; }

IntrusivePtr_t<IObjectNode_t> HelperBase_t::CreateObjectNode(IntrusivePtr_t<const NodeId_t> nodeId,
                                                             const IntrusivePtr_t<IAddressSpace_t>& space,
                                                             const String_t& name, uint32_t typeDefinitionId,
                                                             Status_t& status)
{
  if (!nodeId.is_set() || !space.is_set()) {
    status = BadInvalidArgument;
    return IntrusivePtr_t<IObjectNode_t>();
  }
  IntrusivePtr_t<IObjectNode_t> created = space->CreateObjectNode(nodeId, status);
  if (status.IsBad() || !created.is_set()) {
    status = BadUnexpectedError;
    return IntrusivePtr_t<IObjectNode_t>();
  }
  status = UpdateAttributes(nodeId->NamespaceIndex().Value(), name, *created);
  if (status.IsBad()) return IntrusivePtr_t<IObjectNode_t>();
  status = AddressSpaceUtilities_t::CreateHasTypeDefintion(*space, IntrusivePtr_t<INode_t>(created), typeDefinitionId);
  if (status.IsBad()) return IntrusivePtr_t<IObjectNode_t>();
  return created;
}

IntrusivePtr_t<IVariableNode_t> HelperBase_t::CreateVariableNode(IntrusivePtr_t<const NodeId_t> nodeId,
                                                                 uint32_t dataTypeId,
                                                                 const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                 const String_t& name, uint32_t typeDefinitionId,
                                                                 int32_t valueRank, Status_t& status)
{
  if (!nodeId.is_set() || !space.is_set()) {
    status = BadInvalidArgument;
    return IntrusivePtr_t<IVariableNode_t>();
  }
  IntrusivePtr_t<IVariableNode_t> created = space->CreateVariableNode(nodeId, status);
  if (status.IsBad() || !created.is_set()) {
    status = BadUnexpectedError;
    return IntrusivePtr_t<IVariableNode_t>();
  }
  status = UpdateAttributes(nodeId->NamespaceIndex().Value(), *space, name, dataTypeId, valueRank, created);
  if (status.IsBad()) return IntrusivePtr_t<IVariableNode_t>();
  status = AddressSpaceUtilities_t::CreateHasTypeDefintion(*space, IntrusivePtr_t<INode_t>(created), typeDefinitionId);
  if (status.IsBad()) return IntrusivePtr_t<IVariableNode_t>();
  return created;
}

IntrusivePtr_t<IMethodNode_t> HelperBase_t::CreateMethodNode(IntrusivePtr_t<const NodeId_t> nodeId,
                                                             const IntrusivePtr_t<IAddressSpace_t>& space,
                                                             const String_t& name, bool executable, Status_t& status)
{
  if (!nodeId.is_set() || !space.is_set()) {
    status = BadInvalidArgument;
    return IntrusivePtr_t<IMethodNode_t>();
  }
  IntrusivePtr_t<IMethodNode_t> created = space->CreateMethodNode(nodeId, status);
  if (status.IsBad() || !created.is_set()) {
    status = BadUnexpectedError;
    return IntrusivePtr_t<IMethodNode_t>();
  }
  status = UpdateAttributes(nodeId->NamespaceIndex().Value(), name, *created);
  if (status.IsBad()) return IntrusivePtr_t<IMethodNode_t>();
  status = created->Executable(executable);
  if (status.IsBad()) return IntrusivePtr_t<IMethodNode_t>();
  return created;
}

Status_t HelperBase_t::UpdateAttributes(uint16_t namespaceIndex, const String_t& name, INode_t& target)
{
  if (!target.NodeId().is_set()) return TRAVO_REPORT("travo::HelperBase_t::UpdateAttributes", BadInvalidArgument);
  IntrusivePtr_t<const QualifiedName_t> browseName;
  Status_t status = CreateQualifiedName(name, namespaceIndex, browseName);
  if (status.IsBad() || !browseName.is_set()) return status;
  target.BrowseName(browseName);
  IntrusivePtr_t<ILocalizableText_t> displayName;
  status = CreateLocalizableText(name, displayName);
  if (status.IsBad()) return status;
  target.DisplayName(displayName);
  return Status_t();
}

Status_t HelperBase_t::UpdateAttributes(uint16_t namespaceIndex, IAddressSpace_t& space, const String_t& name,
                                        uint32_t dataTypeId, int32_t valueRank,
                                        IntrusivePtr_t<IVariableNode_t>& variable)
{
  if (!variable.is_set() || !variable->NodeId().is_set()) {
    return TRAVO_REPORT("travo::HelperBase_t::UpdateAttributes", BadInvalidArgument);
  }
  Status_t status = UpdateAttributes(namespaceIndex, name, *variable);
  if (status.IsBad()) return status;
  NodeIdNumeric_t dataTypeNodeId(0, dataTypeId);
  IntrusivePtr_t<const NodeId_t> dataType;
  status = ResolveNodeId(dataTypeNodeId, space, dataType);
  if (status.IsBad() || !dataType.is_set()) return status;
  variable->DataType(dataType);
  variable->ValueRank(valueRank);
  variable->AccessLevel(AccessLevel_t(kBuiltAccessLevel));
  return Status_t();
}

Status_t HelperBase_t::CreateQualifiedName(const String_t& name, uint16_t namespaceIndex,
                                           IntrusivePtr_t<const QualifiedName_t>& result)
{
  IntrusivePtr_t<QualifiedName_t> created(new (std::nothrow) SafeRefCount_t<QualifiedName_t>(), true);
  if (!created.is_set()) return TRAVO_REPORT("travo::HelperBase_t::CreateQualifiedName", BadOutOfMemory);
  created->NamespaceIndex() = namespaceIndex;
  Status_t status = created->Name().CopyFrom(name);
  if (status.IsBad()) return status;
  result = created;
  return Status_t();
}

Status_t HelperBase_t::CreateLocalizableText(const String_t& text, IntrusivePtr_t<ILocalizableText_t>& result)
{
  IntrusivePtr_t<LocalizedText_t> localized(new (std::nothrow) SafeRefCount_t<LocalizedText_t>(), true);
  if (!localized.is_set()) return TRAVO_REPORT("travo::HelperBase_t::CreateLocalizableText", BadOutOfMemory);
  Status_t status = localized->Text().CopyFrom(text);
  if (status.IsBad()) return status;
  IntrusivePtr_t<LocalizableTextStored_t> stored(new (std::nothrow) SafeRefCount_t<LocalizableTextStored_t>(), true);
  if (!stored.is_set()) return TRAVO_REPORT("travo::HelperBase_t::CreateLocalizableText", BadOutOfMemory);
  status = stored->AddText(IntrusivePtr_t<const LocalizedText_t>(localized));
  if (status.IsBad()) return status;
  result = stored;
  return Status_t();
}

Status_t HelperBase_t::ResolveNodeId(const NodeId_t& nodeId, IAddressSpace_t& space,
                                     IntrusivePtr_t<const NodeId_t>& result)
{
  // A missing node is no error: the NodeId then stands for itself.
  Status_t lookup;
  IntrusivePtr_t<INode_t> found = space.FindNode(nodeId, lookup);
  if (found.is_set()) {
    IntrusivePtr_t<const NodeId_t> own = found->NodeId();
    if (own.is_set()) {
      result = own;
      return Status_t();
    }
  }
  IntrusivePtr_t<NodeId_t> copy;
  Status_t status = nodeId.Duplicate(copy);
  if (status.IsBad()) return status;
  result = copy;
  return Status_t();
}

Status_t HelperBase_t::CheckHasTypeDefinition(INode_t& target, IAddressSpace_t& space, uint32_t typeDefinitionId)
{
  IntrusivePtr_t<NodeId_t> typeDefinition;
  Status_t status = AddressSpaceUtilities_t::GetTypeDefinition(target, space, typeDefinition);
  if (status.IsBad() || !typeDefinition.is_set()) return status.IsBad() ? status : Status_t(BadNotFound);
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(typeDefinition.get());
  if (numeric != nullptr && numeric->Identifier().Value() == typeDefinitionId) return Status_t();
  return TRAVO_REPORT("travo::HelperBase_t::CheckHasTypeDefinition", BadTypeMismatch);
}

IntrusivePtr_t<IVariableNode_t> HelperBase_t::FindProperty(IAddressSpace_t& space, INode_t& parent,
                                                           const char* browseName)
{
  String_t name;
  if (browseName == nullptr || name.CopyFrom(browseName).IsBad()) return IntrusivePtr_t<IVariableNode_t>();
  // The lookup that answers a missing property quietly: builders ask before they
  // create, so a missing property is the usual case.
  IntrusivePtr_t<INode_t> found;
  Status_t status = AddressSpaceUtilities_t::GetNodeWithReferenceType(parent, space, name, kHasProperty, found);
  if (status.IsBad()) return IntrusivePtr_t<IVariableNode_t>();
  return RuntimeCast<IVariableNode_t>(found.get());
}

IntrusivePtr_t<IVariableNode_t> HelperBase_t::PropertyNamed(const char* browseName)
{
  if (!addressSpace.is_set() || !node.is_set()) return IntrusivePtr_t<IVariableNode_t>();
  return FindProperty(*addressSpace, *node, browseName);
}

IntrusivePtr_t<const IVariableNode_t> HelperBase_t::PropertyNamed(const char* browseName) const
{
  if (!addressSpace.is_set() || !node.is_set()) return IntrusivePtr_t<const IVariableNode_t>();
  return IntrusivePtr_t<const IVariableNode_t>(FindProperty(*addressSpace, *node, browseName));
}

void HelperBase_t::RemovePropertyNodes(std::initializer_list<const char*> browseNames)
{
  if (!addressSpace.is_set()) {
    Trace(2, "Null pointer was unexpected");
    return;
  }
  for (const char* browseName : browseNames) {
    IntrusivePtr_t<IVariableNode_t> property = PropertyNamed(browseName);
    if (!property.is_set()) continue;
    IntrusivePtr_t<const NodeId_t> propertyId = property->NodeId();
    if (propertyId.is_set()) addressSpace->RemoveNode(*propertyId);
  }
}

Status_t HelperBase_t::GenerateNodeId(uint16_t namespaceIndex, const Guid_t& identifier,
                                      IntrusivePtr_t<const NodeId_t>& result)
{
  return AddressSpaceUtilities_t::GenerateGuidNodeId(namespaceIndex, identifier, result);
}

Status_t HelperBase_t::GenerateNodeId(uint16_t namespaceIndex, uint32_t identifier,
                                      IntrusivePtr_t<const NodeId_t>& result)
{
  return AddressSpaceUtilities_t::GenerateNumericNodeId(namespaceIndex, identifier, result);
}

Status_t HelperBase_t::GenerateNodeId(uint16_t namespaceIndex, const ByteString_t& identifier,
                                      IntrusivePtr_t<const NodeId_t>& result)
{
  return AddressSpaceUtilities_t::GenerateOpaqueNodeId(namespaceIndex, identifier, result);
}

Status_t HelperBase_t::GenerateNodeId(uint16_t namespaceIndex, const String_t& identifier,
                                      IntrusivePtr_t<const NodeId_t>& result)
{
  return AddressSpaceUtilities_t::GenerateStringNodeId(namespaceIndex, identifier, result);
}

}  // namespace travo
