#ifndef TRAVO_ENCODING_UA_BINARY_CODEC_H
#define TRAVO_ENCODING_UA_BINARY_CODEC_H

#include <cstdint>

#include "encoding/codec_depth_guard.h"
#include "encoding/i_buffer.h"
#include "encoding/i_codec.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"
#include "runtime/trace.h"

namespace travo {

class ByteString_t;

// The OPC UA binary encoding. A codec holds nothing but its nesting depth, so one is
// made on the stack wherever bytes are encoded or decoded, used by one thread, and
// dropped. Every operation counts one nesting level while it runs; past the limit an
// encode fails with BadEncodingLimitsExceeded and a decode with BadDecodingError.
// Final, so that the codec's calls of its own operations are direct and can be inlined.
class UABinaryCodec_t final : public ICodec_t, public Allocatable_t {
public:
  static constexpr uint32_t kNestingLimit = 100;

  UABinaryCodec_t() : nestingLimit_(kNestingLimit), depth_(0), expandedFlags_(0) {}
  ~UABinaryCodec_t() override {}

  Status_t Encode(const MessageUA_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const DiagnosticInfo_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const DataValue_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const LocalizedText_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const QualifiedName_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const StatusCode_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const ExpandedNodeId_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const NodeIdNumeric_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const NodeIdGuid_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const NodeIdOpaque_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const NodeIdString_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const NodeId_t* value, IBuffer_t& buffer) override;
  Status_t Encode(const XmlElement_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const ByteString_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const Guid_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const DateTime_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const String_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const Double_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const Float_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const UInt64_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const Int64_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const UInt32_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const Int32_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const UInt16_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const Int16_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const Byte_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const SByte_t& value, IBuffer_t& buffer) override;
  Status_t Encode(const Boolean_t& value, IBuffer_t& buffer) override;
  Status_t EncodeExtensionObject(const Structure_t& value, IBuffer_t& buffer) override;
  Status_t EncodeExtensionObject(const Structure_t* value, IBuffer_t& buffer) override;
  Status_t EncodeVariant(const BaseDataType_t& value, IBuffer_t& buffer) override;
  Status_t EncodeVariant(const BaseDataType_t* value, IBuffer_t& buffer) override;

  // The server never decodes a message other than a request.
  Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<MessageUA_t>& message) override;
  Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<RequestMessage_t>& request) override;
  Status_t Decode(IBuffer_t& buffer, DiagnosticInfo_t& value) override;
  Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<BaseDataType_t>& variant) override;
  Status_t Decode(IBuffer_t& buffer, DataValue_t& value) override;
  Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<Structure_t>& extensionObject) override;
  Status_t Decode(IBuffer_t& buffer, LocalizedText_t& value) override;
  Status_t Decode(IBuffer_t& buffer, QualifiedName_t& value) override;
  Status_t Decode(IBuffer_t& buffer, StatusCode_t& value) override;
  Status_t Decode(IBuffer_t& buffer, ExpandedNodeId_t& value) override;
  Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<NodeId_t>& nodeId) override;
  Status_t Decode(IBuffer_t& buffer, XmlElement_t& value) override;
  Status_t Decode(IBuffer_t& buffer, ByteString_t& value) override;
  Status_t Decode(IBuffer_t& buffer, Guid_t& value) override;
  Status_t Decode(IBuffer_t& buffer, DateTime_t& value) override;
  Status_t Decode(IBuffer_t& buffer, String_t& value) override;
  Status_t Decode(IBuffer_t& buffer, Double_t& value) override;
  Status_t Decode(IBuffer_t& buffer, Float_t& value) override;
  Status_t Decode(IBuffer_t& buffer, UInt64_t& value) override;
  Status_t Decode(IBuffer_t& buffer, Int64_t& value) override;
  Status_t Decode(IBuffer_t& buffer, UInt32_t& value) override;
  Status_t Decode(IBuffer_t& buffer, Int32_t& value) override;
  Status_t Decode(IBuffer_t& buffer, UInt16_t& value) override;
  Status_t Decode(IBuffer_t& buffer, Int16_t& value) override;
  Status_t Decode(IBuffer_t& buffer, Byte_t& value) override;
  Status_t Decode(IBuffer_t& buffer, SByte_t& value) override;
  Status_t Decode(IBuffer_t& buffer, Boolean_t& value) override;

  // Reads a NodeId's encoding byte (handed back whole, flags included) and creates the
  // NodeId of the kind it names; nodeId changes only on success.
  Status_t DecodeNodeId(IBuffer_t& buffer, uint32_t& encodingByte, IntrusivePtr_t<NodeId_t>& nodeId);
  // The identifier of a message's encoding id, which must be numeric (BadDecodingError
  // otherwise). The usual plain numeric forms are read into a local NodeId; any other
  // goes through the whole ExpandedNodeId, as a NodeId on the heap.
  Status_t DecodeEncodingId(IBuffer_t& buffer, uint32_t& identifier);
  // An extension object's encoding id: encodingId points at numericId for the numeric
  // forms and at otherId's object for the others.
  Status_t DecodeStructureEncodingId(IBuffer_t& buffer, NodeIdNumeric_t& numericId, IntrusivePtr_t<NodeId_t>& otherId,
                                     const NodeId_t*& encodingId);
  // The body of the two-byte (0), four-byte (1) or numeric (2) form.
  Status_t DecodeNumericNodeId(IBuffer_t& buffer, uint32_t form, NodeIdNumeric_t& nodeId);
  // Builds the structure an extension object's encoding id names from its body; an id
  // the codec does not know is skipped (Good, structure unchanged).
  Status_t DecodeKnownType(IBuffer_t& body, const NodeId_t& encodingId, IntrusivePtr_t<Structure_t>& structure);

  // A new value of class X decoded from the buffer; value changes only on success.
  template <typename X>
  Status_t DecodeVariantValue(IBuffer_t& buffer, IntrusivePtr_t<BaseDataType_t>& value);

  // The raw little-endian bytes of a number, through the buffer's typed copy of its
  // width. A full buffer is always reported as
  // BadTcpMessageTooLarge, a short one as BadDecodingError; on failure value is unchanged.
  template <typename T>
  Status_t EncodeNumber(const T& value, IBuffer_t& buffer);
  template <typename T>
  Status_t DecodeNumber(IBuffer_t& buffer, T& value);

  // One level of nesting for the lifetime of the result.
  CodecDepthGuard_t EnterLevel() { return CodecDepthGuard_t(nestingLimit_, depth_); }
  uint32_t Depth() const { return depth_; }

private:
  // A number written at a level of its own, as its value object would be.
  template <typename T>
  Status_t EncodeNumberAtLevel(const T& number, IBuffer_t& buffer);
  // A number value object written or read as its number.
  template <typename X>
  Status_t EncodeNumberValue(const X& value, IBuffer_t& buffer);
  template <typename X>
  Status_t DecodeNumberValue(IBuffer_t& buffer, X& value);
  // A numeric NodeId from its two numbers, as Encode(const NodeIdNumeric_t&) writes it.
  Status_t EncodeNumericNodeId(uint16_t namespaceIndex, uint32_t identifier, IBuffer_t& buffer);
  // The encoding byte, the namespace index and the identifier of the string, guid and
  // opaque forms.
  template <typename I>
  Status_t EncodeNodeIdForm(uint8_t encodingByte, uint16_t namespaceIndex, const I& identifier,
                            IBuffer_t& buffer);
  // What String, ByteString and XmlElement share: an Int32 length and the bytes.
  Status_t EncodeBytes(const ByteString_t& bytes, IBuffer_t& buffer);
  Status_t DecodeBytes(IBuffer_t& buffer, ByteString_t& bytes);
  // A field object of class X made, decoded and only then put in its holder.
  template <typename X>
  Status_t DecodeOptionalField(IBuffer_t& buffer, IntrusivePtr_t<X>& holder);

  // The flags an ExpandedNodeId adds to its NodeId's encoding byte, taken by the first
  // byte written.
  uint8_t TakeExpandedFlags()
  {
    uint8_t flags = expandedFlags_;
    expandedFlags_ = 0;
    return flags;
  }

  uint32_t nestingLimit_;
  uint32_t depth_;
  uint8_t expandedFlags_;
};

template <typename T>
Status_t UABinaryCodec_t::EncodeNumber(const T& value, IBuffer_t& buffer)
{
  Status_t status = buffer.Write(value);
  if (status.IsBad()) return TRAVO_REPORT("travo::UABinaryCodec_t::EncodeNumber", BadTcpMessageTooLarge);
  return status;
}

// Inlined: every number of a message is read here, and a call of its own would cost
// about as much as the read.
template <typename T>
__attribute__((always_inline)) inline Status_t UABinaryCodec_t::DecodeNumber(IBuffer_t& buffer, T& value)
{
  T read;
  Status_t status = buffer.Read(read);
  if (status.IsBad()) return TRAVO_REPORT("travo::UABinaryCodec_t::DecodeNumber", BadDecodingError);
  value = read;
  return status;
}

}  // namespace travo

#endif
