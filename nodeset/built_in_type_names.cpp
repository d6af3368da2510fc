/*
 * Maps the element names of the XML encoding to numbers and back. Each table keeps an empty row 0,
 * because 0 is the answer for an unknown name, and both searches start at row 1. The two general
 * searches scan a table linearly; the templates add the table's size, and the public pairs at the
 * end only choose the table. Nothing here changes after start-up, and the names returned are
 * string literals that the caller must not free.
 */
#include "nodeset/built_in_type_names.h"

#include <cstring>

namespace travo {

// A lookup returns the value stored in the row, not the row's position, so the numbers themselves
// must stay right when rows are edited.
const XmlNameEntry_t BuiltInTypeNames[26] = {
    {0, nullptr},          {1, "Boolean"},        {2, "SByte"},        {3, "Byte"},
    {4, "Int16"},          {5, "UInt16"},         {6, "Int32"},        {7, "UInt32"},
    {8, "Int64"},          {9, "UInt64"},         {10, "Float"},       {11, "Double"},
    {12, "String"},        {13, "DateTime"},      {14, "Guid"},        {15, "ByteString"},
    {16, "XmlElement"},    {17, "NodeId"},        {18, "ExpandedNodeId"}, {19, "StatusCode"},
    {20, "QualifiedName"}, {21, "LocalizedText"}, {22, "ExtensionObject"}, {23, "DataValue"},
    {24, "Variant"},       {25, "DiagnosticInfo"},
};

// Each list carries the number of its element type: "ListOfInt32" gives 6, as "Int32" does in the
// table above. The number alone therefore does not tell a list from a single value; the table that
// matched does.
const XmlNameEntry_t ListOfTypeNames[26] = {
    {0, nullptr},
    {1, "ListOfBoolean"},
    {2, "ListOfSByte"},
    {3, "ListOfByte"},
    {4, "ListOfInt16"},
    {5, "ListOfUInt16"},
    {6, "ListOfInt32"},
    {7, "ListOfUInt32"},
    {8, "ListOfInt64"},
    {9, "ListOfUInt64"},
    {10, "ListOfFloat"},
    {11, "ListOfDouble"},
    {12, "ListOfString"},
    {13, "ListOfDateTime"},
    {14, "ListOfGuid"},
    {15, "ListOfByteString"},
    {16, "ListOfXmlElement"},
    {17, "ListOfNodeId"},
    {18, "ListOfExpandedNodeId"},
    {19, "ListOfStatusCode"},
    {20, "ListOfQualifiedName"},
    {21, "ListOfLocalizedText"},
    {22, "ListOfExtensionObject"},
    {23, "ListOfDataValue"},
    {24, "ListOfVariant"},
    {25, "ListOfDiagnosticInfo"},
};

// Field numbers have a meaning only within their own table: 1 is "NamespaceIndex" here and
// "Locale" in the next one.
const XmlNameEntry_t QualifiedNameFieldNames[3] = {{0, nullptr}, {1, "NamespaceIndex"}, {2, "Name"}};
const XmlNameEntry_t LocalizedTextFieldNames[3] = {{0, nullptr}, {1, "Locale"}, {2, "Text"}};
const XmlNameEntry_t DataValueFieldNames[7] = {
    {0, nullptr},           {1, "Value"},           {2, "StatusCode"},       {3, "SourceTimestamp"},
    {4, "SourcePicoseconds"}, {5, "ServerTimestamp"}, {6, "ServerPicoseconds"},
};
// "Locale" is 3 here but 1 in the localized text table, so an index must be interpreted with the
// table it came from.
const XmlNameEntry_t DiagnosticInfoFieldNames[8] = {
    {0, nullptr},        {1, "SymbolicId"},     {2, "NamespaceUri"},       {3, "Locale"},
    {4, "LocalizedText"}, {5, "AdditionalInfo"}, {6, "InnerStatusCode"}, {7, "InnerDiagnosticInfo"},
};
const XmlNameEntry_t MatrixFieldNames[3] = {{0, nullptr}, {1, "Dimensions"}, {2, "Value"}};
// With a single name in the table, the lookup is in effect a yes or no test: 1 for the name, 0 for
// anything else.
const XmlNameEntry_t GuidFieldNames[2] = {{0, nullptr}, {1, "String"}};
const XmlNameEntry_t NodeIdFieldNames[2] = {{0, nullptr}, {1, "Identifier"}};
const XmlNameEntry_t ExpandedNodeIdFieldNames[2] = {{0, nullptr}, {1, "Identifier"}};
const XmlNameEntry_t StatusCodeFieldNames[2] = {{0, nullptr}, {1, "Code"}};
const XmlNameEntry_t ExtensionObjectFieldNames[3] = {{0, nullptr}, {1, "TypeId"}, {2, "Body"}};
const XmlNameEntry_t VariantFieldNames[2] = {{0, nullptr}, {1, "Value"}};

// Drops the prefix, then compares the rest with each row, exactly and with regard to case; the
// first match wins.
uint32_t GetElementIndex(const XmlNameEntry_t* table, uint32_t count, const char* name)
{
  if (table == nullptr || name == nullptr) return 0;
  // Only the first colon counts: "a:b:Int32" is searched as "b:Int32" and gives 0.
  const char* colon = std::strchr(name, ':');
  if (colon != nullptr) name = colon + 1;
  size_t length = std::strlen(name);
  // A name that is empty, or only a prefix such as "uax:", ends here.
  if (length == 0) return 0;
  for (uint32_t i = 1; i < count; ++i) {
    const char* entry = table[i].name;
    // A row without a name ends the table early, so a gap would hide every row after it.
    if (entry == nullptr || entry[0] == '\0') break;
    // Equal lengths are required first, so "Int" does not match "Int16" and the byte comparison
    // stays within both texts.
    if (std::strlen(entry) == length && std::memcmp(entry, name, length) == 0) return table[i].value;
  }
  return 0;
}

// Searches by the stored value. Row 0 is skipped, so the value 0 gives null, like any value the
// table lacks.
const char* GetElementName(const XmlNameEntry_t* table, uint32_t count, uint32_t value)
{
  if (table == nullptr) return nullptr;
  for (uint32_t i = 1; i < count; ++i) {
    if (table[i].value == value) return table[i].name;
  }
  return nullptr;
}

namespace {
// Taking the array by reference lets the compiler deduce N, so the count passed on cannot disagree
// with the table; a plain pointer would not compile here.
template <uint32_t N>
uint32_t IndexIn(const XmlNameEntry_t (&table)[N], const char* name)
{
  return GetElementIndex(table, N, name);
}
template <uint32_t N>
const char* NameIn(const XmlNameEntry_t (&table)[N], uint32_t value)
{
  return GetElementName(table, N, value);
}
}  // namespace

// "uax:Int32" gives 6, while the reverse lookup of 6 gives "Int32": the prefix is not restored.
uint32_t GetBuiltInTypeIndex(const char* name) { return IndexIn(BuiltInTypeNames, name); }
const char* GetBuiltInTypeName(uint32_t value) { return NameIn(BuiltInTypeNames, value); }
// A plain "Int32" is not in this table and gives 0, so a caller that accepts both forms has to ask
// both tables.
uint32_t GetListOfTypeIndex(const char* name) { return IndexIn(ListOfTypeNames, name); }
const char* GetListOfTypeName(uint32_t value) { return NameIn(ListOfTypeNames, value); }
uint32_t GetQualifiedNameFieldIndex(const char* name) { return IndexIn(QualifiedNameFieldNames, name); }
const char* GetQualifiedNameFieldName(uint32_t value) { return NameIn(QualifiedNameFieldNames, value); }
uint32_t GetLocalizedTextFieldIndex(const char* name) { return IndexIn(LocalizedTextFieldNames, name); }
const char* GetLocalizedTextFieldName(uint32_t value) { return NameIn(LocalizedTextFieldNames, value); }
uint32_t GetDataValueFieldIndex(const char* name) { return IndexIn(DataValueFieldNames, name); }
const char* GetDataValueFieldName(uint32_t value) { return NameIn(DataValueFieldNames, value); }
uint32_t GetDiagnosticInfoFieldIndex(const char* name) { return IndexIn(DiagnosticInfoFieldNames, name); }
const char* GetDiagnosticInfoFieldName(uint32_t value) { return NameIn(DiagnosticInfoFieldNames, value); }
uint32_t GetMatrixFieldIndex(const char* name) { return IndexIn(MatrixFieldNames, name); }
const char* GetMatrixFieldName(uint32_t value) { return NameIn(MatrixFieldNames, value); }
uint32_t GetGuidFieldIndex(const char* name) { return IndexIn(GuidFieldNames, name); }
const char* GetGuidFieldName(uint32_t value) { return NameIn(GuidFieldNames, value); }
// "Identifier" is 1 for both kinds of node id, each through its own table.
uint32_t GetNodeIdFieldIndex(const char* name) { return IndexIn(NodeIdFieldNames, name); }
const char* GetNodeIdFieldName(uint32_t value) { return NameIn(NodeIdFieldNames, value); }
uint32_t GetExpandedNodeIdFieldIndex(const char* name) { return IndexIn(ExpandedNodeIdFieldNames, name); }
const char* GetExpandedNodeIdFieldName(uint32_t value) { return NameIn(ExpandedNodeIdFieldNames, value); }
uint32_t GetStatusCodeFieldIndex(const char* name) { return IndexIn(StatusCodeFieldNames, name); }
const char* GetStatusCodeFieldName(uint32_t value) { return NameIn(StatusCodeFieldNames, value); }
uint32_t GetExtensionObjectFieldIndex(const char* name) { return IndexIn(ExtensionObjectFieldNames, name); }
const char* GetExtensionObjectFieldName(uint32_t value) { return NameIn(ExtensionObjectFieldNames, value); }
uint32_t GetVariantFieldIndex(const char* name) { return IndexIn(VariantFieldNames, name); }
const char* GetVariantFieldName(uint32_t value) { return NameIn(VariantFieldNames, value); }

}  // namespace travo
