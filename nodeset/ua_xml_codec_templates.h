#ifndef TRAVO_NODESET_UA_XML_CODEC_TEMPLATES_H
#define TRAVO_NODESET_UA_XML_CODEC_TEMPLATES_H

// The typed member templates of UAXmlCodec_t, for the sources that instantiate them.

#include <new>
#include <tinyxml2.h>
#include <type_traits>

#include "nodeset/ua_xml_codec.h"
#include "nodeset/xml_value_text.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/array_ua.h"
#include "types/boolean.h"
#include "types/numbers.h"

namespace travo {

namespace detail {
// The plain number a value class holds: Number_t's type, or bool for a Boolean.
template <typename X, bool = std::is_same<X, Boolean_t>::value>
struct NumberOf_t {
  typedef typename X::NumberType_t Type;
};
template <typename X>
struct NumberOf_t<X, true> {
  typedef bool Type;
};
}  // namespace detail

template <typename X>
Status_t UAXmlCodec_t::DecodeNumber(const XMLElement* element, X& value)
{
  if (element == nullptr) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeNumber", BadInvalidArgument);
  DecodeDepthGuard_t guard(nestingLimit_, nestingDepth_);
  if (guard.IsExceeded()) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeNumber", BadDecodingError);
  const char* text = element->GetText();
  if (text == nullptr || text[0] == '\0') return Status_t();
  typename detail::NumberOf_t<X>::Type number = 0;
  // The parser has reported its own status; the codec's callers see one code for a bad leaf.
  Status_t status = XmlValueText_t::Parse(text, number);
  if (status.IsBad()) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeNumber", BadDecodingError);
  value.Value(number);
  return Status_t();
}

template <typename T>
Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, ArrayUA_t<T>& value)
{
  if (element == nullptr) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeElement", BadInvalidArgument);
  uint32_t count = CountChildElements(element);
  if (count == 0) return Status_t();
  // The count comes from elements that exist in the parsed document, so it is bounded
  // by the document's size; the array's own size check still applies.
  if (count > uint32_t(INT32_MAX)) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeElement", BadDecodingError);
  Status_t status = value.Initialise(int32_t(count));
  if (status.IsBad()) return status;
  uint32_t index = 0;
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr && index < count;
       child = child->NextSiblingElement()) {
    T local;
    status = DecodeElement(child, local);
    if (status.IsBad()) return status;
    IntrusivePtr_t<T> copy(new (std::nothrow) SafeRefCount_t<T>());
    if (!copy.is_set()) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeElement", BadOutOfMemory);
    status = copy->CopyFrom(local);
    if (status.IsBad()) return status;
    value[index++] = copy;
  }
  return Status_t();
}

template <typename T>
Status_t UAXmlCodec_t::CopyToNew(const T& value, IntrusivePtr_t<T>& holder)
{
  holder = new (std::nothrow) SafeRefCount_t<T>();
  if (!holder.is_set()) return TRAVO_REPORT("travo::UAXmlCodec_t::CopyToNew", BadOutOfMemory);
  return holder->CopyFrom(value);
}

template <typename T>
Status_t UAXmlCodec_t::DecodeToNew(const XMLElement* element, IntrusivePtr_t<T>& value)
{
  if (element == nullptr) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeToNew", BadInvalidArgument);
  T local;
  Status_t status = DecodeElement(element, local);
  if (status.IsBad()) return status;
  return CopyToNew(local, value);
}

}  // namespace travo

#endif
