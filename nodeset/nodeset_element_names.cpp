/*
 * Defines the tables that turn a document's element names into the enum values a reader can switch
 * on. Row 0 of each is an empty placeholder, since 0 stands for an unknown name. A new name needs
 * an enum value, a row here and a larger size in both the declaration and the definition.
 */
#include "nodeset/nodeset_element_names.h"

namespace travo {

// The rows take their numbers from the enum, so the two cannot drift apart when an enum value is
// inserted.
const XmlNameEntry_t kRootChildNames[10] = {
    {0, nullptr},
    {kRootNamespaceUris, "NamespaceUris"},
    {kRootServerUris, "ServerUris"},
    {kRootModels, "Models"},
    {kRootAliases, "Aliases"},
    {kRootExtensions, "Extensions"},
    {kRootNodesToAdd, "NodesToAdd"},
    {kRootReferencesToAdd, "ReferencesToAdd"},
    {kRootNodesToDelete, "NodesToDelete"},
    {kRootReferencesToDelete, "ReferencesToDelete"},
};

const XmlNameEntry_t kNodeElementNames[9] = {
    {0, nullptr},
    {kElementObject, "UAObject"},
    {kElementVariable, "UAVariable"},
    {kElementMethod, "UAMethod"},
    {kElementView, "UAView"},
    {kElementObjectType, "UAObjectType"},
    {kElementVariableType, "UAVariableType"},
    {kElementDataType, "UADataType"},
    {kElementReferenceType, "UAReferenceType"},
};

// "Extensions" is also a root child, but with another number: 6 here and 5 there.
const XmlNameEntry_t kNodeChildNames[7] = {
    {0, nullptr},
    {kChildDisplayName, "DisplayName"},
    {kChildDescription, "Description"},
    {kChildCategory, "Category"},
    {kChildDocumentation, "Documentation"},
    {kChildReferences, "References"},
    {kChildExtensions, "Extensions"},
};

const XmlNameEntry_t kVariableChildNames[3] = {{0, nullptr}, {kVariableValue, "Value"},
                                               {kVariableTranslation, "Translation"}};
const XmlNameEntry_t kTranslationChildNames[3] = {{0, nullptr}, {kTranslationText, "Text"},
                                                  {kTranslationField, "Field"}};
// "Description" is 1 in this table and 2 among the node children, so the result must be compared
// with the enum that belongs to the table.
const XmlNameEntry_t kDefinitionFieldChildNames[3] = {{0, nullptr}, {kFieldDescription, "Description"},
                                                      {kFieldDefinition, "Definition"}};

// The tables from here on hold one name each and use a bare 1, because their lookup only answers
// whether the element is the expected one.
const XmlNameEntry_t kUriNames[2] = {{0, nullptr}, {1, "Uri"}};
const XmlNameEntry_t kRequiredModelNames[2] = {{0, nullptr}, {1, "RequiredModel"}};
const XmlNameEntry_t kVariableTypeChildNames[2] = {{0, nullptr}, {1, "Value"}};
const XmlNameEntry_t kDataTypeChildNames[2] = {{0, nullptr}, {1, "Definition"}};
const XmlNameEntry_t kDefinitionChildNames[2] = {{0, nullptr}, {1, "Field"}};
const XmlNameEntry_t kReferenceTypeChildNames[2] = {{0, nullptr}, {1, "InverseName"}};
const XmlNameEntry_t kTranslationFieldChildNames[2] = {{0, nullptr}, {1, "Text"}};
const XmlNameEntry_t kReferencesChildNames[2] = {{0, nullptr}, {1, "Reference"}};
const XmlNameEntry_t kNodeToDeleteNames[2] = {{0, nullptr}, {1, "Node"}};

}  // namespace travo
