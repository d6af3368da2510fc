/*
 * Checks when arrays count as equal or greater, both through the virtual operators of
 * BaseDataType_t and through the typed ones. Most of the tests go through Compare, which asks for
 * equality and for greater in both directions, because two arrays may well be neither equal nor
 * ordered. Shape, element class and missing elements can each rule out a match before or besides
 * the values themselves.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "array_fixtures.h"
#include "types/extensible_parameter.h"
#include "types/structure.h"

namespace {

using namespace travo;
using arrays_test::Int32Array;
using arrays_test::New;
using arrays_test::NewNumber;
using arrays_test::NumberArray;
using arrays_test::SetDimensions;

// Three separate answers, since none follows from the others: {2, 2} and {1, 2} give false for all
// three, and two empty arrays give true for all three.
struct Outcome_t {
  bool equal;
  bool greater;         // first > second
  bool reverseGreater;  // second > first
};

// Through the virtual operations, as a variant or a data value compares.
Outcome_t Compare(const BaseDataType_t& first, const BaseDataType_t& second)
{
  return {first == second, first > second, second > first};
}

// An initializer_list refers to its numbers without owning them. The table entries are built in
// place from braces and live through the loop; a list copied out of them would not keep the
// numbers alive.
struct Shaped_t {
  std::initializer_list<int32_t> elements;
  std::initializer_list<int32_t> dimensions;  // none when empty
};

IntrusivePtr_t<ArrayUA_t<Int32_t>> Make(const Shaped_t& shaped)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array(shaped.elements);
  // With an empty list the dimensions are left as Int32Array made them, so a case can tell a plain
  // array from one given a shape.
  if (shaped.dimensions.size() > 0) array->ArrayDimensions() = Int32Array(shaped.dimensions);
  return array;
}

TEST(ArrayComparison, EqualMeansSameShapeAndElementsGreaterMeansEveryElementGreater)
{
  struct Case_t {
    const char* name;
    Shaped_t first;
    Shaped_t second;
    Outcome_t expected;
  };
  // Greater must hold for every pair: {5, 1} against {4, 2} fails at 1 > 2 although 5 > 4. Empty
  // arrays have no pair that could fail, so each is greater than the other and they are equal too.
  // A single dimension of 3 adds nothing to a plain array of three elements, but 2 x 3 differs
  // from 3 x 2 and from a plain array of six.
  const Case_t kCases[] = {
      {"two empty arrays are equal and each greater", {{}, {}}, {{}, {}}, {true, true, true}},
      {"same elements", {{1, 2, 3}, {}}, {{1, 2, 3}, {}}, {true, false, false}},
      {"every element greater", {{2, 3}, {}}, {{1, 2}, {}}, {false, true, false}},
      {"one element only equal", {{2, 2}, {}}, {{1, 2}, {}}, {false, false, false}},
      {"different lengths", {{1, 2}, {}}, {{1, 2, 3}, {}}, {false, false, false}},
      {"element-wise, not lexicographic", {{5, 1}, {}}, {{4, 2}, {}}, {false, false, false}},
      {"one dimension, with and without dimensions", {{1, 2, 3}, {3}}, {{1, 2, 3}, {}}, {true, false, false}},
      {"same 2 x 3 shape", {{0, 1, 2, 3, 4, 5}, {2, 3}}, {{0, 1, 2, 3, 4, 5}, {2, 3}}, {true, false, false}},
      {"2 x 3 is not 3 x 2", {{0, 1, 2, 3, 4, 5}, {2, 3}}, {{0, 1, 2, 3, 4, 5}, {3, 2}}, {false, false, false}},
      {"2 x 3 is not a plain array", {{0, 1, 2, 3, 4, 5}, {2, 3}}, {{0, 1, 2, 3, 4, 5}, {}}, {false, false, false}},
      {"greater in the same shape", {{1, 2, 3, 4, 5, 6}, {2, 3}}, {{0, 1, 2, 3, 4, 5}, {2, 3}}, {false, true, false}},
      {"greater needs the same shape", {{1, 2, 3, 4, 5, 6}, {2, 3}}, {{0, 1, 2, 3, 4, 5}, {3, 2}}, {false, false, false}},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<ArrayUA_t<Int32_t>> first = Make(c.first);
    IntrusivePtr_t<ArrayUA_t<Int32_t>> second = Make(c.second);
    Outcome_t outcome = Compare(*first, *second);
    EXPECT_EQ(outcome.equal, c.expected.equal);
    EXPECT_EQ(outcome.greater, c.expected.greater);
    EXPECT_EQ(outcome.reverseGreater, c.expected.reverseGreater);
    // The typed forms, which structures call for their array fields, agree.
    EXPECT_EQ(*first == *second, c.expected.equal);
    EXPECT_EQ(*first > *second, c.expected.greater);
  }
}

TEST(ArrayComparison, AMissingElementIsNeverEqualNorGreater)
{
  // The arrays differ just in the first element, which is then removed from both. What remains is
  // the same, so only the two missing elements can prevent equality.
  IntrusivePtr_t<ArrayUA_t<Int32_t>> first = Int32Array({1, 2, 3});
  IntrusivePtr_t<ArrayUA_t<Int32_t>> second = Int32Array({0, 2, 3});
  (*first)[0].reset();
  (*second)[0].reset();
  Outcome_t outcome = Compare(*first, *second);
  EXPECT_FALSE(outcome.equal);
  EXPECT_FALSE(outcome.greater);
  EXPECT_FALSE(outcome.reverseGreater);
  // Even the same object is compared element by element; a shortcut for identical addresses would
  // break this.
  EXPECT_FALSE(*first == *first);
}

TEST(ArrayComparison, ValuesOfAnotherClassNeverCompare)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> int32s = Int32Array({5});
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> uint32s = NumberArray<UInt32_t>({5});
  IntrusivePtr_t<UInt32_t> scalar = NewNumber<UInt32_t>(5);
  // Both arrays are empty. With the same element class they would be equal and greater in both
  // directions, so three times false can only come from the class.
  ArrayUA_t<Structure_t> structures;
  ArrayUA_t<ExtensibleParameter_t> extensionObjects;

  struct Case_t {
    const char* name;
    const BaseDataType_t& first;
    const BaseDataType_t& second;
  };
  // The values are all 5 where there are values, and two of the pairs share a TypeId. Comparing
  // the TypeId and the contents would therefore not be enough.
  const Case_t kCases[] = {
      {"Int32 against UInt32 array", *int32s, *uint32s},
      {"UInt32 array against a UInt32 of the same TypeId", *uint32s, *scalar},
      {"structures against extension objects, both TypeId 22", structures, extensionObjects},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    Outcome_t outcome = Compare(c.first, c.second);
    EXPECT_FALSE(outcome.equal);
    EXPECT_FALSE(outcome.greater);
    EXPECT_FALSE(outcome.reverseGreater);
    // Compare asks for equality in one direction only, so the other one is asked here.
    EXPECT_FALSE(c.second == c.first);
  }
}

TEST(ArrayComparison, VariantElementsCompareThroughTheirOwnClass)
{
  ArrayUA_t<BaseDataType_t> int32Five;
  ArrayUA_t<BaseDataType_t> otherInt32Five;
  ArrayUA_t<BaseDataType_t> uint32Five;
  for (ArrayUA_t<BaseDataType_t>* array : {&int32Five, &otherInt32Five, &uint32Five})
    ASSERT_TRUE(array->Initialise(1).IsGood());
  int32Five[0] = NewNumber<Int32_t>(5);
  otherInt32Five[0] = NewNumber<Int32_t>(5);
  // The same number in another class: the variant arrays have the same element type, and the
  // difference shows only in the objects they hold.
  uint32Five[0] = NewNumber<UInt32_t>(5);
  EXPECT_TRUE(int32Five == otherInt32Five);
  EXPECT_FALSE(int32Five == uint32Five);
  EXPECT_FALSE(int32Five > uint32Five);

  // A nested array element compares as an array.
  ArrayUA_t<BaseDataType_t> nested;
  ArrayUA_t<BaseDataType_t> otherNested;
  ASSERT_TRUE(nested.Initialise(1).IsGood());
  ASSERT_TRUE(otherNested.Initialise(1).IsGood());
  nested[0] = Int32Array({1, 2});
  otherNested[0] = Int32Array({1, 2});
  EXPECT_TRUE(nested == otherNested);
  // Changes one inner number from 2 to 3, which proves that the comparison goes into the nested
  // array.
  otherNested[0] = Int32Array({1, 3});
  EXPECT_FALSE(nested == otherNested);
}

TEST(ArrayComparison, TextArraysCompareByteWise)
{
  // "b" is greater than "a" and "c" greater than "b", so the rule that every element must be
  // greater is met.
  IntrusivePtr_t<ArrayUA_t<String_t>> bc = arrays_test::TextArray<String_t>({"b", "c"});
  IntrusivePtr_t<ArrayUA_t<String_t>> ab = arrays_test::TextArray<String_t>({"a", "b"});
  Outcome_t outcome = Compare(*bc, *ab);
  EXPECT_FALSE(outcome.equal);
  EXPECT_TRUE(outcome.greater);
  EXPECT_FALSE(outcome.reverseGreater);
  EXPECT_TRUE(*bc == *arrays_test::TextArray<String_t>({"b", "c"}));
}

TEST(ArrayComparison, AnArrayEqualsItselfAndIsNotGreaterThanItself)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({1, 2});
  // Both operands are the same object, so this also covers a comparison that reads one array from
  // two sides.
  Outcome_t outcome = Compare(*array, *array);
  EXPECT_TRUE(outcome.equal);
  EXPECT_FALSE(outcome.greater);
  EXPECT_EQ((*array)[0]->RefCount(), 1);  // the comparison gave back what it took
}

}  // namespace
