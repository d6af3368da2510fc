/*
 * Pairs each place in a NodeSet document with an enum and a name table, so that a reader looks an
 * element name up once and then works with numbers. The tables are defined in the source file, and
 * ElementIndex is the common way into them.
 */
#ifndef TRAVO_NODESET_NODESET_ELEMENT_NAMES_H
#define TRAVO_NODESET_NODESET_ELEMENT_NAMES_H

#include <cstdint>

#include "nodeset/xml_name_entry.h"
#include "nodeset/xml_value_text.h"

namespace travo {

// The element names of a NodeSet document that the importer knows, by where they
// stand. A name not in its table is 0 and is ignored unless the reader says otherwise.
enum RootChild_t : uint32_t {
  // Counting starts at 1 because 0 is the result for an unknown name.
  kRootNamespaceUris = 1,
  kRootServerUris,
  kRootModels,
  kRootAliases,
  kRootExtensions,
  kRootNodesToAdd,
  kRootReferencesToAdd,
  kRootNodesToDelete,
  kRootReferencesToDelete,
};
// Ten rows for nine names: row 0 is the placeholder.
extern const XmlNameEntry_t kRootChildNames[10];

// The enums are unscoped and their numbers overlap: kElementObject and kRootNamespaceUris are both
// 1. A lookup result is a plain uint32_t, so the compiler does not notice a comparison with the
// wrong enum.
enum NodeElement_t : uint32_t {
  kElementObject = 1,
  kElementVariable,
  kElementMethod,
  kElementView,
  kElementObjectType,
  kElementVariableType,
  kElementDataType,
  kElementReferenceType,
};
extern const XmlNameEntry_t kNodeElementNames[9];

enum NodeChild_t : uint32_t {
  kChildDisplayName = 1,
  kChildDescription,
  kChildCategory,
  kChildDocumentation,
  kChildReferences,
  kChildExtensions,
};
extern const XmlNameEntry_t kNodeChildNames[7];

enum VariableChild_t : uint32_t { kVariableValue = 1, kVariableTranslation };
extern const XmlNameEntry_t kVariableChildNames[3];

enum TranslationChild_t : uint32_t { kTranslationText = 1, kTranslationField };
extern const XmlNameEntry_t kTranslationChildNames[3];

enum DefinitionFieldChild_t : uint32_t { kFieldDescription = 1, kFieldDefinition };
extern const XmlNameEntry_t kDefinitionFieldChildNames[3];

// Tables of one name each.
extern const XmlNameEntry_t kUriNames[2];
extern const XmlNameEntry_t kRequiredModelNames[2];
extern const XmlNameEntry_t kVariableTypeChildNames[2];
extern const XmlNameEntry_t kDataTypeChildNames[2];
extern const XmlNameEntry_t kDefinitionChildNames[2];
extern const XmlNameEntry_t kReferenceTypeChildNames[2];
extern const XmlNameEntry_t kTranslationFieldChildNames[2];
extern const XmlNameEntry_t kReferencesChildNames[2];
extern const XmlNameEntry_t kNodeToDeleteNames[2];

// N is deduced from the table, so the size always fits it; this works only with the arrays
// themselves, not with pointers to them.
template <uint32_t N>
uint32_t ElementIndex(const XmlNameEntry_t (&table)[N], const char* name)
{
  return XmlValueText_t::GetIndex(table, N, name);
}

}  // namespace travo

#endif
