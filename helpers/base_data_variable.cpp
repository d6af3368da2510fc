/*
 * Creates variable nodes under the four kinds of NodeId, wraps existing ones, and moves values
 * between C++ types and the node. A plain C++ value being set is boxed in its data type class,
 * then stored on the node as a DataValue with a source timestamp. Getting a value runs the other
 * way: the DataValue held by the node, or one read synchronously when it holds none, is copied
 * into an object of the wanted class and unboxed from there. The node is looked up again on each
 * call, and failures come back as a status.
 */
#include "helpers/base_data_variable.h"

#include <new>

#include "platform/clock.h"
#include "runtime/array_ref.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/byte_string.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/guid.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/string.h"
#include "types/timestamps_to_return.h"

namespace travo {

namespace {
// The value alone is wanted: no timestamps.
constexpr int32_t kTimestampsNeither = 3;
}  // namespace

IntrusivePtr_t<BaseDataVariable_t> BaseDataVariable_t::Create(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                              const IntrusivePtr_t<IAddressSpace_t>& space,
                                                              Status_t& result)
{
  return AttachBuilder<BaseDataVariable_t>(variable, space, result);
}

IntrusivePtr_t<BaseDataVariable_t> BaseDataVariable_t::Get(const IntrusivePtr_t<IVariableNode_t>& variable,
                                                           const IntrusivePtr_t<IAddressSpace_t>& space,
                                                           Status_t& result)
{
  return GetBuilder<BaseDataVariable_t>(variable, space, kTypeDefinitionId, result);
}

IntrusivePtr_t<BaseDataVariable_t> BaseDataVariable_t::Get(const NodeId_t& nodeId,
                                                           const IntrusivePtr_t<IAddressSpace_t>& space,
                                                           Status_t& result)
{
  return GetBuilderById<BaseDataVariable_t, IVariableNode_t>(nodeId, space, kTypeDefinitionId, result);
}

// The shared body of the four public creators below, which differ in the type of identifier alone.
// The result is the bare node; Create can wrap it in a builder. The template is defined in a
// source file, so a further identifier type needs its own wrapper here.
template <typename I>
IntrusivePtr_t<IVariableNode_t> BaseDataVariable_t::CreateWithNodeId(uint16_t namespaceIndex, const I& identifier,
                                                                     uint32_t dataTypeId,
                                                                     const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                     const String_t& browseName,
                                                                     uint32_t typeDefinitionId, int32_t valueRank,
                                                                     Status_t& result)
{
  IntrusivePtr_t<const NodeId_t> nodeId;
  // The type of identifier selects the GenerateNodeId overload, and so the kind of NodeId made.
  result = GenerateNodeId(namespaceIndex, identifier, nodeId);
  // Without an id no node is attempted. The caller gets an empty pointer, and result says why.
  if (result.IsBad()) return IntrusivePtr_t<IVariableNode_t>();
  return CreateVariableNode(nodeId, dataTypeId, space, browseName, typeDefinitionId, valueRank, result);
}

IntrusivePtr_t<IVariableNode_t> BaseDataVariable_t::CreateWithGuidNodeId(uint16_t namespaceIndex,
                                                                         const Guid_t& identifier, uint32_t dataTypeId,
                                                                         const IntrusivePtr_t<IAddressSpace_t>& space,
                                                                         const String_t& browseName,
                                                                         uint32_t typeDefinitionId, int32_t valueRank,
                                                                         Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, dataTypeId, space, browseName, typeDefinitionId, valueRank,
                          result);
}

IntrusivePtr_t<IVariableNode_t> BaseDataVariable_t::CreateWithNumericNodeId(
    uint16_t namespaceIndex, uint32_t identifier, uint32_t dataTypeId, const IntrusivePtr_t<IAddressSpace_t>& space,
    const String_t& browseName, uint32_t typeDefinitionId, int32_t valueRank, Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, dataTypeId, space, browseName, typeDefinitionId, valueRank,
                          result);
}

IntrusivePtr_t<IVariableNode_t> BaseDataVariable_t::CreateWithOpaqueNodeId(
    uint16_t namespaceIndex, const ByteString_t& identifier, uint32_t dataTypeId,
    const IntrusivePtr_t<IAddressSpace_t>& space, const String_t& browseName, uint32_t typeDefinitionId,
    int32_t valueRank, Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, dataTypeId, space, browseName, typeDefinitionId, valueRank,
                          result);
}

IntrusivePtr_t<IVariableNode_t> BaseDataVariable_t::CreateWithStringNodeId(
    uint16_t namespaceIndex, const String_t& identifier, uint32_t dataTypeId,
    const IntrusivePtr_t<IAddressSpace_t>& space, const String_t& browseName, uint32_t typeDefinitionId,
    int32_t valueRank, Status_t& result)
{
  return CreateWithNodeId(namespaceIndex, identifier, dataTypeId, space, browseName, typeDefinitionId, valueRank,
                          result);
}

// The builder holds its node as a general INode_t, so the cast is checked at run time and gives an
// empty pointer when the node is not a variable. GetValue tests for that.
IntrusivePtr_t<IVariableNode_t> BaseDataVariable_t::VariableNode() { return RuntimeCast<IVariableNode_t>(node.get()); }

IntrusivePtr_t<const IVariableNode_t> BaseDataVariable_t::VariableNode() const
{
  // The static_cast adds const first, so the runtime cast goes from a const node to a const
  // variable.
  return RuntimeCast<const IVariableNode_t>(static_cast<const INode_t*>(node.get()));
}

// V is the data type class and C the C++ type it wraps. The object is made on the heap with a
// reference count because it is handed on as a shared pointer, which an object on the stack could
// not be.
template <typename V, typename C>
Status_t BaseDataVariable_t::SetTypedValue(C value)
{
  IntrusivePtr_t<V> typed(new (std::nothrow) SafeRefCount_t<V>(), true);
  if (!typed.is_set()) return TRAVO_REPORT("travo::BaseDataVariable_t::SetValue", BadOutOfMemory);
  typed->Value(value);
  // A plain value is stamped with the system time of this call, so the caller has no say in the
  // source timestamp. The overload that takes a DateTime_t gives that choice.
  return CreateAndAssignDataValue(VariableNode(), IntrusivePtr_t<BaseDataType_t>(typed),
                                  DateTime_t(PlatformGetSystemTime()));
}

// The argument's C++ type alone picks the stored class; the variable's declared DataType is not
// consulted here. SetValue(2.5) stores a Double and SetValue(2.5f) a Float. Integer promotion
// counts as well: the sum of two int16_t values is an int, so it goes to the Int32 overload unless
// it is cast back to int16_t.
Status_t BaseDataVariable_t::SetValue(int8_t value) { return SetTypedValue<SByte_t>(value); }
Status_t BaseDataVariable_t::SetValue(uint8_t value) { return SetTypedValue<Byte_t>(value); }
Status_t BaseDataVariable_t::SetValue(int16_t value) { return SetTypedValue<Int16_t>(value); }
Status_t BaseDataVariable_t::SetValue(uint16_t value) { return SetTypedValue<UInt16_t>(value); }
Status_t BaseDataVariable_t::SetValue(int32_t value) { return SetTypedValue<Int32_t>(value); }
Status_t BaseDataVariable_t::SetValue(uint32_t value) { return SetTypedValue<UInt32_t>(value); }
Status_t BaseDataVariable_t::SetValue(float value) { return SetTypedValue<Float_t>(value); }
Status_t BaseDataVariable_t::SetValue(double value) { return SetTypedValue<Double_t>(value); }
Status_t BaseDataVariable_t::SetValue(int64_t value) { return SetTypedValue<Int64_t>(value); }
Status_t BaseDataVariable_t::SetValue(uint64_t value) { return SetTypedValue<UInt64_t>(value); }
Status_t BaseDataVariable_t::SetValue(bool value) { return SetTypedValue<Boolean_t>(value); }

Status_t BaseDataVariable_t::SetValue(const IntrusivePtr_t<BaseDataType_t>& value, const DateTime_t& sourceTimestamp)
{
  // An empty pointer is refused here, so this method cannot be used to clear the variable's value.
  if (!value.is_set()) return TRAVO_REPORT("travo::BaseDataVariable_t::SetValue", BadInvalidArgument);
  return CreateAndAssignDataValue(VariableNode(), value, sourceTimestamp);
}

Status_t BaseDataVariable_t::SetValue(const IntrusivePtr_t<BaseDataType_t>& value)
{
  // The source timestamp passed is DateTime_t(0) and not the current time, unlike the overloads
  // for plain C++ values. Use the overload with two arguments when the time matters.
  return SetValue(value, DateTime_t(0));
}

// Fills an object supplied by the caller, so later changes to it do not reach the node. The value
// held by the node comes first, and a read is the fallback.
Status_t BaseDataVariable_t::GetValue(BaseDataType_t& value) const
{
  static const char* const kName = "travo::BaseDataVariable_t::GetValue";
  IntrusivePtr_t<const IVariableNode_t> variable = VariableNode();
  // Reached when the wrapped node is not a variable or there is no node.
  if (!variable.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  IntrusivePtr_t<const DataValue_t> current = variable->Value();
  // A node that holds a value is not asked to read, even if it could. One that holds none and
  // cannot read synchronously falls through to BadNoData below.
  if (!current.is_set() && variable->CanReadValueSynchronously()) {
    IntrusivePtr_t<DataValue_t> read;
    IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
    // The empty pointers pass no strings and no index ranges. The result goes into a separate
    // pointer because ReadValue fills a non-const DataValue_t, while current points to a const
    // one.
    Status_t status = variable->ReadValue(0, TimestampsToReturn_t(kTimestampsNeither),
                                          IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                          IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>(), 0, 0, read, diagnosticInfo);
    // A bad status is returned as it came, before the caller's object is touched. A status that is
    // not bad goes no further than this test.
    if (status.IsBad()) return status;
    current = read;
  }
  // A read that gave nothing has no value to copy; Good here would leave the caller's
  // object as if it had been filled.
  if (!current.is_set() || !current->Value().is_set()) return TRAVO_REPORT(kName, BadNoData);
  // The outcome of the copy is the outcome of the whole call.
  return value.CopyFrom(*current->Value());
}

// The typed object is passed to the GetValue overload for BaseDataType_t, not back to one of the
// overloads below, so this does not recurse. It can live on the stack because it is filled by
// copying and not shared.
template <typename V, typename C>
Status_t BaseDataVariable_t::GetTypedValue(C& value) const
{
  V typed;
  Status_t status = GetValue(typed);
  // The caller's variable is written on a good status alone. After any other status it keeps what
  // it held, so a default set beforehand survives.
  if (status.IsGood()) value = typed.Value();
  return status;
}

// The type of the caller's variable decides which class the value is copied into. The parameters
// are non-const references, so the variable must have exactly one of these types: an int16_t
// cannot be passed where int32_t& is expected.
Status_t BaseDataVariable_t::GetValue(int8_t& value) const { return GetTypedValue<SByte_t>(value); }
Status_t BaseDataVariable_t::GetValue(uint8_t& value) const { return GetTypedValue<Byte_t>(value); }
Status_t BaseDataVariable_t::GetValue(int16_t& value) const { return GetTypedValue<Int16_t>(value); }
Status_t BaseDataVariable_t::GetValue(uint16_t& value) const { return GetTypedValue<UInt16_t>(value); }
Status_t BaseDataVariable_t::GetValue(int32_t& value) const { return GetTypedValue<Int32_t>(value); }
Status_t BaseDataVariable_t::GetValue(uint32_t& value) const { return GetTypedValue<UInt32_t>(value); }
Status_t BaseDataVariable_t::GetValue(float& value) const { return GetTypedValue<Float_t>(value); }
Status_t BaseDataVariable_t::GetValue(double& value) const { return GetTypedValue<Double_t>(value); }
Status_t BaseDataVariable_t::GetValue(int64_t& value) const { return GetTypedValue<Int64_t>(value); }
Status_t BaseDataVariable_t::GetValue(uint64_t& value) const { return GetTypedValue<UInt64_t>(value); }
Status_t BaseDataVariable_t::GetValue(bool& value) const { return GetTypedValue<Boolean_t>(value); }

}  // namespace travo
