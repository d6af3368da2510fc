#include "nodeset/ua_xml_codec.h"

#include <new>
#include <tinyxml2.h>

#include "encoding/i_buffer.h"
#include "nodeset/built_in_type_names.h"
#include "nodeset/ua_xml_codec_templates.h"
#include "runtime/trace.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/expanded_node_id.h"
#include "types/guid.h"
#include "types/localized_text.h"
#include "types/node_id.h"
#include "types/qualified_name.h"
#include "types/status_code.h"
#include "types/string.h"
#include "types/xml_element.h"

namespace travo {

UAXmlCodec_t::UAXmlCodec_t(const Array_t<uint32_t>& namespaceMap)
  : nestingLimit_(kDefaultNestingLimit), nestingDepth_(0), bufferText_(nullptr), currentElement_(nullptr)
{
  if (namespaceMap.Size() > 0 && namespaceMap_.Initialise(namespaceMap.Size()).IsGood()) {
    for (int32_t i = 0; i < namespaceMap.Size(); ++i) namespaceMap_[uint32_t(i)] = namespaceMap[uint32_t(i)];
  }
}

UAXmlCodec_t::~UAXmlCodec_t() {}

namespace {
Status_t NotSupported(const char* name) { return TRAVO_REPORT(name, BadNotSupported); }
Status_t NotImplemented(const char* name) { return TRAVO_REPORT(name, BadNotImplemented); }
const char* const kEncodeName = "travo::UAXmlCodec_t::Encode";
}  // namespace

Status_t UAXmlCodec_t::Encode(const MessageUA_t&, IBuffer_t&) { return NotImplemented(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const DiagnosticInfo_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const DataValue_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const LocalizedText_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const QualifiedName_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const StatusCode_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const ExpandedNodeId_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const NodeIdNumeric_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const NodeIdGuid_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const NodeIdOpaque_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const NodeIdString_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const NodeId_t*, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const XmlElement_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const ByteString_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const Guid_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const DateTime_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const String_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const Double_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const Float_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const UInt64_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const Int64_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const UInt32_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const Int32_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const UInt16_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const Int16_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const Byte_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const SByte_t&, IBuffer_t&) { return NotSupported(kEncodeName); }
Status_t UAXmlCodec_t::Encode(const Boolean_t&, IBuffer_t&) { return NotSupported(kEncodeName); }

Status_t UAXmlCodec_t::EncodeExtensionObject(const Structure_t&, IBuffer_t&)
{
  return NotImplemented("travo::UAXmlCodec_t::EncodeExtensionObject");
}

Status_t UAXmlCodec_t::EncodeExtensionObject(const Structure_t*, IBuffer_t&)
{
  return NotImplemented("travo::UAXmlCodec_t::EncodeExtensionObject");
}

Status_t UAXmlCodec_t::EncodeVariant(const BaseDataType_t&, IBuffer_t&)
{
  return NotSupported("travo::UAXmlCodec_t::EncodeVariant");
}

Status_t UAXmlCodec_t::EncodeVariant(const BaseDataType_t*, IBuffer_t&)
{
  return NotSupported("travo::UAXmlCodec_t::EncodeVariant");
}

Status_t UAXmlCodec_t::Decode(IBuffer_t&, IntrusivePtr_t<MessageUA_t>&)
{
  return NotImplemented("travo::UAXmlCodec_t::Decode");
}

Status_t UAXmlCodec_t::Decode(IBuffer_t&, IntrusivePtr_t<RequestMessage_t>&)
{
  return NotImplemented("travo::UAXmlCodec_t::Decode");
}

Status_t UAXmlCodec_t::Decode(IBuffer_t&, IntrusivePtr_t<DataValue_t>&)
{
  return NotImplemented("travo::UAXmlCodec_t::Decode");
}

uint32_t UAXmlCodec_t::CountChildElements(const XMLElement* element)
{
  if (element == nullptr) return TRAVO_REPORT("travo::UAXmlCodec_t::CountChildElements", BadInvalidArgument).Value();
  if (element->NoChildren()) return 0;
  uint32_t count = 0;
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    ++count;
  }
  return count;
}

Status_t UAXmlCodec_t::FindBufferElement(IBuffer_t& buffer, const char* name)
{
  if (buffer.Capacity() == 0 || name == nullptr) {
    return TRAVO_REPORT("travo::UAXmlCodec_t::FindBufferElement", BadInvalidArgument);
  }
  bufferText_ = nullptr;
  currentElement_ = nullptr;
  bufferDocument_.reset();
  bufferText_ = reinterpret_cast<const char*>(buffer.ReadAddress());
  if (bufferText_ != nullptr) {
    // Only the bytes written and not yet read are text: storage beyond them holds
    // whatever it held before.
    uint32_t length = buffer.ContiguousUnreadCount();
    tinyxml2::XMLDocument* document =
        new (std::nothrow) tinyxml2::XMLDocument(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document == nullptr) return TRAVO_REPORT("travo::UAXmlCodec_t::FindBufferElement", BadOutOfMemory);
    bufferDocument_.reset(document);
    if (length > 0 && document->Parse(bufferText_, size_t(length)) == tinyxml2::XML_SUCCESS) {
      currentElement_ = document->FirstChildElement(name);
    }
  }
  if (currentElement_ == nullptr) return TRAVO_REPORT("travo::UAXmlCodec_t::FindBufferElement", BadUnexpectedError);
  return Status_t();
}

template <typename T>
Status_t UAXmlCodec_t::DecodeFromBuffer(IBuffer_t& buffer, uint32_t typeId, T& value)
{
  Status_t status = FindBufferElement(buffer, GetBuiltInTypeName(typeId));
  if (status.IsBad()) return status;
  return DecodeElement(currentElement_, value);
}

Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, DiagnosticInfo_t& value)
{
  return DecodeFromBuffer(buffer, 25, value);
}

Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, IntrusivePtr_t<BaseDataType_t>& variant)
{
  Status_t status = FindBufferElement(buffer, GetBuiltInTypeName(24));
  if (status.IsBad()) return status;
  if (currentElement_->NoChildren()) return Status_t();
  return DecodeElement(currentElement_->FirstChildElement(), variant);
}

Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, DataValue_t& value) { return DecodeFromBuffer(buffer, 23, value); }

Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, IntrusivePtr_t<Structure_t>&)
{
  Status_t status = FindBufferElement(buffer, GetBuiltInTypeName(22));
  if (status.IsBad()) return status;
  return NotImplemented("travo::UAXmlCodec_t::Decode");
}

Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, LocalizedText_t& value) { return DecodeFromBuffer(buffer, 21, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, QualifiedName_t& value) { return DecodeFromBuffer(buffer, 20, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, StatusCode_t& value) { return DecodeFromBuffer(buffer, 19, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, ExpandedNodeId_t& value)
{
  return DecodeFromBuffer(buffer, 18, value);
}
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, IntrusivePtr_t<NodeId_t>& nodeId)
{
  return DecodeFromBuffer(buffer, 17, nodeId);
}
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, XmlElement_t& value) { return DecodeFromBuffer(buffer, 16, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, ByteString_t& value) { return DecodeFromBuffer(buffer, 15, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, Guid_t& value) { return DecodeFromBuffer(buffer, 14, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, DateTime_t& value) { return DecodeFromBuffer(buffer, 13, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, String_t& value) { return DecodeFromBuffer(buffer, 12, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, Double_t& value) { return DecodeFromBuffer(buffer, 11, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, Float_t& value) { return DecodeFromBuffer(buffer, 10, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, UInt64_t& value) { return DecodeFromBuffer(buffer, 9, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, Int64_t& value) { return DecodeFromBuffer(buffer, 8, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, UInt32_t& value) { return DecodeFromBuffer(buffer, 7, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, Int32_t& value) { return DecodeFromBuffer(buffer, 6, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, UInt16_t& value) { return DecodeFromBuffer(buffer, 5, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, Int16_t& value) { return DecodeFromBuffer(buffer, 4, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, Byte_t& value) { return DecodeFromBuffer(buffer, 3, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, SByte_t& value) { return DecodeFromBuffer(buffer, 2, value); }
Status_t UAXmlCodec_t::Decode(IBuffer_t& buffer, Boolean_t& value) { return DecodeFromBuffer(buffer, 1, value); }

}  // namespace travo
