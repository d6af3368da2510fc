#include "types/byte_string.h"

#include <new>

#include "platform/memory_ops.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"

namespace travo {

namespace {
constexpr uint32_t kByteTypeId = 3;
}  // namespace

Status_t ByteString_t::Initialise(int32_t length)
{
  if (length < 0) length = 0;
  return bytes_.Initialise(length);
}

Status_t ByteString_t::CopyFrom(const uint8_t* data, int32_t length)
{
  if (length > 0 && data == nullptr) return TRAVO_REPORT("travo::ByteString_t::CopyFrom", BadInvalidArgument);
  Array_t<uint8_t> copy;
  Status_t status = copy.Initialise(length);
  if (status.IsBad()) return status;
  if (length > 0) PlatformMemCopy(copy.Value(), data, uint32_t(length));
  bytes_.Swap(copy);
  return Status_t();
}

Status_t ByteString_t::CopyFrom(const BaseDataType_t& source)
{
  const ByteString_t* bytes = ::travo::RuntimeCast<const ByteString_t*>(&source);
  if (bytes != nullptr) return CopyFrom(*bytes);
  uint16_t namespaceIndex = 0;
  if (source.TypeId(namespaceIndex) == kByteTypeId) return CopyFromByteArray(source);
  return TRAVO_REPORT("travo::ByteString_t::CopyFrom", BadTypeMismatch);
}

bool ByteString_t::operator==(const ByteString_t& other) const
{
  if (IsNull() || other.IsNull()) return IsNull() && other.IsNull();
  if (Length() != other.Length()) return false;
  return PlatformMemCompare(Data(), other.Data(), uint32_t(Length())) == 0;
}

bool ByteString_t::operator>(const ByteString_t& other) const
{
  int32_t a = Length() > 0 ? Length() : 0;
  int32_t b = other.Length() > 0 ? other.Length() : 0;
  int32_t common = a < b ? a : b;
  if (common > 0) {
    int c = PlatformMemCompare(Data(), other.Data(), uint32_t(common));
    if (c != 0) return c > 0;
  }
  return a > b;
}

Status_t ByteString_t::ByteRange(const Array_t<IndexRange_t>& indexRange, int32_t length, const char* reporter,
                                 uint32_t& start, uint32_t& end)
{
  if (indexRange.Size() != 1) return TRAVO_REPORT(reporter, BadIndexRangeInvalid);
  uint32_t first = indexRange[0].lower;
  uint32_t last = indexRange[0].upper;
  if (first > last) return TRAVO_REPORT(reporter, BadIndexRangeInvalid);
  uint32_t available = length > 0 ? uint32_t(length) : 0;
  if (first >= available) return TRAVO_REPORT(reporter, BadIndexRangeNoData);
  if (last >= available) last = available - 1;
  start = first;
  end = last;
  return Status_t();
}

Status_t ByteString_t::WriteSubsetTo(const Array_t<IndexRange_t>& indexRange,
                                     IntrusivePtr_t<BaseDataType_t>& destination) const
{
  if (indexRange.Size() == 0) return CopyTo(destination);
  uint32_t start = 0;
  uint32_t end = 0;
  Status_t status = ByteRange(indexRange, Length(), "travo::ByteString_t::WriteSubsetTo", start, end);
  if (status.IsBad()) return status;
  IntrusivePtr_t<ByteString_t> subset(new (std::nothrow) SafeRefCount_t<ByteString_t>(), true);
  if (!subset.is_set()) return TRAVO_REPORT("travo::ByteString_t::WriteSubsetTo", BadOutOfMemory);
  status = subset->CopyFrom(Data() + start, int32_t(end - start + 1));
  if (status.IsBad()) return status;
  destination = subset;
  return Status_t();
}

Status_t ByteString_t::WriteSubsetFrom(const Array_t<IndexRange_t>& indexRange, const BaseDataType_t& source)
{
  if (indexRange.Size() == 0) return CopyFrom(source);
  uint32_t start = 0;
  uint32_t end = 0;
  Status_t status = ByteRange(indexRange, Length(), "travo::ByteString_t::WriteSubsetFrom", start, end);
  if (status.IsBad()) return status;
  uint32_t count = end - start + 1;
  const ByteString_t* bytes = ::travo::RuntimeCast<const ByteString_t*>(&source);
  if (bytes != nullptr) {
    if (bytes->Length() < int32_t(count))
      return TRAVO_REPORT("travo::ByteString_t::WriteSubsetFrom", BadIndexRangeNoData);
    // The source may be this value itself.
    PlatformMemMove(Data() + start, bytes->Data(), count);
    return Status_t();
  }
  uint16_t namespaceIndex = 0;
  if (source.TypeId(namespaceIndex) == kByteTypeId) return CopyFromByteArray(source, start, end);
  return TRAVO_REPORT("travo::ByteString_t::WriteSubsetFrom", BadTypeMismatch);
}

}  // namespace travo
