/*
 * Checks how single XML elements decode into numbers, booleans and lists, and how refused input,
 * null elements and deep nesting are handled. A test parses a short document, hands its root to
 * the codec with a target, then compares the returned status and what the target holds. The number
 * tables share one checking template. The codec's depth must be back at zero after a decode,
 * because one codec serves several elements in a row and a level left open would count against the
 * next. The namespace map stays empty, as none of these values carries a namespace index.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "nodeset/ua_xml_codec.h"
#include "nodeset/ua_xml_codec_templates.h"
#include "tests/nodeset/nodeset_test_support.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/numbers.h"
#include "types/string.h"

namespace {

using namespace travo;
using nodeset_test::ParsedXml_t;
using nodeset_test::TextOf;

// One table row. The value is compared when Good is expected; for a refused row it is ignored, so
// those rows just put 0 there.
template <typename X>
struct LeafCase {
  const char* xml;
  uint32_t expected;
  typename X::NumberType_t value;
};

// Numbers read their whole text by the decimal rules; a refused leaf is BadDecodingError
// and leaves the value as it was.
template <typename X>
void CheckLeaves(const LeafCase<X>* cases, size_t count)
{
  Array_t<uint32_t> map;
  for (size_t i = 0; i < count; ++i) {
    const LeafCase<X>& c = cases[i];
    SCOPED_TRACE(c.xml);
    ParsedXml_t xml(c.xml);
    ASSERT_TRUE(xml.ok);
    UAXmlCodec_t codec(map);
    // The seed 9 differs from a default of 0, so a value reset by a refused leaf would show. An
    // empty leaf is Good and also keeps the seed, which is why the empty Int32 rows expect 9.
    X value(typename X::NumberType_t(9));
    EXPECT_EQ(codec.DecodeElement(xml.root, value).Value(), c.expected);
    EXPECT_EQ(value.Value(), c.expected == Good ? c.value : typename X::NumberType_t(9));
    EXPECT_EQ(codec.NestingDepth(), 0u);
  }
}

TEST(UAXmlCodecLeaves, NumbersDecodeTheirTextOrKeepTheirDefault)
{
  // Trailing characters and a leading space both refuse the leaf. -2147483649 is one below the
  // smallest Int32, so it must be refused and not wrap to 2147483647.
  const LeafCase<Int32_t> int32s[] = {
      {"<Int32>42</Int32>", Good, 42},          {"<Int32></Int32>", Good, 9},
      {"<Int32/>", Good, 9},                    {"<Int32>4x</Int32>", BadDecodingError, 0},
      {"<Int32> 42</Int32>", BadDecodingError, 0}, {"<Int32>-2147483649</Int32>", BadDecodingError, 0},
  };
  CheckLeaves(int32s, sizeof(int32s) / sizeof(int32s[0]));
  const LeafCase<Byte_t> bytes[] = {{"<Byte>255</Byte>", Good, 255}, {"<Byte>300</Byte>", BadDecodingError, 0}};
  CheckLeaves(bytes, sizeof(bytes) / sizeof(bytes[0]));
  // 128 is one past the largest SByte, 127.
  const LeafCase<SByte_t> sbytes[] = {{"<SByte>-1</SByte>", Good, -1}, {"<SByte>128</SByte>", BadDecodingError, 0}};
  CheckLeaves(sbytes, sizeof(sbytes) / sizeof(sbytes[0]));
  // A sign on an unsigned type is refused; -1 must not wrap to 65535.
  const LeafCase<UInt16_t> words[] = {{"<UInt16>-1</UInt16>", BadDecodingError, 0}};
  CheckLeaves(words, sizeof(words) / sizeof(words[0]));
  // The largest 64-bit value must pass whole, which a signed 64-bit intermediate could not hold.
  const LeafCase<UInt64_t> quads[] = {{"<UInt64>18446744073709551615</UInt64>", Good, UINT64_MAX}};
  CheckLeaves(quads, sizeof(quads) / sizeof(quads[0]));
  const LeafCase<Double_t> doubles[] = {{"<Double>1.5e3</Double>", Good, 1500.0},
                                        {"<Double>abc</Double>", BadDecodingError, 0}};
  CheckLeaves(doubles, sizeof(doubles) / sizeof(doubles[0]));
  const LeafCase<Float_t> floats[] = {{"<Float>-0.5</Float>", Good, -0.5f}};
  CheckLeaves(floats, sizeof(floats) / sizeof(floats[0]));
}

TEST(UAXmlCodecLeaves, BooleansTakeWholeWords)
{
  Array_t<uint32_t> map;
  struct Case {
    const char* xml;
    uint32_t expected;
    bool value;
  };
  // An empty Boolean is Good and keeps the default, false. The match is case-sensitive and covers
  // the whole text: "truely" starts with "true" and is still refused.
  const Case cases[] = {
      {"<Boolean>true</Boolean>", Good, true},
      {"<Boolean>0</Boolean>", Good, false},
      {"<Boolean/>", Good, false},
      {"<Boolean>TRUE</Boolean>", BadDecodingError, false},
      {"<Boolean>truely</Boolean>", BadDecodingError, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    ParsedXml_t xml(c.xml);
    UAXmlCodec_t codec(map);
    Boolean_t value;
    EXPECT_EQ(codec.DecodeElement(xml.root, value).Value(), c.expected);
    EXPECT_EQ(value.Value(), c.value);
  }
}

TEST(UAXmlCodecLeaves, ListsGiveOneElementPerChildWhateverItsName)
{
  Array_t<uint32_t> map;
  UAXmlCodec_t codec(map);
  ParsedXml_t list("<ListOfInt32><Int32>1</Int32><Int32>2</Int32><Int32>3</Int32></ListOfInt32>");
  IntrusivePtr_t<ArrayUA_t<Int32_t>> numbers;
  ASSERT_EQ(codec.DecodeToNew(list.root, numbers).Value(), Good);
  ASSERT_EQ(numbers->Count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ((*numbers)[i]->Value(), int32_t(i + 1));
  EXPECT_FALSE(numbers->ArrayDimensions().is_set());

  // The element type comes from the array, not from the child names. The empty child named Other
  // still takes slot 1, as a null string, so later elements keep their positions.
  ParsedXml_t named("<ListOfString><Item>a</Item><Other/><Item>c</Item></ListOfString>");
  IntrusivePtr_t<ArrayUA_t<String_t>> strings;
  ASSERT_EQ(codec.DecodeToNew(named.root, strings).Value(), Good);
  ASSERT_EQ(strings->Count(), 3u);
  EXPECT_EQ(TextOf(*(*strings)[0]), "a");
  EXPECT_TRUE((*strings)[1]->IsNull());
  EXPECT_EQ(TextOf(*(*strings)[2]), "c");

  ParsedXml_t empty("<ListOfInt32/>");
  IntrusivePtr_t<ArrayUA_t<Int32_t>> none;
  ASSERT_EQ(codec.DecodeToNew(empty.root, none).Value(), Good);
  // An empty list yields a real array with no elements, not an unset holder.
  ASSERT_TRUE(none.is_set());
  EXPECT_EQ(none->Count(), 0u);
}

TEST(UAXmlCodecLeaves, ARefusedElementLeavesTheCallersHolderAlone)
{
  Array_t<uint32_t> map;
  UAXmlCodec_t codec(map);
  travo_test::TraceRecorder_t recorder;
  ParsedXml_t list("<ListOfInt32><Int32>1</Int32><Int32>x</Int32></ListOfInt32>");
  IntrusivePtr_t<ArrayUA_t<Int32_t>> numbers;
  EXPECT_EQ(codec.DecodeToNew(list.root, numbers).Value(), BadDecodingError);
  // DecodeToNew fills the holder on success alone, so a caller sees no half-decoded list.
  EXPECT_FALSE(numbers.is_set());
  EXPECT_EQ(codec.NestingDepth(), 0u);
  EXPECT_GE(recorder.CountReports(BadDecodingError), 1u);
  // The array form itself keeps the elements decoded before the failure.
  ArrayUA_t<Int32_t> partial;
  EXPECT_EQ(codec.DecodeElement(list.root, partial).Value(), BadDecodingError);
  // Both children have a slot, but the second stays unset because its text "x" failed.
  ASSERT_EQ(partial.Count(), 2u);
  EXPECT_EQ(partial[0]->Value(), 1);
  EXPECT_FALSE(partial[1].is_set());
}

TEST(UAXmlCodecLeaves, NullElementsAreRefused)
{
  Array_t<uint32_t> map;
  UAXmlCodec_t codec(map);
  Int32_t number;
  ArrayUA_t<Int32_t> list;
  IntrusivePtr_t<Int32_t> fresh;
  IntrusivePtr_t<BaseDataType_t> variant;
  EXPECT_EQ(codec.DecodeElement(nullptr, number).Value(), BadInvalidArgument);
  EXPECT_EQ(codec.DecodeNumber(nullptr, number).Value(), BadInvalidArgument);
  EXPECT_EQ(codec.DecodeElement(nullptr, list).Value(), BadInvalidArgument);
  EXPECT_EQ(codec.DecodeToNew(nullptr, fresh).Value(), BadInvalidArgument);
  EXPECT_EQ(codec.DecodeElement(nullptr, variant).Value(), BadInvalidArgument);
  EXPECT_EQ(codec.DecodeMatrix(nullptr, variant).Value(), BadInvalidArgument);
  // The count and the error share one uint32_t, so a caller has to compare the result with the
  // status code before using it as a count.
  EXPECT_EQ(codec.CountChildElements(nullptr), uint32_t(BadInvalidArgument));
  EXPECT_EQ(codec.NestingDepth(), 0u);
}

// The guard bounds nesting: an Int32 leaf takes two levels (its element decoder and the
// number), each nested value one more.
TEST(UAXmlCodecLeaves, TheNestingLimitRefusesTheFirstLevelBeyondIt)
{
  Array_t<uint32_t> map;
  ParsedXml_t leaf("<Int32>5</Int32>");
  UAXmlCodec_t codec(map);
  codec.NestingLimit(2);
  Int32_t value;
  EXPECT_EQ(codec.DecodeElement(leaf.root, value).Value(), Good);
  EXPECT_EQ(value.Value(), 5);
  // With one level allowed, the element decoder takes it and the number inside is refused, so the
  // value keeps its default 0.
  codec.NestingLimit(1);
  Int32_t refused;
  EXPECT_EQ(codec.DecodeElement(leaf.root, refused).Value(), BadDecodingError);
  EXPECT_EQ(refused.Value(), 0);
  EXPECT_EQ(codec.NestingDepth(), 0u);
  EXPECT_EQ(UAXmlCodec_t(map).NestingLimit(), 100u);
}

}  // namespace
