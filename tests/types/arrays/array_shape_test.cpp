/*
 * Checks what an array value tells about itself: type id, counts, dimensions and casts, and what
 * becomes of its holders when it is resized. Elements and dimensions are kept apart, so Initialise
 * and Clear replace the first and leave the second, even when the two no longer fit together. Both
 * are held by reference count, and several cases read that count to show who still holds an
 * object. The cast cases start from a pointer to the value root, the form in which an array
 * travels as a variant.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "array_fixtures.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "types/duration.h"
#include "types/extensible_parameter.h"
#include "types/node_id.h"
#include "types/structure.h"

namespace {

using namespace travo;
using arrays_test::DimensionsOf;
using arrays_test::Int32Array;
using arrays_test::New;
using arrays_test::NewNumber;
using arrays_test::SetDimensions;
using arrays_test::ValuesOf;

TEST(ArrayShape, ReportsTheElementClassNotWhatItHolds)
{
  // A Duration is a Double: the array of Doubles still reports Double.
  ArrayUA_t<Double_t> durations;
  ASSERT_TRUE(durations.Initialise(1).IsGood());
  durations[0] = New<Duration_t>();
  // Differs from the expected 0, so the check below shows that TypeId writes the index.
  uint16_t namespaceIndex = 7;
  EXPECT_EQ(durations.TypeId(namespaceIndex), 11u);
  EXPECT_EQ(namespaceIndex, 0);

  // A variant array of numbers is no number array, and one of strings no string array.
  ArrayUA_t<BaseDataType_t> variants;
  ASSERT_TRUE(variants.Initialise(2).IsGood());
  variants[0] = NewNumber<Int32_t>(1);
  variants[1] = arrays_test::NewText<String_t>("a");
  EXPECT_FALSE(variants.IsNumber());
  EXPECT_FALSE(IsStringLike(variants));
  // 24 is the id of the declared element class, although the holders contain an Int32 and a
  // String.
  EXPECT_EQ(variants.TypeId(namespaceIndex), 24u);
}

TEST(ArrayShape, NewArrayIsEmptyOneDimensionalAndAnArray)
{
  ArrayUA_t<Int32_t> array;
  EXPECT_EQ(array.Count(), 0u);
  EXPECT_EQ(array.Size(), 0u);
  EXPECT_EQ(array.ElementCount(), 0);
  EXPECT_FALSE(array.ArrayDimensions().is_set());
  // On a const array ArrayDimensions() hands out a holder to const instead of the array's own, so
  // both forms are asked.
  const ArrayUA_t<Int32_t>& constant = array;
  EXPECT_FALSE(constant.ArrayDimensions().is_set());
  // Without dimensions the answer is 1, not 0, even for an array that has no elements.
  EXPECT_EQ(array.NumberOfDimensions(), 1u);
  EXPECT_TRUE(array.IsArray());
  EXPECT_FALSE(NewNumber<Int32_t>(1)->IsArray());
}

// {2, 0, 4} gives 3: a length of 0 is an entry like the others, though it makes the product 0. An
// absent and an empty dimensions array both fall back to 1.
TEST(ArrayShape, NumberOfDimensionsCountsEntriesNotTheirProduct)
{
  struct Case_t {
    const char* name;
    bool withDimensions;
    std::vector<int32_t> lengths;
    uint32_t expected;
  };
  const Case_t kCases[] = {
      {"no dimensions", false, {}, 1},
      {"empty dimensions", true, {}, 1},
      {"one", true, {7}, 1},
      {"three, one of them 0", true, {2, 0, 4}, 3},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    ArrayUA_t<Int32_t> array;
    if (c.withDimensions) {
      IntrusivePtr_t<ArrayUA_t<Int32_t>> dimensions = New<ArrayUA_t<Int32_t>>();
      ASSERT_TRUE(dimensions->Initialise(int32_t(c.lengths.size())).IsGood());
      for (size_t i = 0; i < c.lengths.size(); ++i) (*dimensions)[uint32_t(i)] = NewNumber<Int32_t>(c.lengths[i]);
      array.ArrayDimensions() = dimensions;
    }
    EXPECT_EQ(array.NumberOfDimensions(), c.expected);
    // The free function sees only the dimensions holder and has to agree with the member, also
    // when that holder is not set.
    EXPECT_EQ(DimensionCount(array.ArrayDimensions()), c.expected);
  }
}

TEST(ArrayShape, InitialiseAndClearReplaceElementsButKeepDimensions)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({1, 2, 3, 4, 5});
  SetDimensions(*array, {5});
  // This extra holder keeps element 0 alive past Initialise, so that its count can still be read
  // afterwards: 2 here, 1 once the array has dropped its share.
  IntrusivePtr_t<Int32_t> kept = (*array)[0];
  EXPECT_EQ(kept->RefCount(), 2);

  ASSERT_TRUE(array->Initialise(3).IsGood());
  EXPECT_EQ(array->Count(), 3u);
  EXPECT_EQ(ValuesOf(*array), std::vector<int32_t>({arrays_test::kMissing, arrays_test::kMissing, arrays_test::kMissing}));
  EXPECT_EQ(DimensionsOf(*array), std::vector<int32_t>({5}));
  EXPECT_EQ(kept->RefCount(), 1);  // the array let go of its elements

  // A negative count is no error: -1 gives a good status and an empty array, just as 0 does.
  for (int32_t count : {0, -1}) {
    SCOPED_TRACE(count);
    EXPECT_TRUE(array->Initialise(count).IsGood());
    EXPECT_EQ(array->Count(), 0u);
  }

  IntrusivePtr_t<ArrayUA_t<Int32_t>> shaped = Int32Array({0, 1, 2, 3, 4, 5});
  SetDimensions(*shaped, {2, 3});
  EXPECT_TRUE(shaped->Clear().IsGood());
  EXPECT_EQ(shaped->Count(), 0u);
  // Still 2 with no elements left, because the number is read from the kept {2, 3}.
  EXPECT_EQ(shaped->NumberOfDimensions(), 2u);
}

// The old elements are gone although the new block was refused; nothing brings {1, 2} back. A
// caller that needs them after a failure must hold them itself.
TEST(ArrayShape, InitialiseWithoutMemoryLeavesAnEmptyArray)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({1, 2});
  SetDimensions(*array, {2});
  travo_test::TraceRecorder_t recorder;
  {
    travo_test::RefusingMemory_t refusing;
    EXPECT_EQ(array->Initialise(4).Value(), BadOutOfMemory);
  }
  EXPECT_EQ(array->Count(), 0u);
  EXPECT_EQ(DimensionsOf(*array), std::vector<int32_t>({2}));
  EXPECT_EQ(recorder.CountReports(BadOutOfMemory), 1u);
}

TEST(ArrayShape, DimensionsAreSharedThroughTheConstHolder)
{
  ArrayUA_t<Int32_t> array;
  IntrusivePtr_t<ArrayUA_t<Int32_t>> dimensions = Int32Array({2, 2});
  array.ArrayDimensions() = dimensions;
  const ArrayUA_t<Int32_t>& constant = array;
  IntrusivePtr_t<const ArrayUA_t<Int32_t>> shared = constant.ArrayDimensions();
  EXPECT_EQ(shared.get(), dimensions.get());
  // The three holders are dimensions, the one inside the array, and shared. Had the const access
  // made a copy, the count would be 2.
  EXPECT_EQ(dimensions->RefCount(), 3);
  EXPECT_EQ(array.NumberOfDimensions(), 2u);
}

// The end of the inner scope destroys the array, which may only give up its share of the
// dimensions: the count goes from 2 back to 1 and the values stay readable.
TEST(ArrayShape, DimensionsOutliveAnArrayThatSharedThem)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> dimensions = Int32Array({3});
  {
    IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({1, 2, 3});
    array->ArrayDimensions() = dimensions;
    EXPECT_EQ(dimensions->RefCount(), 2);
  }
  EXPECT_EQ(dimensions->RefCount(), 1);
  EXPECT_EQ(ValuesOf(*dimensions), std::vector<int32_t>({3}));
}

// Indexing returns the holder itself, so assigning to array[1] stores the element in the array.
// Initialise provides empty holders, not default elements, so a holder has to be checked or set
// before its value is used.
TEST(ArrayShape, ElementAccessHandsOutTheHolders)
{
  ArrayUA_t<Int32_t> array;
  ASSERT_TRUE(array.Initialise(2).IsGood());
  EXPECT_FALSE(array[1].is_set());
  array[1] = NewNumber<Int32_t>(9);
  const ArrayUA_t<Int32_t>& constant = array;
  ASSERT_TRUE(constant[1].is_set());
  EXPECT_EQ(constant[1]->Value(), 9);
}

// A new array has no element block, so there is no holder that index 0 could refer to, and the
// access ends the process instead of returning. The empty pattern accepts any message.
TEST(ArrayShapeDeath, ElementAccessWithoutStorageHalts)
{
  ArrayUA_t<Int32_t> array;
  EXPECT_DEATH(array[0], "");
}

// Each array class answers casts to itself, to the array face and to the value root,
// and to nothing else: not to another element class, not to its element class.
template <typename... Ts>
struct ArrayClasses_t {};

// From is named by the caller and To is deduced from the empty argument, giving one bool per class
// in list order.
template <typename From, typename... To>
std::vector<bool> CastsOf(ArrayClasses_t<To...>)
{
  ArrayUA_t<From> array;
  const BaseDataType_t* value = &array;
  return {(::travo::RuntimeCast<const ArrayUA_t<To>*>(value) != nullptr)...};
}

TEST(ArrayShape, CastsFindExactlyTheArraysOwnClass)
{
  // This order sets the columns, and the CastsOf calls below must follow it for the rows, as only
  // positions are compared. Structure_t and ExtensibleParameter_t both belong here because their
  // arrays report the same type id.
  typedef ArrayClasses_t<Int32_t, UInt32_t, Byte_t, String_t, ByteString_t, BaseDataType_t, Structure_t,
                         ExtensibleParameter_t, NodeId_t>
      Classes_t;
  const std::vector<std::vector<bool>> casts = {
      CastsOf<Int32_t>(Classes_t()),        CastsOf<UInt32_t>(Classes_t()),
      CastsOf<Byte_t>(Classes_t()),         CastsOf<String_t>(Classes_t()),
      CastsOf<ByteString_t>(Classes_t()),   CastsOf<BaseDataType_t>(Classes_t()),
      CastsOf<Structure_t>(Classes_t()),    CastsOf<ExtensibleParameter_t>(Classes_t()),
      CastsOf<NodeId_t>(Classes_t()),
  };
  for (size_t from = 0; from < casts.size(); ++from) {
    for (size_t to = 0; to < casts[from].size(); ++to) {
      SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
      // With nine classes, 9 of the 81 casts must succeed, those on the diagonal.
      EXPECT_EQ(casts[from][to], from == to);
    }
  }
}

TEST(ArrayShape, CastsReachTheArrayFaceButNeverAScalar)
{
  IntrusivePtr_t<ArrayUA_t<Byte_t>> bytes = New<ArrayUA_t<Byte_t>>();
  BaseDataType_t* value = bytes.get();
  // The static_cast gives the compiler's own address for the face, so the run-time cast is held to
  // that exact pointer and not merely to a non-null one.
  EXPECT_EQ(::travo::RuntimeCast<ArrayUA_Base_t*>(value), static_cast<ArrayUA_Base_t*>(bytes.get()));
  EXPECT_EQ(::travo::RuntimeCast<const BaseDataType_t*>(static_cast<const BaseDataType_t*>(value)), value);
  EXPECT_EQ(::travo::RuntimeCast<ArrayUA_t<Byte_t>*>(value), bytes.get());
  // A byte array accepts the content of a byte string in a copy, but it cannot be used as one
  // through a cast.
  EXPECT_EQ(::travo::RuntimeCast<const ByteString_t*>(static_cast<const BaseDataType_t*>(value)), nullptr);
  EXPECT_EQ(::travo::RuntimeCast<const Byte_t*>(static_cast<const BaseDataType_t*>(value)), nullptr);

  IntrusivePtr_t<Int32_t> scalar = NewNumber<Int32_t>(1);
  EXPECT_EQ(::travo::RuntimeCast<const ArrayUA_Base_t*>(static_cast<const BaseDataType_t*>(scalar.get())), nullptr);
  EXPECT_EQ(::travo::RuntimeCast<const ArrayUA_t<Int32_t>*>(static_cast<const BaseDataType_t*>(scalar.get())),
            nullptr);
}

// Count and dimensions are reachable from a variant without naming Int32_t, so code can check an
// array's shape before it decides which element class to cast to.
TEST(ArrayShape, TheArrayFaceReadsTheShapeWithoutTheElementClass)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({0, 1, 2, 3, 4, 5});
  SetDimensions(*array, {2, 3});
  IntrusivePtr_t<BaseDataType_t> variant = array;
  const ArrayUA_Base_t* face = ::travo::RuntimeCast<const ArrayUA_Base_t*>(
      static_cast<const BaseDataType_t*>(variant.get()));
  // Has to end the test on failure, because the lines below follow the pointer.
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->Count(), 6u);
  EXPECT_EQ(face->NumberOfDimensions(), 2u);
  EXPECT_EQ(DimensionsOf(*face), std::vector<int32_t>({2, 3}));
}

}  // namespace
