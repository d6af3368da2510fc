#include "helpers/instrument_range_reader_writer.h"

#include <new>

#include "addressspace/i_callback_node_value_attribute_access_completed.h"
#include "addressspace/i_variable_node.h"
#include "helpers/address_space_utilities.h"
#include "runtime/array_ref.h"
#include "runtime/safe_ref_count.h"
#include "runtime/scoped_lock.h"
#include "runtime/trace.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/engineering_unit_structures.h"
#include "types/numbers.h"
#include "types/status_code.h"

namespace travo {

namespace {

const char* const kInitializeName = "travo::NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::Initialize";
const char* const kReadValueName = "travo::NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::ReadValue";
const char* const kReadBeginName =
    "travo::NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::ReadValueAttributeBegin";
const char* const kWriteValueName = "travo::NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::WriteValue";
const char* const kWriteName = "travo::NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::WriteValueAttribute";
const char* const kWriteBeginName =
    "travo::NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::WriteValueAttributeBegin";

// A synchronous caller without a range list means the whole value.
const Array_t<IndexRange_t>& RangesOf(const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
                                      const Array_t<IndexRange_t>& none)
{
  if (!indexRange.is_set()) return none;
  return *indexRange;
}

template <typename X>
Status_t NewField(IntrusivePtr_t<X>& field, const char* functionName)
{
  field.reset(new (std::nothrow) SafeRefCount_t<X>());
  if (!field.is_set()) return TRAVO_REPORT(functionName, BadOutOfMemory);
  return Status_t();
}

}  // namespace

Status_t NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::Initialize(
    IntrusivePtr_t<const DataValue_t> initialValue, const IntrusivePtr_t<IVariableNode_t>& instrumentRange)
{
  if (initialValue.is_set()) {
    IntrusivePtr_t<DataValue_t> copy;
    Status_t status = NewField(copy, kInitializeName);
    if (status.IsBad()) return status;
    status = copy->CopyFrom(*initialValue);
    if (status.IsBad()) return TRAVO_REPORT(kInitializeName, status.Value());
    value = copy;
  }
  instrumentRangeProperty = instrumentRange;
  return lock.Initialise();
}

Status_t NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::ReadValue(const Array_t<IndexRange_t>& indexRange,
                                                                                bool returnSourceTimestamp,
                                                                                IntrusivePtr_t<DataValue_t>& result)
{
  ScopedLock_t guard(lock);
  if (!value.is_set()) return TRAVO_REPORT(kReadValueName, BadNoData);
  IntrusivePtr_t<BaseDataType_t> subset;
  Status_t status = value->WriteSubsetTo(indexRange, subset);
  if (status.IsBad()) return status;
  IntrusivePtr_t<DataValue_t> read = RuntimeCast<DataValue_t>(subset.get());
  if (!read.is_set()) return TRAVO_REPORT(kReadValueName, BadUnexpectedError);
  if (!returnSourceTimestamp) read->SourceTimestamp().reset();
  // The stored status is the writer's business; the value itself reads as good.
  status = NewField(read->StatusCode(), kReadValueName);
  if (status.IsBad()) return status;
  result = read;
  return Status_t();
}

Status_t NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::CheckAgainstRange(const DataValue_t& dataValue)
{
  if (!dataValue.Value().is_set()) return TRAVO_REPORT(kWriteValueName, BadInvalidArgument);
  IntrusivePtr_t<const DataValue_t> rangeValue;
  if (instrumentRangeProperty.is_set()) rangeValue = instrumentRangeProperty->Value();
  if (!rangeValue.is_set() || !rangeValue->Value().is_set()) {
    return TRAVO_REPORT(kWriteValueName, BadUnexpectedError);
  }
  const Range_t* range = RuntimeCast<const Range_t*>(rangeValue->Value().get());
  if (range == nullptr) return TRAVO_REPORT(kWriteValueName, BadTypeMismatch);
  Status_t status = AddressSpaceUtilities_t::RangeCheck(*range, *dataValue.Value());
  if (status.IsBad()) return TRAVO_REPORT(kWriteValueName, status.Value());
  return Status_t();
}

Status_t NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::CopyFieldsFrom(const DataValue_t& dataValue,
                                                                                     DataValue_t& target)
{
  IntrusivePtr_t<const DateTime_t> sourceTimestamp = dataValue.SourceTimestamp();
  if (sourceTimestamp.is_set()) {
    Status_t status = NewField(target.SourceTimestamp(), kWriteValueName);
    if (status.IsBad()) return status;
    target.SourceTimestamp()->Value(sourceTimestamp->Value());
  }
  IntrusivePtr_t<const UInt16_t> sourcePicoseconds = dataValue.SourcePicoseconds();
  if (sourcePicoseconds.is_set()) {
    Status_t status = NewField(target.SourcePicoseconds(), kWriteValueName);
    if (status.IsBad()) return status;
    target.SourcePicoseconds()->Value(sourcePicoseconds->Value());
  }
  IntrusivePtr_t<const StatusCode_t> statusCode = dataValue.StatusCode();
  if (statusCode.is_set()) {
    Status_t status = NewField(target.StatusCode(), kWriteValueName);
    if (status.IsBad()) return status;
    target.StatusCode()->Value() = statusCode->Value();
  }
  return Status_t();
}

Status_t NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::WriteValue(
    const Array_t<IndexRange_t>& indexRange, const DataValue_t& dataValue)
{
  // The range property is read without the lock: it is another node, guarded by itself.
  Status_t status = CheckAgainstRange(dataValue);
  if (status.IsBad()) return status;

  ScopedLock_t guard(lock);
  IntrusivePtr_t<DataValue_t> working = value;
  if (!working.is_set()) {
    status = NewField(working, kWriteValueName);
    if (status.IsBad()) return status;
  }
  if (working->Value().is_set()) {
    status = working->Value()->WriteSubsetFrom(indexRange, *dataValue.Value());
  } else {
    status = working->WriteSubsetFrom(indexRange, dataValue);
  }
  if (status.IsBad()) return status;
  status = CopyFieldsFrom(dataValue, *working);
  // A stored value has taken the new one in place, so a failure here leaves it with the
  // former timestamps; a first value is kept only whole.
  if (status.IsBad() && !value.is_set()) return status;
  value = working;
  return status;
}

bool NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::CanReadSynchronously(const IVariableNode_t&)
{
  return true;
}

Status_t NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::ReadValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, uint32_t, bool setSourceTimestamp,
    const IntrusivePtr_t<const ArrayUA_t<String_t>>&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
    uint32_t, uint32_t, const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  if (!indexRange.is_set() || !completion.is_set()) return TRAVO_REPORT(kReadBeginName, BadInvalidArgument);
  IntrusivePtr_t<DataValue_t> read;
  Status_t status = ReadValue(*indexRange, setSourceTimestamp, read);
  if (status.IsBad() || !read.is_set()) return status;
  return completion->ReadValueAttributeCompleted(read);
}

Status_t NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::ReadValueAttribute(
    const IVariableNode_t&, uint32_t, bool setSourceTimestamp, const IntrusivePtr_t<const ArrayUA_t<String_t>>&,
    const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange, uint32_t, uint32_t,
    IntrusivePtr_t<DataValue_t>& result, IntrusivePtr_t<DiagnosticInfo_t>&)
{
  Array_t<IndexRange_t> none;
  return ReadValue(RangesOf(indexRange, none), setSourceTimestamp, result);
}

bool NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::CanWriteSynchronously(const IVariableNode_t&)
{
  return true;
}

Status_t NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::WriteValueAttributeBegin(
    const IntrusivePtr_t<IVariableNode_t>&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
    const IntrusivePtr_t<const DataValue_t>& dataValue, uint32_t, uint32_t,
    const IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>& completion)
{
  if (!indexRange.is_set() || !dataValue.is_set() || !completion.is_set()) {
    return TRAVO_REPORT(kWriteBeginName, BadInvalidArgument);
  }
  Status_t status = WriteValue(*indexRange, *dataValue);
  if (status.IsBad()) return status;
  return completion->WriteValueAttributeCompleted(Status_t());
}

Status_t NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t::WriteValueAttribute(
    IVariableNode_t&, const IntrusivePtr_t<const ArrayRef_t<IndexRange_t>>& indexRange,
    const IntrusivePtr_t<const DataValue_t>& dataValue, uint32_t, uint32_t, IntrusivePtr_t<DiagnosticInfo_t>&)
{
  if (!dataValue.is_set()) return TRAVO_REPORT(kWriteName, BadInvalidArgument);
  Array_t<IndexRange_t> none;
  return WriteValue(RangesOf(indexRange, none), *dataValue);
}

}  // namespace travo
