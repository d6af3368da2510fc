// The synchronous write of one attribute: each attribute takes a value of one class
// and goes to the setter of the node class that has it. Every setter reports its own
// failures, so its status is the write's as it stands.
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
#include "core/server_configuration.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "services/write_job.h"
#include "types/access_level.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/duration.h"
#include "types/event_notifier.h"
#include "types/node_class.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/write_mask.h"

namespace travo {

namespace {

const char* const kName = "travo::WriteJob_t::WriteAttribute";

// The written value as class X, or null when it is of another class.
template <typename X>
const X* ValueAs(const BaseDataType_t& value)
{
  return RuntimeCast<const X*>(&value);
}

// The node as the interface of its class.
template <typename I>
I* NodeAs(INode_t& node)
{
  return RuntimeCast<I*>(&node);
}

Status_t Mismatch()
{
  return TRAVO_REPORT(kName, BadTypeMismatch);
}

// A Boolean attribute of node class interface I.
template <typename I, typename Setter>
Status_t WriteFlag(INode_t& node, const BaseDataType_t& value, Setter setter)
{
  const Boolean_t* flag = ValueAs<Boolean_t>(value);
  I* typed = NodeAs<I>(node);
  if (flag == nullptr || typed == nullptr) return Mismatch();
  return setter(*typed, flag->Value());
}

Status_t WriteIsAbstract(INode_t& node, const BaseDataType_t& value)
{
  switch (node.NodeClass().Value()) {
    case NodeClass_t::ObjectType:
      return WriteFlag<IObjectTypeNode_t>(node, value, [](IObjectTypeNode_t& n, bool v) { return n.IsAbstract(v); });
    case NodeClass_t::VariableType:
      return WriteFlag<IVariableTypeNode_t>(node, value,
                                            [](IVariableTypeNode_t& n, bool v) { return n.IsAbstract(v); });
    case NodeClass_t::ReferenceType:
      return WriteFlag<IReferenceTypeNode_t>(node, value,
                                             [](IReferenceTypeNode_t& n, bool v) { return n.IsAbstract(v); });
    case NodeClass_t::DataType:
      return WriteFlag<IDataTypeNode_t>(node, value, [](IDataTypeNode_t& n, bool v) { return n.IsAbstract(v); });
    default:
      return TRAVO_REPORT(kName, BadAttributeIdInvalid);
  }
}

Status_t WriteEventNotifier(INode_t& node, const BaseDataType_t& value)
{
  const Byte_t* byte = ValueAs<Byte_t>(value);
  if (byte == nullptr) return Mismatch();
  EventNotifier_t notifier(byte->Value());
  if (node.NodeClass().Value() == NodeClass_t::Object) {
    IObjectNode_t* object = NodeAs<IObjectNode_t>(node);
    if (object == nullptr) return Mismatch();
    return object->EventNotifier(notifier);
  }
  IViewNode_t* view = NodeAs<IViewNode_t>(node);
  if (view == nullptr) return Mismatch();
  return view->EventNotifier(notifier);
}

Status_t WriteBrowseName(INode_t& node, const BaseDataType_t& value)
{
  const QualifiedName_t* name = ValueAs<QualifiedName_t>(value);
  if (name == nullptr) return Mismatch();
  IntrusivePtr_t<QualifiedName_t> copy(new (std::nothrow) SafeRefCount_t<QualifiedName_t>(), true);
  if (!copy.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  Status_t status = copy->CopyFrom(*name);
  if (status.IsBad()) return status;
  return node.BrowseName(IntrusivePtr_t<const QualifiedName_t>(copy));
}

// Both the Variable and the VariableType take a DataType, a ValueRank and
// ArrayDimensions; I is the one the node is.
template <typename I>
Status_t WriteDataType(I& node, const BaseDataType_t& value)
{
  const NodeId_t* dataType = ValueAs<NodeId_t>(value);
  if (dataType == nullptr) return Mismatch();
  IntrusivePtr_t<NodeId_t> copy;
  Status_t status = dataType->Duplicate(copy);
  if (status.IsBad()) return status;
  return node.DataType(IntrusivePtr_t<const NodeId_t>(copy));
}

template <typename I>
Status_t WriteValueRank(I& node, const BaseDataType_t& value)
{
  const Int32_t* rank = ValueAs<Int32_t>(value);
  if (rank == nullptr) return Mismatch();
  return node.ValueRank(rank->Value());
}

// With a range, the selected dimensions of the node's own are replaced.
template <typename I>
Status_t WriteArrayDimensions(I& node, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& ranges,
                              const BaseDataType_t& value)
{
  IntrusivePtr_t<BaseDataType_t> written;
  if (ranges.is_set() && !ranges->IsEmpty()) {
    IntrusivePtr_t<const ArrayUA_t<UInt32_t>> held = node.ArrayDimensions();
    if (!held.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
    Status_t status = held->CopyTo(written);
    if (status.IsBad()) return status;
    status = written->WriteSubsetFrom(*ranges, value);
    if (status.IsBad()) return status;
  } else {
    if (ValueAs<ArrayUA_t<UInt32_t>>(value) == nullptr) return Mismatch();
    Status_t status = value.CopyTo(written);
    if (status.IsBad()) return status;
  }
  const ArrayUA_t<UInt32_t>* dimensions = ValueAs<ArrayUA_t<UInt32_t>>(*written);
  if (dimensions == nullptr) return Mismatch();
  return node.ArrayDimensions(IntrusivePtr_t<const ArrayUA_t<UInt32_t>>(dimensions));
}

// The attributes 14 to 16, which Variables and VariableTypes share.
template <typename I>
Status_t WriteTypeAttribute(INode_t& node, uint32_t attributeId,
                            const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& ranges, const BaseDataType_t& value)
{
  I* typed = NodeAs<I>(node);
  if (typed == nullptr) return Mismatch();
  if (attributeId == 14) return WriteDataType(*typed, value);
  if (attributeId == 15) return WriteValueRank(*typed, value);
  return WriteArrayDimensions(*typed, ranges, value);
}

// AccessLevel, MinimumSamplingInterval and Historizing, which only Variables have.
Status_t WriteVariableAttribute(INode_t& node, uint32_t attributeId, const BaseDataType_t& value)
{
  IVariableNode_t* variable = NodeAs<IVariableNode_t>(node);
  if (variable == nullptr) return Mismatch();
  switch (attributeId) {
    case 17: {
      const Byte_t* level = ValueAs<Byte_t>(value);
      if (level == nullptr) return Mismatch();
      return variable->AccessLevel(AccessLevel_t(level->Value()));
    }
    case 19: {
      // A Duration arrives from a client as the Double it is on the wire.
      const Double_t* interval = ValueAs<Double_t>(value);
      if (interval == nullptr) return Mismatch();
      return variable->MinimumSamplingInterval(Duration_t(interval->Value()));
    }
    default: {
      const Boolean_t* flag = ValueAs<Boolean_t>(value);
      if (flag == nullptr) return Mismatch();
      return variable->Historizing(flag->Value());
    }
  }
}

// A write the client did not date is as new as the write itself: a held source time
// would date the new value to the one it replaces. Picoseconds belong to the time they
// refine, so none stay with the new one.
Status_t DateNow(DataValue_t& value)
{
  if (value.SourceTimestamp().is_set()) return Status_t();
  value.SourceTimestamp().reset(new (std::nothrow) SafeRefCount_t<DateTime_t>());
  if (!value.SourceTimestamp().is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  *value.SourceTimestamp() = ServerConfiguration_t::Now();
  value.SourcePicoseconds().reset();
  return Status_t();
}

// A new value made from the one the node holds and the one written: the whole written
// data value, of whatever type the check let through, or the written part of the held
// value with the written status and times.
Status_t MergeValue(const DataValue_t& held, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& ranges,
                    const DataValue_t& written, IntrusivePtr_t<DataValue_t>& merged)
{
  IntrusivePtr_t<DataValue_t> value(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
  if (!value.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  Status_t status;
  if (ranges.is_set() && !ranges->IsEmpty()) {
    status = value->CopyFrom(held);
    if (status.IsBad()) return status;
    status = value->WriteSubsetFrom(*ranges, written);
  } else {
    status = value->CopyFrom(written);
  }
  if (status.IsBad()) return status;
  status = DateNow(*value);
  if (status.IsBad()) return status;
  merged = value;
  return Status_t();
}

}  // namespace

Status_t WriteJob_t::Dated(const IntrusivePtr_t<const DataValue_t>& written, IntrusivePtr_t<const DataValue_t>& dated)
{
  if (written->SourceTimestamp().is_set()) {
    dated = written;
    return Status_t();
  }
  IntrusivePtr_t<DataValue_t> copy(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
  if (!copy.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  Status_t status = copy->CopyFrom(*written);
  if (status.IsBad()) return status;
  status = DateNow(*copy);
  if (status.IsBad()) return status;
  dated = copy;
  return Status_t();
}

Status_t WriteJob_t::WriteVariableValue(IVariableNode_t& variable, const Ranges_t& ranges, uint32_t timeoutHint,
                                        const IntrusivePtr_t<const DataValue_t>& value)
{
  IntrusivePtr_t<const DataValue_t> held = variable.Value();
  if (!held.is_set()) {
    // No value in memory: the node hands the write to its reader/writer.
    IntrusivePtr_t<const DataValue_t> dated;
    Status_t status = Dated(value, dated);
    if (status.IsBad()) return status;
    IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
    return variable.WriteValue(ranges, dated, jobId_, timeoutHint, diagnosticInfo);
  }
  IntrusivePtr_t<DataValue_t> merged;
  Status_t status = MergeValue(*held, ranges, *value, merged);
  if (status.IsBad()) return status;
  return variable.Value(IntrusivePtr_t<const DataValue_t>(merged));
}

Status_t WriteJob_t::WriteVariableTypeValue(IVariableTypeNode_t& variableType, const Ranges_t& ranges,
                                            const IntrusivePtr_t<const DataValue_t>& value)
{
  // The written value has been held to the type's declaration; the type must have a
  // default value for one to be written.
  IntrusivePtr_t<const DataValue_t> held = variableType.Value();
  if (!held.is_set() || !held->Value().is_set()) return TRAVO_REPORT(kName, BadNotWritable);
  IntrusivePtr_t<DataValue_t> merged;
  Status_t status = MergeValue(*held, ranges, *value, merged);
  if (status.IsBad()) return status;
  return variableType.Value(IntrusivePtr_t<const DataValue_t>(merged));
}

Status_t WriteJob_t::WriteAttribute(INode_t& node, uint32_t attributeId,
                                    const Ranges_t& ranges, uint32_t timeoutHint,
                                    const IntrusivePtr_t<const DataValue_t>& value)
{
  if (!value.is_set() || !value->Value().is_set()) return Mismatch();
  const BaseDataType_t& written = *value->Value();
  int32_t nodeClass = node.NodeClass().Value();
  switch (attributeId) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 10:
      // Fixed by the node's identity, or kept as texts for every locale.
      return TRAVO_REPORT(kName, BadNotWritable);
    case 3:
      return WriteBrowseName(node, written);
    case 6: {
      const UInt32_t* mask = ValueAs<UInt32_t>(written);
      if (mask == nullptr) return Mismatch();
      return node.WriteMask(WriteMask_t(mask->Value()));
    }
    case 8:
      return WriteIsAbstract(node, written);
    case 9:
      return WriteFlag<IReferenceTypeNode_t>(node, written,
                                             [](IReferenceTypeNode_t& n, bool v) { return n.Symmetric(v); });
    case 11:
      return WriteFlag<IViewNode_t>(node, written, [](IViewNode_t& n, bool v) { return n.ContainsNoLoops(v); });
    case 12:
      return WriteEventNotifier(node, written);
    case 13: {
      if (nodeClass == NodeClass_t::Variable) {
        IVariableNode_t* variable = NodeAs<IVariableNode_t>(node);
        if (variable == nullptr) return Mismatch();
        return WriteVariableValue(*variable, ranges, timeoutHint, value);
      }
      IVariableTypeNode_t* variableType = NodeAs<IVariableTypeNode_t>(node);
      if (variableType == nullptr) return Mismatch();
      return WriteVariableTypeValue(*variableType, ranges, value);
    }
    case 14:
    case 15:
    case 16:
      if (nodeClass == NodeClass_t::Variable) {
        return WriteTypeAttribute<IVariableNode_t>(node, attributeId, ranges, written);
      }
      return WriteTypeAttribute<IVariableTypeNode_t>(node, attributeId, ranges, written);
    case 17:
    case 19:
    case 20:
      return WriteVariableAttribute(node, attributeId, written);
    case 21:
      return WriteFlag<IMethodNode_t>(node, written, [](IMethodNode_t& n, bool v) { return n.Executable(v); });
    default:
      return TRAVO_REPORT(kName, BadAttributeIdInvalid);
  }
}

}  // namespace travo
