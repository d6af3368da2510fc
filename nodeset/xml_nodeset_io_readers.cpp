#include <new>
#include <tinyxml2.h>

#include "nodeset/element_attributes.h"
#include "nodeset/nodeset_element_names.h"
#include "nodeset/nodeset_node_factory.h"
#include "types/localizable_text_stored.h"
#include "nodeset/ua_xml_codec.h"
#include "nodeset/xml_data_type_definition.h"
#include "nodeset/xml_nodeset_io.h"
#include "nodeset/xml_text.h"
#include "nodeset/xml_ua_data_type.h"
#include "nodeset/xml_ua_method.h"
#include "nodeset/xml_ua_object.h"
#include "nodeset/xml_ua_object_type.h"
#include "nodeset/xml_ua_reference_type.h"
#include "nodeset/xml_ua_variable.h"
#include "nodeset/xml_ua_variable_type.h"
#include "nodeset/xml_ua_view.h"
#include "nodeset/xml_value_text.h"
#include "platform/clock.h"
#include "runtime/safe_ref_count.h"
#include "runtime/trace.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/status_code.h"

namespace travo {

namespace {

// An attribute's text through one of the text parsers, when the element has it.
template <typename T>
Status_t ParseAttribute(const char* text, T& value)
{
  if (text == nullptr) return Status_t();
  return XmlValueText_t::Parse(text, value);
}

template <typename T>
Status_t ReadAttribute(const tinyxml2::XMLElement& element, const char* attribute, T& value)
{
  return ParseAttribute(element.Attribute(attribute), value);
}

Status_t ParseStringAttribute(const char* text, bool checkSymbolicName, IntrusivePtr_t<String_t>& value)
{
  if (text == nullptr) return Status_t();
  return XmlValueText_t::Parse(text, checkSymbolicName, value);
}

Status_t ReadStringAttribute(const tinyxml2::XMLElement& element, const char* attribute, bool checkSymbolicName,
                             IntrusivePtr_t<String_t>& value)
{
  return ParseStringAttribute(element.Attribute(attribute), checkSymbolicName, value);
}

const char* const kNodeAttributeNames[] = {"NodeId", "BrowseName", "WriteMask", "UserWriteMask", "SymbolicName"};
const char* const kVariableAttributeNames[] = {"DataType", "ValueRank", "ArrayDimensions", "AccessLevel",
                                               "UserAccessLevel", "MinimumSamplingInterval", "Historizing"};
const char* const kVariableTypeAttributeNames[] = {"DataType", "ValueRank", "ArrayDimensions"};
const char* const kDefinitionAttributeNames[] = {"Name", "BaseType", "SymbolicName", "IsUnion"};
const char* const kFieldAttributeNames[] = {"Name", "SymbolicName", "DataType", "ValueRank", "Value", "IsOptional"};
const char* const kReferenceAttributeNames[] = {"ReferenceType", "IsForward"};

}  // namespace

Status_t XmlNodesetIO_t::ReadLocalizedText(const XMLElement* element, IntrusivePtr_t<LocalizableTextStored_t>& texts)
{
  if (element == nullptr || element->GetText() == nullptr) {
    if (element != nullptr) report_.SetCause("its %s at line %d has no text", element->Name(), element->GetLineNum());
    return TRAVO_REPORT("travo::XmlNodesetIO_t::ReadLocalizedText", BadInvalidArgument);
  }
  const char* locale = element->Attribute("Locale");
  if (locale != nullptr) return XmlValueText_t::Parse(element->GetText(), locale, texts);
  return XmlValueText_t::Parse(element->GetText(), texts);
}

Status_t XmlNodesetIO_t::ReadUANode(const XMLElement* element, const XMLElement*& references, XmlUANode_t& record)
{
  const char* name = "travo::XmlNodesetIO_t::ReadUANode";
  if (element == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  Status_t status;
  ElementAttributes_t<5> attributes(*element, kNodeAttributeNames);
  const char* text = attributes.Text(0);
  if (text != nullptr) status = ParseNodeId(text, record.NodeId());
  text = attributes.Text(1);
  if (status.IsGood() && text != nullptr) {
    status = XmlValueText_t::Parse(text, namespaceMap_, record.BrowseName());
    if (status.IsBad()) report_.SetCause("its BrowseName \"%.96s\" cannot be read", text);
    if (status.IsGood() && record.BrowseName()->Name().Length() > kMaxBrowseNameLength) {
      report_.SetCause("its BrowseName is longer than %d bytes", int(kMaxBrowseNameLength));
      status = TRAVO_REPORT(name, BadBrowseNameInvalid);
    }
  }
  if (status.IsGood()) status = ParseAttribute(attributes.Text(2), record.WriteMask());
  if (status.IsGood()) status = ParseAttribute(attributes.Text(3), record.UserWriteMask());
  if (status.IsGood()) status = ParseStringAttribute(attributes.Text(4), true, record.SymbolicName());
  if (status.IsBad()) return status;
  if (!record.NodeId().is_set() || !record.BrowseName().is_set()) {
    report_.SetCause(record.NodeId().is_set() ? "it has no BrowseName" : "it has no NodeId");
    return TRAVO_REPORT(name, BadInvalidArgument);
  }

  IntrusivePtr_t<LocalizableTextStored_t> displayNames;
  IntrusivePtr_t<LocalizableTextStored_t> descriptions;
  references = nullptr;
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    switch (ElementIndex(kNodeChildNames, child->Name())) {
      case kChildDisplayName:
        status = ReadLocalizedText(child, displayNames);
        break;
      case kChildDescription:
        status = ReadLocalizedText(child, descriptions);
        break;
      case kChildCategory: {
        IntrusivePtr_t<String_t> category;
        status = XmlValueText_t::Parse(child->GetText(), false, category);
        if (status.IsGood()) status = record.Categories().AddToTail(IntrusivePtr_t<const String_t>(category));
        break;
      }
      case kChildDocumentation:
        status = XmlValueText_t::Parse(child->GetText(), false, record.Documentation());
        break;
      case kChildReferences:
        references = child;
        break;
      default:
        break;
    }
    if (status.IsBad()) return status;
  }
  if (displayNames.is_set()) record.DisplayName() = displayNames;
  if (descriptions.is_set()) record.Description() = descriptions;
  return Status_t();
}

Status_t XmlNodesetIO_t::ReadUAInstance(const XMLElement* element, const XMLElement*& references,
                                        XmlUAInstance_t& record)
{
  Status_t status = ReadUANode(element, references, record);
  if (status.IsBad()) return status;
  const char* text = element->Attribute("ParentNodeId");
  if (text == nullptr) return Status_t();
  return ParseNodeId(text, record.ParentNodeId());
}

Status_t XmlNodesetIO_t::ReadUAType(const XMLElement* element, const XMLElement*& references, XmlUAType_t& record)
{
  Status_t status = ReadUANode(element, references, record);
  if (status.IsBad()) return status;
  return ReadAttribute(*element, "IsAbstract", record.IsAbstract());
}

Status_t XmlNodesetIO_t::ReadUAObject(const XMLElement* element, NodesetNodeFactory_t&, const XMLElement*& references,
                                      XmlUAObject_t& record)
{
  Status_t status = ReadUAInstance(element, references, record);
  if (status.IsBad()) return status;
  return ReadAttribute(*element, "EventNotifier", record.EventNotifier());
}

// The attributes that variables and variable types share come first in both name lists.
template <typename R, std::size_t N>
Status_t XmlNodesetIO_t::ReadVariableAttributes(const ElementAttributes_t<N>& attributes,
                                                NodesetNodeFactory_t& factory, R& record)
{
  Status_t status = factory.GetDefaultDataType(record.DataType());
  if (status.IsBad()) return status;
  const char* text = attributes.Text(0);
  if (text != nullptr) status = ParseNodeId(text, record.DataType());
  if (status.IsGood()) status = ParseAttribute(attributes.Text(1), record.ValueRank());
  if (status.IsGood()) status = ParseAttribute(attributes.Text(2), record.ArrayDimensions());
  return status;
}

Status_t XmlNodesetIO_t::ReadUAVariable(const XMLElement* element, NodesetNodeFactory_t& factory,
                                        const XMLElement*& references, XmlUAVariable_t& record)
{
  Status_t status = ReadUAInstance(element, references, record);
  if (status.IsBad()) return status;
  ElementAttributes_t<7> attributes(*element, kVariableAttributeNames);
  status = ReadVariableAttributes(attributes, factory, record);
  if (status.IsGood()) status = ParseAttribute(attributes.Text(3), record.AccessLevel());
  if (status.IsGood()) status = ParseAttribute(attributes.Text(4), record.UserAccessLevel());
  if (status.IsGood()) status = ParseAttribute(attributes.Text(5), record.MinimumSamplingInterval());
  if (status.IsGood()) status = ParseAttribute(attributes.Text(6), record.Historizing());
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr && status.IsGood();
       child = child->NextSiblingElement()) {
    switch (ElementIndex(kVariableChildNames, child->Name())) {
      case kVariableValue:
        status = ReadValueElement(child, record);
        break;
      case kVariableTranslation:
        status = ReadTranslation(child, factory, record);
        break;
      default:
        break;
    }
  }
  return status;
}

Status_t XmlNodesetIO_t::ReadUAMethod(const XMLElement* element, NodesetNodeFactory_t&, const XMLElement*& references,
                                      XmlUAMethod_t& record)
{
  Status_t status = ReadUAInstance(element, references, record);
  if (status.IsGood()) status = ReadAttribute(*element, "Executable", record.Executable());
  if (status.IsGood()) status = ReadAttribute(*element, "UserExecutable", record.UserExecutable());
  const char* text = element->Attribute("MethodDeclarationId");
  if (status.IsGood() && text != nullptr) status = ParseNodeId(text, record.MethodDeclarationId());
  return status;
}

Status_t XmlNodesetIO_t::ReadUAView(const XMLElement* element, NodesetNodeFactory_t&, const XMLElement*& references,
                                    XmlUAView_t& record)
{
  Status_t status = ReadUAInstance(element, references, record);
  if (status.IsGood()) status = ReadAttribute(*element, "ContainsNoLoops", record.ContainsNoLoops());
  if (status.IsGood()) status = ReadAttribute(*element, "EventNotifier", record.EventNotifier());
  return status;
}

Status_t XmlNodesetIO_t::ReadUAObjectType(const XMLElement* element, NodesetNodeFactory_t&,
                                          const XMLElement*& references, XmlUAObjectType_t& record)
{
  return ReadUAType(element, references, record);
}

Status_t XmlNodesetIO_t::ReadUAVariableType(const XMLElement* element, NodesetNodeFactory_t& factory,
                                            const XMLElement*& references, XmlUAVariableType_t& record)
{
  Status_t status = ReadUAType(element, references, record);
  if (status.IsGood()) {
    ElementAttributes_t<3> attributes(*element, kVariableTypeAttributeNames);
    status = ReadVariableAttributes(attributes, factory, record);
  }
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr && status.IsGood();
       child = child->NextSiblingElement()) {
    if (ElementIndex(kVariableTypeChildNames, child->Name()) == 1) status = ReadValueElement(child, record);
  }
  return status;
}

Status_t XmlNodesetIO_t::ReadUADataType(const XMLElement* element, NodesetNodeFactory_t&,
                                        const XMLElement*& references, XmlUADataType_t& record)
{
  Status_t status = ReadUAType(element, references, record);
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr && status.IsGood();
       child = child->NextSiblingElement()) {
    if (ElementIndex(kDataTypeChildNames, child->Name()) == 1) {
      status = ReadDataTypeDefinition(child, record.Definition());
    }
  }
  return status;
}

Status_t XmlNodesetIO_t::ReadUAReferenceType(const XMLElement* element, NodesetNodeFactory_t&,
                                             const XMLElement*& references, XmlUAReferenceType_t& record)
{
  Status_t status = ReadUAType(element, references, record);
  if (status.IsGood()) status = ReadAttribute(*element, "Symmetric", record.Symmetric());
  IntrusivePtr_t<LocalizableTextStored_t> inverseNames;
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr && status.IsGood();
       child = child->NextSiblingElement()) {
    if (ElementIndex(kReferenceTypeChildNames, child->Name()) == 1) {
      status = ReadLocalizedText(child, inverseNames);
    }
  }
  if (status.IsGood() && inverseNames.is_set()) record.InverseName() = inverseNames;
  return status;
}

template <typename R>
Status_t XmlNodesetIO_t::ReadValueInto(const XMLElement* element, R& record)
{
  const char* name = "travo::XmlNodesetIO_t::ReadValueElement";
  if (element == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  UAXmlCodec_t codec(namespaceMap_);
  IntrusivePtr_t<BaseDataType_t> variant;
  Status_t status = codec.DecodeElement(element, variant);
  if (status.IsBad()) {
    report_.SetCause("its Value at line %d cannot be decoded", element->GetLineNum());
    return status;
  }
  // A value the codec does not decode (a structure) leaves the record without one.
  if (!variant.is_set()) return Status_t();
  IntrusivePtr_t<DataValue_t> value(new (std::nothrow) SafeRefCount_t<DataValue_t>());
  IntrusivePtr_t<StatusCode_t> good(new (std::nothrow) SafeRefCount_t<StatusCode_t>());
  IntrusivePtr_t<DateTime_t> now(new (std::nothrow) SafeRefCount_t<DateTime_t>());
  if (!value.is_set() || !good.is_set() || !now.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  now->Value(PlatformGetSystemTime());
  value->Value() = variant;
  value->StatusCode() = good;
  value->SourceTimestamp() = now;
  record.Value() = value;
  return Status_t();
}

Status_t XmlNodesetIO_t::ReadValueElement(const XMLElement* element, XmlUAVariable_t& record)
{
  return ReadValueInto(element, record);
}

Status_t XmlNodesetIO_t::ReadValueElement(const XMLElement* element, XmlUAVariableType_t& record)
{
  return ReadValueInto(element, record);
}

Status_t XmlNodesetIO_t::ReadTranslation(const XMLElement* element, NodesetNodeFactory_t& factory,
                                         XmlUAVariable_t& record)
{
  const char* name = "travo::XmlNodesetIO_t::ReadTranslation";
  if (element == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<XmlText_t> translation(new (std::nothrow) SafeRefCount_t<XmlText_t>());
  if (!translation.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  IntrusivePtr_t<LocalizableTextStored_t> texts;
  Status_t status;
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr && status.IsGood();
       child = child->NextSiblingElement()) {
    switch (ElementIndex(kTranslationChildNames, child->Name())) {
      case kTranslationText:
        // The value's own text comes first, so the translation's texts add locales to it.
        if (!texts.is_set()) status = factory.AddLocalizedTextFromValue(record, texts);
        if (status.IsGood()) status = ReadLocalizedText(child, texts);
        break;
      case kTranslationField:
        status = ReadTranslationFields(child, translation->Fields());
        break;
      default:
        break;
    }
  }
  if (status.IsBad()) return status;
  if (texts.is_set()) translation->Texts() = texts;
  return record.Translations().AddToTail(IntrusivePtr_t<const XmlText_t>(translation));
}

Status_t XmlNodesetIO_t::ReadTranslationFields(const XMLElement* field, IntrusiveList_t<const XmlNamedText_t>& fields)
{
  const char* name = "travo::XmlNodesetIO_t::ReadTranslationFields";
  if (field == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<XmlNamedText_t> named(new (std::nothrow) SafeRefCount_t<XmlNamedText_t>());
  if (!named.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  Status_t status = ReadStringAttribute(*field, "Name", false, named->Name());
  if (status.IsBad()) return status;
  if (!named->Name().is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<LocalizableTextStored_t> texts;
  for (const XMLElement* child = field->FirstChildElement(); child != nullptr && status.IsGood();
       child = child->NextSiblingElement()) {
    if (ElementIndex(kTranslationFieldChildNames, child->Name()) == 1) status = ReadLocalizedText(child, texts);
  }
  if (status.IsBad()) return status;
  if (texts.is_set()) named->Texts() = texts;
  return fields.AddToTail(IntrusivePtr_t<const XmlNamedText_t>(named));
}

Status_t XmlNodesetIO_t::ReadDataTypeDefinition(const XMLElement* element,
                                                IntrusivePtr_t<XmlDataTypeDefinition_t>& definition)
{
  const char* name = "travo::XmlNodesetIO_t::ReadDataTypeDefinition";
  if (element == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<XmlDataTypeDefinition_t> read(new (std::nothrow) SafeRefCount_t<XmlDataTypeDefinition_t>());
  if (!read.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  Status_t status;
  ElementAttributes_t<4> attributes(*element, kDefinitionAttributeNames);
  const char* text = attributes.Text(0);
  if (text != nullptr) status = XmlValueText_t::Parse(text, namespaceMap_, read->Name());
  text = attributes.Text(1);
  if (status.IsGood() && text != nullptr) status = XmlValueText_t::Parse(text, namespaceMap_, read->BaseType());
  if (status.IsGood()) status = ParseStringAttribute(attributes.Text(2), true, read->SymbolicName());
  if (status.IsGood()) status = ParseAttribute(attributes.Text(3), read->IsUnion());
  if (status.IsBad()) return status;
  if (!read->Name().is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
    if (ElementIndex(kDefinitionChildNames, child->Name()) != 1) continue;
    if (!read->Fields().is_set()) {
      read->Fields() = new (std::nothrow) SafeRefCount_t<XmlDataTypeDefinition_t::FieldList_t>();
      if (!read->Fields().is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
    }
    status = ReadDataTypeField(child, *read->Fields());
    if (status.IsBad()) return status;
  }
  definition = read;
  return Status_t();
}

Status_t XmlNodesetIO_t::ReadDataTypeField(const XMLElement* element, IntrusiveList_t<XmlDataTypeField_t>& fields)
{
  const char* name = "travo::XmlNodesetIO_t::ReadDataTypeField";
  if (element == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<XmlDataTypeField_t> field(new (std::nothrow) SafeRefCount_t<XmlDataTypeField_t>());
  if (!field.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  ElementAttributes_t<6> attributes(*element, kFieldAttributeNames);
  Status_t status = ParseStringAttribute(attributes.Text(0), false, field->Name());
  if (status.IsGood()) status = ParseStringAttribute(attributes.Text(1), true, field->SymbolicName());
  const char* text = attributes.Text(2);
  if (status.IsGood() && text != nullptr) {
    status = ParseNodeId(text, field->DataType());
  } else if (status.IsGood()) {
    NodesetNodeFactory_t defaults(addressSpace_, false);
    status = defaults.GetDefaultDataType(field->DataType());
  }
  if (status.IsGood()) status = ParseAttribute(attributes.Text(3), field->ValueRank());
  if (status.IsGood()) status = ParseAttribute(attributes.Text(4), field->Value());
  if (status.IsGood()) status = ParseAttribute(attributes.Text(5), field->IsOptional());
  if (status.IsBad()) return status;
  if (!field->Name().is_set()) return TRAVO_REPORT(name, BadInvalidArgument);
  IntrusivePtr_t<LocalizableTextStored_t> descriptions;
  for (const XMLElement* child = element->FirstChildElement(); child != nullptr && status.IsGood();
       child = child->NextSiblingElement()) {
    switch (ElementIndex(kDefinitionFieldChildNames, child->Name())) {
      case kFieldDescription:
        status = ReadLocalizedText(child, descriptions);
        break;
      case kFieldDefinition:
        // A nested structure; the parser has bounded how deep definitions can nest.
        status = ReadDataTypeDefinition(child, field->Definition());
        break;
      default:
        break;
    }
  }
  if (status.IsBad()) return status;
  if (descriptions.is_set()) field->Description() = descriptions;
  return fields.AddToTail(field);
}

Status_t XmlNodesetIO_t::ReadReference(const XMLElement* element, NodesetNodeFactory_t& factory,
                                       IntrusivePtr_t<XmlNodesetRecord_t>& reference)
{
  const char* name = "travo::XmlNodesetIO_t::ReadReference";
  if (element == nullptr) return TRAVO_REPORT(name, BadInvalidArgument);
  reference = new (std::nothrow) SafeRefCount_t<XmlNodesetRecord_t>();
  if (!reference.is_set()) return TRAVO_REPORT(name, BadOutOfMemory);
  IntrusivePtr_t<const NodeId_t> typeId;
  Status_t status;
  ElementAttributes_t<2> attributes(*element, kReferenceAttributeNames);
  const char* text = attributes.Text(0);
  if (text != nullptr) status = ParseNodeId(text, typeId);
  if (status.IsGood()) status = ParseAttribute(attributes.Text(1), reference->IsForward());
  if (status.IsBad()) return status;
  if (!typeId.is_set()) {
    report_.SetCause("its Reference at line %d has no ReferenceType", element->GetLineNum());
    return TRAVO_REPORT(name, BadInvalidArgument);
  }
  status = factory.ResolveReferenceType(typeId, *reference);
  if (status.IsBad()) {
    report_.SetCause("the type \"%.96s\" of its Reference at line %d is no ReferenceType of the file or the address space",
                     text, element->GetLineNum());
    return status;
  }
  if (ElementIndex(kReferencesChildNames, element->Name()) != 1) return Status_t();
  IntrusivePtr_t<const NodeId_t> targetId;
  status = ParseNodeId(element->GetText(), targetId);
  if (status.IsBad()) return status;
  return factory.ResolveTarget(targetId, *reference);
}

Status_t XmlNodesetIO_t::ReadNodeReferences(const XMLElement* references, NodesetNodeFactory_t& factory,
                                            XmlUANode_t& record)
{
  if (references == nullptr || references->NoChildren()) return Status_t();
  for (const XMLElement* child = references->FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (ElementIndex(kReferencesChildNames, child->Name()) != 1) continue;
    IntrusivePtr_t<XmlNodesetRecord_t> reference;
    Status_t status = ReadReference(child, factory, reference);
    if (status.IsGood()) status = record.References().AddToTail(IntrusivePtr_t<const XmlNodesetRecord_t>(reference));
    if (status.IsBad()) return status;
  }
  return Status_t();
}

}  // namespace travo
