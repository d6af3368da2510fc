#include "types/guid.h"

#include <new>

#include "platform/memory_ops.h"
#include "platform/random.h"
#include "runtime/trace.h"

namespace travo {

Guid_t::Guid_t() { PlatformMemSet(bytes_, 0, kSize); }

Guid_t::Guid_t(const uint8_t* bytes)
{
  PlatformMemSet(bytes_, 0, kSize);
  if (bytes != nullptr) PlatformMemCopy(bytes_, bytes, kSize);
}

Guid_t::Guid_t(const Guid_t& other) : ValueBase_t() { PlatformMemCopy(bytes_, other.bytes_, kSize); }

Guid_t& Guid_t::operator=(const Guid_t& other)
{
  PlatformMemMove(bytes_, other.bytes_, kSize);
  return *this;
}

bool Guid_t::IsNull() const
{
  static const uint8_t kZero[kSize] = {};
  return PlatformMemCompare(bytes_, kZero, kSize) == 0;
}

Status_t Guid_t::CopyFrom(const Guid_t& source)
{
  PlatformMemMove(bytes_, source.bytes_, kSize);
  return Status_t();
}

Status_t Guid_t::CopyFrom(const uint8_t* bytes)
{
  if (bytes == nullptr) return TRAVO_REPORT("travo::Guid_t::CopyFrom", BadInvalidArgument);
  PlatformMemMove(bytes_, bytes, kSize);
  return Status_t();
}

Status_t Guid_t::CopyToBytes(uint8_t* destination) const
{
  if (destination == nullptr) return TRAVO_REPORT("travo::Guid_t::CopyToBytes", BadInvalidArgument);
  PlatformMemMove(destination, bytes_, kSize);
  return Status_t();
}

bool Guid_t::operator==(const Guid_t& other) const { return PlatformMemCompare(bytes_, other.bytes_, kSize) == 0; }

bool Guid_t::operator>(const Guid_t& other) const { return PlatformMemCompare(bytes_, other.bytes_, kSize) > 0; }

Status_t Guid_t::Generate()
{
  uint8_t random[kSize];
  if (!PlatformSecureRandom(random, kSize)) return TRAVO_REPORT("travo::Guid_t::Generate", BadUnexpectedError);
  // Data3 is stored least significant byte first: its high nibble, where the text form
  // shows the version, is in byte 7.
  random[7] = uint8_t((random[7] & 0x0F) | 0x40);  // version 4
  random[8] = uint8_t((random[8] & 0x3F) | 0x80);  // variant 10
  PlatformMemCopy(bytes_, random, kSize);
  return Status_t();
}

namespace {
void WriteHexByte(uint8_t byte, unsigned char* at)
{
  static const char kDigits[] = "0123456789ABCDEF";
  at[0] = static_cast<unsigned char>(kDigits[byte >> 4]);
  at[1] = static_cast<unsigned char>(kDigits[byte & 0x0F]);
}
}  // namespace

Status_t Guid_t::ToString(IntrusivePtr_t<SafeRefCount_t<Array_t<unsigned char>>>& text) const
{
  // Data1..Data3 print most significant byte first: the text order of each stored byte.
  static const uint8_t kTextOrder[kSize] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  static const uint8_t kTextPosition[kSize] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
  IntrusivePtr_t<SafeRefCount_t<Array_t<unsigned char>>> result(
      new (std::nothrow) SafeRefCount_t<Array_t<unsigned char>>(), true);
  text = result;
  if (!result.is_set()) return TRAVO_REPORT("travo::Guid_t::ToString", BadOutOfMemory);
  Status_t status = result->Initialise(kTextSize);
  if (status.IsBad()) return status;
  unsigned char* out = result->Value();
  if (out == nullptr) return TRAVO_REPORT("travo::Guid_t::ToString", BadUnexpectedError);
  PlatformMemSet(out, '-', kTextSize - 1);
  out[kTextSize - 1] = '\0';
  for (uint32_t i = 0; i < kSize; ++i) WriteHexByte(bytes_[kTextOrder[i]], out + kTextPosition[i]);
  return Status_t();
}

}  // namespace travo
