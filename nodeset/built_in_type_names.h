#ifndef TRAVO_NODESET_BUILT_IN_TYPE_NAMES_H
#define TRAVO_NODESET_BUILT_IN_TYPE_NAMES_H

#include <cstdint>

#include "nodeset/xml_name_entry.h"

namespace travo {

// The element names of the OPC UA XML encoding. The values of the two type tables are
// the built-in type ids, so a name lookup yields the type id directly.
extern const XmlNameEntry_t BuiltInTypeNames[26];
extern const XmlNameEntry_t ListOfTypeNames[26];
extern const XmlNameEntry_t QualifiedNameFieldNames[3];
extern const XmlNameEntry_t LocalizedTextFieldNames[3];
extern const XmlNameEntry_t DataValueFieldNames[7];
extern const XmlNameEntry_t DiagnosticInfoFieldNames[8];
extern const XmlNameEntry_t MatrixFieldNames[3];
extern const XmlNameEntry_t GuidFieldNames[2];
extern const XmlNameEntry_t NodeIdFieldNames[2];
extern const XmlNameEntry_t ExpandedNodeIdFieldNames[2];
extern const XmlNameEntry_t StatusCodeFieldNames[2];
extern const XmlNameEntry_t ExtensionObjectFieldNames[3];
extern const XmlNameEntry_t VariantFieldNames[2];

// The value of an element name, 0 when the table has none. A namespace prefix (the text
// up to and including the first ':') is dropped first, so "uax:Int32" is "Int32".
// Never reports: 0 is the only failure.
uint32_t GetElementIndex(const XmlNameEntry_t* table, uint32_t count, const char* name);
// The name of a value, null when the table has none.
const char* GetElementName(const XmlNameEntry_t* table, uint32_t count, uint32_t value);

uint32_t GetBuiltInTypeIndex(const char* name);
const char* GetBuiltInTypeName(uint32_t value);
uint32_t GetListOfTypeIndex(const char* name);
const char* GetListOfTypeName(uint32_t value);
uint32_t GetQualifiedNameFieldIndex(const char* name);
const char* GetQualifiedNameFieldName(uint32_t value);
uint32_t GetLocalizedTextFieldIndex(const char* name);
const char* GetLocalizedTextFieldName(uint32_t value);
uint32_t GetDataValueFieldIndex(const char* name);
const char* GetDataValueFieldName(uint32_t value);
uint32_t GetDiagnosticInfoFieldIndex(const char* name);
const char* GetDiagnosticInfoFieldName(uint32_t value);
uint32_t GetMatrixFieldIndex(const char* name);
const char* GetMatrixFieldName(uint32_t value);
uint32_t GetGuidFieldIndex(const char* name);
const char* GetGuidFieldName(uint32_t value);
uint32_t GetNodeIdFieldIndex(const char* name);
const char* GetNodeIdFieldName(uint32_t value);
uint32_t GetExpandedNodeIdFieldIndex(const char* name);
const char* GetExpandedNodeIdFieldName(uint32_t value);
uint32_t GetStatusCodeFieldIndex(const char* name);
const char* GetStatusCodeFieldName(uint32_t value);
uint32_t GetExtensionObjectFieldIndex(const char* name);
const char* GetExtensionObjectFieldName(uint32_t value);
uint32_t GetVariantFieldIndex(const char* name);
const char* GetVariantFieldName(uint32_t value);

}  // namespace travo

#endif
