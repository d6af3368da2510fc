#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "array_fixtures.h"
#include "tests/support/trace_recorder.h"
#include "types/browse_continuation_point.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/status_code.h"

namespace {

using namespace travo;
using arrays_test::DimensionsOf;
using arrays_test::Int32Array;
using arrays_test::kMissing;
using arrays_test::New;
using arrays_test::NewNumber;
using arrays_test::NewText;
using arrays_test::Ranges_t;
using arrays_test::SetDimensions;
using arrays_test::TextArray;
using arrays_test::TextsOf;
using arrays_test::ValuesOf;

template <typename X>
const ArrayUA_t<X>* AsArray(const IntrusivePtr_t<BaseDataType_t>& value)
{
  return ::travo::RuntimeCast<const ArrayUA_t<X>*>(static_cast<const BaseDataType_t*>(value.get()));
}

struct ReadCase_t {
  const char* name;
  std::initializer_list<int32_t> elements;
  std::initializer_list<int32_t> dimensions;  // none when empty
  Ranges_t ranges;
  uint32_t expected;
  std::vector<int32_t> selected;
  std::vector<int32_t> selectedDimensions;
};

TEST(ArraySubsetRead, CopiesTheSelectedElementsShapedByTheRanges)
{
  const ReadCase_t kCases[] = {
      {"a span", {10, 11, 12, 13, 14}, {}, Ranges_t("1:3"), Good, {11, 12, 13}, {}},
      {"an end past the array is cut off", {10, 11, 12, 13, 14}, {}, Ranges_t("3:9"), Good, {13, 14}, {}},
      {"a single index", {10, 11, 12, 13, 14}, {}, Ranges_t("4"), Good, {14}, {}},
      {"a start past the array", {10, 11, 12, 13, 14}, {}, Ranges_t("5"), BadIndexRangeNoData, {}, {}},
      {"an empty array", {}, {}, Ranges_t("0"), BadIndexRangeNoData, {}, {}},
      {"two ranges on one dimension", {10, 11, 12}, {}, Ranges_t("0:1,0"), BadIndexRangeInvalid, {}, {}},
      {"one range on two dimensions", {0, 1, 2, 3, 4, 5}, {2, 3}, Ranges_t("0:1"), BadIndexRangeInvalid, {}, {}},
      {"a 2 x 3 block", {0, 1, 2, 3, 4, 5}, {2, 3}, Ranges_t("0:1,1:2"), Good, {1, 2, 4, 5}, {2, 2}},
      {"one element of 2 x 3 is still 2-D", {0, 1, 2, 3, 4, 5}, {2, 3}, Ranges_t("1,2"), Good, {5}, {1, 1}},
      {"two elements of 2 x 2 x 2 are still 3-D",
       {0, 1, 2, 3, 4, 5, 6, 7}, {2, 2, 2}, Ranges_t("1,1,0:1"), Good, {6, 7}, {1, 1, 2}},
      {"four elements of 2 x 2 x 2",
       {0, 1, 2, 3, 4, 5, 6, 7}, {2, 2, 2}, Ranges_t("0:1,1,0:1"), Good, {2, 3, 6, 7}, {2, 1, 2}},
      // The dimensions promise six elements, the array holds four.
      {"positions past the elements", {0, 1, 2, 3}, {2, 3}, Ranges_t("1,0:2"), BadUnexpectedError, {}, {}},
  };
  for (const ReadCase_t& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array(c.elements);
    if (c.dimensions.size() > 0) array->ArrayDimensions() = Int32Array(c.dimensions);
    IntrusivePtr_t<BaseDataType_t> previous = NewNumber<Int32_t>(-1);
    IntrusivePtr_t<BaseDataType_t> destination = previous;
    travo_test::TraceRecorder_t recorder;

    Status_t status = array->WriteSubsetTo(c.ranges, destination);
    EXPECT_EQ(status.Value(), c.expected);
    EXPECT_EQ(ValuesOf(*array), std::vector<int32_t>(c.elements));  // never changed
    if (c.expected != Good) {
      EXPECT_EQ(destination.get(), previous.get());
      EXPECT_EQ(recorder.CountReports(c.expected), 1u);
      continue;
    }
    const ArrayUA_t<Int32_t>* subset = AsArray<Int32_t>(destination);
    ASSERT_NE(subset, nullptr);
    EXPECT_EQ(ValuesOf(*subset), c.selected);
    EXPECT_EQ(DimensionsOf(*subset), c.selectedDimensions);
    EXPECT_EQ(destination->RefCount(), 1);
    for (uint32_t i = 0; i < subset->Count(); ++i) {
      for (uint32_t j = 0; j < array->Count(); ++j) EXPECT_NE((*subset)[i].get(), (*array)[j].get());
    }
  }
}

TEST(ArraySubsetRead, WithoutRangesTheWholeArrayIsCopied)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({0, 1, 2, 3});
  SetDimensions(*array, {2, 2});
  IntrusivePtr_t<BaseDataType_t> destination;
  ASSERT_TRUE(array->WriteSubsetTo(Ranges_t(), destination).IsGood());
  const ArrayUA_t<Int32_t>* copy = AsArray<Int32_t>(destination);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, array.get());
  EXPECT_EQ(ValuesOf(*copy), std::vector<int32_t>({0, 1, 2, 3}));
  EXPECT_EQ(DimensionsOf(*copy), std::vector<int32_t>({2, 2}));
}

TEST(ArraySubsetRead, AMissingElementMattersOnlyWhenSelected)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({0, 1, 2, 3});
  (*array)[3].reset();
  IntrusivePtr_t<BaseDataType_t> destination;
  ASSERT_TRUE(array->WriteSubsetTo(Ranges_t("0:2"), destination).IsGood());
  EXPECT_EQ(ValuesOf(*AsArray<Int32_t>(destination)), std::vector<int32_t>({0, 1, 2}));

  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<BaseDataType_t> untouched;
  EXPECT_EQ(array->WriteSubsetTo(Ranges_t("2:3"), untouched).Value(), BadUnexpectedError);
  EXPECT_FALSE(untouched.is_set());
  EXPECT_EQ(recorder.CountReports(BadUnexpectedError), 1u);
}

struct TextReadCase_t {
  const char* name;
  Ranges_t ranges;
  uint32_t expected;
  std::vector<std::string> selected;
};

template <typename X>
void CheckTextReads(const char* className)
{
  SCOPED_TRACE(className);
  const TextReadCase_t kCases[] = {
      {"bytes inside each element", Ranges_t("0:1,1:2"), Good, {"bc", "hi"}},
      {"a byte range cut off at each element's end", Ranges_t("0:1,2:9"), Good, {"cdef", "ij"}},
      {"whole elements", Ranges_t("1"), Good, {"ghij"}},
      {"a byte range past an element", Ranges_t("0:1,4:5"), BadUnexpectedError, {}},
      {"two dimensions more than the array", Ranges_t("0:1,1:2,0"), BadIndexRangeInvalid, {}},
      {"a start past the array", Ranges_t("2,0"), BadIndexRangeNoData, {}},
  };
  for (const TextReadCase_t& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<ArrayUA_t<X>> array = TextArray<X>({"abcdef", "ghij"});
    IntrusivePtr_t<BaseDataType_t> destination;
    travo_test::TraceRecorder_t recorder;
    Status_t status = array->WriteSubsetTo(c.ranges, destination);
    EXPECT_EQ(status.Value(), c.expected);
    EXPECT_EQ(TextsOf(*array), std::vector<std::string>({"abcdef", "ghij"}));
    if (c.expected != Good) {
      EXPECT_FALSE(destination.is_set());
      EXPECT_GE(recorder.CountReports(c.expected), 1u);
      continue;
    }
    // The pieces keep the element class: a piece of a string is a string.
    const ArrayUA_t<X>* subset = AsArray<X>(destination);
    ASSERT_NE(subset, nullptr);
    EXPECT_EQ(TextsOf(*subset), c.selected);
    EXPECT_TRUE(DimensionsOf(*subset).empty());
  }
}

TEST(ArraySubsetRead, TextArraysTakeOneMoreRangeForTheBytesOfEachElement)
{
  CheckTextReads<String_t>("String");
  CheckTextReads<ByteString_t>("ByteString");
  CheckTextReads<XmlElement_t>("XmlElement");
}

TEST(ArraySubsetRead, AByteRangeOfOneByteStringElement)
{
  IntrusivePtr_t<ArrayUA_t<ByteString_t>> array = New<ArrayUA_t<ByteString_t>>();
  ASSERT_TRUE(array->Initialise(2).IsGood());
  (*array)[0] = arrays_test::NewBytes({0x01, 0x02});
  (*array)[1] = arrays_test::NewBytes({0xA0, 0xB0});
  IntrusivePtr_t<BaseDataType_t> destination;
  ASSERT_TRUE(array->WriteSubsetTo(Ranges_t("1,0"), destination).IsGood());
  const ArrayUA_t<ByteString_t>* subset = AsArray<ByteString_t>(destination);
  ASSERT_NE(subset, nullptr);
  ASSERT_EQ(subset->Count(), 1u);
  ASSERT_EQ((*subset)[0]->Length(), 1);
  EXPECT_EQ((*subset)[0]->Data()[0], 0xA0);
}

TEST(ArraySubsetRead, ANullStringHasNoBytesToSelect)
{
  IntrusivePtr_t<ArrayUA_t<String_t>> array = TextArray<String_t>({"ab", nullptr});
  IntrusivePtr_t<BaseDataType_t> destination;
  EXPECT_EQ(array->WriteSubsetTo(Ranges_t("0:1,0"), destination).Value(), BadUnexpectedError);
  ASSERT_TRUE(array->WriteSubsetTo(Ranges_t("0:1"), destination).IsGood());
  EXPECT_EQ(TextsOf(*AsArray<String_t>(destination)), std::vector<std::string>({"ab", "<null>"}));
}

TEST(ArraySubsetRead, OnlyTextArraysTakeTheExtraRange)
{
  ArrayUA_t<BaseDataType_t> variants;
  ASSERT_TRUE(variants.Initialise(2).IsGood());
  variants[0] = NewText<String_t>("ab");
  variants[1] = NewText<String_t>("cd");
  IntrusivePtr_t<ArrayUA_t<Byte_t>> bytes = arrays_test::NumberArray<Byte_t>({1, 2});
  // Continuation points are byte strings, but their arrays report their own TypeId.
  ArrayUA_t<BrowseContinuationPoint_t> points;
  ASSERT_TRUE(points.Initialise(2).IsGood());
  points[0] = New<BrowseContinuationPoint_t>();
  points[1] = New<BrowseContinuationPoint_t>();

  struct Case_t {
    const char* name;
    const BaseDataType_t& array;
  };
  const Case_t kCases[] = {
      {"variants holding strings", variants}, {"bytes", *bytes}, {"continuation points", points}};
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<BaseDataType_t> destination;
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(c.array.WriteSubsetTo(Ranges_t("0:1,0"), destination).Value(), BadIndexRangeInvalid);
    EXPECT_EQ(recorder.CountReports(BadIndexRangeInvalid), 1u);
  }

  // Variant elements come out whole, in their own class.
  IntrusivePtr_t<BaseDataType_t> destination;
  ASSERT_TRUE(variants.WriteSubsetTo(Ranges_t("1"), destination).IsGood());
  const ArrayUA_t<BaseDataType_t>* subset = AsArray<BaseDataType_t>(destination);
  ASSERT_NE(subset, nullptr);
  ASSERT_EQ(subset->Count(), 1u);
  EXPECT_TRUE(*(*subset)[0] == *variants[1]);
  EXPECT_NE(::travo::RuntimeCast<const String_t*>(static_cast<const BaseDataType_t*>((*subset)[0].get())), nullptr);
}

TEST(ArraySubsetRead, DataValuesComeOutWhole)
{
  IntrusivePtr_t<DataValue_t> first = New<DataValue_t>();
  first->Value() = Int32Array({1, 2, 3});
  IntrusivePtr_t<DataValue_t> second = New<DataValue_t>();
  second->Value() = NewNumber<Int32_t>(8);
  second->StatusCode() = New<StatusCode_t>();
  *second->StatusCode() = uint32_t(BadNoData);
  second->SourceTimestamp() = New<DateTime_t>();
  second->SourceTimestamp()->Value(1234);
  ArrayUA_t<DataValue_t> array;
  ASSERT_TRUE(array.Initialise(2).IsGood());
  array[0] = first;
  array[1] = second;

  IntrusivePtr_t<BaseDataType_t> destination;
  ASSERT_TRUE(array.WriteSubsetTo(Ranges_t("0:1"), destination).IsGood());
  const ArrayUA_t<DataValue_t>* subset = AsArray<DataValue_t>(destination);
  ASSERT_NE(subset, nullptr);
  ASSERT_EQ(subset->Count(), 2u);
  EXPECT_TRUE(*(*subset)[0] == *first);  // the whole array value, not a part of it
  EXPECT_TRUE(*(*subset)[1] == *second);
  EXPECT_NE((*subset)[1].get(), second.get());
}

}  // namespace
