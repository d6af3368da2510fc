// NodeIds in their compact and full forms, expanded NodeIds, qualified names and
// localized texts.
#include <cstring>
#include <new>

#include "encoding/ua_binary_codec.h"
#include "runtime/safe_ref_count.h"
#include "types/byte_string.h"
#include "types/expanded_node_id.h"
#include "types/guid.h"
#include "types/localized_text.h"
#include "types/node_id_guid.h"
#include "types/node_id_numeric.h"
#include "types/node_id_opaque.h"
#include "types/node_id_string.h"
#include "types/numbers.h"
#include "types/qualified_name.h"
#include "types/string.h"

namespace travo {

namespace {
const char* const kEncode = "travo::UABinaryCodec_t::Encode";
const char* const kDecode = "travo::UABinaryCodec_t::Decode";
const char* const kDecodeNodeId = "travo::UABinaryCodec_t::DecodeNodeId";

// The low four bits of a NodeId's encoding byte; ExpandedNodeIds add two flags above.
constexpr uint8_t kTwoByteForm = 0x00;
constexpr uint8_t kFourByteForm = 0x01;
constexpr uint8_t kNumericForm = 0x02;
constexpr uint8_t kStringForm = 0x03;
constexpr uint8_t kGuidForm = 0x04;
constexpr uint8_t kOpaqueForm = 0x05;
constexpr uint8_t kFormMask = 0x0F;
constexpr uint8_t kNamespaceUriFlag = 0x80;
constexpr uint8_t kServerIndexFlag = 0x40;

constexpr uint8_t kLocaleBit = 0x01;
constexpr uint8_t kTextBit = 0x02;
}  // namespace

// The encoding byte and the namespace index go out in one piece. The identifier after
// them takes the level below the NodeId's own, where the index would count its own, so
// a NodeId too deep for the index is refused by its identifier all the same.
template <typename I>
Status_t UABinaryCodec_t::EncodeNodeIdForm(uint8_t encodingByte, uint16_t namespaceIndex, const I& identifier,
                                           IBuffer_t& buffer)
{
  encodingByte |= TakeExpandedFlags();
  const uint8_t head[3] = {encodingByte, uint8_t(namespaceIndex), uint8_t(namespaceIndex >> 8)};
  if (buffer.Write(head, sizeof(head)).IsBad()) return TRAVO_REPORT(kEncode, BadTcpMessageTooLarge);
  return Encode(identifier, buffer);
}

Status_t UABinaryCodec_t::Encode(const NodeIdNumeric_t& value, IBuffer_t& buffer)
{
  return EncodeNumericNodeId(value.NamespaceIndex().Value(), value.Identifier().Value(), buffer);
}

// The shortest form that holds the value, written in one piece. Its parts count the
// level below the NodeId's own, as each part of a value does.
Status_t UABinaryCodec_t::EncodeNumericNodeId(uint16_t namespaceIndex, uint32_t identifier, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  const uint8_t flags = TakeExpandedFlags();
  CodecDepthGuard_t parts = EnterLevel();
  if (parts.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  Status_t status;
  if (identifier <= 0xFF && namespaceIndex == 0) {
    status = buffer.Write(uint16_t((kTwoByteForm | flags) | (identifier << 8)));
  } else if (identifier <= 0xFFFF && namespaceIndex <= 0xFF) {
    status = buffer.Write(uint32_t((kFourByteForm | flags) | (uint32_t(namespaceIndex) << 8) | (identifier << 16)));
  } else {
    uint8_t bytes[7] = {uint8_t(kNumericForm | flags)};
    std::memcpy(bytes + 1, &namespaceIndex, sizeof(namespaceIndex));
    std::memcpy(bytes + 3, &identifier, sizeof(identifier));
    status = buffer.Write(bytes, sizeof(bytes));
  }
  if (status.IsBad()) return TRAVO_REPORT(kEncode, BadTcpMessageTooLarge);
  return Status_t();
}

Status_t UABinaryCodec_t::Encode(const NodeIdString_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  return EncodeNodeIdForm(kStringForm, value.NamespaceIndex().Value(), value.Identifier(), buffer);
}

Status_t UABinaryCodec_t::Encode(const NodeIdGuid_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  return EncodeNodeIdForm(kGuidForm, value.NamespaceIndex().Value(), value.Identifier(), buffer);
}

Status_t UABinaryCodec_t::Encode(const NodeIdOpaque_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  return EncodeNodeIdForm(kOpaqueForm, value.NamespaceIndex().Value(), value.Identifier(), buffer);
}

// A missing NodeId is written as the null NodeId (00 00).
Status_t UABinaryCodec_t::Encode(const NodeId_t* value, IBuffer_t& buffer)
{
  if (value != nullptr) return value->Encode(*this, buffer);
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  return EncodeNumericNodeId(0, 0, buffer);
}

// The flags of the parts that follow go into the NodeId's own encoding byte as it is
// written, whatever form the NodeId takes.
Status_t UABinaryCodec_t::Encode(const ExpandedNodeId_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  const bool hasUri = !value.NamespaceUri().IsNull();
  const bool hasServerIndex = value.ServerIndex().Value() != 0;
  expandedFlags_ = uint8_t((hasUri ? kNamespaceUriFlag : 0) | (hasServerIndex ? kServerIndexFlag : 0));
  Status_t status = Encode(value.LentNodeId(), buffer);
  // Flags a failed NodeId did not take must not reach the next one.
  expandedFlags_ = 0;
  if (status.IsBad()) return status;
  if (hasUri) {
    status = Encode(value.NamespaceUri(), buffer);
    if (status.IsBad()) return status;
  }
  if (hasServerIndex) return Encode(value.ServerIndex(), buffer);
  return Status_t();
}

Status_t UABinaryCodec_t::Encode(const QualifiedName_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  Status_t status = Encode(value.NamespaceIndex(), buffer);
  if (status.IsBad()) return status;
  return Encode(value.Name(), buffer);
}

// An empty part is left out like a null one.
Status_t UABinaryCodec_t::Encode(const LocalizedText_t& value, IBuffer_t& buffer)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kEncode, BadEncodingLimitsExceeded);
  uint8_t mask = 0;
  if (value.Locale().Length() > 0) mask |= kLocaleBit;
  if (value.Text().Length() > 0) mask |= kTextBit;
  Status_t status = buffer.Write(mask);
  if (status.IsBad()) return status;
  if ((mask & kLocaleBit) != 0) {
    status = Encode(value.Locale(), buffer);
    if (status.IsBad()) return status;
  }
  if ((mask & kTextBit) != 0) {
    status = Encode(value.Text(), buffer);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

Status_t UABinaryCodec_t::DecodeNumericNodeId(IBuffer_t& buffer, uint32_t form, NodeIdNumeric_t& nodeId)
{
  switch (form) {
    case kTwoByteForm: {
      nodeId.NamespaceIndex() = 0;
      uint8_t identifier = 0;
      Status_t status = buffer.Read(identifier);
      if (status.IsBad()) return status;
      nodeId.Identifier() = identifier;
      return status;
    }
    case kFourByteForm: {
      Byte_t namespaceIndex;
      Status_t status = Decode(buffer, namespaceIndex);
      if (status.IsBad()) return status;
      nodeId.NamespaceIndex() = namespaceIndex.Value();
      UInt16_t identifier;
      status = Decode(buffer, identifier);
      if (status.IsBad()) return status;
      nodeId.Identifier() = identifier.Value();
      return status;
    }
    case kNumericForm: {
      Status_t status = Decode(buffer, nodeId.NamespaceIndex());
      if (status.IsBad()) return status;
      return Decode(buffer, nodeId.Identifier());
    }
    default:
      return TRAVO_REPORT("travo::UABinaryCodec_t::DecodeNumericNodeId", BadDecodingError);
  }
}

namespace {
// Creates the NodeId object of a kind, holding it at once.
template <typename X>
Status_t NewNodeId(IntrusivePtr_t<X>& nodeId)
{
  nodeId = IntrusivePtr_t<X>(new (std::nothrow) SafeRefCount_t<X>(), true);
  if (!nodeId.is_set()) return TRAVO_REPORT(kDecodeNodeId, BadOutOfMemory);
  return Status_t();
}

// The namespace index and identifier of the string, guid and opaque forms.
template <typename X>
Status_t DecodeNodeIdForm(UABinaryCodec_t& codec, IBuffer_t& buffer, IntrusivePtr_t<NodeId_t>& nodeId)
{
  IntrusivePtr_t<X> decoded;
  Status_t status = NewNodeId(decoded);
  if (status.IsBad()) return status;
  status = codec.Decode(buffer, decoded->NamespaceIndex());
  if (status.IsBad()) return status;
  status = codec.Decode(buffer, decoded->Identifier());
  if (status.IsBad()) return status;
  nodeId = static_cast<IntrusivePtr_t<X>&&>(decoded);
  return status;
}
}  // namespace

Status_t UABinaryCodec_t::DecodeNodeId(IBuffer_t& buffer, uint32_t& encodingByte, IntrusivePtr_t<NodeId_t>& nodeId)
{
  uint8_t byte = 0;
  Status_t status = buffer.Read(byte);
  if (status.IsBad()) return status;
  encodingByte = byte;
  uint8_t form = byte & kFormMask;
  switch (form) {
    case kTwoByteForm:
    case kFourByteForm:
    case kNumericForm: {
      IntrusivePtr_t<NodeIdNumeric_t> decoded;
      status = NewNodeId(decoded);
      if (status.IsBad()) return status;
      status = DecodeNumericNodeId(buffer, form, *decoded);
      if (status.IsBad()) return status;
      nodeId = static_cast<IntrusivePtr_t<NodeIdNumeric_t>&&>(decoded);
      return status;
    }
    case kStringForm:
      return DecodeNodeIdForm<NodeIdString_t>(*this, buffer, nodeId);
    case kGuidForm:
      return DecodeNodeIdForm<NodeIdGuid_t>(*this, buffer, nodeId);
    case kOpaqueForm:
      return DecodeNodeIdForm<NodeIdOpaque_t>(*this, buffer, nodeId);
    default:
      return TRAVO_REPORT(kDecodeNodeId, BadDecodingError);
  }
}

namespace {
// A NodeId of a numeric form (without the flags of an expanded one unless they are
// allowed) read into a local, its encoding byte read as a whole decode reads it; read
// tells whether it was. Any other form is stepped back over, for a whole decode to read.
// Inlined: it is the whole of the usual decode of either caller.
__attribute__((always_inline)) inline Status_t DecodeNumericInPlace(UABinaryCodec_t& codec, IBuffer_t& buffer,
                                                                   bool flagsAllowed, NodeIdNumeric_t& local,
                                                                   bool& read)
{
  read = false;
  uint8_t first = 0;
  Status_t status = buffer.Read(first);
  if (status.IsBad()) return status;
  const uint8_t form = first & kFormMask;
  const bool flagged = (first & (kNamespaceUriFlag | kServerIndexFlag)) != 0;
  if ((flagsAllowed || !flagged) && (form == kTwoByteForm || form == kFourByteForm || form == kNumericForm)) {
    status = codec.DecodeNumericNodeId(buffer, form, local);
    read = status.IsGood();
    return status;
  }
  return buffer.DecrementReadIndex(1);
}
}  // namespace

Status_t UABinaryCodec_t::DecodeEncodingId(IBuffer_t& buffer, uint32_t& identifier)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  NodeIdNumeric_t local;
  bool read = false;
  Status_t status = DecodeNumericInPlace(*this, buffer, false, local, read);
  if (status.IsBad()) return status;
  if (read) {
    identifier = local.Identifier().Value();
    return status;
  }
  ExpandedNodeId_t typeId;
  status = Decode(buffer, typeId);
  if (status.IsBad()) return status;
  IntrusivePtr_t<const NodeId_t> nodeId = typeId.NodeId();
  if (!nodeId.is_set() || nodeId->IdentifierType() != NodeId_t::kNumericIdentifier) {
    return TRAVO_REPORT(kDecode, BadDecodingError);
  }
  const NodeIdNumeric_t* numeric = RuntimeCast<const NodeIdNumeric_t*>(nodeId.get());
  if (numeric == nullptr) return TRAVO_REPORT(kDecode, BadDecodingError);
  identifier = numeric->Identifier().Value();
  return status;
}

// Read as any NodeId is, at a level of its own, but the numeric forms (nearly every
// encoding id) into the caller's local instead of a new object on the heap.
Status_t UABinaryCodec_t::DecodeStructureEncodingId(IBuffer_t& buffer, NodeIdNumeric_t& numericId,
                                                    IntrusivePtr_t<NodeId_t>& otherId, const NodeId_t*& encodingId)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  // The flags of an expanded NodeId mean nothing here, as for any NodeId.
  bool read = false;
  Status_t status = DecodeNumericInPlace(*this, buffer, true, numericId, read);
  if (status.IsBad()) return status;
  if (read) {
    encodingId = &numericId;
    return status;
  }
  uint32_t encodingByte = 0;
  status = DecodeNodeId(buffer, encodingByte, otherId);
  if (status.IsBad()) return status;
  encodingId = otherId.get();
  return status;
}

// The flags of an expanded NodeId mean nothing here: no URI or server index follows.
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, IntrusivePtr_t<NodeId_t>& nodeId)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  uint32_t encodingByte = 0;
  return DecodeNodeId(buffer, encodingByte, nodeId);
}

// A part whose flag is clear keeps what it held.
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, ExpandedNodeId_t& value)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  uint32_t encodingByte = 0;
  Status_t status = DecodeNodeId(buffer, encodingByte, value.NodeId());
  if (status.IsBad()) return status;
  if ((encodingByte & kNamespaceUriFlag) != 0) {
    status = Decode(buffer, value.NamespaceUri());
    if (status.IsBad()) return status;
  }
  if ((encodingByte & kServerIndexFlag) != 0) {
    status = Decode(buffer, value.ServerIndex());
    if (status.IsBad()) return status;
  }
  return Status_t();
}

Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, QualifiedName_t& value)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  Status_t status = Decode(buffer, value.NamespaceIndex());
  if (status.IsBad()) return status;
  return Decode(buffer, value.Name());
}

// Bits other than Locale and Text are ignored; a part whose bit is clear keeps what it held.
Status_t UABinaryCodec_t::Decode(IBuffer_t& buffer, LocalizedText_t& value)
{
  CodecDepthGuard_t guard = EnterLevel();
  if (guard.IsExceeded()) return TRAVO_REPORT(kDecode, BadDecodingError);
  uint8_t mask = 0;
  Status_t status = buffer.Read(mask);
  if (status.IsBad()) return status;
  if ((mask & kLocaleBit) != 0) {
    status = Decode(buffer, value.Locale());
    if (status.IsBad()) return status;
  }
  if ((mask & kTextBit) != 0) {
    status = Decode(buffer, value.Text());
    if (status.IsBad()) return status;
  }
  return Status_t();
}

}  // namespace travo
