// DataValue and DiagnosticInfo: an encoding mask, then the fields it announces.
#include <new>

#include "encoding/ua_binary_codec.h"
#include "runtime/safe_ref_count.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/string.h"

namespace travo {

namespace {
const char* const kEncode = "travo::UABinaryCodec_t::Encode";
const char* const kDecode = "travo::UABinaryCodec_t::Decode";

namespace data_value_bits {
constexpr uint8_t kValue = 0x01;
constexpr uint8_t kStatusCode = 0x02;
constexpr uint8_t kSourceTimestamp = 0x04;
constexpr uint8_t kServerTimestamp = 0x08;
constexpr uint8_t kSourcePicoseconds = 0x10;
constexpr uint8_t kServerPicoseconds = 0x20;
}  // namespace data_value_bits

namespace diagnostic_bits {
constexpr uint8_t kSymbolicId = 0x01;
constexpr uint8_t kNamespaceUri = 0x02;
constexpr uint8_t kLocalizedText = 0x04;
constexpr uint8_t kLocale = 0x08;
constexpr uint8_t kAdditionalInfo = 0x10;
constexpr uint8_t kInnerStatusCode = 0x20;
constexpr uint8_t kInnerDiagnosticInfo = 0x40;
}  // namespace diagnostic_bits

template <typename X>
uint8_t BitIfSet(const IntrusivePtr_t<const X>& holder, uint8_t bit)
{
  return holder.is_set() ? bit : 0;
}
template <typename X>
uint8_t BitIfSet(const X* field, uint8_t bit)
{
  return field != nullptr ? bit : 0;
}
}  // namespace

template <typename X>
Status_t UABinaryCodec_t::DecodeOptionalField(IBuffer_t& buffer, IntrusivePtr_t<X>& holder)
{
  IntrusivePtr_t<X> field(new (std::nothrow) SafeRefCount_t<X>(), true);
  if (!field.is_set()) return TRAVO_REPORT(kDecode, BadOutOfMemory);
  Status_t status = Decode(buffer, *field);
  if (status.IsBad()) return status;
  holder = field;
  return status;
}

// A field is present exactly when its holder is set; its value is not looked at. The
// source picoseconds travel before the server timestamp.
Status_t UABinaryCodec_t::Encode(const DataValue_t& value, IBuffer_t& buffer)
{
  using namespace data_value_bits;
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  const BaseDataType_t* variant = value.LentValue();
  const StatusCode_t* statusCode = value.LentStatusCode();
  const DateTime_t* sourceTimestamp = value.LentSourceTimestamp();
  const UInt16_t* sourcePicoseconds = value.LentSourcePicoseconds();
  const DateTime_t* serverTimestamp = value.LentServerTimestamp();
  const UInt16_t* serverPicoseconds = value.LentServerPicoseconds();
  uint8_t mask = BitIfSet(variant, kValue) | BitIfSet(statusCode, kStatusCode) |
                 BitIfSet(sourceTimestamp, kSourceTimestamp) | BitIfSet(serverTimestamp, kServerTimestamp) |
                 BitIfSet(sourcePicoseconds, kSourcePicoseconds) | BitIfSet(serverPicoseconds, kServerPicoseconds);
  if (buffer.Write(mask).IsBad()) return TRAVO_REPORT(kEncode, BadTcpMessageTooLarge);
  Status_t status;
  if (variant != nullptr) {
    status = EncodeVariant(*variant, buffer);
    if (status.IsBad()) return status;
  }
  if (statusCode != nullptr) {
    status = Encode(*statusCode, buffer);
    if (status.IsBad()) return status;
  }
  if (sourceTimestamp != nullptr) {
    status = Encode(*sourceTimestamp, buffer);
    if (status.IsBad()) return status;
  }
  if (sourcePicoseconds != nullptr) {
    status = Encode(*sourcePicoseconds, buffer);
    if (status.IsBad()) return status;
  }
  if (serverTimestamp != nullptr) {
    status = Encode(*serverTimestamp, buffer);
    if (status.IsBad()) return status;
  }
  if (serverPicoseconds != nullptr) {
    status = Encode(*serverPicoseconds, buffer);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

// A field's holder is set only once its value decoded; an empty variant leaves the
// data value without a value. Bits 0x40 and 0x80 are ignored.
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, DataValue_t& value)
{
  using namespace data_value_bits;
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  uint8_t mask = 0;
  Status_t status = buffer.Read(mask);
  if (status.IsBad()) return status;
  if ((mask & kValue) != 0) {
    IntrusivePtr_t<BaseDataType_t> variant;
    status = Decode(buffer, variant);
    if (status.IsBad()) return status;
    value.Value() = variant;
  }
  if ((mask & kStatusCode) != 0) {
    status = DecodeOptionalField(buffer, value.StatusCode());
    if (status.IsBad()) return status;
  }
  if ((mask & kSourceTimestamp) != 0) {
    status = DecodeOptionalField(buffer, value.SourceTimestamp());
    if (status.IsBad()) return status;
  }
  if ((mask & kSourcePicoseconds) != 0) {
    status = DecodeOptionalField(buffer, value.SourcePicoseconds());
    if (status.IsBad()) return status;
  }
  if ((mask & kServerTimestamp) != 0) {
    status = DecodeOptionalField(buffer, value.ServerTimestamp());
    if (status.IsBad()) return status;
  }
  if ((mask & kServerPicoseconds) != 0) {
    status = DecodeOptionalField(buffer, value.ServerPicoseconds());
    if (status.IsBad()) return status;
  }
  return Status_t();
}

// The fields follow in the order of the OPC UA standard, which every peer uses: Locale
// (0x08) before LocalizedText (0x04), although their mask bits run the other way.
// Each inner diagnostic info takes a nesting level, which bounds the chain.
Status_t UABinaryCodec_t::Encode(const DiagnosticInfo_t& value, IBuffer_t& buffer)
{
  using namespace diagnostic_bits;
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  uint8_t mask = BitIfSet(value.SymbolicId(), kSymbolicId) | BitIfSet(value.NamespaceUri(), kNamespaceUri) |
                 BitIfSet(value.LocalizedText(), kLocalizedText) | BitIfSet(value.Locale(), kLocale) |
                 BitIfSet(value.AdditionalInfo(), kAdditionalInfo) |
                 BitIfSet(value.InnerStatusCode(), kInnerStatusCode) |
                 BitIfSet(value.InnerDiagnosticInfo(), kInnerDiagnosticInfo);
  if (buffer.Write(mask).IsBad()) return TRAVO_REPORT(kEncode, BadTcpMessageTooLarge);
  // Most answers carry none: the mask says it all.
  if (mask == 0) return Status_t();
  const BaseDataType_t* fields[] = {value.SymbolicId().get(),      value.NamespaceUri().get(),
                                    value.Locale().get(),          value.LocalizedText().get(),
                                    value.AdditionalInfo().get(),  value.InnerStatusCode().get(),
                                    value.InnerDiagnosticInfo().get()};
  for (const BaseDataType_t* field : fields) {
    if (field == nullptr) continue;
    Status_t status = field->Encode(*this, buffer);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

namespace {
// A DiagnosticInfo field goes into its holder before it is decoded, so a failed field
// stays with what its decode left in it.
template <typename X>
Status_t NewDiagnosticField(IntrusivePtr_t<X>& holder)
{
  IntrusivePtr_t<X> field(new (std::nothrow) SafeRefCount_t<X>(), true);
  if (!field.is_set()) return TRAVO_REPORT(kDecode, BadOutOfMemory);
  holder = field;
  return Status_t();
}
}  // namespace

Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, DiagnosticInfo_t& value)
{
  using namespace diagnostic_bits;
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  uint8_t mask = 0;
  Status_t status = buffer.Read(mask);
  if (status.IsBad()) return status;

  struct IndexField_t {
    uint8_t bit;
    IntrusivePtr_t<Int32_t>* holder;
  };
  const IndexField_t indices[] = {{kSymbolicId, &value.SymbolicId()},
                                  {kNamespaceUri, &value.NamespaceUri()},
                                  {kLocale, &value.Locale()},
                                  {kLocalizedText, &value.LocalizedText()}};
  for (const IndexField_t& index : indices) {
    if ((mask & index.bit) == 0) continue;
    status = NewDiagnosticField(*index.holder);
    if (status.IsBad()) return status;
    status = Decode(buffer, **index.holder);
    if (status.IsBad()) return status;
  }
  if ((mask & kAdditionalInfo) != 0) {
    status = NewDiagnosticField(value.AdditionalInfo());
    if (status.IsBad()) return status;
    status = Decode(buffer, *value.AdditionalInfo());
    if (status.IsBad()) return status;
  }
  if ((mask & kInnerStatusCode) != 0) {
    status = NewDiagnosticField(value.InnerStatusCode());
    if (status.IsBad()) return status;
    status = Decode(buffer, *value.InnerStatusCode());
    if (status.IsBad()) return status;
  }
  if ((mask & kInnerDiagnosticInfo) != 0) {
    status = NewDiagnosticField(value.InnerDiagnosticInfo());
    if (status.IsBad()) return status;
    status = Decode(buffer, *value.InnerDiagnosticInfo());
    if (status.IsBad()) return status;
  }
  return Status_t();
}

}  // namespace travo
