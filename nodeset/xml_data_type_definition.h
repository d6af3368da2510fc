/*
 * Holds the description of a data type as a tree: a definition has a list of fields, and a field
 * can point to a nested definition. The two classes refer to each other, so the definition is
 * declared ahead and the field's members that depend on it are defined at the end of the header.
 * The definition derives from the field yet keeps a name and a symbolic name of its own, so the
 * member that an accessor reaches depends on the static type it is called through.
 */
#ifndef TRAVO_NODESET_XML_DATA_TYPE_DEFINITION_H
#define TRAVO_NODESET_XML_DATA_TYPE_DEFINITION_H

#include <cstdint>

#include "nodeset/record_field.h"
#include "types/localizable_text_stored.h"
#include "runtime/allocatable.h"
#include "runtime/intrusive_list.h"
#include "runtime/intrusive_ptr.h"
#include "runtime/ref_count.h"
#include "runtime/status.h"
#include "types/node_id.h"
#include "types/qualified_name.h"
#include "types/string.h"

namespace travo {

class XmlDataTypeDefinition_t;

// One Field of a data type's Definition. A field may hold a definition of its own (a
// nested structure) and a definition is itself a field, so both classes live here.
class XmlDataTypeField_t : public IRefCount_t, public Allocatable_t {
public:
  // A field to which nothing is written has rank -1, which in OPC UA means a scalar, a value of -1
  // and is not optional.
  XmlDataTypeField_t() : valueRank_(-1), value_(-1), isOptional_(false) {}
  // Defined below XmlDataTypeDefinition_t, because destroying definition_ may delete a definition
  // and that needs the complete type.
  ~XmlDataTypeField_t() override;
  XmlDataTypeField_t(const XmlDataTypeField_t&) = delete;
  XmlDataTypeField_t& operator=(const XmlDataTypeField_t&) = delete;

  IntrusivePtr_t<String_t>& Name() { return name_; }
  IntrusivePtr_t<String_t> Name() const { return name_; }
  Status_t Name(const IntrusivePtr_t<String_t>& value)
  {
    return AssignRecordField(name_, value, "travo::XmlDataTypeField_t::Name");
  }

  IntrusivePtr_t<String_t>& SymbolicName() { return symbolicName_; }
  IntrusivePtr_t<String_t> SymbolicName() const { return symbolicName_; }
  Status_t SymbolicName(const IntrusivePtr_t<String_t>& value)
  {
    return AssignRecordField(symbolicName_, value, "travo::XmlDataTypeField_t::SymbolicName");
  }

  // The reference is to the pointer, not to the NodeId: a parser can fill or redirect it, but the
  // NodeId behind it stays const.
  IntrusivePtr_t<const NodeId_t>& DataType() { return dataType_; }
  IntrusivePtr_t<const NodeId_t> DataType() const { return dataType_; }
  Status_t DataType(const IntrusivePtr_t<const NodeId_t>& value)
  {
    return AssignRecordField(dataType_, value, "travo::XmlDataTypeField_t::DataType");
  }

  int32_t& ValueRank() { return valueRank_; }
  int32_t ValueRank() const { return valueRank_; }

  int32_t& Value() { return value_; }
  int32_t Value() const { return value_; }

  bool& IsOptional() { return isOptional_; }
  bool IsOptional() const { return isOptional_; }

  IntrusivePtr_t<LocalizableTextStored_t>& Description() { return description_; }
  IntrusivePtr_t<LocalizableTextStored_t> Description() const { return description_; }
  Status_t Description(const IntrusivePtr_t<LocalizableTextStored_t>& value)
  {
    return AssignRecordField(description_, value, "travo::XmlDataTypeField_t::Description");
  }

  // Unset for a field without a nested structure, so the pointer has to be tested before it is
  // followed.
  IntrusivePtr_t<XmlDataTypeDefinition_t>& Definition();
  IntrusivePtr_t<XmlDataTypeDefinition_t> Definition() const;
  Status_t Definition(const IntrusivePtr_t<XmlDataTypeDefinition_t>& value);

private:
  IntrusivePtr_t<String_t> name_;
  IntrusivePtr_t<String_t> symbolicName_;
  IntrusivePtr_t<const NodeId_t> dataType_;
  int32_t valueRank_;
  int32_t value_;
  bool isOptional_;
  IntrusivePtr_t<LocalizableTextStored_t> description_;
  // Ownership runs downward through counted pointers. A pointer back to an enclosing definition
  // would form a cycle that reference counting cannot release.
  IntrusivePtr_t<XmlDataTypeDefinition_t> definition_;
};

// The Definition element of a data type: its name, base type and fields. The importer
// leaves the inherited field members unset.
class XmlDataTypeDefinition_t : public XmlDataTypeField_t {
public:
  // The elements are seen as XmlDataTypeField_t, so the accessors used on them are those of the
  // field class.
  typedef IntrusiveList_t<XmlDataTypeField_t> FieldList_t;

  XmlDataTypeDefinition_t() : isUnion_(false) {}
  ~XmlDataTypeDefinition_t() override {}
  XmlDataTypeDefinition_t(const XmlDataTypeDefinition_t&) = delete;
  XmlDataTypeDefinition_t& operator=(const XmlDataTypeDefinition_t&) = delete;

  // Hides the field's Name, which gives a String_t. These accessors are not virtual: the same
  // object answers with ownName_ through a definition and with name_ through an XmlDataTypeField_t
  // reference.
  IntrusivePtr_t<QualifiedName_t>& Name() { return ownName_; }
  IntrusivePtr_t<QualifiedName_t> Name() const { return ownName_; }
  Status_t Name(const IntrusivePtr_t<QualifiedName_t>& value)
  {
    return AssignRecordField(ownName_, value, "travo::XmlDataTypeDefinition_t::Name");
  }

  IntrusivePtr_t<QualifiedName_t>& BaseType() { return baseType_; }
  IntrusivePtr_t<QualifiedName_t> BaseType() const { return baseType_; }
  Status_t BaseType(const IntrusivePtr_t<QualifiedName_t>& value)
  {
    return AssignRecordField(baseType_, value, "travo::XmlDataTypeDefinition_t::BaseType");
  }

  // Hides a base accessor with the same return type, so a mix-up compiles without complaint: code
  // that takes the definition as a field reads symbolicName_ instead of this member.
  IntrusivePtr_t<String_t>& SymbolicName() { return ownSymbolicName_; }
  IntrusivePtr_t<String_t> SymbolicName() const { return ownSymbolicName_; }
  Status_t SymbolicName(const IntrusivePtr_t<String_t>& value)
  {
    return AssignRecordField(ownSymbolicName_, value, "travo::XmlDataTypeDefinition_t::SymbolicName");
  }

  bool& IsUnion() { return isUnion_; }
  bool IsUnion() const { return isUnion_; }

  // Unset, not empty, until a list is assigned.
  IntrusivePtr_t<FieldList_t>& Fields() { return fields_; }
  IntrusivePtr_t<FieldList_t> Fields() const { return fields_; }
  Status_t Fields(const IntrusivePtr_t<FieldList_t>& value)
  {
    return AssignRecordField(fields_, value, "travo::XmlDataTypeDefinition_t::Fields");
  }

private:
  IntrusivePtr_t<QualifiedName_t> ownName_;
  IntrusivePtr_t<QualifiedName_t> baseType_;
  IntrusivePtr_t<String_t> ownSymbolicName_;
  bool isUnion_;
  IntrusivePtr_t<FieldList_t> fields_;
};

inline XmlDataTypeField_t::~XmlDataTypeField_t() {}

// These definitions are inline so that several source files can include the header without
// defining them twice.
inline IntrusivePtr_t<XmlDataTypeDefinition_t>& XmlDataTypeField_t::Definition() { return definition_; }

inline IntrusivePtr_t<XmlDataTypeDefinition_t> XmlDataTypeField_t::Definition() const { return definition_; }

inline Status_t XmlDataTypeField_t::Definition(const IntrusivePtr_t<XmlDataTypeDefinition_t>& value)
{
  return AssignRecordField(definition_, value, "travo::XmlDataTypeField_t::Definition");
}

}  // namespace travo

#endif
