#ifndef TRAVO_ENCODING_I_CODEC_H
#define TRAVO_ENCODING_I_CODEC_H

#include "runtime/intrusive_ptr.h"
#include "runtime/status.h"

namespace travo {

class IBuffer_t;
class BaseDataType_t;
class Boolean_t;
class SByte_t;
class Byte_t;
class Int16_t;
class UInt16_t;
class Int32_t;
class UInt32_t;
class Int64_t;
class UInt64_t;
class Float_t;
class Double_t;
class String_t;
class DateTime_t;
class Guid_t;
class ByteString_t;
class XmlElement_t;
class NodeId_t;
class NodeIdNumeric_t;
class NodeIdString_t;
class NodeIdGuid_t;
class NodeIdOpaque_t;
class ExpandedNodeId_t;
class StatusCode_t;
class QualifiedName_t;
class LocalizedText_t;
class DataValue_t;
class DiagnosticInfo_t;
class Structure_t;
class MessageUA_t;
class RequestMessage_t;

// Turns every value into bytes and back. Value classes never format bytes: their
// Encode and Decode call the operation for their class here. Codecs are not counted;
// one is made where it is used.
class ICodec_t {
public:
  virtual ~ICodec_t() {}

  virtual Status_t Encode(const MessageUA_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const DiagnosticInfo_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const DataValue_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const LocalizedText_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const QualifiedName_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const StatusCode_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const ExpandedNodeId_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const NodeIdNumeric_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const NodeIdGuid_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const NodeIdOpaque_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const NodeIdString_t& value, IBuffer_t& buffer) = 0;
  // The forms by pointer take a null one for the null NodeId, the null extension object
  // and the null variant; the value is only looked at, never counted.
  virtual Status_t Encode(const NodeId_t* value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const XmlElement_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const ByteString_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const Guid_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const DateTime_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const String_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const Double_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const Float_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const UInt64_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const Int64_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const UInt32_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const Int32_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const UInt16_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const Int16_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const Byte_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const SByte_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t Encode(const Boolean_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t EncodeExtensionObject(const Structure_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t EncodeExtensionObject(const Structure_t* value, IBuffer_t& buffer) = 0;
  virtual Status_t EncodeVariant(const BaseDataType_t& value, IBuffer_t& buffer) = 0;
  virtual Status_t EncodeVariant(const BaseDataType_t* value, IBuffer_t& buffer) = 0;

  virtual Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<MessageUA_t>& message) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<RequestMessage_t>& request) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, DiagnosticInfo_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<BaseDataType_t>& variant) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, DataValue_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<Structure_t>& extensionObject) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, LocalizedText_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, QualifiedName_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, StatusCode_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, ExpandedNodeId_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<NodeId_t>& nodeId) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, XmlElement_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, ByteString_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, Guid_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, DateTime_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, String_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, Double_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, Float_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, UInt64_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, Int64_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, UInt32_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, Int32_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, UInt16_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, Int16_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, Byte_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, SByte_t& value) = 0;
  virtual Status_t Decode(IBuffer_t& buffer, Boolean_t& value) = 0;
};

}  // namespace travo

#endif
