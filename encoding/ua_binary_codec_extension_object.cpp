// Extension objects: a structure framed by its encoding id, an encoding byte and a
// length-prefixed body.
#include "encoding/known_structure_table.h"
#include "encoding/ua_binary_codec.h"
#include "encoding/wrap_buffer.h"
#include "types/byte_string.h"
#include "types/extensible_parameter.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/structure.h"
#include "types/xml_element.h"

namespace travo {

namespace {
const char* const kEncodeExtensionObject = "travo::UABinaryCodec_t::EncodeExtensionObject";
const char* const kDecode = "travo::UABinaryCodec_t::Decode";
const char* const kDecodeKnownType = "travo::UABinaryCodec_t::DecodeKnownType";

constexpr uint8_t kNoBody = 0x00;
constexpr uint8_t kBinaryBody = 0x01;
constexpr uint8_t kXmlBody = 0x02;
}  // namespace

// The body is written once, straight into the output, and its length filled in after
// it: the buffer's write index moves back over the placeholder and forward again.
Status_t UABinaryCodec_t::EncodeExtensionObject(const Structure_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncodeExtensionObject, BadEncodingLimitsExceeded);
  // An extension-object field is already an extension object: framing it again would
  // hide its payload inside a body no peer could read.
  const ExtensibleParameter_t* parameter = RuntimeCast<const ExtensibleParameter_t*>(&value);
  if (parameter != nullptr) return EncodeExtensionObject(parameter->LentPayload(), buffer);

  uint16_t namespaceIndex = 0;
  uint32_t encodingId = value.EncodingId(namespaceIndex);
  Status_t status = EncodeNumericNodeId(namespaceIndex, encodingId, buffer);
  if (status.IsBad()) return status;
  status = buffer.Write(kBinaryBody);
  if (status.IsBad()) return status;
  uint32_t lengthPosition = buffer.WriteIndex();
  status = Encode(Int32_t(0), buffer);
  if (status.IsBad()) return status;
  uint32_t bodyStart = buffer.WriteIndex();
  status = value.Encode(*this, buffer);
  if (status.IsBad()) return status;
  uint32_t bodyEnd = buffer.WriteIndex();

  if (buffer.WriteIndex(lengthPosition).IsBad()) {
    return TRAVO_REPORT(kEncodeExtensionObject, BadTcpMessageTooLarge);
  }
  status = Encode(Int32_t(int32_t(bodyEnd - bodyStart)), buffer);
  if (buffer.WriteIndex(bodyEnd).IsBad()) return TRAVO_REPORT(kEncodeExtensionObject, BadTcpMessageTooLarge);
  return status;
}

// A missing structure is the null NodeId with no body: 00 00 00.
Status_t UABinaryCodec_t::EncodeExtensionObject(const Structure_t* value, IBuffer_t& buffer)
{
  if (value != nullptr) return EncodeExtensionObject(*value, buffer);
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncodeExtensionObject, BadEncodingLimitsExceeded);
  Status_t status = EncodeNumericNodeId(0, 0, buffer);
  if (status.IsBad()) return status;
  return buffer.Write(kNoBody);
}

// The whole body is taken out of the buffer (its length checked against what is there
// first) and the structure decoded from a buffer over exactly those bytes: it can
// neither read past the body nor leave the outer position inside it.
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, IntrusivePtr_t<Structure_t>& structure)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  NodeIdNumeric_t numericId;
  IntrusivePtr_t<NodeId_t> otherId;
  const NodeId_t* encodingId = nullptr;
  Status_t status = DecodeStructureEncodingId(buffer, numericId, otherId, encodingId);
  if (status.IsBad()) return status;
  uint8_t encodingByte = 0;
  status = buffer.Read(encodingByte);
  if (status.IsBad()) return status;

  switch (encodingByte) {
    case kNoBody:
      return Status_t();
    case kBinaryBody: {
      ByteString_t body;
      status = Decode(buffer, body);
      if (status.IsBad()) return status;
      uint32_t length = body.Length() > 0 ? uint32_t(body.Length()) : 0;
      WrapBuffer_t bodyBuffer(body.Data(), length);
      if (bodyBuffer.WriteIndex(length).IsBad()) return TRAVO_REPORT(kDecode, BadDecodingError);
      return DecodeKnownType(bodyBuffer, *encodingId, structure);
    }
    case kXmlBody: {
      XmlElement_t xml;
      return Decode(buffer, xml);
    }
    default:
      return TRAVO_REPORT(kDecode, BadDecodingError);
  }
}

// Only the identifier selects: the same number in any namespace names the same structure.
Status_t UABinaryCodec_t::DecodeKnownType(IBuffer_t& body, const NodeId_t& encodingId,
                                          IntrusivePtr_t<Structure_t>& structure)
{
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(&encodingId);
  if (numeric == nullptr) return TRAVO_REPORT(kDecodeKnownType, BadDecodingError);
  const KnownStructure_t* known = FindKnownStructure(numeric->Identifier().Value());
  if (known == nullptr) {
    TraceWithLocation(1, kDecodeKnownType, __LINE__, "Type is unknown and could not be decoded");
    return Status_t();
  }
  return known->decode(body, *this, structure);
}

}  // namespace travo
