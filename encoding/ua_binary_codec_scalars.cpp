// The scalar built-in types: numbers, Boolean, times, status codes, GUIDs and the
// length-prefixed byte forms (String, ByteString, XmlElement).
#include "encoding/ua_binary_codec.h"

#include "types/boolean.h"
#include "types/byte_string.h"
#include "types/date_time.h"
#include "types/guid.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/string.h"
#include "types/xml_element.h"

namespace travo {

namespace {
const char* const kEncode = "travo::UABinaryCodec_t::Encode";
const char* const kDecode = "travo::UABinaryCodec_t::Decode";
}  // namespace

// The numbers: each value object holds one number of the wire width, written at a level
// of its own.
template <typename T>
Status_t UABinaryCodec_t::EncodeNumberAtLevel(const T& number, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  return EncodeNumber(number, buffer);
}

template <typename X>
Status_t UABinaryCodec_t::EncodeNumberValue(const X& value, IBuffer_t& buffer)
{
  return EncodeNumberAtLevel(typename X::NumberType_t(value.Value()), buffer);
}

template <typename X>
Status_t UABinaryCodec_t::DecodeNumberValue(IBuffer_t& buffer, X& value)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  typename X::NumberType_t number = value.Value();
  Status_t status = DecodeNumber(buffer, number);
  if (status.IsGood()) value.Value(number);
  return status;
}

Status_t UABinaryCodec_t::Encode(const SByte_t& value, IBuffer_t& buffer) { return EncodeNumberValue(value, buffer); }
Status_t UABinaryCodec_t::Encode(const Byte_t& value, IBuffer_t& buffer) { return EncodeNumberValue(value, buffer); }
Status_t UABinaryCodec_t::Encode(const Int16_t& value, IBuffer_t& buffer) { return EncodeNumberValue(value, buffer); }
Status_t UABinaryCodec_t::Encode(const UInt16_t& value, IBuffer_t& buffer) { return EncodeNumberValue(value, buffer); }
Status_t UABinaryCodec_t::Encode(const Int32_t& value, IBuffer_t& buffer) { return EncodeNumberValue(value, buffer); }
Status_t UABinaryCodec_t::Encode(const UInt32_t& value, IBuffer_t& buffer) { return EncodeNumberValue(value, buffer); }
Status_t UABinaryCodec_t::Encode(const Int64_t& value, IBuffer_t& buffer) { return EncodeNumberValue(value, buffer); }
Status_t UABinaryCodec_t::Encode(const UInt64_t& value, IBuffer_t& buffer) { return EncodeNumberValue(value, buffer); }
Status_t UABinaryCodec_t::Encode(const Float_t& value, IBuffer_t& buffer) { return EncodeNumberValue(value, buffer); }
Status_t UABinaryCodec_t::Encode(const Double_t& value, IBuffer_t& buffer) { return EncodeNumberValue(value, buffer); }

Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, SByte_t& value) { return DecodeNumberValue(buffer, value); }
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, Byte_t& value) { return DecodeNumberValue(buffer, value); }
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, Int16_t& value) { return DecodeNumberValue(buffer, value); }
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, UInt16_t& value) { return DecodeNumberValue(buffer, value); }
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, Int32_t& value) { return DecodeNumberValue(buffer, value); }
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, UInt32_t& value) { return DecodeNumberValue(buffer, value); }
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, Int64_t& value) { return DecodeNumberValue(buffer, value); }
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, UInt64_t& value) { return DecodeNumberValue(buffer, value); }
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, Float_t& value) { return DecodeNumberValue(buffer, value); }
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, Double_t& value) { return DecodeNumberValue(buffer, value); }

Status_t UABinaryCodec_t::Encode(const Boolean_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  uint8_t byte = value.Value() ? 0x01 : 0x00;
  if (buffer.Write(&byte, 1).IsBad()) return TRAVO_REPORT(kEncode, BadTcpMessageTooLarge);
  return Status_t();
}

// Any byte but 0 is true: peers that send 0xFF for true are read as they mean it.
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, Boolean_t& value)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  uint8_t byte = 0;
  if (buffer.Read(&byte, 1, true).IsBad()) return TRAVO_REPORT(kDecode, BadDecodingError);
  value.Value(byte != 0);
  return Status_t();
}

Status_t UABinaryCodec_t::Encode(const DateTime_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  int64_t ticks = value.Value();
  return EncodeNumber(ticks, buffer);
}

Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, DateTime_t& value)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  int64_t ticks = 0;
  Status_t status = DecodeNumber(buffer, ticks);
  if (status.IsGood()) value.Value(ticks);
  return status;
}

Status_t UABinaryCodec_t::Encode(const StatusCode_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  uint32_t code = value.Value().Value();
  return EncodeNumber(code, buffer);
}

Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, StatusCode_t& value)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  UInt32_t code;
  Status_t status = Decode(buffer, code);
  if (status.IsGood()) value = code;
  return status;
}

Status_t UABinaryCodec_t::Encode(const Guid_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  if (buffer.Write(value.Value(), Guid_t::kSize).IsBad()) return TRAVO_REPORT(kEncode, BadTcpMessageTooLarge);
  return Status_t();
}

// The value already holds its bytes in wire order. A short buffer answers with its own
// status: the buffer reads all 16 bytes or none.
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, Guid_t& value)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  return buffer.Read(value.Value(), Guid_t::kSize, true);
}

// The length is written as the Int32 it is, at that value's level, without making one.
Status_t UABinaryCodec_t::EncodeBytes(const ByteString_t& bytes, IBuffer_t& buffer)
{
  int32_t length = bytes.Length();
  Status_t status = EncodeNumberAtLevel(length, buffer);
  if (status.IsBad()) return status;
  if (length > 0) {
    if (bytes.Data() == nullptr) return TRAVO_REPORT(kEncode, BadUnexpectedError);
    if (buffer.Write(bytes.Data(), uint32_t(length)).IsBad()) return TRAVO_REPORT(kEncode, BadTcpMessageTooLarge);
  }
  if (length < -1) return TRAVO_REPORT(kEncode, BadEncodingError);
  return Status_t();
}

// The length is tested against the bytes that are there before anything is allocated
// for it: a hostile length costs nothing. Lengths 0 and below all give the null value.
Status_t UABinaryCodec_t::DecodeBytes(IBuffer_t& buffer, ByteString_t& bytes)
{
  Int32_t length;
  Status_t status = Decode(buffer, length);
  if (status.IsBad()) return status;
  int32_t count = length.Value();
  if (count > 0 && uint32_t(count) > buffer.UnreadCount()) return TRAVO_REPORT(kDecode, BadDecodingError);
  status = bytes.Initialise(count);
  if (count <= 0) return Status_t();
  if (status.IsBad() || bytes.Data() == nullptr) return TRAVO_REPORT(kDecode, BadDecodingError);
  // One read: a buffer of chunks gives bytes that run across its chunks whole.
  if (buffer.Read(bytes.Data(), uint32_t(count), true).IsBad()) return TRAVO_REPORT(kDecode, BadDecodingError);
  return Status_t();
}

Status_t UABinaryCodec_t::Encode(const ByteString_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  return EncodeBytes(value, buffer);
}

Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, ByteString_t& value)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  return DecodeBytes(buffer, value);
}

Status_t UABinaryCodec_t::Encode(const String_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  return EncodeBytes(value.Payload(), buffer);
}

Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, String_t& value)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  return DecodeBytes(buffer, value.Payload());
}

Status_t UABinaryCodec_t::Encode(const XmlElement_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  return EncodeBytes(value.Payload(), buffer);
}

Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, XmlElement_t& value)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  return DecodeBytes(buffer, value.Payload());
}

}  // namespace travo
