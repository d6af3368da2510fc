/*
 * Turns the XML form of a variant value into a typed object, chosen by the name of the element
 * that holds it. DecodeElement walks the children of the value element and sends a Matrix to
 * DecodeMatrix, a single value to DecodeScalarOfType and a list to DecodeArrayOfType; DecodeMatrix
 * checks the dimensions and then joins the array path. The two switch methods pick the C++ type
 * from a numeric type id. Nested variants lead back into DecodeElement, which counts the nesting
 * depth. A good status does not promise a value: an empty value element or an ExtensionObject
 * leaves the caller's variant as it was.
 */
#include <cstring>
#include <new>
#include <tinyxml2.h>

#include "nodeset/built_in_type_names.h"
#include "nodeset/ua_xml_codec.h"
#include "nodeset/ua_xml_codec_templates.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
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
#include "types/xml_element.h"

namespace travo {

namespace {

// The ids with special treatment in the two switches below; the bare numbers there belong to the
// same OPC UA built-in type numbering. These three do not go through the shared templates: NodeId
// has decoders of its own, Variant recurses and ExtensionObject is passed over.
const uint32_t kExtensionObjectId = 22;
const uint32_t kNodeIdId = 17;
const uint32_t kVariantId = 24;

// The name without its namespace prefix.
const char* LocalName(const char* name)
{
  // Cuts at the first colon, so "uax:Matrix" gives "Matrix" and a plain "Matrix" comes back
  // unchanged. The result points into the argument and lives no longer than it; the argument must
  // not be null.
  const char* colon = std::strchr(name, ':');
  return colon == nullptr ? name : colon + 1;
}

}  // namespace

// Decodes the children of a value element one after the other into the same variant, so with
// several recognised children the last one that yields a value wins. A child with an unknown name
// is skipped, because status then keeps its initial good value.
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, IntrusivePtr_t<BaseDataType_t>& variant)
{
  // StartDecode is handed the guard, so the guard comes first. It stays in scope for the whole
  // loop, so nested decodes run while this level is still counted.
  DecodeDepthGuard_t guard(nestingLimit_, nestingDepth_);
  Status_t start = StartDecode(element, guard, "travo::UAXmlCodec_t::DecodeElement");
  if (start.IsBad()) return start;
  if (element->NoChildren()) return Status_t();
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    const char* name = child->Name();
    Status_t status;
    uint32_t typeId = 0;
    // Matrix has no type id and is compared by name, without its prefix. From the two lookups that
    // follow, 0 means that the name is not one of theirs, which lets the tests run in sequence
    // with one typeId.
    if (std::strcmp(LocalName(name), "Matrix") == 0) {
      status = DecodeMatrix(child, variant);
    } else if ((typeId = GetBuiltInTypeIndex(name)) != 0) {
      status = DecodeScalarOfType(child, typeId, variant);
    } else if ((typeId = GetListOfTypeIndex(name)) != 0 && !child->NoChildren()) {
      // An empty list element does not get here, so it leaves the variant as it was instead of
      // giving it an empty array. The unset Dimensions_t() tells the array decoders that this is a
      // plain list and that the array's own dimensions are to be left alone.
      status = DecodeArrayOfType(child, typeId, Dimensions_t(), variant);
    }
    if (status.IsBad()) return status;
  }
  return Status_t();
}

// Decodes into a local pointer and hands it to the variant on success, so a failed decode leaves
// the variant with its former value.
template <typename T>
Status_t UAXmlCodec_t::DecodeScalarAs(const XMLElement* element, IntrusivePtr_t<BaseDataType_t>& variant)
{
  IntrusivePtr_t<T> value;
  Status_t status = DecodeToNew(element, value);
  if (status.IsBad()) return status;
  variant = value;
  return status;
}

// Array counterpart of DecodeScalarAs, with the same rule that a failure does not touch the
// variant. Dimensions are attached when they are set, which is the case for a Matrix and not for a
// plain list.
template <typename T>
Status_t UAXmlCodec_t::DecodeArrayAs(const XMLElement* element, const Dimensions_t& dimensions,
                                     IntrusivePtr_t<BaseDataType_t>& variant)
{
  IntrusivePtr_t<ArrayUA_t<T>> array;
  Status_t status = DecodeToNew(element, array);
  if (status.IsBad()) return status;
  if (dimensions.is_set()) array->ArrayDimensions() = dimensions;
  variant = array;
  return status;
}

// Maps a type id to the C++ type to decode. An id without a case, such as 23 or the 0 that stands
// for an unknown name, falls to the default and fails with BadDecodingError; DecodeVariantList
// relies on this for items with unknown names.
Status_t UAXmlCodec_t::DecodeScalarOfType(const XMLElement* element, uint32_t typeId,
                                          IntrusivePtr_t<BaseDataType_t>& variant)
{
  switch (typeId) {
    case 1: return DecodeScalarAs<Boolean_t>(element, variant);
    case 2: return DecodeScalarAs<SByte_t>(element, variant);
    case 3: return DecodeScalarAs<Byte_t>(element, variant);
    case 4: return DecodeScalarAs<Int16_t>(element, variant);
    case 5: return DecodeScalarAs<UInt16_t>(element, variant);
    case 6: return DecodeScalarAs<Int32_t>(element, variant);
    case 7: return DecodeScalarAs<UInt32_t>(element, variant);
    case 8: return DecodeScalarAs<Int64_t>(element, variant);
    case 9: return DecodeScalarAs<UInt64_t>(element, variant);
    case 10: return DecodeScalarAs<Float_t>(element, variant);
    case 11: return DecodeScalarAs<Double_t>(element, variant);
    case 12: return DecodeScalarAs<String_t>(element, variant);
    case 13: return DecodeScalarAs<DateTime_t>(element, variant);
    case 14: return DecodeScalarAs<Guid_t>(element, variant);
    case 15: return DecodeScalarAs<ByteString_t>(element, variant);
    case 16: return DecodeScalarAs<XmlElement_t>(element, variant);
    // NodeIds have a DecodeElement overload that takes the pointer itself, so DecodeToNew is not
    // used. The local pointer still keeps a failure from touching the variant.
    case kNodeIdId: {
      IntrusivePtr_t<NodeId_t> nodeId;
      Status_t status = DecodeElement(element, nodeId);
      if (status.IsBad()) return status;
      variant = nodeId;
      return status;
    }
    case 18: return DecodeScalarAs<ExpandedNodeId_t>(element, variant);
    case 19: return DecodeScalarAs<StatusCode_t>(element, variant);
    case 20: return DecodeScalarAs<QualifiedName_t>(element, variant);
    case 21: return DecodeScalarAs<LocalizedText_t>(element, variant);
    case kExtensionObjectId:
      // Structures are never decoded from a document: the value stays as it was.
      return Status_t();
    case kVariantId:
      // This case reads the element itself before another decoder sees it, so null has to be
      // caught here.
      if (element == nullptr) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeScalarOfType", BadInvalidArgument);
      if (element->NoChildren() || element->FirstChildElement() == nullptr) return Status_t();
      // DecodeElement expects the element whose children name the type, which is one level below
      // Variant. For a Variant holding a Value that holds an Int32 of 5, the first child is Value;
      // DecodeElement finds Int32 among its children, takes id 6 and stores an Int32_t.
      return DecodeElement(element->FirstChildElement(), variant);
    default:
      return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeScalarOfType", BadDecodingError);
  }
}

// Twin of DecodeScalarOfType for an element whose children are the items. It serves plain lists,
// with unset dimensions, and the elements of a Matrix, with dimensions that DecodeMatrix has
// already checked against the item count. Nothing is compared here, so a new caller has to make
// that check itself.
Status_t UAXmlCodec_t::DecodeArrayOfType(const XMLElement* element, uint32_t typeId, Dimensions_t dimensions,
                                         IntrusivePtr_t<BaseDataType_t>& variant)
{
  switch (typeId) {
    case 1: return DecodeArrayAs<Boolean_t>(element, dimensions, variant);
    case 2: return DecodeArrayAs<SByte_t>(element, dimensions, variant);
    case 3: return DecodeArrayAs<Byte_t>(element, dimensions, variant);
    case 4: return DecodeArrayAs<Int16_t>(element, dimensions, variant);
    case 5: return DecodeArrayAs<UInt16_t>(element, dimensions, variant);
    case 6: return DecodeArrayAs<Int32_t>(element, dimensions, variant);
    case 7: return DecodeArrayAs<UInt32_t>(element, dimensions, variant);
    case 8: return DecodeArrayAs<Int64_t>(element, dimensions, variant);
    case 9: return DecodeArrayAs<UInt64_t>(element, dimensions, variant);
    case 10: return DecodeArrayAs<Float_t>(element, dimensions, variant);
    case 11: return DecodeArrayAs<Double_t>(element, dimensions, variant);
    case 12: return DecodeArrayAs<String_t>(element, dimensions, variant);
    case 13: return DecodeArrayAs<DateTime_t>(element, dimensions, variant);
    case 14: return DecodeArrayAs<Guid_t>(element, dimensions, variant);
    case 15: return DecodeArrayAs<ByteString_t>(element, dimensions, variant);
    case 16: return DecodeArrayAs<XmlElement_t>(element, dimensions, variant);
    case kNodeIdId: {
      IntrusivePtr_t<ArrayUA_t<NodeId_t>> list;
      Status_t status = DecodeNodeIdList(element, list);
      // An empty list gives a good status with list unset. Returning here keeps the unset pointer
      // from being dereferenced below, and the variant stays as it was.
      if (status.IsBad() || !list.is_set()) return status;
      if (dimensions.is_set()) list->ArrayDimensions() = dimensions;
      variant = list;
      return status;
    }
    case 18: return DecodeArrayAs<ExpandedNodeId_t>(element, dimensions, variant);
    case 19: return DecodeArrayAs<StatusCode_t>(element, dimensions, variant);
    case 20: return DecodeArrayAs<QualifiedName_t>(element, dimensions, variant);
    case 21: return DecodeArrayAs<LocalizedText_t>(element, dimensions, variant);
    case kExtensionObjectId:
      return Status_t();
    case kVariantId:
      return DecodeVariantList(element, dimensions, variant);
    default:
      return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeArrayOfType", BadDecodingError);
  }
}

// Sizes the array once from the number of child elements and fills it in order; without children,
// value is not touched. After a failure midway value holds a partly filled array, so the caller
// keeps it in a local pointer and drops it on a bad status.
Status_t UAXmlCodec_t::DecodeNodeIdList(const XMLElement* element, IntrusivePtr_t<ArrayUA_t<NodeId_t>>& value)
{
  if (element == nullptr) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeNodeIdList", BadInvalidArgument);
  uint32_t count = CountChildElements(element);
  if (count == 0) return Status_t();
  value = new (std::nothrow) SafeRefCount_t<ArrayUA_t<NodeId_t>>();
  if (!value.is_set()) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeNodeIdList", BadOutOfMemory);
  Status_t status = value->Initialise(int32_t(count));
  if (status.IsBad()) return status;
  uint32_t index = 0;
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr && index < count;
       child = child->NextSiblingElement(), ++index) {
    IntrusivePtr_t<NodeId_t> nodeId;
    status = DecodeElement(child, nodeId);
    if (status.IsBad()) return status;
    // A child that yields no NodeId leaves its slot as Initialise made it, so later items keep
    // their positions: if the second of three yields none, the third still goes to index 2.
    if (nodeId.is_set()) (*value)[index] = nodeId;
  }
  return Status_t();
}

// Decodes a list in which each child names its own type, so an Int32 may stand next to a String.
// Without child elements the variant still gets an array object, on which Initialise was not
// called; DecodeNodeIdList gives nothing in that case.
Status_t UAXmlCodec_t::DecodeVariantList(const XMLElement* element, Dimensions_t dimensions,
                                         IntrusivePtr_t<BaseDataType_t>& variant)
{
  if (element == nullptr) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeVariantList", BadInvalidArgument);
  IntrusivePtr_t<ArrayUA_t<BaseDataType_t>> array(new (std::nothrow) SafeRefCount_t<ArrayUA_t<BaseDataType_t>>());
  if (!array.is_set()) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeVariantList", BadOutOfMemory);
  uint32_t count = CountChildElements(element);
  if (count > 0) {
    Status_t status = array->Initialise(int32_t(count));
    if (status.IsBad()) return status;
    uint32_t index = 0;
    for (const XMLElement* child = element->FirstChildElement(); child != nullptr && index < count;
         child = child->NextSiblingElement(), ++index) {
      IntrusivePtr_t<BaseDataType_t> item;
      // A child named Int32 is decoded directly as id 6, while one named Variant is unwrapped
      // first. An unknown name gives id 0, which DecodeScalarOfType refuses. Whatever made the
      // item fail, the list reports BadDecodingError.
      status = DecodeScalarOfType(child, GetBuiltInTypeIndex(child->Name()), item);
      if (status.IsBad()) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeVariantList", BadDecodingError);
      if (item.is_set()) (*array)[index] = item;
    }
  }
  if (dimensions.is_set()) array->ArrayDimensions() = dimensions;
  variant = array;
  return Status_t();
}

// Reads the children in document order and checks the elements against the dimensions read so far,
// so the dimensions have to come first for a matrix of more than one element. A child that is
// neither fails the decode.
Status_t UAXmlCodec_t::DecodeMatrix(const XMLElement* element, IntrusivePtr_t<BaseDataType_t>& variant)
{
  DecodeDepthGuard_t guard(nestingLimit_, nestingDepth_);
  Status_t start = StartDecode(element, guard, "travo::UAXmlCodec_t::DecodeMatrix");
  if (start.IsBad()) return start;
  Dimensions_t dimensions;
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    uint32_t field = GetMatrixFieldIndex(child->Name());
    // Field 1 is the list of dimensions and field 2 the elements.
    if (field == 1) {
      Status_t status = DecodeToNew(child, dimensions);
      if (status.IsBad()) return status;
      continue;
    }
    if (field != 2) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeMatrix", BadDecodingError);
    // The dimensions come from the document: their product is formed in 64 bits and a
    // negative length, or a product beyond any array, is refused before it is used.
    int64_t product = 1;
    // Without dimensions the loop does not run and product stays 1, which a single element
    // satisfies.
    uint32_t dimensionCount = dimensions.is_set() ? dimensions->Count() : 0;
    for (uint32_t i = 0; i < dimensionCount; ++i) {
      const IntrusivePtr_t<Int32_t>& length = (*dimensions)[i];
      if (!length.is_set()) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeMatrix", BadUnexpectedError);
      if (length->Value() < 0) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeMatrix", BadDecodingError);
      product *= int64_t(length->Value());
      // Checked after each factor, so the running product is at most INT32_MAX before the next
      // multiplication and cannot overflow 64 bits. Dimensions 2, 3 and 4 give 2, 6 and 24, and 24
      // elements are then required; 65536 by 65536 gives 4294967296 and is refused.
      if (product > int64_t(INT32_MAX)) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeMatrix", BadDecodingError);
    }
    // An empty matrix names no element type.
    if (product == 0 || int64_t(CountChildElements(child)) != product) {
      return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeMatrix", BadDecodingError);
    }
    // The check above leaves at least one child element, so first is not null.
    const XMLElement* first = child->FirstChildElement();
    uint32_t typeId = GetBuiltInTypeIndex(first->Name());
    // One item of another type turns the whole matrix into an array of variants: Int32, Int32,
    // String gives kVariantId, and DecodeVariantList then decodes each item by its own name. If
    // the names agree, the array gets that one type.
    for (const XMLElement* item = first->NextSiblingElement(); item != nullptr; item = item->NextSiblingElement()) {
      if (GetBuiltInTypeIndex(item->Name()) != typeId) {
        typeId = kVariantId;
        break;
      }
    }
    Status_t status = DecodeArrayOfType(child, typeId, dimensions, variant);
    if (status.IsBad()) return status;
  }
  return Status_t();
}

}  // namespace travo
