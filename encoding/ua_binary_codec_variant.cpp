// Variants: a value of any built-in type, an array of one, or a matrix with its
// dimensions after the elements.
#include <cstdint>
#include <new>

#include "encoding/ua_binary_codec.h"
#include "runtime/safe_ref_count.h"
#include "types/array_ua.h"
#include "types/base_data_type.h"
#include "types/boolean.h"
#include "types/byte_string.h"
#include "types/date_time.h"
#include "types/expanded_node_id.h"
#include "types/guid.h"
#include "types/localized_text.h"
#include "types/node_id.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/status_code.h"
#include "types/string.h"
#include "types/structure.h"
#include "types/xml_element.h"

namespace travo {

namespace {
const char* const kEncodeVariant = "travo::UABinaryCodec_t::EncodeVariant";
const char* const kDecode = "travo::UABinaryCodec_t::Decode";

constexpr uint8_t kArrayBit = 0x80;
constexpr uint8_t kDimensionsBit = 0x40;
constexpr uint8_t kTypeMask = 0x3F;

constexpr uint32_t kExtensionObjectId = 22;
constexpr uint32_t kDataValueId = 23;
constexpr uint32_t kVariantId = 24;
constexpr uint32_t kDiagnosticInfoId = 25;
constexpr uint32_t kNodeIdId = 17;

// Dimensions describe the elements only when there is at least one, each is positive
// and their product is the element count; the product is formed no further than the
// count, so it cannot overflow.
bool DimensionsFit(const ArrayUA_t<Int32_t>& dimensions, uint32_t elementCount)
{
  if (dimensions.Count() == 0) return false;
  uint64_t product = 1;
  for (uint32_t i = 0; i < dimensions.Count(); ++i) {
    if (!dimensions[i].is_set() || dimensions[i]->Value() <= 0) return false;
    product *= static_cast<uint64_t>(dimensions[i]->Value());
    if (product > elementCount) return false;
  }
  return product == elementCount;
}

// The built-in id a value is written under, from its TypeId; false when it has none.
// Enumerations travel as Int32, Duration as Double, structures (and every id the
// system does not name) as ExtensionObject.
bool BuiltInTypeOf(uint32_t typeId, bool isArray, uint32_t& builtInId)
{
  switch (typeId) {
    case kDataValueId:
    case kDiagnosticInfoId:
      return false;
    case kVariantId:
      builtInId = kVariantId;
      return isArray;
    case 257:    // NodeClass
    case 302:    // MessageSecurityMode
    case 307:    // ApplicationType
    case 315:    // SecurityTokenRequestType
    case 316:    // UserTokenType
    case 510:    // BrowseDirection
    case 625:    // TimestampsToReturn
    case 716:    // MonitoringMode
    case 851:    // RedundancySupport
    case 852:    // ServerState
    case 12077:  // AxisScaleEnumeration
      builtInId = 6;
      return true;
    case 290:  // Duration
      builtInId = 11;
      return true;
    default:
      builtInId = (typeId >= 1 && typeId <= 21) ? typeId : kExtensionObjectId;
      return true;
  }
}

typedef Status_t (UABinaryCodec_t::*VariantDecoder_t)(IBuffer_t&, IntrusivePtr_t<BaseDataType_t>&);

struct VariantDecoders_t {
  VariantDecoder_t scalar;  // null: no scalar of the id is decoded by class
  VariantDecoder_t array;   // null: no array of the id exists
};

// Indexed by built-in id. NodeId and ExtensionObject scalars are made by the codec in
// the class their own bytes name; a Variant scalar inside a variant does not exist.
const VariantDecoders_t kVariantDecoders[] = {
  /* 0 */ {nullptr, nullptr},
  /* 1 */ {&UABinaryCodec_t::DecodeVariantValue<Boolean_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<Boolean_t>>},
  /* 2 */ {&UABinaryCodec_t::DecodeVariantValue<SByte_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<SByte_t>>},
  /* 3 */ {&UABinaryCodec_t::DecodeVariantValue<Byte_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<Byte_t>>},
  /* 4 */ {&UABinaryCodec_t::DecodeVariantValue<Int16_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<Int16_t>>},
  /* 5 */ {&UABinaryCodec_t::DecodeVariantValue<UInt16_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<UInt16_t>>},
  /* 6 */ {&UABinaryCodec_t::DecodeVariantValue<Int32_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<Int32_t>>},
  /* 7 */ {&UABinaryCodec_t::DecodeVariantValue<UInt32_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<UInt32_t>>},
  /* 8 */ {&UABinaryCodec_t::DecodeVariantValue<Int64_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<Int64_t>>},
  /* 9 */ {&UABinaryCodec_t::DecodeVariantValue<UInt64_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<UInt64_t>>},
  /* 10 */ {&UABinaryCodec_t::DecodeVariantValue<Float_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<Float_t>>},
  /* 11 */ {&UABinaryCodec_t::DecodeVariantValue<Double_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<Double_t>>},
  /* 12 */ {&UABinaryCodec_t::DecodeVariantValue<String_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<String_t>>},
  /* 13 */
  {&UABinaryCodec_t::DecodeVariantValue<DateTime_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<DateTime_t>>},
  /* 14 */ {&UABinaryCodec_t::DecodeVariantValue<Guid_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<Guid_t>>},
  /* 15 */
  {&UABinaryCodec_t::DecodeVariantValue<ByteString_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<ByteString_t>>},
  /* 16 */
  {&UABinaryCodec_t::DecodeVariantValue<XmlElement_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<XmlElement_t>>},
  /* 17 */ {nullptr, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<NodeId_t>>},
  /* 18 */
  {&UABinaryCodec_t::DecodeVariantValue<ExpandedNodeId_t>,
   &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<ExpandedNodeId_t>>},
  /* 19 */
  {&UABinaryCodec_t::DecodeVariantValue<StatusCode_t>, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<StatusCode_t>>},
  /* 20 */
  {&UABinaryCodec_t::DecodeVariantValue<QualifiedName_t>,
   &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<QualifiedName_t>>},
  /* 21 */
  {&UABinaryCodec_t::DecodeVariantValue<LocalizedText_t>,
   &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<LocalizedText_t>>},
  /* 22 */ {nullptr, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<Structure_t>>},
  /* 23 */ {nullptr, nullptr},
  /* 24 */ {nullptr, &UABinaryCodec_t::DecodeVariantValue<ArrayUA_t<BaseDataType_t>>},
};
constexpr uint32_t kVariantDecoderCount = sizeof(kVariantDecoders) / sizeof(kVariantDecoders[0]);
}  // namespace

template <typename X>
Status_t UABinaryCodec_t::DecodeVariantValue(IBuffer_t& buffer, IntrusivePtr_t<BaseDataType_t>& value)
{
  IntrusivePtr_t<X> decoded(new (std::nothrow) SafeRefCount_t<X>(), true);
  if (!decoded.is_set()) return TRAVO_REPORT("travo::UABinaryCodec_t::DecodeVariantValue", BadOutOfMemory);
  Status_t status = X::Decode(buffer, *this, *decoded);
  if (status.IsBad()) return status;
  value = static_cast<IntrusivePtr_t<X>&&>(decoded);
  return status;
}

Status_t UABinaryCodec_t::EncodeVariant(const BaseDataType_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncodeVariant, BadEncodingLimitsExceeded);
  uint16_t namespaceIndex = 0;
  uint32_t builtInId = 0;
  if (!BuiltInTypeOf(value.TypeId(namespaceIndex), value.IsArray(), builtInId)) {
    return TRAVO_REPORT(kEncodeVariant, BadEncodingError);
  }
  uint8_t encodingByte = uint8_t(builtInId);
  const ArrayUA_Base_t* array = nullptr;
  IntrusivePtr_t<const ArrayUA_t<Int32_t>> dimensions;
  if (value.IsArray()) {
    encodingByte |= kArrayBit;
    array = RuntimeCast<const ArrayUA_Base_t*>(&value);
    if (array == nullptr) return TRAVO_REPORT(kEncodeVariant, BadEncodingError);
    dimensions = array->ArrayDimensions();
    if (dimensions.is_set()) encodingByte |= kDimensionsBit;
  }
  Status_t status = buffer.Write(encodingByte);
  if (status.IsBad()) return status;

  if (builtInId == kExtensionObjectId && array != nullptr) {
    // An array decoded from extension objects holds no structure where the codec could
    // build none; it writes those elements back as empty extension objects, as they came.
    const ArrayUA_t<Structure_t>* structures = RuntimeCast<const ArrayUA_t<Structure_t>*>(&value);
    status = structures != nullptr ? structures->Encode(*this, buffer) : array->EncodeExtensionObjects(*this, buffer);
  } else if (builtInId == kExtensionObjectId) {
    const Structure_t* structure = RuntimeCast<const Structure_t*>(&value);
    if (structure == nullptr) return TRAVO_REPORT(kEncodeVariant, BadEncodingError);
    status = EncodeExtensionObject(*structure, buffer);
  } else if (builtInId == kVariantId) {
    const ArrayUA_t<BaseDataType_t>* variants = RuntimeCast<const ArrayUA_t<BaseDataType_t>*>(&value);
    if (variants == nullptr) return TRAVO_REPORT(kEncodeVariant, BadEncodingError);
    status = variants->Encode(*this, buffer);
  } else {
    status = value.Encode(*this, buffer);
  }
  if (status.IsBad()) return status;

  if (dimensions.is_set()) return dimensions->Encode(*this, buffer);
  return Status_t();
}

// A missing value is the empty variant, the single byte 00.
Status_t UABinaryCodec_t::EncodeVariant(const BaseDataType_t* value, IBuffer_t& buffer)
{
  if (value != nullptr) return EncodeVariant(*value, buffer);
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncodeVariant, BadEncodingLimitsExceeded);
  return Encode(Byte_t(0), buffer);
}

// The empty variant leaves value as it was: callers pass a null holder. Each array of
// variants nested in another takes a level of its own, so hostile nesting ends at the
// limit, not at the end of the stack.
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, IntrusivePtr_t<BaseDataType_t>& value)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  uint8_t encodingByte = 0;
  Status_t status = buffer.Read(encodingByte);
  if (status.IsBad()) return status;
  uint32_t builtInId = encodingByte & kTypeMask;

  if ((encodingByte & kArrayBit) != 0) {
    VariantDecoder_t decodeArray = builtInId < kVariantDecoderCount ? kVariantDecoders[builtInId].array : nullptr;
    if (decodeArray == nullptr) return TRAVO_REPORT(kDecode, BadDecodingError);
    status = (this->*decodeArray)(buffer, value);
    if (status.IsBad()) return status;
    if ((encodingByte & kDimensionsBit) == 0) return Status_t();
    ArrayUA_Base_t* array = RuntimeCast<ArrayUA_Base_t*>(value.get());
    if (array == nullptr) return TRAVO_REPORT(kDecode, BadDecodingError);
    IntrusivePtr_t<ArrayUA_t<Int32_t>> dimensions(new (std::nothrow) SafeRefCount_t<ArrayUA_t<Int32_t>>(), true);
    if (!dimensions.is_set()) return TRAVO_REPORT(kDecode, BadOutOfMemory);
    status = ArrayUA_t<Int32_t>::Decode(buffer, *this, *dimensions);
    if (status.IsBad()) return status;
    // A matrix whose shape does not cover its elements would reach every reader of the
    // value as it stands; it is refused here, where the shape comes in.
    if (!DimensionsFit(*dimensions, array->Count())) return TRAVO_REPORT(kDecode, BadDecodingError);
    array->ArrayDimensions() = dimensions;
    return Status_t();
  }

  if (builtInId == 0) return Status_t();
  VariantDecoder_t decodeScalar = builtInId < kVariantDecoderCount ? kVariantDecoders[builtInId].scalar : nullptr;
  if (builtInId == kNodeIdId) {
    IntrusivePtr_t<NodeId_t> nodeId;
    status = Decode(buffer, nodeId);
    if (status.IsBad()) return status;
    value = nodeId;
  } else if (builtInId == kExtensionObjectId) {
    // An extension object the codec cannot turn into a structure reads as empty.
    IntrusivePtr_t<Structure_t> structure;
    status = Decode(buffer, structure);
    if (status.IsBad()) return status;
    value = structure;
  } else if (decodeScalar != nullptr) {
    status = (this->*decodeScalar)(buffer, value);
    if (status.IsBad()) return status;
  } else {
    return TRAVO_REPORT(kDecode, BadDecodingError);
  }
  if ((encodingByte & kDimensionsBit) != 0) return TRAVO_REPORT(kDecode, BadDecodingError);
  return Status_t();
}

}  // namespace travo
