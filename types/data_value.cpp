#include "types/data_value.h"

#include <new>

#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/optional_field.h"

namespace travo {

bool DataValue_t::operator==(const DataValue_t& other) const
{
  return OptionalFieldsEqual(value_, other.value_) && OptionalFieldsEqual(statusCode_, other.statusCode_) &&
         OptionalFieldsEqual(sourceTimestamp_, other.sourceTimestamp_) &&
         OptionalFieldsEqual(serverTimestamp_, other.serverTimestamp_) &&
         OptionalFieldsEqual(sourcePicoseconds_, other.sourcePicoseconds_) &&
         OptionalFieldsEqual(serverPicoseconds_, other.serverPicoseconds_);
}

bool DataValue_t::operator>(const DataValue_t& other) const
{
  return OptionalFieldGreater(value_, other.value_) && OptionalFieldGreater(statusCode_, other.statusCode_) &&
         OptionalFieldGreater(sourceTimestamp_, other.sourceTimestamp_) &&
         OptionalFieldGreater(serverTimestamp_, other.serverTimestamp_) &&
         OptionalFieldGreater(sourcePicoseconds_, other.sourcePicoseconds_) &&
         OptionalFieldGreater(serverPicoseconds_, other.serverPicoseconds_);
}

Status_t DataValue_t::CopyFieldsOut(Fields_t& fields, const char* functionName, bool withSourceTimestamp,
                                    bool withServerTimestamp) const
{
  Status_t status = CopyOptionalField(statusCode_, fields.statusCode, functionName);
  if (status.IsBad()) return status;
  if (withSourceTimestamp) {
    status = CopyOptionalField(sourceTimestamp_, fields.sourceTimestamp, functionName);
    if (status.IsBad()) return status;
  }
  if (withServerTimestamp) {
    status = CopyOptionalField(serverTimestamp_, fields.serverTimestamp, functionName);
    if (status.IsBad()) return status;
  }
  status = CopyOptionalField(sourcePicoseconds_, fields.sourcePicoseconds, functionName);
  if (status.IsBad()) return status;
  return CopyOptionalField(serverPicoseconds_, fields.serverPicoseconds, functionName);
}

void DataValue_t::TakeFields(Fields_t& fields)
{
  statusCode_.swap(fields.statusCode);
  sourceTimestamp_.swap(fields.sourceTimestamp);
  serverTimestamp_.swap(fields.serverTimestamp);
  sourcePicoseconds_.swap(fields.sourcePicoseconds);
  serverPicoseconds_.swap(fields.serverPicoseconds);
}

// The held value is cloned and then given the source's contents, so it keeps its class;
// without a held value the source's is cloned whatever its class.
Status_t DataValue_t::CopyValueOf(const DataValue_t& source, IntrusivePtr_t<BaseDataType_t>& value) const
{
  if (!source.value_.is_set()) return Status_t();
  const BaseDataType_t& prototype = value_.is_set() ? *value_ : *source.value_;
  Status_t status = prototype.CopyTo(value);
  if (status.IsBad()) return status;
  if (value_.is_set()) return value->CopyFrom(*source.value_);
  return Status_t();
}

Status_t DataValue_t::CopyFrom(const DataValue_t& source)
{
  // Everything is read from the source before anything here changes, so the source
  // may be this data value or share field objects with it.
  IntrusivePtr_t<BaseDataType_t> value;
  Status_t status = CopyValueOf(source, value);
  if (status.IsBad()) return status;
  Fields_t fields;
  status = source.CopyFieldsOut(fields, "travo::DataValue_t::CopyFrom");
  if (status.IsBad()) return status;
  value_.swap(value);
  TakeFields(fields);
  return Status_t();
}

Status_t DataValue_t::CopyForRead(const DataValue_t& source, bool withSourceTimestamp)
{
  IntrusivePtr_t<BaseDataType_t> value;
  Status_t status = CopyValueOf(source, value);
  if (status.IsBad()) return status;
  Fields_t fields;
  status = source.CopyFieldsOut(fields, "travo::DataValue_t::CopyForRead", withSourceTimestamp, false);
  if (status.IsBad()) return status;
  fields.serverTimestamp = serverTimestamp_;
  value_.swap(value);
  TakeFields(fields);
  return Status_t();
}

Status_t DataValue_t::WriteSubsetTo(const Array_t<IndexRange_t>& indexRange,
                                    IntrusivePtr_t<BaseDataType_t>& destination) const
{
  if (indexRange.Size() == 0) return CopyTo(destination);
  IntrusivePtr_t<DataValue_t> part(new (std::nothrow) SafeRefCount_t<DataValue_t>(), true);
  if (!part.is_set()) return TRAVO_REPORT("travo::DataValue_t::WriteSubsetTo", BadOutOfMemory);
  if (value_.is_set()) {
    Status_t status = value_->WriteSubsetTo(indexRange, part->value_);
    if (status.IsBad()) return status;
  }
  Fields_t fields;
  Status_t status = CopyFieldsOut(fields, "travo::DataValue_t::WriteSubsetTo");
  if (status.IsBad()) return status;
  part->TakeFields(fields);
  destination = part;
  return Status_t();
}

Status_t DataValue_t::WriteSubsetFrom(const Array_t<IndexRange_t>& indexRange, const BaseDataType_t& source)
{
  const DataValue_t* typed = ::travo::RuntimeCast<const DataValue_t*>(&source);
  if (typed == nullptr) return TRAVO_REPORT("travo::DataValue_t::WriteSubsetFrom", BadTypeMismatch);
  if (indexRange.Size() == 0) return CopyFrom(*typed);
  if (!value_.is_set()) return TRAVO_REPORT("travo::DataValue_t::WriteSubsetFrom", BadIndexRangeNoData);

  IntrusivePtr_t<BaseDataType_t> value;
  if (typed->value_.is_set()) {
    Status_t status = value_->CopyTo(value);
    if (status.IsBad()) return status;
    status = value->WriteSubsetFrom(indexRange, *typed->value_);
    if (status.IsBad()) return status;
  }
  Fields_t fields;
  Status_t status = typed->CopyFieldsOut(fields, "travo::DataValue_t::WriteSubsetFrom");
  if (status.IsBad()) return status;
  value_.swap(value);
  TakeFields(fields);
  return Status_t();
}

}  // namespace travo
