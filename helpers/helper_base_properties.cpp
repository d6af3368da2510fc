// Properties: their NodeIds derived from the parent's, their creation and their values.
#include <new>

#include "helpers/address_space_utilities.h"
#include "helpers/helper_base.h"
#include "platform/clock.h"
#include "platform/memory_ops.h"
#include "runtime/array_ref.h"
#include "runtime/index_range.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "runtime/utilities.h"
#include "types/base_data_type.h"
#include "types/byte_string.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/guid.h"
#include "types/node_id.h"
#include "types/node_id_string.h"
#include "types/qualified_name.h"
#include "types/status_code.h"
#include "types/string.h"

namespace travo {

Status_t HelperBase_t::GenerateStringNodeId(const NodeId_t& parent, const char* name, IntrusivePtr_t<NodeId_t>& result)
{
  static const char* const kName = "travo::HelperBase_t::GenerateStringNodeId";
  const NodeIdString_t* parentString = RuntimeCast<const NodeIdString_t*>(&parent);
  if (parentString == nullptr || name == nullptr) return TRAVO_REPORT(kName, BadInvalidArgument);
  int32_t nameLength = Utilities_t::BoundedStringLength(name, kMaxStringPropertyName);
  if (nameLength >= int32_t(kMaxStringPropertyName)) return TRAVO_REPORT(kName, BadUnexpectedError);

  const ByteString_t& parentBytes = parentString->Identifier().Payload();
  int32_t parentLength = parentBytes.Length() < 0 ? 0 : parentBytes.Length();
  // A string NodeId is bounded by what its decoder accepts, far below this.
  if (int64_t(parentLength) + 1 + nameLength > INT32_MAX) return TRAVO_REPORT(kName, BadOutOfRange);
  String_t joined;
  Status_t status = joined.Payload().Initialise(parentLength + 1 + nameLength);
  if (status.IsBad()) return status;
  uint8_t* bytes = joined.Payload().Data();
  if (bytes == nullptr) return TRAVO_REPORT(kName, BadUnexpectedError);
  PlatformMemCopy(bytes, parentBytes.Data(), uint32_t(parentLength));
  bytes[parentLength] = static_cast<uint8_t>(nodeIdSeparator);
  PlatformMemCopy(bytes + parentLength + 1, name, uint32_t(nameLength));
  return AddressSpaceUtilities_t::GenerateStringNodeId(parent.NamespaceIndex().Value(), joined, result);
}

Status_t HelperBase_t::GenerateOpaqueNodeId(uint16_t namespaceIndex, const void* parentBytes, int32_t parentByteCount,
                                            const char* name, IntrusivePtr_t<NodeId_t>& result)
{
  static const char* const kName = "travo::HelperBase_t::GenerateOpaqueNodeId";
  if (name == nullptr || parentByteCount < 0 || (parentByteCount > 0 && parentBytes == nullptr)) {
    return TRAVO_REPORT(kName, BadInvalidArgument);
  }
  int32_t nameLength = Utilities_t::BoundedStringLength(name, kMaxOpaquePropertyName);
  if (nameLength >= int32_t(kMaxOpaquePropertyName)) return BadUnexpectedError;
  if (int64_t(parentByteCount) + 1 + nameLength > INT32_MAX) return TRAVO_REPORT(kName, BadOutOfRange);

  ByteString_t joined;
  Status_t status = joined.Initialise(parentByteCount + 1 + nameLength);
  if (status.IsBad()) return status;
  uint8_t* bytes = joined.Data();
  if (bytes == nullptr) return TRAVO_REPORT(kName, BadUnexpectedError);
  PlatformMemCopy(bytes, parentBytes, uint32_t(parentByteCount));
  bytes[parentByteCount] = static_cast<uint8_t>(nodeIdSeparator);
  PlatformMemCopy(bytes + parentByteCount + 1, name, uint32_t(nameLength));
  return AddressSpaceUtilities_t::GenerateOpaqueNodeId(namespaceIndex, joined, result);
}

Status_t HelperBase_t::GeneratePropertyNodeId(const NodeId_t& parent, uint32_t numericId, const char* browseName,
                                              IntrusivePtr_t<NodeId_t>& result)
{
  static const char* const kName = "travo::HelperBase_t::CreateProperty";
  // A numeric parent cannot lend its identifier to a name, so its properties need an
  // identifier of their own; the other kinds derive theirs and take none.
  bool numericParent = parent.IdentifierType() == NodeId_t::kNumericIdentifier;
  if ((numericId > 0) != numericParent) return BadNotSupported;

  uint16_t namespaceIndex = parent.NamespaceIndex().Value();
  switch (parent.IdentifierType()) {
    case NodeId_t::kNumericIdentifier:
      return AddressSpaceUtilities_t::GenerateNumericNodeId(namespaceIndex, numericId, result);
    case NodeId_t::kStringIdentifier:
      return GenerateStringNodeId(parent, browseName, result);
    case NodeId_t::kGuidIdentifier: {
      Guid_t guid;
      Status_t status = guid.CopyFrom(parent.IdentifierBase());
      if (status.IsBad()) return TRAVO_REPORT(kName, status.Value());
      return GenerateOpaqueNodeId(namespaceIndex, guid.Value(), int32_t(Guid_t::kSize), browseName, result);
    }
    case NodeId_t::kOpaqueIdentifier: {
      ByteString_t bytes;
      Status_t status = bytes.CopyFrom(parent.IdentifierBase());
      if (status.IsBad()) return TRAVO_REPORT(kName, status.Value());
      int32_t length = bytes.Length() < 0 ? 0 : bytes.Length();
      return GenerateOpaqueNodeId(namespaceIndex, bytes.Data(), length, browseName, result);
    }
    default:
      return BadNotSupported;
  }
}

Status_t HelperBase_t::MovePropertyNameToNamespaceZero(IVariableNode_t& property)
{
  IntrusivePtr_t<const QualifiedName_t> current = property.BrowseName();
  if (!current.is_set()) return Status_t();
  IntrusivePtr_t<QualifiedName_t> moved(new (std::nothrow) SafeRefCount_t<QualifiedName_t>(), true);
  if (!moved.is_set()) return BadOutOfMemory;
  Status_t status = moved->CopyFrom(*current);
  if (status.IsBad()) return status;
  moved->NamespaceIndex() = 0;
  return property.BrowseName(IntrusivePtr_t<const QualifiedName_t>(moved));
}

Status_t HelperBase_t::CreateProperty(HelperBase_t& builder, uint32_t numericId, const char* browseName,
                                      uint32_t dataTypeId, IntrusivePtr_t<IVariableNode_t>& property)
{
  static const char* const kName = "travo::HelperBase_t::CreateProperty";
  if (property.is_set()) return Status_t();
  if (!builder.node.is_set() || !builder.addressSpace.is_set()) return TRAVO_REPORT(kName, BadInvalidArgument);
  IntrusivePtr_t<const NodeId_t> parentId = builder.node->NodeId();
  if (!parentId.is_set()) return TRAVO_REPORT(kName, BadInvalidArgument);
  if (browseName == nullptr) return TRAVO_REPORT(kName, BadInvalidArgument);

  IntrusivePtr_t<NodeId_t> propertyId;
  Status_t status = GeneratePropertyNodeId(*parentId, numericId, browseName, propertyId);
  if (status.IsBad()) return status;
  if (!propertyId.is_set()) return BadNotSupported;

  String_t name;
  status = name.CopyFrom(browseName);
  if (status.IsBad()) return status;
  property = CreateVariableNode(IntrusivePtr_t<const NodeId_t>(propertyId), dataTypeId, builder.addressSpace, name,
                                kPropertyType, kPropertyValueRank, status);
  if (status.IsBad()) return status;
  if (!property.is_set()) return BadUnexpectedError;

  // Properties are named in the standard's namespace whatever namespace they live in.
  status = MovePropertyNameToNamespaceZero(*property);
  if (status.IsBad()) return status;
  property->Hide(false);
  return AddressSpaceUtilities_t::CreateReference(*builder.addressSpace, builder.node,
                                                  IntrusivePtr_t<INode_t>(property), kHasProperty);
}

Status_t HelperBase_t::CreatePropertyAndAssignValue(HelperBase_t& builder, uint32_t numericId, const char* browseName,
                                                    uint32_t dataTypeId, IntrusivePtr_t<BaseDataType_t> valueObject,
                                                    const BaseDataType_t& value,
                                                    IntrusivePtr_t<IVariableNode_t>& property)
{
  if (!valueObject.is_set()) {
    return TRAVO_REPORT("travo::HelperBase_t::CreatePropertyAndAssignValue", BadInvalidArgument);
  }
  Status_t status = CreateProperty(builder, numericId, browseName, dataTypeId, property);
  if (status.IsBad()) return status;
  // The property gets its own copy: the caller's value may change afterwards.
  status = valueObject->CopyFrom(value);
  if (status.IsBad()) return status;
  return CreateAndAssignDataValue(property, valueObject, DateTime_t(PlatformGetSystemTime()));
}

Status_t HelperBase_t::CreateAndAssignDataValue(IntrusivePtr_t<IVariableNode_t> variable,
                                                const IntrusivePtr_t<BaseDataType_t>& value,
                                                const DateTime_t& sourceTimestamp)
{
  static const char* const kName = "travo::HelperBase_t::CreateAndAssignDataValue";
  if (!variable.is_set() || !value.is_set()) return TRAVO_REPORT(kName, BadInvalidArgument);
  IntrusivePtr_t<DataValue_t> dataValue(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
  IntrusivePtr_t<DateTime_t> timestamp(new (std::nothrow) SafeRefCount_t<DateTime_t>(), true);
  if (!dataValue.is_set() || !timestamp.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  if (sourceTimestamp.Value() > 0) {
    timestamp->Value(sourceTimestamp.Value());
    dataValue->SourceTimestamp() = timestamp;
  }
  dataValue->Value() = value;
  dataValue->StatusCode().reset(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
  if (!dataValue->StatusCode().is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);

  if (!variable->Value().is_set() && variable->CanWriteValueSynchronously()) {
    // The reader/writer decides what it takes (a range check, say), as for a client.
    IntrusivePtr_t<ArrayRef_t<IndexRange_t>> wholeValue(new (std::nothrow) SafeRefCount_t<ArrayRef_t<IndexRange_t>>(),
                                                        true);
    if (!wholeValue.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
    IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
    return variable->WriteValue(IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(wholeValue),
                                IntrusivePtr_t<const DataValue_t>(dataValue), 0, 0, diagnosticInfo);
  }
  // A node with a reader/writer that only writes later refuses a stored value; the
  // caller learns that the value did not arrive.
  return variable->Value(IntrusivePtr_t<const DataValue_t>(dataValue));
}

}  // namespace travo
