#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "array_fixtures.h"
#include "tests/support/trace_recorder.h"

namespace {

using namespace travo;
using arrays_test::DimensionsOf;
using arrays_test::Int32Array;
using arrays_test::New;
using arrays_test::NewNumber;
using arrays_test::NewText;
using arrays_test::NumberArray;
using arrays_test::NumbersOf;
using arrays_test::Ranges_t;
using arrays_test::SetDimensions;
using arrays_test::TextArray;
using arrays_test::TextsOf;
using arrays_test::ValuesOf;

// The element objects an array holds: a failed write must leave every one in place.
template <typename X>
std::vector<const X*> ObjectsOf(const ArrayUA_t<X>& array)
{
  std::vector<const X*> objects;
  for (uint32_t i = 0; i < array.Count(); ++i) objects.push_back(array[i].get());
  return objects;
}

struct WriteCase_t {
  const char* name;
  std::initializer_list<int32_t> target;
  std::initializer_list<int32_t> dimensions;  // none when empty
  Ranges_t ranges;
  std::initializer_list<int32_t> source;
  uint32_t expected;
  std::vector<int32_t> written;
};

TEST(ArraySubsetWrite, ReplacesTheSelectedElementsOnlyWhenTheSourceFillsThemExactly)
{
  const WriteCase_t kCases[] = {
      {"a span", {0, 0, 0, 0, 0}, {}, Ranges_t("1:2"), {7, 8}, Good, {0, 7, 8, 0, 0}},
      {"a single index", {0, 0, 0, 0, 0}, {}, Ranges_t("4"), {7}, Good, {0, 0, 0, 0, 7}},
      {"a source too short", {0, 0, 0, 0, 0}, {}, Ranges_t("1:2"), {7}, BadIndexRangeNoData, {}},
      {"a source too long", {0, 0, 0, 0, 0}, {}, Ranges_t("1:2"), {7, 8, 9}, BadIndexRangeInvalid, {}},
      {"a range running past the end", {0, 0, 0, 0, 0}, {}, Ranges_t("3:9"), {7, 8}, BadIndexRangeNoData, {}},
      {"a range running past the end, long source", {0, 0, 0, 0, 0}, {}, Ranges_t("3:9"), {7, 8, 9, 10, 11, 12, 13},
       BadIndexRangeNoData, {}},
      {"a start past the end", {0, 0, 0, 0, 0}, {}, Ranges_t("5"), {7}, BadIndexRangeNoData, {}},
      {"two ranges on one dimension", {0, 0, 0}, {}, Ranges_t("0,0"), {7}, BadIndexRangeInvalid, {}},
      // A flat source fills a two-dimensional selection in row-major order.
      {"a 2 x 3 block", {0, 1, 2, 3, 4, 5}, {2, 3}, Ranges_t("0:1,1:2"), {10, 11, 12, 13}, Good,
       {0, 10, 11, 3, 12, 13}},
      {"a 2 x 3 block running past the second dimension", {0, 1, 2, 3, 4, 5}, {2, 3}, Ranges_t("0:1,1:3"),
       {10, 11, 12, 13}, BadIndexRangeNoData, {}},
      {"positions past the elements", {0, 1, 2, 3}, {2, 3}, Ranges_t("1,0:2"), {7, 8, 9}, BadUnexpectedError, {}},
  };
  for (const WriteCase_t& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array(c.target);
    if (c.dimensions.size() > 0) array->ArrayDimensions() = Int32Array(c.dimensions);
    const ArrayUA_t<Int32_t>* dimensions = array->ArrayDimensions().get();
    std::vector<const Int32_t*> before = ObjectsOf(*array);
    IntrusivePtr_t<ArrayUA_t<Int32_t>> source = Int32Array(c.source);
    travo_test::TraceRecorder_t recorder;

    Status_t status = array->WriteSubsetFrom(c.ranges, *source);
    EXPECT_EQ(status.Value(), c.expected);
    EXPECT_EQ(array->Count(), uint32_t(c.target.size()));
    EXPECT_EQ(array->ArrayDimensions().get(), dimensions);
    EXPECT_EQ(ValuesOf(*source), std::vector<int32_t>(c.source));
    if (c.expected != Good) {
      EXPECT_EQ(recorder.CountReports(c.expected), 1u);
      EXPECT_EQ(ObjectsOf(*array), before);
      EXPECT_EQ(ValuesOf(*array), std::vector<int32_t>(c.target));
      continue;
    }
    EXPECT_EQ(ValuesOf(*array), c.written);
    for (uint32_t i = 0; i < array->Count(); ++i) {
      for (uint32_t j = 0; j < source->Count(); ++j) EXPECT_NE((*array)[i].get(), (*source)[j].get());
    }
  }
}

TEST(ArraySubsetWrite, AReplacedElementIsNotChangedForItsOtherHolders)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({1, 2, 3});
  IntrusivePtr_t<Int32_t> shared = (*array)[1];
  IntrusivePtr_t<Int32_t> untouched = (*array)[0];
  ASSERT_TRUE(array->WriteSubsetFrom(Ranges_t("1"), *Int32Array({9})).IsGood());
  EXPECT_EQ(shared->Value(), 2);
  EXPECT_NE((*array)[1].get(), shared.get());
  EXPECT_EQ((*array)[0].get(), untouched.get());
  EXPECT_EQ(ValuesOf(*array), std::vector<int32_t>({1, 9, 3}));
}

TEST(ArraySubsetWrite, AnArrayCanBeWrittenFromItself)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({1, 2, 3});
  ASSERT_TRUE(array->WriteSubsetFrom(Ranges_t("0:2"), *array).IsGood());
  EXPECT_EQ(ValuesOf(*array), std::vector<int32_t>({1, 2, 3}));
}

TEST(ArraySubsetWrite, WithoutRangesTheWholeArrayIsReplaced)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({0, 0, 0, 0, 0});
  SetDimensions(*array, {5});
  IntrusivePtr_t<ArrayUA_t<Int32_t>> shaped = Int32Array({1, 2, 3, 4});
  SetDimensions(*shaped, {2, 2});
  ASSERT_TRUE(array->WriteSubsetFrom(Ranges_t(), *shaped).IsGood());
  EXPECT_EQ(ValuesOf(*array), std::vector<int32_t>({1, 2, 3, 4}));
  EXPECT_EQ(DimensionsOf(*array), std::vector<int32_t>({2, 2}));
  EXPECT_NE(array->ArrayDimensions().get(), shaped->ArrayDimensions().get());

  // A source without dimensions keeps those of the array, as a copy does.
  ASSERT_TRUE(array->WriteSubsetFrom(Ranges_t(), *Int32Array({5, 6, 7, 8})).IsGood());
  EXPECT_EQ(ValuesOf(*array), std::vector<int32_t>({5, 6, 7, 8}));
  EXPECT_EQ(DimensionsOf(*array), std::vector<int32_t>({2, 2}));
}

TEST(ArraySubsetWrite, AWholeReplacementThatFailsChangesNothing)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({1, 2});
  SetDimensions(*array, {2});
  std::vector<const Int32_t*> before = ObjectsOf(*array);
  IntrusivePtr_t<ArrayUA_t<Int32_t>> incomplete = Int32Array({7, 8, 9});
  (*incomplete)[2].reset();
  EXPECT_EQ(array->WriteSubsetFrom(Ranges_t(), *incomplete).Value(), BadUnexpectedError);
  EXPECT_EQ(ObjectsOf(*array), before);
  EXPECT_EQ(DimensionsOf(*array), std::vector<int32_t>({2}));
}

TEST(ArraySubsetWrite, TheSourceMustBeAnArrayOfTheSameClass)
{
  IntrusivePtr_t<ArrayUA_t<Double_t>> doubles = NumberArray<Double_t>({7.0, 8.0});
  IntrusivePtr_t<Int32_t> scalar = NewNumber<Int32_t>(7);
  IntrusivePtr_t<ByteString_t> byteString = arrays_test::NewBytes({0x41, 0x42});

  struct Case_t {
    const char* name;
    IntrusivePtr_t<ArrayUA_Base_t> target;
    Ranges_t ranges;
    const BaseDataType_t& source;
  };
  const Case_t kCases[] = {
      {"Int32 array from Double array", Int32Array({0, 0, 0}), Ranges_t("1:2"), *doubles},
      {"Int32 array from Double array, whole", Int32Array({0, 0, 0}), Ranges_t(), *doubles},
      {"Int32 array from an Int32", Int32Array({0, 0, 0}), Ranges_t("1"), *scalar},
      {"UInt16 array from a byte string", NumberArray<UInt16_t>({0, 0, 0}), Ranges_t("1:2"), *byteString},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<BaseDataType_t> before;
    ASSERT_TRUE(c.target->CopyTo(before).IsGood());
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(c.target->WriteSubsetFrom(c.ranges, c.source).Value(), BadTypeMismatch);
    EXPECT_EQ(recorder.CountReports(BadTypeMismatch), 1u);
    EXPECT_TRUE(*c.target == *before);
  }
}

TEST(ArraySubsetWrite, AByteArrayTakesTheBytesOfAByteString)
{
  struct Case_t {
    const char* name;
    Ranges_t ranges;
    std::vector<uint8_t> bytes;
    uint32_t expected;
    std::vector<int64_t> written;
  };
  const Case_t kCases[] = {
      {"two bytes", Ranges_t("1:2"), {0x41, 0x42}, Good, {0, 0x41, 0x42, 0}},
      {"too many bytes", Ranges_t("1:2"), {0x41, 0x42, 0x43}, BadIndexRangeInvalid, {0, 0, 0, 0}},
      {"too few bytes", Ranges_t("1:2"), {0x41}, BadIndexRangeNoData, {0, 0, 0, 0}},
      {"no bytes", Ranges_t("1:2"), {}, BadIndexRangeNoData, {0, 0, 0, 0}},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<ArrayUA_t<Byte_t>> array = NumberArray<Byte_t>({0, 0, 0, 0});
    EXPECT_EQ(array->WriteSubsetFrom(c.ranges, *arrays_test::NewBytes(c.bytes)).Value(), c.expected);
    EXPECT_EQ(NumbersOf(*array), c.written);
  }
}

struct TextWriteCase_t {
  const char* name;
  std::initializer_list<const char*> target;
  Ranges_t ranges;
  std::initializer_list<const char*> source;
  uint32_t expected;
  std::vector<std::string> written;
};

template <typename X>
void CheckTextWrites(const char* className)
{
  SCOPED_TRACE(className);
  const TextWriteCase_t kCases[] = {
      {"bytes written into one element", {"abcdef", "ghij"}, Ranges_t("0,1:2"), {"XY"}, Good, {"aXYdef", "ghij"}},
      {"bytes written into two elements", {"abcdef", "ghij"}, Ranges_t("0:1,1:2"), {"XY", "ZZ"}, Good,
       {"aXYdef", "gZZj"}},
      {"whole elements replaced", {"abcdef", "ghij"}, Ranges_t("1"), {"new"}, Good, {"abcdef", "new"}},
      {"a source element too short", {"abcdef", "ghij"}, Ranges_t("0,1:2"), {"X"}, BadIndexRangeNoData, {}},
      {"a source element too long", {"abcdef", "ghij"}, Ranges_t("0,1:2"), {"XYZ"}, BadIndexRangeInvalid, {}},
      {"a byte range past the element's end", {"abcdef", "ghij"}, Ranges_t("0,4:9"), {"XY"}, BadIndexRangeNoData, {}},
      // The first element could take its bytes, the second is too short: neither changes.
      {"the second element too short", {"abcdef", "g"}, Ranges_t("0:1,1:2"), {"XY", "ZZ"}, BadIndexRangeNoData, {}},
      {"a null element has no bytes", {"abcdef", nullptr}, Ranges_t("1,0"), {"X"}, BadIndexRangeNoData, {}},
      {"two dimensions more than the array", {"abcdef", "ghij"}, Ranges_t("0,1:2,0"), {"XY"}, BadIndexRangeInvalid,
       {}},
  };
  for (const TextWriteCase_t& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<ArrayUA_t<X>> array = TextArray<X>(c.target);
    std::vector<std::string> before = TextsOf(*array);
    std::vector<const X*> objects = ObjectsOf(*array);
    IntrusivePtr_t<ArrayUA_t<X>> source = TextArray<X>(c.source);
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(array->WriteSubsetFrom(c.ranges, *source).Value(), c.expected);
    if (c.expected != Good) {
      EXPECT_GE(recorder.CountReports(c.expected), 1u);
      EXPECT_EQ(TextsOf(*array), before);
      EXPECT_EQ(ObjectsOf(*array), objects);
      continue;
    }
    EXPECT_EQ(TextsOf(*array), c.written);
  }
}

TEST(ArraySubsetWrite, TextArraysTakeOneMoreRangeForTheBytesOfEachElement)
{
  CheckTextWrites<String_t>("String");
  CheckTextWrites<ByteString_t>("ByteString");
  CheckTextWrites<XmlElement_t>("XmlElement");
}

TEST(ArraySubsetWrite, TheSourcesShapePlaysNoPart)
{
  // The array has one dimension, so the second range selects bytes; the source is 2-D.
  IntrusivePtr_t<ArrayUA_t<String_t>> array = TextArray<String_t>({"abcdef", "ghij"});
  IntrusivePtr_t<ArrayUA_t<String_t>> source = TextArray<String_t>({"XY"});
  SetDimensions(*source, {1, 1});
  ASSERT_TRUE(array->WriteSubsetFrom(Ranges_t("0,1:2"), *source).IsGood());
  EXPECT_EQ(TextsOf(*array), std::vector<std::string>({"aXYdef", "ghij"}));
  EXPECT_TRUE(DimensionsOf(*array).empty());
}

TEST(ArraySubsetWrite, OnlyTextArraysTakeTheExtraRange)
{
  ArrayUA_t<BaseDataType_t> variants;
  ASSERT_TRUE(variants.Initialise(1).IsGood());
  variants[0] = NewText<String_t>("ab");
  ArrayUA_t<BaseDataType_t> source;
  ASSERT_TRUE(source.Initialise(1).IsGood());
  source[0] = NewText<String_t>("X");
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(variants.WriteSubsetFrom(Ranges_t("0,0"), source).Value(), BadIndexRangeInvalid);
  EXPECT_EQ(recorder.CountReports(BadIndexRangeInvalid), 1u);

  // A whole variant element is replaced by a copy of the source's, in its own class.
  source[0] = NewNumber<Int32_t>(4);
  ASSERT_TRUE(variants.WriteSubsetFrom(Ranges_t("0"), source).IsGood());
  EXPECT_NE(variants[0].get(), source[0].get());
  EXPECT_TRUE(*variants[0] == *source[0]);
}

TEST(ArraySubsetWrite, AMissingElementStopsTheWriteAndChangesNothing)
{
  {
    SCOPED_TRACE("a missing source element");
    IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({0, 0, 0});
    std::vector<const Int32_t*> before = ObjectsOf(*array);
    IntrusivePtr_t<ArrayUA_t<Int32_t>> source = Int32Array({7, 8});
    (*source)[1].reset();
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(array->WriteSubsetFrom(Ranges_t("0:1"), *source).Value(), BadUnexpectedError);
    EXPECT_EQ(recorder.CountReports(BadUnexpectedError), 1u);
    EXPECT_EQ(ObjectsOf(*array), before);
  }
  {
    SCOPED_TRACE("a missing element to write bytes into");
    IntrusivePtr_t<ArrayUA_t<String_t>> array = TextArray<String_t>({"abc", "def"});
    (*array)[1].reset();
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(array->WriteSubsetFrom(Ranges_t("0:1,0"), *TextArray<String_t>({"X", "Y"})).Value(),
              BadUnexpectedError);
    EXPECT_EQ(TextsOf(*array), std::vector<std::string>({"abc", "<missing>"}));
  }
}

}  // namespace
