/*
 * Checks how a Value element becomes a variant: which child decides the value, how matrices are
 * checked against their dimensions, and how far variants may nest. Test bodies pass just the inner
 * XML; a helper wraps it in a Value, decodes it with a fresh codec, and returns status, value and
 * remaining depth together. A second helper turns the value into a short text, so a table row can
 * state type, content and shape in one string. The nesting test builds its input from the inside
 * out and counts the levels against a chosen limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "nodeset/ua_xml_codec.h"
#include "tests/nodeset/nodeset_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/numbers.h"
#include "types/string.h"

namespace {

using namespace travo;
using nodeset_test::ParsedXml_t;
using nodeset_test::TextOf;

// The result holds its own reference to the value, so it stays usable after the document and the
// codec of the helper are gone.
struct Decoded_t {
  Status_t status;
  IntrusivePtr_t<BaseDataType_t> value;
  uint32_t depthAfter;
};

Decoded_t DecodeValue(const std::string& children, uint32_t limit = UAXmlCodec_t::kDefaultNestingLimit)
{
  Decoded_t decoded;
  ParsedXml_t xml("<Value>" + children + "</Value>");
  EXPECT_TRUE(xml.ok);
  Array_t<uint32_t> map;
  UAXmlCodec_t codec(map);
  codec.NestingLimit(limit);
  decoded.status = codec.DecodeElement(xml.root, decoded.value);
  // Read after the decode, so that a test can see whether the levels were released, on failure as
  // well as on success.
  decoded.depthAfter = codec.NestingDepth();
  return decoded;
}

// The type id and a short text of a decoded value, for tables.
std::string Describe(const IntrusivePtr_t<BaseDataType_t>& value)
{
  // A value that was not set reads "none", which lets a table treat it like the other results.
  if (!value.is_set()) return "none";
  uint16_t namespaceIndex = 0;
  std::string text = std::to_string(value->TypeId(namespaceIndex));
  // An array reports the type id of its elements, followed by the count and any dimensions: a 2 by
  // 2 Int32 matrix reads "6[4]x2x2". The id alone would not tell it from a scalar.
  if (value->IsArray()) {
    const ArrayUA_Base_t* array = RuntimeCast<const ArrayUA_Base_t*>(value.get());
    text += "[" + std::to_string(array->Count()) + "]";
    IntrusivePtr_t<const ArrayUA_t<Int32_t>> dimensions = array->ArrayDimensions();
    if (dimensions.is_set()) {
      for (uint32_t i = 0; i < dimensions->Count(); ++i) text += "x" + std::to_string((*dimensions)[i]->Value());
    }
    return text;
  }
  if (const Int32_t* number = RuntimeCast<const Int32_t*>(value.get())) {
    return text + ":" + std::to_string(number->Value());
  }
  if (const String_t* string = RuntimeCast<const String_t*>(value.get())) return text + ":" + TextOf(*string);
  return text;
}

TEST(UAXmlCodecValues, TheValueIsItsLastDecodedKnownChild)
{
  struct Case {
    const char* children;
    uint32_t expected;
    const char* described;
  };
  // Type 6 is Int32 and 12 is String. Unknown children are skipped and do not clear an earlier
  // value. When a later known child fails, the status is bad but the earlier value stays, as in
  // the row ending in "12:a" with BadDecodingError. DataValue and DiagnosticInfo are refused as
  // values, while an ExtensionObject and an empty list are accepted and give none.
  const Case cases[] = {
      {"<uax:Int32 xmlns:uax=\"u\">5</uax:Int32>", Good, "6:5"},
      {"<Int32/>", Good, "6:0"},
      {"<Foo>1</Foo>", Good, "none"},
      {"", Good, "none"},
      {"<Int32>1</Int32><String>a</String>", Good, "12:a"},
      {"<String>a</String><Foo/>", Good, "12:a"},
      {"<ListOfInt32><Int32>1</Int32><Int32>2</Int32></ListOfInt32>", Good, "6[2]"},
      {"<ListOfInt32/>", Good, "none"},
      {"<ExtensionObject><TypeId/><Body/></ExtensionObject>", Good, "none"},
      {"<ListOfExtensionObject><ExtensionObject/></ListOfExtensionObject>", Good, "none"},
      {"<Variant><Value><Int32>7</Int32></Value></Variant>", Good, "6:7"},
      {"<Variant/>", Good, "none"},
      {"<DataValue><Value><Int32>1</Int32></Value></DataValue>", BadDecodingError, "none"},
      {"<DiagnosticInfo/>", BadDecodingError, "none"},
      {"<ListOfDataValue><DataValue/></ListOfDataValue>", BadDecodingError, "none"},
      {"<String>a</String><Int32>x</Int32>", BadDecodingError, "12:a"},
      {"<ListOfString><String>a</String><String>b</String></ListOfString>", Good, "12[2]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.children);
    Decoded_t decoded = DecodeValue(c.children);
    EXPECT_EQ(decoded.status.Value(), c.expected);
    EXPECT_EQ(Describe(decoded.value), c.described);
    EXPECT_EQ(decoded.depthAfter, 0u);
  }
}

// Matrix dimensions come from the document: their product is formed in 64 bits and must
// equal the element count; negative, overflowing and empty shapes are refused.
TEST(UAXmlCodecValues, MatricesCarryTheirDimensions)
{
  const std::string twoByTwo = "<Dimensions><Int32>2</Int32><Int32>2</Int32></Dimensions>";
  const std::string fourInts = "<Value><Int32>1</Int32><Int32>2</Int32><Int32>3</Int32><Int32>4</Int32></Value>";
  struct Case {
    std::string matrix;
    uint32_t expected;
    const char* described;
  };
  // The shapes probe the product check. -2 times -2 is 4 and would match four elements, so the
  // sign must be checked for the single dimension. 65536 times 65536 is 2 to the power 32, which
  // would wrap to 0 in 32 bits, and the three largest Int32 values exceed even 64 bits. A
  // dimension of 0 matches an empty Value and is still refused. Elements of differing types give
  // type 24, the base type; a matrix without Dimensions is a plain array.
  const Case cases[] = {
      {twoByTwo + fourInts, Good, "6[4]x2x2"},
      {twoByTwo + "<Value><Int32>1</Int32><Int32>2</Int32><Int32>3</Int32></Value>", BadDecodingError, "none"},
      {twoByTwo + "<Value><Int32>1</Int32><Double>2</Double><Int32>3</Int32><Int32>4</Int32></Value>", Good,
       "24[4]x2x2"},
      {"<Value><String>only</String></Value>", Good, "12[1]"},
      {"<Value><String>a</String><String>b</String></Value>" + twoByTwo, BadDecodingError, "none"},
      {"<Dimensions><Int32>-2</Int32><Int32>-2</Int32></Dimensions>" + fourInts, BadDecodingError, "none"},
      {"<Dimensions><Int32>65536</Int32><Int32>65536</Int32></Dimensions>" + fourInts, BadDecodingError, "none"},
      {"<Dimensions><Int32>2147483647</Int32><Int32>2147483647</Int32><Int32>2147483647</Int32></Dimensions>" +
           fourInts,
       BadDecodingError, "none"},
      {"<Dimensions><Int32>0</Int32></Dimensions><Value/>", BadDecodingError, "none"},
      {"<Dimensions><Int32/><Int32>4</Int32></Dimensions>" + fourInts, BadDecodingError, "none"},
      {twoByTwo + "<Extra/>", BadDecodingError, "none"},
      {twoByTwo + "<Value><Foo/><Foo/><Foo/><Foo/></Value>", BadDecodingError, "none"},
      {"", Good, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.matrix);
    Decoded_t decoded = DecodeValue("<Matrix>" + c.matrix + "</Matrix>");
    EXPECT_EQ(decoded.status.Value(), c.expected);
    EXPECT_EQ(Describe(decoded.value), c.described);
    EXPECT_EQ(decoded.depthAfter, 0u);
  }
}

TEST(UAXmlCodecValues, MixedMatrixElementsKeepTheirOwnTypes)
{
  Decoded_t decoded = DecodeValue(
      "<Matrix><Dimensions><Int32>2</Int32></Dimensions>"
      "<Value><Int32>1</Int32><String>x</String></Value></Matrix>");
  ASSERT_EQ(decoded.status.Value(), Good);
  // With mixed elements the array is typed by the common base, so a cast to an Int32 array would
  // not fit; the slots carry the concrete types.
  const ArrayUA_t<BaseDataType_t>* array = RuntimeCast<const ArrayUA_t<BaseDataType_t>*>(decoded.value.get());
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(Describe((*array)[0]), "6:1");
  EXPECT_EQ(Describe((*array)[1]), "12:x");
}

TEST(UAXmlCodecValues, VariantListsDecodeEachElementByItsName)
{
  // A Variant child is unwrapped to its inner value, and a child that names a type directly is
  // accepted beside it.
  Decoded_t decoded = DecodeValue(
      "<ListOfVariant><Variant><Value><Int32>1</Int32></Value></Variant>"
      "<Variant><Value><String>x</String></Value></Variant><String>direct</String></ListOfVariant>");
  ASSERT_EQ(decoded.status.Value(), Good);
  const ArrayUA_t<BaseDataType_t>* array = RuntimeCast<const ArrayUA_t<BaseDataType_t>*>(decoded.value.get());
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->Count(), 3u);
  EXPECT_EQ(Describe((*array)[0]), "6:1");
  EXPECT_EQ(Describe((*array)[1]), "12:x");
  EXPECT_EQ(Describe((*array)[2]), "12:direct");

  // In this list an unknown name is an error, while directly under a Value it is skipped; skipping
  // it here would shift the positions of later elements.
  Decoded_t unknown = DecodeValue("<ListOfVariant><Variant/><Mystery/></ListOfVariant>");
  EXPECT_EQ(unknown.status.Value(), BadDecodingError);
  EXPECT_FALSE(unknown.value.is_set());
}

// Variants inside variants: each level holds one guard for the Value element it
// decodes, and the Int32 leaf two more.
std::string Nested(uint32_t levels)
{
  std::string text = "<Int32>1</Int32>";
  // Each pass wraps the text so far, so the Int32 ends up innermost.
  for (uint32_t i = 0; i < levels; ++i) text = "<Variant><Value>" + text + "</Value></Variant>";
  return text;
}

TEST(UAXmlCodecValues, NestingBeyondTheLimitIsRefusedAndTheDepthRestored)
{
  // The outer Value takes one level, the seven variants seven and the leaf two: 10 in all, exactly
  // the limit. One more variant makes 11 and is refused.
  Decoded_t within = DecodeValue(Nested(7), 10);
  EXPECT_EQ(within.status.Value(), Good);
  EXPECT_EQ(Describe(within.value), "6:1");
  EXPECT_EQ(within.depthAfter, 0u);
  Decoded_t beyond = DecodeValue(Nested(8), 10);
  EXPECT_EQ(beyond.status.Value(), BadDecodingError);
  EXPECT_FALSE(beyond.value.is_set());
  EXPECT_EQ(beyond.depthAfter, 0u);
  // Nesting that the document parser takes stays within the default limit.
  Decoded_t deep = DecodeValue(Nested(40));
  EXPECT_EQ(deep.status.Value(), Good);
}

}  // namespace
