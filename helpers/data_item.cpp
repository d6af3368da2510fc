/*
 * Maintains the Definition and ValuePrecision properties of a data item and can put a range check
 * in front of a variable's value. Creating and setting a property are one operation: the present
 * property, if there is one, is looked up and handed to CreatePropertyAndAssignValue, which runs
 * the base step and then installs the check if the name is InstrumentRange. The methods of
 * DataItem_t itself never pass that name; it has to come from a caller of the static function. The
 * getters tell a missing value apart from one of the wrong type.
 */
#include "helpers/data_item.h"

#include <new>

#include "helpers/instrument_range_reader_writer.h"
#include "platform/clock.h"
#include "platform/memory_ops.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "runtime/utilities.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/node_id.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/string.h"

namespace travo {

namespace {

// The same constants serve to create, find and remove the properties, so a name changed in only
// one of those places would leave a property that is no longer found.
const char* const kDefinition = "Definition";
const char* const kValuePrecision = "ValuePrecision";
const char* const kInstrumentRange = "InstrumentRange";
// Names are compared within this many bytes: a name is not read without end.
constexpr uint32_t kMaxComparedName = 100;
// Ids of the standard String and Double types. Each must agree with the value object created for
// it below: String_t goes with 12 and Double_t with 11.
constexpr uint32_t kStringDataType = 12;
constexpr uint32_t kDoubleDataType = 11;

bool IsInstrumentRangeName(const char* browseName)
{
  // The lengths are compared first, so the memory compare reads 15 bytes only when browseName has
  // that many. "InstrumentRange2" has 16 and is turned down without it.
  int32_t length = Utilities_t::BoundedStringLength(browseName, kMaxComparedName);
  int32_t wanted = Utilities_t::BoundedStringLength(kInstrumentRange, kMaxComparedName);
  return length == wanted && PlatformMemCompare(browseName, kInstrumentRange, uint32_t(length)) == 0;
}

}  // namespace

DataItem_t::~DataItem_t()
{
  // This body runs before the base destructors, so the base members that RemoveProperties works
  // with are still alive.
  if (removeNodeOnDestruction) RemoveProperties();
}

IntrusivePtr_t<DataItem_t> DataItem_t::Get(const NodeId_t& nodeId, const IntrusivePtr_t<IAddressSpace_t>& space,
                                           Status_t& result)
{
  return GetBuilderById<DataItem_t, IVariableNode_t>(nodeId, space, kTypeDefinitionId, result);
}

IntrusivePtr_t<DataItem_t> DataItem_t::Get(const IntrusivePtr_t<IVariableNode_t>& variable,
                                           const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  return GetBuilder<DataItem_t>(variable, space, kTypeDefinitionId, result);
}

IntrusivePtr_t<DataItem_t> DataItem_t::Attach(const IntrusivePtr_t<IVariableNode_t>& variable,
                                              const IntrusivePtr_t<IAddressSpace_t>& space, Status_t& result)
{
  // No type id is passed, so the variable's type is not asked for; both Get forms pass 2365.
  return AttachBuilder<DataItem_t>(variable, space, result);
}

Status_t DataItem_t::CreatePropertyAndAssignValue(HelperBase_t& builder, uint32_t numericId, const char* browseName,
                                                  uint32_t dataTypeId, IntrusivePtr_t<BaseDataType_t> valueObject,
                                                  const BaseDataType_t& value,
                                                  IntrusivePtr_t<IVariableNode_t>& property)
{
  if (!valueObject.is_set()) return TRAVO_REPORT("travo::DataItem_t::CreatePropertyAndAssignValue", BadInvalidArgument);
  // The qualification is needed: without it the name would mean this very function, which would
  // call itself without end.
  Status_t status = HelperBase_t::CreatePropertyAndAssignValue(builder, numericId, browseName, dataTypeId, valueObject,
                                                               value, property);
  if (status.IsBad()) return status;
  if (!IsInstrumentRangeName(browseName)) return Status_t();
  // Comes after the base step because the check is initialized with the finished property. If
  // installing it fails, that status is returned with the property already in place.
  return InstallInstrumentRangeCheck(builder, property);
}

Status_t DataItem_t::InstallInstrumentRangeCheck(HelperBase_t& builder,
                                                 const IntrusivePtr_t<IVariableNode_t>& property)
{
  // Traces carry the name of the function that callers use, not the name of this inner step.
  static const char* const kName = "travo::DataItem_t::CreatePropertyAndAssignValue";
  // The builder may be of any class derived from HelperBase_t, so its node has to prove to be a
  // variable before it can take a check.
  IntrusivePtr_t<IVariableNode_t> variable = RuntimeCast<IVariableNode_t>(builder.Node().get());
  if (!variable.is_set()) return TRAVO_REPORT(kName, BadUnexpectedError);
  // Empty when no value is stored. A variable with neither a value nor a reader/writer still gets
  // a check, initialized with this empty pointer.
  IntrusivePtr_t<const DataValue_t> current = variable->Value();
  // The application serves this value itself (or the check is in place already): its
  // reader/writer stays.
  if (!current.is_set() && variable->ValueAttributeReaderWriter().is_set()) return Status_t();

  // With std::nothrow a lack of memory gives a null pointer instead of an exception, and so
  // becomes a status like other failures.
  IntrusivePtr_t<NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t> check(
      new (std::nothrow) SafeRefCount_t<NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t>(), true);
  if (!check.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  // Initialized before the variable is touched, so a failure here leaves the variable's value and
  // reader/writer as they were.
  Status_t status = check->Initialize(current, property);
  if (status.IsBad()) return status;
  // The value moves into the check: a node serves a stored value or a reader/writer,
  // never both.
  if (current.is_set()) variable->Value(IntrusivePtr_t<const DataValue_t>());
  status = variable->ValueAttributeReaderWriter(IntrusivePtr_t<INodeValueAttributeReaderWriter_t>(check));
  if (status.IsBad() && current.is_set()) {
    // Nothing may be lost on the way: the value goes back where it was.
    variable->Value(current);
  }
  return status;
}

bool DataItem_t::IsValuePrecisionDataType(const IntrusivePtr_t<const IVariableNode_t>& variable)
{
  if (!variable.is_set()) return false;
  IntrusivePtr_t<const NodeId_t> dataType = variable->DataType();
  if (!dataType.is_set()) return false;
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(dataType.get());
  // The cast gives null for string, GUID and opaque ids, which have no number to compare and are
  // accepted.
  if (numeric == nullptr) return true;
  uint32_t identifier = numeric->Identifier().Value();
  // An Int32 variable has DataType i=6 and gives false, so CreateValuePrecisionProperty answers
  // BadNotSupported; a DateTime variable, i=13, passes.
  return identifier == 10 || identifier == 11 || identifier == 13;
}

Status_t DataItem_t::CreateDefinitionProperty(const String_t& definition)
{
  return CreateDefinitionProperty(0, definition);
}

Status_t DataItem_t::CreateDefinitionProperty(uint32_t numericId, const String_t& definition)
{
  IntrusivePtr_t<String_t> valueObject(new (std::nothrow) SafeRefCount_t<String_t>(), true);
  if (!valueObject.is_set()) return TRAVO_REPORT("travo::DataItem_t::CreateDefinitionProperty", BadOutOfMemory);
  // Found first so that an existing property receives the new value instead of a second one being
  // made. This is what lets SetDefinition simply forward to the create call.
  IntrusivePtr_t<IVariableNode_t> property = Definition();
  return CreatePropertyAndAssignValue(*this, numericId, kDefinition, kStringDataType,
                                      IntrusivePtr_t<BaseDataType_t>(valueObject), definition, property);
}

Status_t DataItem_t::CreateValuePrecisionProperty(double precision)
{
  return CreateValuePrecisionProperty(0, precision);
}

Status_t DataItem_t::CreateValuePrecisionProperty(uint32_t numericId, double precision)
{
  static const char* const kName = "travo::DataItem_t::CreateValuePrecisionProperty";
  // Tested before anything is allocated or looked up, so an unsuitable DataType leaves the address
  // space unchanged. SetValuePrecision meets the same refusal.
  if (!IsValuePrecisionDataType(VariableNode())) return TRAVO_REPORT(kName, BadNotSupported);
  IntrusivePtr_t<Double_t> valueObject(new (std::nothrow) SafeRefCount_t<Double_t>(), true);
  if (!valueObject.is_set()) return TRAVO_REPORT(kName, BadOutOfMemory);
  IntrusivePtr_t<IVariableNode_t> property = ValuePrecision();
  // The temporary Double_t lives until the whole call has returned, so the reference to it stays
  // valid throughout.
  return CreatePropertyAndAssignValue(*this, numericId, kValuePrecision, kDoubleDataType,
                                      IntrusivePtr_t<BaseDataType_t>(valueObject), Double_t(precision), property);
}

Status_t DataItem_t::SetDefinition(const String_t& definition) { return CreateDefinitionProperty(definition); }

Status_t DataItem_t::SetValuePrecision(double precision) { return CreateValuePrecisionProperty(precision); }

IntrusivePtr_t<IVariableNode_t> DataItem_t::Definition() { return PropertyNamed(kDefinition); }

IntrusivePtr_t<const IVariableNode_t> DataItem_t::Definition() const { return PropertyNamed(kDefinition); }

IntrusivePtr_t<IVariableNode_t> DataItem_t::ValuePrecision() { return PropertyNamed(kValuePrecision); }

IntrusivePtr_t<const IVariableNode_t> DataItem_t::ValuePrecision() const { return PropertyNamed(kValuePrecision); }

IntrusivePtr_t<const String_t> DataItem_t::GetDefinitionValue(Status_t& result) const
{
  IntrusivePtr_t<const IVariableNode_t> property = Definition();
  IntrusivePtr_t<const DataValue_t> dataValue;
  if (property.is_set()) dataValue = property->Value();
  // A missing property, a property without a DataValue and a DataValue without content all give
  // BadNoData.
  if (!dataValue.is_set() || !dataValue->Value().is_set()) {
    result = BadNoData;
    return IntrusivePtr_t<const String_t>();
  }
  IntrusivePtr_t<const String_t> definition = RuntimeCast<const String_t>(dataValue->Value().get());
  // Content that is not a String_t makes the cast empty, which is reported as BadUnexpectedError
  // and not as missing data.
  result = definition.is_set() ? Status_t() : Status_t(BadUnexpectedError);
  return definition;
}

Status_t DataItem_t::GetValuePrecisionValue(double& precision) const
{
  static const char* const kName = "travo::DataItem_t::GetValuePrecisionValue";
  IntrusivePtr_t<const IVariableNode_t> property = ValuePrecision();
  IntrusivePtr_t<const DataValue_t> dataValue;
  if (property.is_set()) dataValue = property->Value();
  if (!dataValue.is_set() || !dataValue->Value().is_set()) return TRAVO_REPORT(kName, BadNoData);
  // This is a plain pointer that holds no reference; dataValue keeps the number alive until it has
  // been copied out.
  const Double_t* value = RuntimeCast<const Double_t*>(dataValue->Value().get());
  if (value == nullptr) return TRAVO_REPORT(kName, BadUnexpectedError);
  // The only write to precision, so the caller's number is unchanged on each error return above.
  precision = value->Value();
  return Status_t();
}

// InstrumentRange is not in this list, so a property of that name made through
// CreatePropertyAndAssignValue is not removed by this call.
void DataItem_t::RemoveProperties() { RemovePropertyNodes({kDefinition, kValuePrecision}); }

}  // namespace travo
