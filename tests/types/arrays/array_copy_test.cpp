/*
 * Exercises copying of array values in three ways: CopyFrom between arrays of one element class,
 * CopyTo into a value holder, and CopyFrom of a value whose class is only found at run time. The
 * fixture helpers build source and target, the copy is made, and the result is read back as plain
 * vectors, while pointer comparisons prove that nothing is shared. Failure cases put a
 * TraceRecorder_t in place before the call, so that the reports can be counted along with the
 * status. Elements and dimensions are checked separately, because a copy may replace the first and
 * leave the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "array_fixtures.h"
#include "test_structure.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "types/browse_continuation_point.h"
#include "types/duration.h"

namespace {

using namespace travo;
using arrays_test::DimensionsOf;
using arrays_test::Int32Array;
using arrays_test::kMissing;
using arrays_test::New;
using arrays_test::NewBytes;
using arrays_test::NewNumber;
using arrays_test::NewText;
using arrays_test::NumbersOf;
using arrays_test::SetDimensions;
using arrays_test::TestStructure_t;
using arrays_test::TextArray;
using arrays_test::TextsOf;
using arrays_test::ValuesOf;

TEST(ArrayCopy, CopiesEveryElementIntoObjectsOfItsOwn)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> source = Int32Array({1, 2, 3});
  ArrayUA_t<Int32_t> target;
  ASSERT_TRUE(target.CopyFrom(*source).IsGood());
  EXPECT_EQ(ValuesOf(target), std::vector<int32_t>({1, 2, 3}));
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_NE(target[i].get(), (*source)[i].get());
    // A count of 1 means the target's holder is the only one on the new element; a reference left
    // over from making the copy would show as 2.
    EXPECT_EQ(target[i]->RefCount(), 1);
  }
  // The copy replaces what the target held.
  IntrusivePtr_t<ArrayUA_t<Int32_t>> shorter = Int32Array({9});
  ASSERT_TRUE(target.CopyFrom(*shorter).IsGood());
  EXPECT_EQ(ValuesOf(target), std::vector<int32_t>({9}));

  // An empty source has nothing to copy, yet it must succeed and bring the target from one element
  // down to none.
  ArrayUA_t<Int32_t> empty;
  ASSERT_TRUE(target.CopyFrom(empty).IsGood());
  EXPECT_EQ(target.Count(), 0u);
}

TEST(ArrayCopy, DimensionsAreCopiedIntoADimensionsArrayOfItsOwn)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> source = Int32Array({0, 1, 2, 3, 4, 5});
  SetDimensions(*source, {2, 3});
  ArrayUA_t<Int32_t> target;
  ASSERT_TRUE(target.CopyFrom(*source).IsGood());
  EXPECT_EQ(DimensionsOf(target), std::vector<int32_t>({2, 3}));
  // The pointers must differ before the next step means anything: the source's lengths are then
  // changed in place from 2, 3 to 6, 1, which a shared dimensions array would show in the target.
  ASSERT_NE(target.ArrayDimensions().get(), source->ArrayDimensions().get());
  (*source->ArrayDimensions())[0]->Value(6);
  (*source->ArrayDimensions())[1]->Value(1);
  EXPECT_EQ(DimensionsOf(target), std::vector<int32_t>({2, 3}));
}

// An unset holder and an empty dimensions array both count as no dimensions, so neither overwrites
// the target's. The kept {2, 3} then describes six elements while the target holds two: the copy
// does not bring count and dimensions into line.
TEST(ArrayCopy, ASourceWithoutDimensionsKeepsTheTargetsDimensions)
{
  struct Case_t {
    const char* name;
    bool emptyDimensionsArray;
  };
  const Case_t kCases[] = {{"no dimensions", false}, {"a dimensions array without entries", true}};
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<ArrayUA_t<Int32_t>> source = Int32Array({1, 2});
    if (c.emptyDimensionsArray) source->ArrayDimensions() = Int32Array({});
    ArrayUA_t<Int32_t> target;
    SetDimensions(target, {2, 3});
    ASSERT_TRUE(target.CopyFrom(*source).IsGood());
    EXPECT_EQ(DimensionsOf(target), std::vector<int32_t>({2, 3}));
  }
}

// The declared element class is only a base of what the holders contain here, so each copy has to
// be made by the element's run-time class.
TEST(ArrayCopy, ElementsOfDerivedClassesKeepTheirClass)
{
  ArrayUA_t<BaseDataType_t> variants;
  ASSERT_TRUE(variants.Initialise(3).IsGood());
  variants[0] = NewNumber<Int32_t>(5);
  variants[1] = NewText<String_t>("text");
  // An array is itself a value, so a variant array can hold one, and the copy has to go down into
  // it.
  IntrusivePtr_t<ArrayUA_t<Double_t>> nested = New<ArrayUA_t<Double_t>>();
  ASSERT_TRUE(nested->Initialise(1).IsGood());
  (*nested)[0] = NewNumber<Double_t>(2.5);
  variants[2] = nested;

  ArrayUA_t<BaseDataType_t> copy;
  ASSERT_TRUE(copy.CopyFrom(variants).IsGood());
  ASSERT_EQ(copy.Count(), 3u);
  EXPECT_NE(::travo::RuntimeCast<Int32_t*>(copy[0].get()), nullptr);
  EXPECT_NE(::travo::RuntimeCast<String_t*>(copy[1].get()), nullptr);
  EXPECT_NE(::travo::RuntimeCast<ArrayUA_t<Double_t>*>(copy[2].get()), nullptr);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_NE(copy[i].get(), variants[i].get());
    EXPECT_TRUE(*copy[i] == *variants[i]);
  }

  ArrayUA_t<Structure_t> structures;
  ASSERT_TRUE(structures.Initialise(1).IsGood());
  IntrusivePtr_t<TestStructure_t> structure = New<TestStructure_t>();
  // The cast further down would also pass for a new structure whose field was never copied; the 42
  // shows that the content came along.
  structure->Field().Value(42);
  structures[0] = structure;
  ArrayUA_t<Structure_t> structureCopy;
  ASSERT_TRUE(structureCopy.CopyFrom(structures).IsGood());
  TestStructure_t* copied = ::travo::RuntimeCast<TestStructure_t*>(structureCopy[0].get());
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, structure.get());
  EXPECT_EQ(copied->Field().Value(), 42);

  ArrayUA_t<Double_t> durations;
  ASSERT_TRUE(durations.Initialise(1).IsGood());
  // Duration_t fits into an array of Double_t, but its copy must not come out as a plain Double_t.
  durations[0] = New<Duration_t>();
  ArrayUA_t<Double_t> durationCopy;
  ASSERT_TRUE(durationCopy.CopyFrom(durations).IsGood());
  EXPECT_NE(::travo::RuntimeCast<Duration_t*>(durationCopy[0].get()), nullptr);
}

// A failed copy is not rolled back. With the holder at index 2 empty, the target has the source's
// count of five, elements 0 and 1 are copied, and 2 to 4 stay empty although the source does hold
// 3 and 4.
TEST(ArrayCopy, AMissingSourceElementStopsTheCopyThere)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> source = Int32Array({1, 2, 3, 4, 5});
  (*source)[2].reset();
  travo_test::TraceRecorder_t recorder;
  ArrayUA_t<Int32_t> target;
  SetDimensions(target, {7});
  EXPECT_EQ(target.CopyFrom(*source).Value(), BadUnexpectedError);
  EXPECT_EQ(recorder.CountReports(BadUnexpectedError), 1u);
  EXPECT_EQ(ValuesOf(target), std::vector<int32_t>({1, 2, kMissing, kMissing, kMissing}));
  EXPECT_EQ(DimensionsOf(target), std::vector<int32_t>({7}));
}

TEST(ArrayCopy, AnElementBlockRefusedByTheMemoryHooksIsReportedOnce)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> source = Int32Array({1, 2});
  ArrayUA_t<Int32_t> target;
  SetDimensions(target, {3});
  travo_test::TraceRecorder_t recorder;
  {
    // Refusal lasts for this scope only. The arrays are built before it and compared after it, so
    // the copy alone meets the refusing hooks.
    travo_test::RefusingMemory_t refusing;
    EXPECT_EQ(target.CopyFrom(*source).Value(), BadOutOfMemory);
  }
  EXPECT_EQ(recorder.CountReports(BadOutOfMemory), 1u);
  EXPECT_EQ(target.Count(), 0u);
  // The dimensions stay {3} with a count of 0, so after a failure the two need not agree.
  EXPECT_EQ(DimensionsOf(target), std::vector<int32_t>({3}));
}

// Resizing the target first would drop the very elements that are still to be read. The unchanged
// address of element 0 shows that the elements were not even replaced by equal ones.
TEST(ArrayCopy, CopyingAnArrayOntoItselfChangesNothing)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Int32Array({1, 2});
  Int32_t* first = (*array)[0].get();
  ASSERT_TRUE(array->CopyFrom(*array).IsGood());
  EXPECT_EQ(ValuesOf(*array), std::vector<int32_t>({1, 2}));
  EXPECT_EQ((*array)[0].get(), first);
}

// CopyTo creates the new array itself and puts it into a holder of the value root, so a run-time
// cast is needed to reach the elements again.
TEST(ArrayClone, MakesACompleteCopyWithItsOwnDimensions)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> source = Int32Array({0, 1, 2, 3});
  SetDimensions(*source, {2, 2});
  IntrusivePtr_t<BaseDataType_t> destination;
  ASSERT_TRUE(source->CopyTo(destination).IsGood());
  ArrayUA_t<Int32_t>* clone = ::travo::RuntimeCast<ArrayUA_t<Int32_t>*>(destination.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, source.get());
  EXPECT_EQ(ValuesOf(*clone), std::vector<int32_t>({0, 1, 2, 3}));
  EXPECT_EQ(DimensionsOf(*clone), std::vector<int32_t>({2, 2}));
  EXPECT_NE(clone->ArrayDimensions().get(), source->ArrayDimensions().get());
  EXPECT_EQ(destination->RefCount(), 1);

  // An empty array still clones into its own class, and absent dimensions stay absent instead of
  // turning into an empty dimensions array.
  IntrusivePtr_t<BaseDataType_t> emptyClone;
  ArrayUA_t<String_t> empty;
  ASSERT_TRUE(empty.CopyTo(emptyClone).IsGood());
  ArrayUA_t<String_t>* emptyStrings = ::travo::RuntimeCast<ArrayUA_t<String_t>*>(emptyClone.get());
  ASSERT_NE(emptyStrings, nullptr);
  EXPECT_EQ(emptyStrings->Count(), 0u);
  EXPECT_FALSE(emptyStrings->ArrayDimensions().is_set());
}

// CopyFrom leaves the part it managed before a gap, whereas CopyTo changes the destination only
// when the whole clone has succeeded.
TEST(ArrayClone, AFailedCloneLeavesTheDestinationAsItWas)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> source = Int32Array({1, 2, 3, 4, 5});
  (*source)[2].reset();
  // This second holder keeps the old value alive, so the address compared at the end cannot belong
  // to a new object in the same place.
  IntrusivePtr_t<BaseDataType_t> previous = NewNumber<Int32_t>(7);
  IntrusivePtr_t<BaseDataType_t> destination = previous;
  EXPECT_EQ(source->CopyTo(destination).Value(), BadUnexpectedError);
  EXPECT_EQ(destination.get(), previous.get());
}

TEST(ArrayClone, ADestinationHoldingTheSourceGetsTheCopy)
{
  IntrusivePtr_t<BaseDataType_t> holder = Int32Array({4, 5});
  // Only compared after the copy, never followed: the holder had the sole reference, so assigning
  // the clone to it lets the source array go.
  const BaseDataType_t* original = holder.get();
  ASSERT_TRUE(holder->CopyTo(holder).IsGood());
  EXPECT_NE(holder.get(), original);
  ArrayUA_t<Int32_t>* copy = ::travo::RuntimeCast<ArrayUA_t<Int32_t>*>(holder.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ValuesOf(*copy), std::vector<int32_t>({4, 5}));
}

// Each byte becomes one element, and 0xFF reads as 255, not -1; the leading 0x00 is copied like
// the others and does not end the data. The target starts with four elements and dimensions {4},
// so results of three and of none show the elements replaced and the dimensions kept.
TEST(ArrayCopy, AByteArrayTakesTheBytesOfAByteString)
{
  struct Case_t {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<int64_t> expected;
  };
  const Case_t kCases[] = {
      {"three bytes", {0x00, 0x7F, 0xFF}, {0, 127, 255}},
      {"no bytes", {}, {}},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<ArrayUA_t<Byte_t>> target = arrays_test::NumberArray<Byte_t>({9, 9, 9, 9});
    SetDimensions(*target, {4});
    IntrusivePtr_t<ByteString_t> source = NewBytes(c.bytes);
    // Binding to the value root selects the CopyFrom that takes any value and has to find the
    // source's class at run time.
    const BaseDataType_t& asValue = *source;
    ASSERT_TRUE(target->CopyFrom(asValue).IsGood());
    EXPECT_EQ(NumbersOf(*target), c.expected);
    EXPECT_EQ(DimensionsOf(*target), std::vector<int32_t>({4}));
  }
}

// Pairs targets with sources that look close but differ in class: a concrete structure array for a
// structure array, or an Int32 array for a variant array. The byte array from a byte array is the
// one row that must succeed.
TEST(ArrayCopy, TheCopyFromAnyValueRefusesEveryOtherClass)
{
  IntrusivePtr_t<ArrayUA_t<ByteString_t>> byteStrings = TextArray<ByteString_t>({"ab"});
  IntrusivePtr_t<ArrayUA_t<Byte_t>> bytes = arrays_test::NumberArray<Byte_t>({1, 2});
  IntrusivePtr_t<ArrayUA_t<UInt32_t>> uint32s = arrays_test::NumberArray<UInt32_t>({1});
  IntrusivePtr_t<ArrayUA_t<Int32_t>> int32s = Int32Array({1});
  IntrusivePtr_t<String_t> text = NewText<String_t>("ab");
  IntrusivePtr_t<ByteString_t> byteString = arrays_test::NewByteString("ab");
  ArrayUA_t<TestStructure_t> concreteStructures;
  IntrusivePtr_t<BrowseContinuationPoint_t> point = New<BrowseContinuationPoint_t>();

  struct Case_t {
    const char* name;
    IntrusivePtr_t<ArrayUA_Base_t> target;
    // A reference, so the source objects are declared before the table and outlive it.
    const BaseDataType_t& source;
    uint32_t expected;
  };
  const Case_t kCases[] = {
      // TypeId 15 promises a byte string, but an array of them is none.
      {"byte array from byte string array", arrays_test::NumberArray<Byte_t>({7}), *byteStrings, BadInternalError},
      {"byte array from a string", arrays_test::NumberArray<Byte_t>({7}), *text, BadTypeMismatch},
      {"byte array from a byte array", arrays_test::NumberArray<Byte_t>({7}), *bytes, Good},
      // A byte string subclass with a TypeId of its own is no byte string here.
      {"byte array from a continuation point", arrays_test::NumberArray<Byte_t>({7}), *point, BadTypeMismatch},
      {"string array from a byte string", TextArray<String_t>({"x"}), *byteString, BadTypeMismatch},
      {"Int32 array from UInt32 array", Int32Array({7}), *uint32s, BadTypeMismatch},
      {"structure array from a concrete structure array", New<ArrayUA_t<Structure_t>>(), concreteStructures,
       BadTypeMismatch},
      {"variant array from Int32 array", New<ArrayUA_t<BaseDataType_t>>(), *int32s, BadTypeMismatch},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.name);
    // The snapshot is taken before the recorder starts, so only reports made after that point are
    // counted.
    IntrusivePtr_t<BaseDataType_t> before;
    ASSERT_TRUE(c.target->CopyTo(before).IsGood());
    travo_test::TraceRecorder_t recorder;
    Status_t status = c.target->CopyFrom(c.source);
    EXPECT_EQ(status.Value(), c.expected);
    // The checks below hold for refusals only; in the good row the target has by now changed from
    // {7} to {1, 2}.
    if (c.expected == Good) continue;
    EXPECT_EQ(recorder.CountReports(c.expected), 1u);
    EXPECT_TRUE(*c.target == *before);  // untouched
  }
}

// Calls the byte string entry point without the class check in CopyFrom, which answers
// BadTypeMismatch for the same pairing. Here the string array itself declines with
// BadNotImplemented, and must do so before it touches its element or its dimensions.
TEST(ArrayCopy, OnlyAByteArrayTakesAByteStringDirectly)
{
  IntrusivePtr_t<ArrayUA_t<String_t>> strings = TextArray<String_t>({"keep"});
  SetDimensions(*strings, {1});
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(strings->CopyFromByteString(*arrays_test::NewByteString("ab")).Value(), BadNotImplemented);
  EXPECT_EQ(recorder.CountReports(BadNotImplemented), 1u);
  EXPECT_EQ(TextsOf(*strings), std::vector<std::string>({"keep"}));
  EXPECT_EQ(DimensionsOf(*strings), std::vector<int32_t>({1}));
}

}  // namespace
