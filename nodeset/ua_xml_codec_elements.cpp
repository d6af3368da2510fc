/*
 * Turns elements of a parsed OPC UA XML document into SDK values, with one decoder overload per
 * value type. A decoder opens a depth guard on the codec's shared nesting counter, lets
 * StartDecode refuse a null or too deeply nested element, and only then reads the element. Leaf
 * values go from text to a parser through DecodeText or DecodeNumber, while structures go through
 * DecodeFields, which hands each filled child to a lambda that stores one field. DataValue and
 * DiagnosticInfo lead back into the decoders for their fields, so the counter spans the whole
 * recursion. Namespace indexes pass through the codec's map on the way into a value.
 */
#include <cstring>
#include <new>
#include <tinyxml2.h>

#include "nodeset/base64_text.h"
#include "nodeset/built_in_type_names.h"
#include "nodeset/ua_xml_codec.h"
#include "nodeset/ua_xml_codec_templates.h"
#include "nodeset/xml_value_text.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/byte_string.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/diagnostic_info.h"
#include "types/expanded_node_id.h"
#include "types/guid.h"
#include "types/localized_text.h"
#include "types/node_id.h"
#include "types/node_id_opaque.h"
#include "types/qualified_name.h"
#include "types/status_code.h"
#include "types/string.h"

namespace travo {

namespace {

const char* const kDecodeName = "travo::UAXmlCodec_t::DecodeElement";

// The element's own text when it has one that is not empty, else null.
const char* TextOf(const tinyxml2::XMLElement* element)
{
  if (element == nullptr) return nullptr;
  // GetText answers only when the element begins with a text node. An element that wraps its value
  // in a child element gives null here, and its child has to be asked instead.
  const char* text = element->GetText();
  return (text == nullptr || text[0] == '\0') ? nullptr : text;
}

// The element must not be null. One that holds only text or a comment has child nodes but no child
// elements, and counts as having none.
bool HasChildElements(const tinyxml2::XMLElement* element)
{
  return !element->NoChildren() && element->FirstChildElement() != nullptr;
}

// A structure field that fails is one bad leaf to the caller, whatever its own code.
Status_t AsDecodingError(Status_t status)
{
  // This covers failures that are not about the text as well: a DecodeToNew that runs out of
  // memory also reaches the caller as BadDecodingError.
  if (status.IsBad()) return TRAVO_REPORT(kDecodeName, BadDecodingError);
  return Status_t();
}

// The structure fields whose value is written as child elements rather than as text.
bool NoFieldHasChildren(uint32_t) { return false; }
// Fields 1 (Value) and 2 (StatusCode) wrap their content in elements. The numbers must agree with
// the switch in the DataValue decoder: a wrapping field left out here would be judged by its own
// text, found empty and skipped without an error.
bool DataValueFieldHasChildren(uint32_t field) { return field == 1 || field == 2; }
// Field 6 is InnerStatusCode and field 7 is InnerDiagnosticInfo, numbered as in the DiagnosticInfo
// decoder.
bool DiagnosticInfoFieldHasChildren(uint32_t field) { return field == 6 || field == 7; }

// The identifier of a NodeId element that holds an empty identifier.
const char kPlaceholderIdentifier[] = "DummyNodeId";
// This is an index as a document writes it, so it goes through the namespace map before it is
// stored.
const uint16_t kPlaceholderNamespace = 2;

}  // namespace

// The guard is made by the caller and only inspected here. A guard local to this function would
// give its level back on return, and the nesting below the caller would go uncounted.
Status_t UAXmlCodec_t::StartDecode(const XMLElement* element, const DecodeDepthGuard_t& guard, const char* name)
{
  if (element == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  if (guard.IsExceeded()) return TRAVO_REPORT(name, BadDecodingError);
  return Status_t();
}

template <typename Parse>
Status_t UAXmlCodec_t::DecodeText(const XMLElement* element, TextPlace_t place, Parse parse)
{
  DecodeDepthGuard_t guard(nestingLimit_, nestingDepth_);
  Status_t start = StartDecode(element, guard, kDecodeName);
  if (start.IsBad()) return start;
  // The first child is taken whatever its name. When there is none, TextOf receives null and
  // answers null, so a missing wrapper child is treated like an empty one.
  const char* text = TextOf(place == kOwnText ? element : element->FirstChildElement());
  if (text == nullptr) return Status_t();
  return parse(text);
}

// Children are matched by name, so their order does not matter and a missing field is not an
// error. A repeated field is decoded again into the same place.
template <typename DecodeField>
Status_t UAXmlCodec_t::DecodeFields(const XMLElement* element, uint32_t (*fieldIndex)(const char*),
                                    bool (*hasChildren)(uint32_t), DecodeField decodeField)
{
  DecodeDepthGuard_t guard(nestingLimit_, nestingDepth_);
  Status_t start = StartDecode(element, guard, kDecodeName);
  if (start.IsBad()) return start;
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    uint32_t field = fieldIndex(child->Name());
    // The test depends on the field. A StatusCode that wraps a Code child has no text of its own,
    // so a text test would wrongly take it for empty.
    bool present = hasChildren(field) ? HasChildElements(child) : (TextOf(child) != nullptr);
    if (field == 0) {
      // Index 0 means the name is no field of this structure. Text in such a child fails the whole
      // structure, and fields stored from earlier children remain.
      if (present) return TRAVO_REPORT(kDecodeName, BadDecodingError);
      continue;
    }
    // The callbacks rely on this skip: a field not marked as having children reaches them only
    // with text that is neither null nor empty.
    if (!present) continue;
    Status_t status = decodeField(child, field);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

// DecodeNumber opens a guard of its own, so a number takes two levels here. The picoseconds of a
// DataValue, for example, are parsed under three guards: the DataValue's, this one and
// DecodeNumber's.
template <typename X>
Status_t UAXmlCodec_t::DecodeGuardedNumber(const XMLElement* element, X& value)
{
  DecodeDepthGuard_t guard(nestingLimit_, nestingDepth_);
  Status_t start = StartDecode(element, guard, kDecodeName);
  if (start.IsBad()) return start;
  return DecodeNumber(element, value);
}

// The number overloads differ only in X, from which DecodeNumber picks the plain type that the
// text is parsed into.
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, Boolean_t& value)
{
  return DecodeGuardedNumber(element, value);
}
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, SByte_t& value)
{
  return DecodeGuardedNumber(element, value);
}
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, Byte_t& value)
{
  return DecodeGuardedNumber(element, value);
}
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, Int16_t& value)
{
  return DecodeGuardedNumber(element, value);
}
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, UInt16_t& value)
{
  return DecodeGuardedNumber(element, value);
}
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, Int32_t& value)
{
  return DecodeGuardedNumber(element, value);
}
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, UInt32_t& value)
{
  return DecodeGuardedNumber(element, value);
}
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, Int64_t& value)
{
  return DecodeGuardedNumber(element, value);
}
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, UInt64_t& value)
{
  return DecodeGuardedNumber(element, value);
}
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, Float_t& value)
{
  return DecodeGuardedNumber(element, value);
}
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, Double_t& value)
{
  return DecodeGuardedNumber(element, value);
}

Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, String_t& value)
{
  return DecodeText(element, kOwnText, [&value](const char* text) {
    IntrusivePtr_t<String_t> parsed;
    // The order matters: parsed is dereferenced only after Parse has succeeded. The caller's
    // string is first touched by CopyFrom, so text that does not parse leaves it alone.
    if (XmlValueText_t::Parse(text, false, parsed).IsBad() || value.CopyFrom(*parsed).IsBad()) {
      return TRAVO_REPORT(kDecodeName, BadDecodingError);
    }
    return Status_t();
  });
}

Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, DateTime_t& value)
{
  return DecodeText(element, kOwnText,
                    [&value](const char* text) { return AsDecodingError(XmlValueText_t::Parse(text, value)); });
}

Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, Guid_t& value)
{
  DecodeDepthGuard_t guard(nestingLimit_, nestingDepth_);
  Status_t start = StartDecode(element, guard, kDecodeName);
  if (start.IsBad()) return start;
  // DecodeText is not used because it would accept stray text. An element with no content at all
  // is Good, but one with content and no child element is an error; a child without text is Good
  // again.
  if (element->NoChildren()) return Status_t();
  const XMLElement* child = element->FirstChildElement();
  if (child == nullptr) return TRAVO_REPORT(kDecodeName, BadDecodingError);
  const char* text = TextOf(child);
  if (text == nullptr) return Status_t();
  // Parsing into a local keeps the caller's Guid unchanged when the text is malformed.
  Guid_t parsed;
  if (XmlValueText_t::Parse(text, parsed).IsBad()) return TRAVO_REPORT(kDecodeName, BadDecodingError);
  return value.CopyFrom(parsed);
}

Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, ByteString_t& value)
{
  return DecodeText(element, kOwnText, [&value](const char* text) {
    size_t length = std::strlen(text);
    // DecodeBase64 takes a 32-bit signed length. A text of 2147483648 characters is one past
    // INT32_MAX and would not survive the cast below.
    if (length > size_t(INT32_MAX)) return TRAVO_REPORT(kDecodeName, BadDecodingError);
    if (DecodeBase64(text, int32_t(length), value).IsBad()) return TRAVO_REPORT(kDecodeName, BadDecodingError);
    return Status_t();
  });
}

// A null text is not an error here; it selects the placeholder. The caller's holder receives the
// placeholder only once it is complete.
Status_t UAXmlCodec_t::DecodeNodeIdText(const char* text, IntrusivePtr_t<NodeId_t>& value)
{
  if (text != nullptr) return XmlValueText_t::Parse(text, namespaceMap_, value);
  // An empty identifier stands for a placeholder opaque NodeId in the document's
  // second namespace.
  IntrusivePtr_t<NodeIdOpaque_t> placeholder(new (std::nothrow) SafeRefCount_t<NodeIdOpaque_t>());
  if (!placeholder.is_set()) return TRAVO_REPORT(kDecodeName, BadOutOfMemory);
  placeholder->NamespaceIndex() = XmlValueText_t::MapNamespaceIndex(kPlaceholderNamespace, namespaceMap_);
  // The length leaves out the terminating null: the array has 12 bytes and the identifier 11.
  Status_t status = placeholder->Identifier().CopyFrom(reinterpret_cast<const uint8_t*>(kPlaceholderIdentifier),
                                                        int32_t(sizeof(kPlaceholderIdentifier) - 1));
  if (status.IsBad()) return status;
  value = placeholder;
  return Status_t();
}

Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, IntrusivePtr_t<NodeId_t>& value)
{
  DecodeDepthGuard_t guard(nestingLimit_, nestingDepth_);
  Status_t start = StartDecode(element, guard, kDecodeName);
  if (start.IsBad()) return start;
  const XMLElement* identifier = element->FirstChildElement();
  // No child element at all leaves the value as it was. A child element without text is a
  // different case: TextOf gives null and DecodeNodeIdText builds the placeholder.
  if (identifier == nullptr) return Status_t();
  IntrusivePtr_t<NodeId_t> parsed;
  // Every failure becomes BadDecodingError, even a failed allocation of the placeholder. The value
  // is assigned only after the duplicate exists, so the caller keeps its old NodeId on any error.
  if (DecodeNodeIdText(TextOf(identifier), parsed).IsBad() || !parsed.is_set()) {
    return TRAVO_REPORT(kDecodeName, BadDecodingError);
  }
  IntrusivePtr_t<NodeId_t> copy;
  if (parsed->Duplicate(copy).IsBad() || !copy.is_set()) return TRAVO_REPORT(kDecodeName, BadDecodingError);
  value = copy;
  return Status_t();
}

Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, ExpandedNodeId_t& value)
{
  return DecodeText(element, kFirstChildText, [this, &value](const char* text) {
    return AsDecodingError(XmlValueText_t::Parse(text, namespaceMap_, value));
  });
}

Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, StatusCode_t& value)
{
  return DecodeText(element, kFirstChildText, [&value](const char* text) {
    // The code is read as unsigned because bad status codes have the top bit set: 2147483648
    // (0x80000000) does not fit a signed 32-bit number.
    uint32_t code = 0;
    if (XmlValueText_t::Parse(text, code).IsBad()) return TRAVO_REPORT(kDecodeName, BadDecodingError);
    value.Value() = code;
    return Status_t();
  });
}

Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, QualifiedName_t& value)
{
  auto decodeField = [this, &value](const XMLElement* child, uint32_t field) {
    const char* text = TextOf(child);
    switch (field) {
      case 1: {
        uint16_t index = 0;
        Status_t status = XmlValueText_t::Parse(text, index);
        if (status.IsBad()) return status;
        // Only an index that is written gets mapped. If the element has just a name, the index
        // already in the value stays as it is.
        value.NamespaceIndex() = XmlValueText_t::MapNamespaceIndex(index, namespaceMap_);
        return Status_t();
      }
      case 2:
        return AsDecodingError(XmlValueText_t::Parse(text, value.Name()));
      default:
        return TRAVO_REPORT(kDecodeName, BadDecodingError);
    }
  };
  return DecodeFields(element, GetQualifiedNameFieldIndex, NoFieldHasChildren, decodeField);
}

Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, LocalizedText_t& value)
{
  auto decodeField = [&value](const XMLElement* child, uint32_t field) {
    // Field 1 is the locale, and any other field number that arrives here is the text.
    // DecodeFields has already dropped index 0.
    String_t& target = (field == 1) ? value.Locale() : value.Text();
    return AsDecodingError(XmlValueText_t::Parse(TextOf(child), target));
  };
  return DecodeFields(element, GetLocalizedTextFieldIndex, NoFieldHasChildren, decodeField);
}

Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, DataValue_t& value)
{
  auto decodeField = [this, &value](const XMLElement* child, uint32_t field) {
    switch (field) {
      case 1: {
        IntrusivePtr_t<BaseDataType_t> variant;
        Status_t status = DecodeElement(child, variant);
        // The variant is stored before the status is examined, so after a failure the value holds
        // whatever the variant decoder left, possibly nothing.
        value.Value() = variant;
        return AsDecodingError(status);
      }
      case 2:
        // The type of the holder selects the decoder: DecodeToNew fills a local of that type and
        // then copies it into a new object, so an absent field keeps its holder as it was.
        return AsDecodingError(DecodeToNew(child, value.StatusCode()));
      case 3:
        return AsDecodingError(DecodeToNew(child, value.SourceTimestamp()));
      case 4:
        return AsDecodingError(DecodeToNew(child, value.SourcePicoseconds()));
      case 5:
        return AsDecodingError(DecodeToNew(child, value.ServerTimestamp()));
      default:
        return AsDecodingError(DecodeToNew(child, value.ServerPicoseconds()));
    }
  };
  return DecodeFields(element, GetDataValueFieldIndex, DataValueFieldHasChildren, decodeField);
}

Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, DiagnosticInfo_t& value)
{
  auto decodeField = [this, &value](const XMLElement* child, uint32_t field) {
    if (field == 7) {
      IntrusivePtr_t<DiagnosticInfo_t> inner(new (std::nothrow) SafeRefCount_t<DiagnosticInfo_t>());
      if (!inner.is_set()) return TRAVO_REPORT(kDecodeName, BadOutOfMemory);
      // The inner object is attached before it is decoded, so what it gathered before a failure
      // stays reachable from the outer value. Each inner level runs this decoder again under
      // another guard, which is what bounds a long chain.
      value.InnerDiagnosticInfo() = inner;
      // Unlike the other fields, the inner status is passed on unchanged, so a BadOutOfMemory from
      // a deeper level keeps its code.
      return DecodeElement(child, *inner);
    }
    switch (field) {
      case 1:
        return AsDecodingError(DecodeToNew(child, value.SymbolicId()));
      case 2:
        return AsDecodingError(DecodeToNew(child, value.NamespaceUri()));
      case 3:
        return AsDecodingError(DecodeToNew(child, value.Locale()));
      case 4:
        return AsDecodingError(DecodeToNew(child, value.LocalizedText()));
      case 5:
        return AsDecodingError(DecodeToNew(child, value.AdditionalInfo()));
      default:
        return AsDecodingError(DecodeToNew(child, value.InnerStatusCode()));
    }
  };
  return DecodeFields(element, GetDiagnosticInfoFieldIndex, DiagnosticInfoFieldHasChildren, decodeField);
}

}  // namespace travo
