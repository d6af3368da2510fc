/*
 * Checks the text classes String_t and XmlElement_t, and how they stay apart from ByteString_t,
 * which can hold the same bytes. Text enters through CopyFrom with a limit, is inspected through
 * Payload, and goes through comparison, index ranges, cloning and the codec. Two templates run the
 * same steps on both text classes, so that a difference in behaviour between them shows up.
 * Refused calls are checked twice: for their status, and for a target that kept its old content.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "runtime/safe_ref_count.h"
#include "runtime/scoped_ptr.h"
#include "tests/support/recording_codec.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/vector_buffer.h"
#include "tests/types/values/value_test_helpers.h"
#include "types/array_ua.h"
#include "types/numbers.h"
#include "types/string.h"
#include "types/xml_element.h"

namespace {

using namespace travo;
using travo_test::TraceRecorder_t;
using values_test::Assign;
using values_test::SetRanges;
using values_test::Text;

TEST(String, EmptyTextIsNull)
{
  String_t value;
  // Filled first, so that the null state below comes from copying the empty text and not from a
  // fresh object.
  ASSERT_TRUE(value.CopyFrom("abc").IsGood());
  ASSERT_TRUE(value.CopyFrom("").IsGood());
  EXPECT_TRUE(value.IsNull());
  // Null is told apart by a length of -1, not 0. Code that loops or allocates by Length has to
  // handle that.
  EXPECT_EQ(value.Length(), -1);
  String_t other;
  ASSERT_TRUE(other.CopyFrom("").IsGood());
  EXPECT_TRUE(value == other);
  EXPECT_TRUE(value == String_t());
  EXPECT_EQ(value.View().data, nullptr);
}

// The text must end within the limit; the longest text taken is one byte shorter.
TEST(String, TextLimitCountsTheTerminator)
{
  TraceRecorder_t recorder;
  String_t value;
  ASSERT_TRUE(value.CopyFrom("before").IsGood());
  // 4095 bytes and the terminator make 4096, the limit used when the caller gives none.
  std::string longest(4095, 'x');
  EXPECT_TRUE(value.CopyFrom(longest.c_str()).IsGood());
  EXPECT_EQ(value.Length(), 4095);

  // Restores a known text, so that a refused copy can be seen to leave it alone.
  ASSERT_TRUE(value.CopyFrom("before").IsGood());
  std::string tooLong(4096, 'y');
  EXPECT_EQ(value.CopyFrom(tooLong.c_str()), BadInvalidArgument);
  EXPECT_EQ(Text(value.Payload()), "before");
  // A null pointer is an invalid argument, unlike the empty text, which is accepted and makes the
  // value null.
  EXPECT_EQ(value.CopyFrom(static_cast<const char*>(nullptr)), BadInvalidArgument);
  EXPECT_EQ(Text(value.Payload()), "before");
  std::vector<TraceRecorder_t::Report_t> reports = recorder.Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].function, "travo::String_t::CopyFrom");

  struct Case { const char* text; int32_t maxLength; uint32_t status; int32_t length; };
  // A length of 6 in the last column means that "before" survived. "abc" needs a limit of 4 for
  // its three bytes and the terminator, so 3 is refused; the empty text needs 1, so 0 is refused.
  // A limit of -1 is accepted and makes the value null whatever the text holds.
  const Case kCases[] = {
    {"abc", 10, Good, 3}, {"abc", 4, Good, 3}, {"abc", 3, BadInvalidArgument, 6},
    {"", 1, Good, -1},    {"", 0, BadInvalidArgument, 6}, {"abc", -1, Good, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.maxLength));
    String_t text;
    ASSERT_TRUE(text.CopyFrom("before").IsGood());
    EXPECT_EQ(text.CopyFrom(c.text, c.maxLength), c.status);
    EXPECT_EQ(text.Length(), c.length);
  }
}

TEST(String, ToStringAddsTheTerminator)
{
  String_t value;
  ASSERT_TRUE(value.CopyFrom("abc").IsGood());
  ScopedPtr_t<Array_t<char>> text(new Array_t<char>());
  ASSERT_TRUE(value.ToString(text).IsGood());
  ASSERT_TRUE(text.is_set());
  // Three bytes and the terminator, so the size is one more than Length.
  ASSERT_EQ(text->Size(), 4);
  EXPECT_STREQ(text->Value(), "abc");

  String_t null;
  // The holder still has the array with "abc" from above. A null text leaves an array that is set
  // but empty, without even a terminator, so its pointer is null and must not be used as a C
  // string.
  ASSERT_TRUE(null.ToString(text).IsGood());
  ASSERT_TRUE(text.is_set());
  EXPECT_EQ(text->Size(), 0);
  EXPECT_EQ(text->Value(), nullptr);
}

TEST(String, OrderAndEqualityOfTexts)
{
  struct Case { const char* a; const char* b; bool equal, aGreater, bGreater; };
  // The first differing byte decides, so "b" is above "ab" although it is shorter. If one text is
  // the start of the other, the longer one is greater. The empty text is null, equals another null
  // and sorts below "a".
  const Case kCases[] = {
    {"ab", "a", false, true, false}, {"b", "ab", false, true, false}, {"", "", true, false, false},
    {"a", "", false, true, false},   {"same", "same", true, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    String_t a;
    String_t b;
    ASSERT_TRUE(a.CopyFrom(c.a).IsGood());
    ASSERT_TRUE(b.CopyFrom(c.b).IsGood());
    // The cast selects the comparison of the base class, which looks at the type id before the
    // content.
    EXPECT_EQ(static_cast<const BaseDataType_t&>(a) == b, c.equal);
    EXPECT_EQ(static_cast<const BaseDataType_t&>(a) > b, c.aGreater);
    EXPECT_EQ(static_cast<const BaseDataType_t&>(b) > a, c.bGreater);
  }
}

// The three byte classes hold the same bytes but are different values.
TEST(String, ByteClassesNeverCompareAcross)
{
  String_t text;
  XmlElement_t xml;
  ByteString_t bytes;
  ASSERT_TRUE(text.CopyFrom("<a/>").IsGood());
  ASSERT_TRUE(xml.CopyFrom("<a/>", 100).IsGood());
  Assign(bytes, "<a/>");
  const BaseDataType_t* values[] = {&text, &xml, &bytes};
  // In the order of the array above: String, XmlElement, ByteString.
  const uint32_t kTypeIds[] = {12, 16, 15};
  for (int i = 0; i < 3; ++i) {
    uint16_t namespaceIndex = 0;
    EXPECT_EQ(values[i]->TypeId(namespaceIndex), kTypeIds[i]);
    for (int j = 0; j < 3; ++j) {
      // Identical bytes make a value equal to itself but not to one of another class. None is
      // greater either, so values of different classes have no order.
      EXPECT_EQ(*values[i] == *values[j], i == j);
      EXPECT_FALSE(*values[i] > *values[j]);
    }
  }

  TraceRecorder_t recorder;
  String_t target;
  EXPECT_EQ(target.CopyFrom(static_cast<const BaseDataType_t&>(bytes)), BadTypeMismatch);
  EXPECT_EQ(target.CopyFrom(static_cast<const BaseDataType_t&>(xml)), BadTypeMismatch);
  XmlElement_t xmlTarget;
  EXPECT_EQ(xmlTarget.CopyFrom(static_cast<const BaseDataType_t&>(text)), BadTypeMismatch);
  ArrayUA_t<Byte_t> array;
  ASSERT_TRUE(array.Initialise(1).IsGood());
  // An array of Byte is yet another way to hold bytes. It has an element here, so it is not
  // refused for being empty.
  array[0] = IntrusivePtr_t<Byte_t>(new (std::nothrow) SafeRefCount_t<Byte_t>(), true);
  EXPECT_EQ(target.CopyFrom(static_cast<const BaseDataType_t&>(array)), BadTypeMismatch);
  EXPECT_TRUE(target.IsNull());
  EXPECT_TRUE(xmlTarget.IsNull());
  // Four refusals: ByteString, XmlElement and the Byte array into a String, and a String into an
  // XmlElement.
  EXPECT_EQ(recorder.CountReports(BadTypeMismatch), 4u);
}

template <typename X>
void ExpectSubsetKeepsTheClass(const char* text)
{
  X value;
  ASSERT_TRUE(value.CopyFrom(text, 100).IsGood());
  Array_t<IndexRange_t> none;
  IntrusivePtr_t<BaseDataType_t> whole;
  ASSERT_TRUE(value.WriteSubsetTo(none, whole).IsGood());
  // The result comes back as a base pointer. The cast shows that it was made as the class of the
  // value read and not as a bare ByteString_t.
  const X* copy = RuntimeCast<const X*>(whole.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(*copy == value);

  Array_t<IndexRange_t> ranges;
  // Bounds count from 0 and include both ends, so 1 to 2 of "abcdef" is "bc".
  SetRanges(ranges, {IndexRange_t(1, 2)});
  IntrusivePtr_t<BaseDataType_t> part;
  ASSERT_TRUE(value.WriteSubsetTo(ranges, part).IsGood());
  const X* subset = RuntimeCast<const X*>(part.get());
  ASSERT_NE(subset, nullptr);
  EXPECT_EQ(Text(subset->Payload()), "bc");

  // The last index of "abcdef" is 5, so a range at 9 selects nothing.
  SetRanges(ranges, {IndexRange_t(9, 9)});
  IntrusivePtr_t<BaseDataType_t> untouched = part;
  // The failed read must not clear or replace what the destination already holds, so the pointer
  // itself is compared.
  EXPECT_EQ(value.WriteSubsetTo(ranges, untouched), BadIndexRangeNoData);
  EXPECT_EQ(untouched.get(), part.get());
}

TEST(String, SubsetsKeepTheClassOfTheValueRead)
{
  ExpectSubsetKeepsTheClass<String_t>("abcdef");
  ExpectSubsetKeepsTheClass<XmlElement_t>("abcdef");
}

template <typename X>
void ExpectSubsetFromOnlyTheOwnClass()
{
  X value;
  ASSERT_TRUE(value.CopyFrom("abcdef", 100).IsGood());
  X source;
  ASSERT_TRUE(source.CopyFrom("XY", 100).IsGood());
  Array_t<IndexRange_t> ranges;
  SetRanges(ranges, {IndexRange_t(1, 2)});
  // Two bytes replace positions 1 and 2: "abcdef" becomes "aXYdef".
  EXPECT_TRUE(value.WriteSubsetFrom(ranges, source).IsGood());
  EXPECT_EQ(Text(value.Payload()), "aXYdef");

  ByteString_t bytes;
  // As long as the range, so the class is the one reason left for refusing it.
  Assign(bytes, "QQ");
  EXPECT_EQ(value.WriteSubsetFrom(ranges, bytes), BadTypeMismatch);
  ArrayUA_t<Byte_t> array;
  ASSERT_TRUE(array.Initialise(2).IsGood());
  for (uint32_t i = 0; i < 2; ++i) array[i] = IntrusivePtr_t<Byte_t>(new (std::nothrow) SafeRefCount_t<Byte_t>(), true);
  EXPECT_EQ(value.WriteSubsetFrom(ranges, array), BadTypeMismatch);
  EXPECT_EQ(Text(value.Payload()), "aXYdef");

  // One byte for a range of two positions. The write is refused as a whole, and the "X" at
  // position 1 is not overwritten.
  ASSERT_TRUE(source.CopyFrom("Z", 100).IsGood());
  EXPECT_EQ(value.WriteSubsetFrom(ranges, source), BadIndexRangeNoData);
  EXPECT_EQ(Text(value.Payload()), "aXYdef");
}

TEST(String, SubsetWritesTakeOnlyTheOwnClass)
{
  TraceRecorder_t recorder;
  ExpectSubsetFromOnlyTheOwnClass<String_t>();
  ExpectSubsetFromOnlyTheOwnClass<XmlElement_t>();
}

TEST(String, CopiesAndCodec)
{
  String_t value;
  // The accented letter takes two bytes in UTF-8: 1 + 2 + 3 = 6.
  ASSERT_TRUE(value.CopyFrom("h\xC3\xA9llo").IsGood());
  EXPECT_EQ(value.Length(), 6);  // bytes, not characters

  // Raw memory with the size and alignment of a String_t. ConstructStringCopy builds an object in
  // it and does not assign to an existing one, so the memory needs no constructed value
  // beforehand.
  alignas(String_t) unsigned char storage[sizeof(String_t)];
  ASSERT_TRUE(ConstructStringCopy(storage, value).IsGood());
  String_t* constructed = reinterpret_cast<String_t*>(storage);
  EXPECT_TRUE(*constructed == value);
  // Nothing else ends the life of an object built in raw memory, so its destructor has to be
  // called by hand.
  constructed->~String_t();

  IntrusivePtr_t<BaseDataType_t> copy;
  ASSERT_TRUE(value.CopyTo(copy).IsGood());
  ASSERT_NE(RuntimeCast<const String_t*>(copy.get()), nullptr);
  EXPECT_TRUE(*copy == value);

  struct Case { const char* text; };
  // The second row is a null text, which must come back as null and not as a text of length 0.
  const Case kCases[] = {{"h\xC3\xA9llo"}, {""}};
  for (const Case& c : kCases) {
    travo_test::RecordingCodec_t codec;
    travo_test::VectorBuffer_t buffer;
    String_t text;
    ASSERT_TRUE(text.CopyFrom(c.text).IsGood());
    ASSERT_TRUE(text.Encode(codec, buffer).IsGood());
    String_t decoded;
    // Holds old content, so decoding has to replace it; in the null row it must turn the value
    // back into null.
    ASSERT_TRUE(decoded.CopyFrom("old").IsGood());
    ASSERT_TRUE(String_t::Decode(buffer, codec, decoded).IsGood());
    EXPECT_TRUE(decoded == text);

    XmlElement_t xml;
    ASSERT_TRUE(xml.CopyFrom(c.text, 100).IsGood());
    // Goes into the same buffer as the String before it. This works only if that decode consumed
    // exactly its own bytes.
    ASSERT_TRUE(xml.Encode(codec, buffer).IsGood());
    XmlElement_t xmlDecoded;
    ASSERT_TRUE(XmlElement_t::Decode(buffer, codec, xmlDecoded).IsGood());
    EXPECT_TRUE(xmlDecoded == xml);
    EXPECT_EQ(codec.calls,
              (std::vector<std::string>{"Encode(String)", "Decode(String)", "Encode(XmlElement)", "Decode(XmlElement)"}));
  }
}

}  // namespace
