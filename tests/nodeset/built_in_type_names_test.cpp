/*
 * Checks the lookups between type names, field names and their numeric ids used for nodeset
 * values. Lookups by name return 0 when nothing matches, and lookups by id return null, so ids
 * start at 1. The tests cover namespace prefixes, list names, the round trip over all built-in ids
 * and the field tables of structured values.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "nodeset/built_in_type_names.h"

namespace {

using namespace travo;

TEST(BuiltInTypeNames, NamesGiveTheBuiltInTypeIdsWithoutTheirPrefix)
{
  struct Case {
    const char* name;
    uint32_t builtIn;
    uint32_t listOf;
  };
  // Matching is exact and case-sensitive after at most one prefix: "tns:Int32" gives 6, but
  // "a:b:Int32" gives 0. A list name is found only by the list lookup, so "ListOfInt32" gives 0
  // and then 6.
  const Case cases[] = {
      {"Boolean", 1, 0},        {"Int32", 6, 0},        {"tns:Int32", 6, 0},       {"uax:Int32", 6, 0},
      {"int32", 0, 0},          {"ListOfInt32", 0, 6},  {"uax:ListOfString", 0, 12}, {"a:b:Int32", 0, 0},
      {"DiagnosticInfo", 25, 0}, {"ListOfVariant", 0, 24}, {"", 0, 0},             {":", 0, 0},
      {"Int", 0, 0},            {"Int32x", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetBuiltInTypeIndex(c.name), c.builtIn);
    EXPECT_EQ(GetListOfTypeIndex(c.name), c.listOf);
  }
}

TEST(BuiltInTypeNames, EveryIdNamesItsTypeAndBackAgain)
{
  for (uint32_t id = 1; id <= 25; ++id) {
    SCOPED_TRACE(id);
    const char* name = GetBuiltInTypeName(id);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(GetBuiltInTypeIndex(name), id);
    // The temporary string lives until the end of the full expression, so the pointer from c_str
    // stays valid throughout the call.
    EXPECT_EQ(GetListOfTypeIndex((std::string("ListOf") + name).c_str()), id);
  }
  EXPECT_STREQ(GetBuiltInTypeName(25), "DiagnosticInfo");
  // 0 and 26 lie just outside the range 1 to 25 and must give null rather than read past the
  // table.
  EXPECT_EQ(GetBuiltInTypeName(0), nullptr);
  EXPECT_EQ(GetBuiltInTypeName(26), nullptr);
}

TEST(BuiltInTypeNames, FieldTablesOfStructuredValues)
{
  // An empty prefix is accepted, so ":Locale" is looked up as "Locale".
  EXPECT_EQ(GetLocalizedTextFieldIndex(":Locale"), 1u);
  EXPECT_EQ(GetLocalizedTextFieldIndex("Text"), 2u);
  EXPECT_EQ(GetLocalizedTextFieldIndex(""), 0u);
  EXPECT_EQ(GetQualifiedNameFieldIndex("NamespaceIndex"), 1u);
  EXPECT_EQ(GetDataValueFieldIndex("ServerPicoseconds"), 6u);
  EXPECT_EQ(GetDiagnosticInfoFieldIndex("InnerDiagnosticInfo"), 7u);
  EXPECT_EQ(GetMatrixFieldIndex("Dimensions"), 1u);
  EXPECT_EQ(GetMatrixFieldIndex("Value"), 2u);
  EXPECT_STREQ(GetGuidFieldName(1), "String");
  EXPECT_STREQ(GetNodeIdFieldName(1), "Identifier");
  EXPECT_STREQ(GetExpandedNodeIdFieldName(1), "Identifier");
  EXPECT_STREQ(GetStatusCodeFieldName(1), "Code");
  EXPECT_STREQ(GetExtensionObjectFieldName(2), "Body");
  EXPECT_STREQ(GetVariantFieldName(1), "Value");
  // Index 2 is past the Variant's only field, so the result is null.
  EXPECT_EQ(GetVariantFieldName(2), nullptr);
}

}  // namespace
