#include "types/array_ua.h"
#include "types/byte_string.h"
#include "types/numbers.h"

#include "runtime/trace.h"

namespace travo {

Status_t ByteString_t::CopyFromByteArray(const BaseDataType_t& source)
{
  const ArrayUA_t<Byte_t>* array = ::travo::RuntimeCast<const ArrayUA_t<Byte_t>*>(&source);
  if (array == nullptr) return TRAVO_REPORT("travo::ByteString_t::CopyFromByteArray", BadTypeMismatch);
  uint32_t count = array->Count();
  for (uint32_t i = 0; i < count; ++i) {
    if (!(*array)[i].is_set()) return TRAVO_REPORT("travo::ByteString_t::CopyFromByteArray", BadUnexpectedError);
  }
  Array_t<uint8_t> bytes;
  Status_t status = bytes.Initialise(int32_t(count));
  if (status.IsBad()) return status;
  for (uint32_t i = 0; i < count; ++i) bytes[i] = (*array)[i]->Value();
  bytes_.Swap(bytes);
  return Status_t();
}

Status_t ByteString_t::CopyFromByteArray(const BaseDataType_t& source, uint32_t start, uint32_t end)
{
  const ArrayUA_t<Byte_t>* array = ::travo::RuntimeCast<const ArrayUA_t<Byte_t>*>(&source);
  if (array == nullptr) return TRAVO_REPORT("travo::ByteString_t::CopyFromByteArray", BadTypeMismatch);
  if (start > end) return TRAVO_REPORT("travo::ByteString_t::CopyFromByteArray", BadIndexRangeInvalid);
  uint32_t available = Length() > 0 ? uint32_t(Length()) : 0;
  uint32_t count = end - start + 1;
  if (end >= available || array->Count() < count)
    return TRAVO_REPORT("travo::ByteString_t::CopyFromByteArray", BadIndexRangeNoData);
  for (uint32_t i = 0; i < count; ++i) {
    if (!(*array)[i].is_set()) return TRAVO_REPORT("travo::ByteString_t::CopyFromByteArray", BadUnexpectedError);
  }
  for (uint32_t i = 0; i < count; ++i) bytes_[start + i] = (*array)[i]->Value();
  return Status_t();
}

}  // namespace travo
