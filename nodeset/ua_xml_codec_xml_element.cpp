/*
 * Stores the content of an XML element as text in an XmlElement_t. DecodeElement rebuilds each
 * child element in a scratch tinyxml2 document, with CopyElementTree recursing through the levels
 * below, and then prints that document into the value. Copies are needed because a tinyxml2 node
 * belongs to the document that created it and cannot be linked into another. The outer element
 * itself is not part of the text.
 */
#include <new>
#include <tinyxml2.h>

#include "nodeset/ua_xml_codec.h"
#include "runtime/trace.h"
#include "types/xml_element.h"

namespace travo {

namespace {

// The text and the attributes of one element, onto its copy.
void CopyTextAndAttributes(const tinyxml2::XMLElement& source, tinyxml2::XMLElement& copy)
{
  // GetText gives null when the element does not begin with text, and the copy then gets no text
  // node. The text goes in before child elements are added, so it stays ahead of them.
  const char* text = source.GetText();
  if (text != nullptr) copy.SetText(text);
  for (const tinyxml2::XMLAttribute* attribute = source.FirstAttribute(); attribute != nullptr;
       attribute = attribute->Next()) {
    copy.SetAttribute(attribute->Name(), attribute->Value());
  }
}

}  // namespace

// Copies first and the siblings after it under parent; a copy receives its own subtree before it
// is inserted. On failure the copy in hand is deleted with what hangs below it, while siblings
// already inserted stay under parent, which the caller deletes in turn.
Status_t UAXmlCodec_t::CopyElementTree(tinyxml2::XMLDocument* document, tinyxml2::XMLNode* parent,
                                       const XMLElement* first)
{
  if (document == nullptr || first == nullptr) {
    return TRAVO_REPORT("travo::UAXmlCodec_t::CopyElementTree", BadInvalidArgument);
  }
  if (parent == nullptr) return Status_t();
  // Recursion follows the source's nesting, which the parser has already bounded.
  for (const XMLElement* source = first; source != nullptr; source = source->NextSiblingElement()) {
    const char* name = source->Name();
    if (name == nullptr || name[0] == '\0') {
      return TRAVO_REPORT("travo::UAXmlCodec_t::CopyElementTree", BadDecodingError);
    }
    tinyxml2::XMLElement* copy = document->NewElement(name);
    if (copy == nullptr) return TRAVO_REPORT("travo::UAXmlCodec_t::CopyElementTree", BadDecodingError);
    CopyTextAndAttributes(*source, *copy);
    if (source->FirstChildElement() != nullptr) {
      Status_t status = CopyElementTree(document, copy, source->FirstChildElement());
      if (status.IsBad()) {
        document->DeleteNode(copy);
        return status;
      }
    }
    if (parent->InsertEndChild(copy) == nullptr) {
      document->DeleteNode(copy);
      return TRAVO_REPORT("travo::UAXmlCodec_t::CopyElementTree", BadDecodingError);
    }
  }
  return Status_t();
}

Status_t UAXmlCodec_t::DecodeElement(const XMLElement* element, XmlElement_t& value)
{
  DecodeDepthGuard_t guard(nestingLimit_, nestingDepth_);
  Status_t start = StartDecode(element, guard, "travo::UAXmlCodec_t::DecodeElement");
  if (start.IsBad()) return start;
  if (element->NoChildren()) return Status_t();
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  // Without a file the printer collects its output in memory, where CStr finds it.
  tinyxml2::XMLPrinter printer(nullptr, false);
  for (const XMLElement* source = element->FirstChildElement(); source != nullptr;
       source = source->NextSiblingElement()) {
    const char* name = source->Name();
    if (name == nullptr || name[0] == '\0') return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeElement", BadDecodingError);
    tinyxml2::XMLElement* copy = document.NewElement(name);
    if (copy == nullptr) return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeElement", BadOutOfMemory);
    CopyTextAndAttributes(*source, *copy);
    if (source->FirstChildElement() != nullptr) {
      Status_t status = CopyElementTree(&document, copy, source->FirstChildElement());
      if (status.IsBad()) {
        document.DeleteNode(copy);
        return status;
      }
    }
    if (document.InsertEndChild(copy) == nullptr) {
      document.DeleteNode(copy);
      return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeElement", BadDecodingError);
    }
  }
  document.Print(&printer);
  // CStrSize counts the terminating zero as well as the text.
  if (printer.CStr() == nullptr || value.CopyFrom(printer.CStr(), printer.CStrSize()).IsBad()) {
    return TRAVO_REPORT("travo::UAXmlCodec_t::DecodeElement", BadDecodingError);
  }
  return Status_t();
}

}  // namespace travo
