// Reading one attribute of a node on the calling thread.
#include <new>

#include "addressspace/i_data_type_node.h"
#include "addressspace/i_method_node.h"
#include "addressspace/i_node.h"
#include "addressspace/i_object_node.h"
#include "addressspace/i_object_type_node.h"
#include "addressspace/i_reference_type_node.h"
#include "addressspace/i_variable_node.h"
#include "addressspace/i_variable_type_node.h"
#include "addressspace/i_view_node.h"
#include "core/i_user_permissions.h"
#include "helpers/address_space_utilities.h"
#include "runtime/array.h"
#include "runtime/array_ref.h"
#include "runtime/index_range.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/duration.h"
#include "types/event_notifier.h"
#include "types/localized_text.h"
#include "types/node_class.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/status_code.h"
#include "types/string.h"
#include "types/timestamps_to_return.h"
#include "types/write_mask.h"

namespace travo {

namespace {

const char* const kReadName = "travo::AddressSpaceUtilities_t::ReadNodeAttributeSynchronously";

// A new value of class X holding a copy of the given one, as the result's value.
template <typename X>
Status_t StoreCopy(const X& value, DataValue_t& result)
{
  IntrusivePtr_t<X> copy(new (std::nothrow) SafeRefCount_t<X>(), true);
  if (!copy.is_set()) return TRAVO_REPORT(kReadName, BadOutOfMemory);
  Status_t status = copy->CopyFrom(value);
  if (status.IsBad()) return status;
  result.Value() = copy;
  return Status_t();
}

Status_t StoreBoolean(bool value, DataValue_t& result) { return StoreCopy(Boolean_t(value), result); }

// A text attribute: a copy of the text, or the fallback when the node has none.
Status_t StoreText(const IntrusivePtr_t<const LocalizedText_t>& text, bool emptyWhenMissing, DataValue_t& result)
{
  if (text.is_set()) return text->CopyTo(result.Value());
  if (emptyWhenMissing) return StoreCopy(LocalizedText_t(), result);
  return TRAVO_REPORT(kReadName, BadNotReadable);
}

Status_t StoreDataType(const IntrusivePtr_t<const NodeId_t>& dataType, DataValue_t& result)
{
  if (!dataType.is_set()) return TRAVO_REPORT(kReadName, BadNotReadable);
  return dataType->CopyTo(result.Value());
}

// The dimensions as they are, or the part of them that the range selects when it
// selects any; a node without dimensions has an empty list.
Status_t StoreArrayDimensions(const IntrusivePtr_t<const ArrayUA_t<UInt32_t>>& dimensions,
                              const Array_t<IndexRange_t>& indexRange, DataValue_t& result)
{
  if (!dimensions.is_set()) {
    IntrusivePtr_t<ArrayUA_t<UInt32_t>> empty(new (std::nothrow) SafeRefCount_t<ArrayUA_t<UInt32_t>>(), true);
    if (!empty.is_set()) return TRAVO_REPORT(kReadName, BadOutOfMemory);
    result.Value() = empty;
    return Status_t();
  }
  if (!indexRange.IsEmpty()) {
    IntrusivePtr_t<BaseDataType_t> part;
    if (dimensions->WriteSubsetTo(indexRange, part).IsGood() && part.is_set()) result.Value() = part;
    return Status_t();
  }
  return dimensions->CopyTo(result.Value());
}

// The caller's locales as a holder the value read can share; none for no preference.
Status_t ShareLocaleIds(const ArrayUA_t<String_t>& localeIds, IntrusivePtr_t<const ArrayUA_t<String_t>>& shared)
{
  if (localeIds.Count() == 0) return Status_t();
  IntrusivePtr_t<ArrayUA_t<String_t>> copy(new (std::nothrow) SafeRefCount_t<ArrayUA_t<String_t>>(), true);
  if (!copy.is_set()) return TRAVO_REPORT(kReadName, BadOutOfMemory);
  Status_t status = copy->CopyFrom(localeIds);
  if (status.IsBad()) return status;
  shared = copy;
  return Status_t();
}

// An index range that selects nothing is the read's answer, not its failure: it
// becomes the status of the value read, and the value is left as it was.
Status_t StoreNoData(DataValue_t& result)
{
  if (!result.StatusCode().is_set()) {
    IntrusivePtr_t<StatusCode_t> code(new (std::nothrow) SafeRefCount_t<StatusCode_t>(), true);
    if (!code.is_set()) return TRAVO_REPORT(kReadName, BadOutOfMemory);
    result.StatusCode() = code;
  }
  *result.StatusCode() = BadIndexRangeNoData;
  return Status_t();
}

Status_t ReadVariableValue(const IVariableNode_t& variable, const ArrayUA_t<String_t>& localeIds, int32_t maxAge,
                           uint32_t timeoutHint, const TimestampsToReturn_t& timestampsToReturn,
                           const Array_t<IndexRange_t>& indexRange, DataValue_t& result)
{
  IntrusivePtr_t<const DataValue_t> source = variable.Value();
  if (!source.is_set()) {
    if (!variable.CanReadValueSynchronously()) return TRAVO_REPORT(kReadName, BadNotReadable);
    IntrusivePtr_t<const ArrayUA_t<String_t>> locales;
    Status_t status = ShareLocaleIds(localeIds, locales);
    if (status.IsBad()) return status;
    // The reader/writer is asked for the whole value: the range is applied once, below,
    // the same way as to a stored value.
    IntrusivePtr_t<DataValue_t> read;
    IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
    status = variable.ReadValue(maxAge < 0 ? 0u : static_cast<uint32_t>(maxAge), timestampsToReturn, locales,
                                IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, timeoutHint, read,
                                diagnosticInfo);
    if (status.IsBad()) return status;
    if (!read.is_set()) return status;
    source = read;
  }
  if (!source->Value().is_set()) return TRAVO_REPORT(kReadName, BadNotReadable);

  int32_t timestamps = timestampsToReturn.Value();
  const bool withSourceTimestamp =
      timestamps != TimestampsToReturn_t::Neither && timestamps != TimestampsToReturn_t::Server;
  // The whole value: copied without the timestamps this Read sets itself.
  if (indexRange.IsEmpty()) return result.CopyForRead(*source, withSourceTimestamp);
  IntrusivePtr_t<DateTime_t> serverTimestamp = result.ServerTimestamp();
  IntrusivePtr_t<BaseDataType_t> part;
  Status_t status = source->WriteSubsetTo(indexRange, part);
  if (status == BadIndexRangeNoData) return StoreNoData(result);
  if (status.IsBad()) return status;
  if (!part.is_set()) return TRAVO_REPORT(kReadName, BadUnexpectedError);
  status = static_cast<BaseDataType_t&>(result).CopyFrom(*part);
  if (status.IsBad()) return status;
  if (!withSourceTimestamp) result.SourceTimestamp().reset();
  result.ServerTimestamp() = serverTimestamp;
  return Status_t();
}

Status_t ReadVariableTypeValue(const IVariableTypeNode_t& variableType, const Array_t<IndexRange_t>& indexRange,
                               DataValue_t& result)
{
  IntrusivePtr_t<const DataValue_t> source = variableType.Value();
  if (!source.is_set()) return TRAVO_REPORT(kReadName, BadNotReadable);
  IntrusivePtr_t<DateTime_t> serverTimestamp = result.ServerTimestamp();
  if (indexRange.IsEmpty()) {
    Status_t status = result.CopyFrom(*source);
    if (status.IsBad()) return status;
  } else {
    IntrusivePtr_t<BaseDataType_t> part;
    Status_t status = source->WriteSubsetTo(indexRange, part);
    if (status.IsBad()) return status;
    if (!part.is_set()) return TRAVO_REPORT(kReadName, BadUnexpectedError);
    status = static_cast<BaseDataType_t&>(result).CopyFrom(*part);
    if (status.IsBad()) return status;
  }
  result.ServerTimestamp() = serverTimestamp;
  return Status_t();
}

// The node as the interface of its class; BadTypeMismatch when it does not offer it.
template <typename I>
const I* AsClass(const INode_t& node, Status_t& status)
{
  const I* typed = RuntimeCast<const I*>(&node);
  if (typed == nullptr) status = TRAVO_REPORT(kReadName, BadTypeMismatch);
  return typed;
}

Status_t ReadObjectAttribute(const INode_t& node, DataValue_t& result)
{
  Status_t status;
  const IObjectNode_t* object = AsClass<IObjectNode_t>(node, status);
  if (object == nullptr) return status;
  // EventNotifier travels as a plain Byte.
  return StoreCopy(Byte_t(object->EventNotifier().Value()), result);
}

Status_t ReadVariableAttribute(const INode_t& node, uint32_t attributeId, const IUserPermissions_t& userPermissions,
                               const ArrayUA_t<String_t>& localeIds, int32_t maxAge, uint32_t timeoutHint,
                               const TimestampsToReturn_t& timestampsToReturn, const Array_t<IndexRange_t>& indexRange,
                               DataValue_t& result)
{
  Status_t status;
  const IVariableNode_t* variable = AsClass<IVariableNode_t>(node, status);
  if (variable == nullptr) return status;
  switch (attributeId) {
    case 13:
      return ReadVariableValue(*variable, localeIds, maxAge, timeoutHint, timestampsToReturn, indexRange, result);
    case 14:
      return StoreDataType(variable->DataType(), result);
    case 15:
      return StoreCopy(Int32_t(variable->ValueRank()), result);
    case 16:
      return StoreArrayDimensions(variable->ArrayDimensions(), indexRange, result);
    case 17:
      return StoreCopy(variable->AccessLevel(), result);
    case 18:
      return StoreCopy(variable->UserAccessLevel(userPermissions), result);
    case 19:
      return StoreCopy(variable->MinimumSamplingInterval(), result);
    default:
      return StoreBoolean(variable->Historizing(), result);
  }
}

Status_t ReadVariableTypeAttribute(const INode_t& node, uint32_t attributeId, const Array_t<IndexRange_t>& indexRange,
                                   DataValue_t& result)
{
  Status_t status;
  const IVariableTypeNode_t* variableType = AsClass<IVariableTypeNode_t>(node, status);
  if (variableType == nullptr) return status;
  switch (attributeId) {
    case 8:
      return StoreBoolean(variableType->IsAbstract(), result);
    case 13:
      return ReadVariableTypeValue(*variableType, indexRange, result);
    case 14:
      return StoreDataType(variableType->DataType(), result);
    case 15:
      return StoreCopy(Int32_t(variableType->ValueRank()), result);
    default:
      return StoreArrayDimensions(variableType->ArrayDimensions(), indexRange, result);
  }
}

Status_t ReadReferenceTypeAttribute(const INode_t& node, uint32_t attributeId, const ArrayUA_t<String_t>& localeIds,
                                    DataValue_t& result)
{
  Status_t status;
  const IReferenceTypeNode_t* referenceType = AsClass<IReferenceTypeNode_t>(node, status);
  if (referenceType == nullptr) return status;
  switch (attributeId) {
    case 8:
      return StoreBoolean(referenceType->IsAbstract(), result);
    case 9:
      return StoreBoolean(referenceType->Symmetric(), result);
    default: {
      Status_t textStatus;
      return StoreText(referenceType->InverseName(localeIds, textStatus), false, result);
    }
  }
}

Status_t ReadViewAttribute(const INode_t& node, uint32_t attributeId, DataValue_t& result)
{
  Status_t status;
  const IViewNode_t* view = AsClass<IViewNode_t>(node, status);
  if (view == nullptr) return status;
  if (attributeId == 11) return StoreBoolean(view->ContainsNoLoops(), result);
  return StoreCopy(Byte_t(view->EventNotifier().Value()), result);
}

Status_t ReadMethodAttribute(const INode_t& node, uint32_t attributeId, const IUserPermissions_t& userPermissions,
                             DataValue_t& result)
{
  Status_t status;
  const IMethodNode_t* method = AsClass<IMethodNode_t>(node, status);
  if (method == nullptr) return status;
  if (attributeId == 21) return StoreBoolean(method->Executable(), result);
  return StoreBoolean(method->UserExecutable(userPermissions), result);
}

// IsAbstract of the two type classes that carry nothing else.
template <typename I>
Status_t ReadIsAbstract(const INode_t& node, DataValue_t& result)
{
  Status_t status;
  const I* type = AsClass<I>(node, status);
  if (type == nullptr) return status;
  return StoreBoolean(type->IsAbstract(), result);
}

Status_t ReadCommonAttribute(const INode_t& node, uint32_t attributeId, const IUserPermissions_t& userPermissions,
                             const ArrayUA_t<String_t>& localeIds, DataValue_t& result)
{
  Status_t textStatus;
  switch (attributeId) {
    case 1: {
      IntrusivePtr_t<const NodeId_t> nodeId = node.NodeId();
      if (!nodeId.is_set()) return TRAVO_REPORT(kReadName, BadNotReadable);
      return nodeId->CopyTo(result.Value());
    }
    case 2:
      return StoreCopy(node.NodeClass(), result);
    case 3: {
      IntrusivePtr_t<const QualifiedName_t> browseName = node.BrowseName();
      if (!browseName.is_set()) return TRAVO_REPORT(kReadName, BadNotReadable);
      return browseName->CopyTo(result.Value());
    }
    case 4:
      return StoreText(node.DisplayName(localeIds, textStatus), false, result);
    case 5:
      return StoreText(node.Description(localeIds, textStatus), true, result);
    case 6:
      return StoreCopy(node.WriteMask(), result);
    default:
      return StoreCopy(node.UserWriteMask(userPermissions), result);
  }
}

}  // namespace

Status_t AddressSpaceUtilities_t::ReadNodeAttributeSynchronously(
    const INode_t& node, uint32_t attributeId, const IUserPermissions_t& userPermissions,
    const ArrayUA_t<String_t>& localeIds, int32_t maxAge, uint32_t timeoutHint,
    const TimestampsToReturn_t& timestampsToReturn, const Array_t<IndexRange_t>& indexRange, DataValue_t& result)
{
  int32_t nodeClass = node.NodeClass().Value();
  if (!IsAttributeValidForNodeClass(attributeId, nodeClass)) return TRAVO_REPORT(kReadName, BadAttributeIdInvalid);
  if (attributeId <= 7) return ReadCommonAttribute(node, attributeId, userPermissions, localeIds, result);
  switch (nodeClass) {
    case 1:
      return ReadObjectAttribute(node, result);
    case 2:
      return ReadVariableAttribute(node, attributeId, userPermissions, localeIds, maxAge, timeoutHint,
                                   timestampsToReturn, indexRange, result);
    case 4:
      return ReadMethodAttribute(node, attributeId, userPermissions, result);
    case 8:
      return ReadIsAbstract<IObjectTypeNode_t>(node, result);
    case 16:
      return ReadVariableTypeAttribute(node, attributeId, indexRange, result);
    case 32:
      return ReadReferenceTypeAttribute(node, attributeId, localeIds, result);
    case 64:
      return ReadIsAbstract<IDataTypeNode_t>(node, result);
    default:
      return ReadViewAttribute(node, attributeId, result);
  }
}

}  // namespace travo
