#ifndef TRAVO_NODESET_UA_XML_CODEC_H
#define TRAVO_NODESET_UA_XML_CODEC_H

#include <cstdint>

#include "encoding/codec_depth_guard.h"
#include "encoding/i_codec.h"
#include "runtime/allocatable.h"
#include "runtime/array.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/scoped_ptr.h"
#include "runtime/status.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
class XMLNode;
}  // namespace tinyxml2

namespace travo {

template <typename T>
class ArrayUA_t;

// One guard per level of nested decoding; a hostile document cannot nest deeper than
// the codec's limit.
typedef CodecDepthGuard_t DecodeDepthGuard_t;

// Decodes values written in the OPC UA XML encoding (the content of a NodeSet "Value"
// element) into SDK values. Decoding only: every encoding operation refuses. The work
// is done on elements of a document that is already parsed; the ICodec_t decode
// operations only find the element in a buffer's text and pass it on.
//
// Element names are compared with their namespace prefix dropped, so "uax:Int32" is
// "Int32". A failed leaf text is BadDecodingError. What was decoded before a failure
// stays in the output. One thread at a time: the nesting depth is a plain member.
class UAXmlCodec_t : public ICodec_t, public Allocatable_t {
public:
  typedef tinyxml2::XMLElement XMLElement;
  typedef IntrusivePtr_t<ArrayUA_t<Int32_t>> Dimensions_t;

  static constexpr uint32_t kDefaultNestingLimit = 100;

  // The codec works with a copy of the map; an empty map, or one that cannot be
  // copied, leaves every namespace index as written.
  explicit UAXmlCodec_t(const Array_t<uint32_t>& namespaceMap);
  ~UAXmlCodec_t() override;
  UAXmlCodec_t(const UAXmlCodec_t&) = delete;
  UAXmlCodec_t& operator=(const UAXmlCodec_t&) = delete;

  uint32_t NestingLimit() const { return nestingLimit_; }
  void NestingLimit(uint32_t limit) { nestingLimit_ = limit; }
  uint32_t NestingDepth() const { return nestingDepth_; }
  const Array_t<uint32_t>& NamespaceMap() const { return namespaceMap_; }

  // ICodec_t: the encoding operations refuse.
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

  // ICodec_t: decoding from the XML text of a buffer, from its read position on. The
  // element is the first top-level one named after the type ("Int32").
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
  // Kept for its place among the operations; nothing is decoded by it.
  virtual Status_t Decode(IBuffer_t& buffer, IntrusivePtr_t<DataValue_t>& value);

  // The element decoders. An element without text (or without the children a form
  // needs) leaves the value as it was and is Good, so an empty "Int32" is 0.
  Status_t DecodeElement(const XMLElement* element, Boolean_t& value);
  Status_t DecodeElement(const XMLElement* element, SByte_t& value);
  Status_t DecodeElement(const XMLElement* element, Byte_t& value);
  Status_t DecodeElement(const XMLElement* element, Int16_t& value);
  Status_t DecodeElement(const XMLElement* element, UInt16_t& value);
  Status_t DecodeElement(const XMLElement* element, Int32_t& value);
  Status_t DecodeElement(const XMLElement* element, UInt32_t& value);
  Status_t DecodeElement(const XMLElement* element, Int64_t& value);
  Status_t DecodeElement(const XMLElement* element, UInt64_t& value);
  Status_t DecodeElement(const XMLElement* element, Float_t& value);
  Status_t DecodeElement(const XMLElement* element, Double_t& value);
  Status_t DecodeElement(const XMLElement* element, String_t& value);
  Status_t DecodeElement(const XMLElement* element, DateTime_t& value);
  Status_t DecodeElement(const XMLElement* element, Guid_t& value);
  // Base64 content.
  Status_t DecodeElement(const XMLElement* element, ByteString_t& value);
  // The element's child elements, printed one after the other.
  Status_t DecodeElement(const XMLElement* element, XmlElement_t& value);
  Status_t DecodeElement(const XMLElement* element, IntrusivePtr_t<NodeId_t>& value);
  Status_t DecodeElement(const XMLElement* element, ExpandedNodeId_t& value);
  Status_t DecodeElement(const XMLElement* element, StatusCode_t& value);
  Status_t DecodeElement(const XMLElement* element, QualifiedName_t& value);
  Status_t DecodeElement(const XMLElement* element, LocalizedText_t& value);
  Status_t DecodeElement(const XMLElement* element, DataValue_t& value);
  Status_t DecodeElement(const XMLElement* element, DiagnosticInfo_t& value);
  // The variant form: the value of a "Value" element, by the names of its children;
  // the last child decoded stands. Unknown children are skipped.
  Status_t DecodeElement(const XMLElement* element, IntrusivePtr_t<BaseDataType_t>& variant);
  // A list element: one array element per child element, whatever its name.
  template <typename T>
  Status_t DecodeElement(const XMLElement* element, ArrayUA_t<T>& value);

  // The numbers and Booleans: the element's text by the type's parse.
  template <typename X>
  Status_t DecodeNumber(const XMLElement* element, X& value);
  // A new object behind the holder, decoded from the element; the holder is untouched
  // when the decode fails.
  template <typename T>
  Status_t DecodeToNew(const XMLElement* element, IntrusivePtr_t<T>& value);
  template <typename T>
  Status_t CopyToNew(const T& value, IntrusivePtr_t<T>& holder);

  Status_t DecodeScalarOfType(const XMLElement* element, uint32_t typeId, IntrusivePtr_t<BaseDataType_t>& variant);
  Status_t DecodeArrayOfType(const XMLElement* element, uint32_t typeId, Dimensions_t dimensions,
                             IntrusivePtr_t<BaseDataType_t>& variant);
  Status_t DecodeMatrix(const XMLElement* element, IntrusivePtr_t<BaseDataType_t>& variant);
  Status_t DecodeVariantList(const XMLElement* element, Dimensions_t dimensions,
                             IntrusivePtr_t<BaseDataType_t>& variant);
  Status_t DecodeNodeIdList(const XMLElement* element, IntrusivePtr_t<ArrayUA_t<NodeId_t>>& value);

  // The number of child elements (any name); a null element is reported and answers
  // the BadInvalidArgument code.
  uint32_t CountChildElements(const XMLElement* element);
  Status_t FindBufferElement(IBuffer_t& buffer, const char* name);
  // Copies the first element, its following siblings and their subtrees under parent.
  Status_t CopyElementTree(tinyxml2::XMLDocument* document, tinyxml2::XMLNode* parent, const XMLElement* first);

private:
  // The start of every element decoder, which holds its guard for its whole run:
  // values nested through variants and lists take one level per element.
  static Status_t StartDecode(const XMLElement* element, const DecodeDepthGuard_t& guard, const char* name);
  template <typename X>
  Status_t DecodeGuardedNumber(const XMLElement* element, X& value);
  // The leaf forms: parse(text) with the text that holds the value, the element's own
  // or, for the forms that wrap it, its first child's; no text leaves the value as it is.
  enum TextPlace_t { kOwnText, kFirstChildText };
  template <typename Parse>
  Status_t DecodeText(const XMLElement* element, TextPlace_t place, Parse parse);
  // The structures whose fields are child elements: a child that names no field must
  // be empty, a field without content is skipped, and decodeField(child, field) decodes
  // each other one. A field holds content when it has child elements where hasChildren
  // says so, and text otherwise.
  template <typename DecodeField>
  Status_t DecodeFields(const XMLElement* element, uint32_t (*fieldIndex)(const char*),
                        bool (*hasChildren)(uint32_t), DecodeField decodeField);
  template <typename T>
  Status_t DecodeFromBuffer(IBuffer_t& buffer, uint32_t typeId, T& value);
  template <typename T>
  Status_t DecodeScalarAs(const XMLElement* element, IntrusivePtr_t<BaseDataType_t>& variant);
  template <typename T>
  Status_t DecodeArrayAs(const XMLElement* element, const Dimensions_t& dimensions,
                         IntrusivePtr_t<BaseDataType_t>& variant);
  Status_t DecodeNodeIdText(const char* text, IntrusivePtr_t<NodeId_t>& value);

  Array_t<uint32_t> namespaceMap_;
  uint32_t nestingLimit_;
  uint32_t nestingDepth_;
  const char* bufferText_;
  const XMLElement* currentElement_;
  // The parsed text of the last buffer decode; the current element lives in it.
  ScopedPtr_t<tinyxml2::XMLDocument> bufferDocument_;
};

}  // namespace travo

#endif
