#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "runtime/status.h"
#include "tests/support/recording_codec.h"
#include "tests/support/test_memory.h"
#include "tests/support/trace_recorder.h"
#include "tests/support/vector_buffer.h"
#include "tests/support/failing_new.h"
#include "tests/types/identifiers/identifier_fixtures.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/string.h"

namespace {

using travo::Array_t;
using travo::BaseDataType_t;
using travo::DataValue_t;
using travo::IndexRange_t;
using travo::IntrusivePtr_t;
using travo::Status_t;
using namespace identifier_fixtures;

template <typename T, typename V>
IntrusivePtr_t<T> Number(V value)
{
  IntrusivePtr_t<T> number = Make<T>();
  *number = value;
  return number;
}

// A data value with every field set from one seed; -1 leaves a field absent.
struct Fields_t {
  int32_t status = -1;
  int64_t sourceTime = -1;
  int64_t serverTime = -1;
  int32_t sourcePico = -1;
  int32_t serverPico = -1;
};

IntrusivePtr_t<DataValue_t> Make(IntrusivePtr_t<BaseDataType_t> value, const Fields_t& f)
{
  IntrusivePtr_t<DataValue_t> dv = identifier_fixtures::Make<DataValue_t>();
  dv->Value() = value;
  if (f.status >= 0) dv->StatusCode() = Number<travo::StatusCode_t>(uint32_t(f.status));
  if (f.sourceTime >= 0) dv->SourceTimestamp() = Number<travo::DateTime_t>(f.sourceTime);
  if (f.serverTime >= 0) dv->ServerTimestamp() = Number<travo::DateTime_t>(f.serverTime);
  if (f.sourcePico >= 0) dv->SourcePicoseconds() = Number<travo::UInt16_t>(uint16_t(f.sourcePico));
  if (f.serverPico >= 0) dv->ServerPicoseconds() = Number<travo::UInt16_t>(uint16_t(f.serverPico));
  return dv;
}

Fields_t All(int32_t base)
{
  Fields_t f;
  f.status = base;
  f.sourceTime = base * 10;
  f.serverTime = base * 10 + 1;
  f.sourcePico = base + 2;
  f.serverPico = base + 3;
  return f;
}

IntrusivePtr_t<BaseDataType_t> Int32(int32_t v) { return Number<travo::Int32_t>(v); }

IntrusivePtr_t<BaseDataType_t> Bytes(const std::string& bytes)
{
  IntrusivePtr_t<travo::ByteString_t> value = identifier_fixtures::Make<travo::ByteString_t>();
  EXPECT_TRUE(value->CopyFrom(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size())).IsGood());
  return value;
}

void Range(Array_t<IndexRange_t>& ranges, uint32_t lower, uint32_t upper)
{
  ASSERT_TRUE(ranges.Initialise(1).IsGood());
  ranges[0] = IndexRange_t(lower, upper);
}

TEST(DataValue, NewDataValueHasNoFields)
{
  DataValue_t dv;
  const DataValue_t& c = dv;
  EXPECT_FALSE(c.Value().is_set());
  EXPECT_FALSE(c.StatusCode().is_set());
  EXPECT_FALSE(c.SourceTimestamp().is_set());
  EXPECT_FALSE(c.ServerTimestamp().is_set());
  EXPECT_FALSE(c.SourcePicoseconds().is_set());
  EXPECT_FALSE(c.ServerPicoseconds().is_set());
  uint16_t ns = 3;
  EXPECT_EQ(dv.TypeId(ns), 23u);
  EXPECT_EQ(ns, 0);
  EXPECT_FALSE(dv.IsArray());
  EXPECT_FALSE(dv.IsNumber());
}

TEST(DataValue, ConstAccessorsShareTheFieldObjects)
{
  IntrusivePtr_t<DataValue_t> dv = Make(Int32(4), All(1));
  const DataValue_t& c = *dv;
  EXPECT_EQ(c.Value().get(), dv->Value().get());
  EXPECT_EQ(c.StatusCode().get(), dv->StatusCode().get());
  EXPECT_EQ(c.ServerPicoseconds().get(), dv->ServerPicoseconds().get());
  IntrusivePtr_t<const travo::DateTime_t> held = c.SourceTimestamp();
  EXPECT_EQ(held->RefCount(), 2);
}

TEST(DataValue, ComparisonGoesFieldByField)
{
  Fields_t onlyPico = All(1);
  onlyPico.sourcePico = 99;
  Fields_t otherServerTime = All(1);
  otherServerTime.serverTime = 1234;
  Fields_t noStatus = All(1);
  noStatus.status = -1;
  struct Case {
    const char* name;
    IntrusivePtr_t<DataValue_t> left;
    IntrusivePtr_t<DataValue_t> right;
    bool equal;
    bool leftGreater;
    bool rightGreater;
  };
  const Case kCases[] = {
      {"two new ones", Make(nullptr, Fields_t()), Make(nullptr, Fields_t()), true, true, true},
      {"same fields", Make(Int32(5), All(1)), Make(Int32(5), All(1)), true, false, false},
      {"value vs none", Make(Int32(5), Fields_t()), Make(nullptr, Fields_t()), false, false, false},
      {"Int32 5 vs UInt32 5", Make(Int32(5), Fields_t()), Make(Number<travo::UInt32_t>(5u), Fields_t()), false,
       false, false},
      {"source picoseconds differ", Make(Int32(5), All(1)), Make(Int32(5), onlyPico), false, false, false},
      {"server timestamp differs", Make(Int32(5), All(1)), Make(Int32(5), otherServerTime), false, false, false},
      {"status absent on one side", Make(Int32(5), All(1)), Make(Int32(5), noStatus), false, false, false},
      {"every field greater", Make(Int32(6), All(2)), Make(Int32(5), All(1)), false, true, false},
      {"value equal, rest greater", Make(Int32(5), All(2)), Make(Int32(5), All(1)), false, false, false},
      {"no values, rest greater", Make(nullptr, All(2)), Make(nullptr, All(1)), false, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(*c.left == *c.right, c.equal);
    EXPECT_EQ(*c.right == *c.left, c.equal);
    EXPECT_EQ(*c.left > *c.right, c.leftGreater);
    EXPECT_EQ(*c.right > *c.left, c.rightGreater);
  }
  // A data value is never equal to a value of another class.
  EXPECT_FALSE(*Make(Int32(5), Fields_t()) == *Int32(5));
}

TEST(DataValueCopy, CopyIsDeepAndEqual)
{
  IntrusivePtr_t<DataValue_t> source = Make(MakeString("level"), All(3));
  IntrusivePtr_t<DataValue_t> target = Make(nullptr, Fields_t());
  ASSERT_TRUE(target->CopyFrom(*source).IsGood());
  EXPECT_TRUE(*target == *source);
  EXPECT_NE(target->Value().get(), source->Value().get());
  EXPECT_NE(target->StatusCode().get(), source->StatusCode().get());
  EXPECT_NE(target->SourceTimestamp().get(), source->SourceTimestamp().get());
  EXPECT_NE(target->ServerTimestamp().get(), source->ServerTimestamp().get());
  EXPECT_NE(target->SourcePicoseconds().get(), source->SourcePicoseconds().get());
  EXPECT_NE(target->ServerPicoseconds().get(), source->ServerPicoseconds().get());

  // Changing the copy's field objects leaves the source as it was.
  *target->StatusCode() = 0x80000000u;
  target->SourceTimestamp()->Value(77);
  SetText(*travo::RuntimeCast<travo::String_t*>(target->Value().get()), "other");
  EXPECT_TRUE(*source == *Make(MakeString("level"), All(3)));
}

TEST(DataValueCopy, AbsentSourceFieldsBecomeAbsent)
{
  Fields_t someFields;
  someFields.serverTime = 5;
  IntrusivePtr_t<DataValue_t> source = Make(nullptr, someFields);
  IntrusivePtr_t<DataValue_t> target = Make(Int32(1), All(1));
  ASSERT_TRUE(target->CopyFrom(*source).IsGood());
  EXPECT_FALSE(target->Value().is_set());
  EXPECT_FALSE(target->StatusCode().is_set());
  EXPECT_FALSE(target->SourceTimestamp().is_set());
  ASSERT_TRUE(target->ServerTimestamp().is_set());
  EXPECT_EQ(target->ServerTimestamp()->Value(), 5);
  EXPECT_FALSE(target->SourcePicoseconds().is_set());
  EXPECT_FALSE(target->ServerPicoseconds().is_set());
}

// The held value keeps its class: a data value of an Int32 variable takes Int32s only.
TEST(DataValueCopy, HeldValueKeepsItsClass)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<DataValue_t> target = Make(Int32(7), All(1));
  BaseDataType_t* heldValue = target->Value().get();
  travo::StatusCode_t* heldStatus = target->StatusCode().get();

  IntrusivePtr_t<DataValue_t> doubleSource = Make(Number<travo::Double_t>(2.5), All(2));
  EXPECT_EQ(target->CopyFrom(*doubleSource), travo::BadTypeMismatch);
  EXPECT_EQ(target->CopyFrom(static_cast<const BaseDataType_t&>(*doubleSource)), travo::BadTypeMismatch);
  EXPECT_EQ(target->Value().get(), heldValue);
  EXPECT_EQ(target->StatusCode().get(), heldStatus);
  EXPECT_TRUE(*target == *Make(Int32(7), All(1)));
  EXPECT_EQ(recorder.CountReports(travo::BadTypeMismatch), 2u);

  // Same class: the value is taken (into a new object).
  ASSERT_TRUE(target->CopyFrom(*Make(Int32(9), All(2))).IsGood());
  EXPECT_TRUE(*target == *Make(Int32(9), All(2)));
  EXPECT_NE(target->Value().get(), heldValue);

  // An empty data value takes whatever class the source holds.
  IntrusivePtr_t<DataValue_t> empty = Make(nullptr, Fields_t());
  ASSERT_TRUE(empty->CopyFrom(*doubleSource).IsGood());
  EXPECT_TRUE(*empty == *doubleSource);
}

TEST(DataValueCopy, SourceThatIsNoDataValueIsRefused)
{
  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<DataValue_t> target = Make(Int32(7), All(1));
  EXPECT_EQ(target->CopyFrom(*Int32(7)), travo::BadTypeMismatch);
  EXPECT_TRUE(*target == *Make(Int32(7), All(1)));
  EXPECT_EQ(recorder.CountReports(travo::BadTypeMismatch), 1u);
}

TEST(DataValueCopy, SourceMayBeItselfOrShareFieldObjects)
{
  IntrusivePtr_t<DataValue_t> value = Make(MakeString("self"), All(4));
  ASSERT_TRUE(value->CopyFrom(*value).IsGood());
  EXPECT_TRUE(*value == *Make(MakeString("self"), All(4)));

  // A source whose fields are this data value's own objects.
  IntrusivePtr_t<DataValue_t> target = Make(Int32(1), All(1));
  IntrusivePtr_t<DataValue_t> sharing = Make(Int32(2), Fields_t());
  sharing->StatusCode() = target->StatusCode();
  sharing->SourceTimestamp() = target->SourceTimestamp();
  ASSERT_TRUE(target->CopyFrom(*sharing).IsGood());
  EXPECT_TRUE(*target == *sharing);
  EXPECT_NE(target->StatusCode().get(), sharing->StatusCode().get());
}

// Whichever allocation fails, the data value is left exactly as it was.
TEST(DataValueCopy, FailureAtAnyFieldLeavesTheTargetUnchanged)
{
  IntrusivePtr_t<DataValue_t> source = Make(Int32(9), All(2));
  IntrusivePtr_t<DataValue_t> target = Make(Int32(1), All(1));
  IntrusivePtr_t<DataValue_t> before = Make(Int32(1), All(1));
  travo::StatusCode_t* heldStatus = target->StatusCode().get();
  uint32_t failures = 0;
  for (uint32_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    failing_new::FailingNew_t failing(n);
    Status_t status = target->CopyFrom(*source);
    if (!failing.Failed()) {
      ASSERT_TRUE(status.IsGood());
      break;
    }
    ++failures;
    EXPECT_EQ(status, travo::BadOutOfMemory);
    EXPECT_TRUE(*target == *before);
    EXPECT_EQ(target->StatusCode().get(), heldStatus);
  }
  EXPECT_EQ(failures, 6u);  // the value and the five other fields
  EXPECT_TRUE(*target == *source);
}

TEST(DataValueCopy, CopyToReplacesTheDestinationOnlyOnSuccess)
{
  IntrusivePtr_t<DataValue_t> source = Make(MakeString("abc"), All(1));
  IntrusivePtr_t<BaseDataType_t> destination = Int32(3);
  BaseDataType_t* held = destination.get();
  {
    travo_test::RefusingMemory_t refusing;  // the string's bytes cannot be had
    EXPECT_EQ(source->CopyTo(destination), travo::BadOutOfMemory);
  }
  EXPECT_EQ(destination.get(), held);
  ASSERT_TRUE(source->CopyTo(destination).IsGood());
  EXPECT_TRUE(*destination == *source);
  EXPECT_NE(travo::RuntimeCast<const DataValue_t*>(destination.get()), nullptr);
}

TEST(DataValueSubset, ReadingAPartAppliesTheRangeToTheValueOnly)
{
  IntrusivePtr_t<DataValue_t> source = Make(MakeString("abcdef"), All(2));
  Array_t<IndexRange_t> ranges;
  Range(ranges, 2, 10);
  IntrusivePtr_t<BaseDataType_t> destination;
  ASSERT_TRUE(source->WriteSubsetTo(ranges, destination).IsGood());
  const DataValue_t* part = travo::RuntimeCast<const DataValue_t*>(destination.get());
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(*part == *Make(MakeString("cdef"), All(2)));
  EXPECT_NE(part->StatusCode().get(), source->StatusCode().get());

  // Without a range: a full copy.
  Array_t<IndexRange_t> none;
  ASSERT_TRUE(source->WriteSubsetTo(none, destination).IsGood());
  EXPECT_TRUE(*destination == *source);

  // Without a value: no value, the same status and timestamps.
  IntrusivePtr_t<DataValue_t> noValue = Make(nullptr, All(5));
  ASSERT_TRUE(noValue->WriteSubsetTo(ranges, destination).IsGood());
  EXPECT_TRUE(*destination == *noValue);
}

TEST(DataValueSubset, ReadingAPartOfAnArrayValue)
{
  IntrusivePtr_t<travo::ArrayUA_t<travo::Int32_t>> array = identifier_fixtures::Make<travo::ArrayUA_t<travo::Int32_t>>();
  ASSERT_TRUE(array->Initialise(4).IsGood());
  for (uint32_t i = 0; i < 4; ++i) (*array)[i] = Number<travo::Int32_t>(int32_t(10 + i));
  IntrusivePtr_t<DataValue_t> source = Make(array, All(1));
  Array_t<IndexRange_t> ranges;
  Range(ranges, 1, 2);
  IntrusivePtr_t<BaseDataType_t> destination;
  ASSERT_TRUE(source->WriteSubsetTo(ranges, destination).IsGood());
  const DataValue_t* part = travo::RuntimeCast<const DataValue_t*>(destination.get());
  ASSERT_NE(part, nullptr);
  const auto* values = travo::RuntimeCast<const travo::ArrayUA_t<travo::Int32_t>*>(part->Value().get());
  ASSERT_NE(values, nullptr);
  ASSERT_EQ(values->Count(), 2u);
  EXPECT_EQ((*values)[0]->Value(), 11);
  EXPECT_EQ((*values)[1]->Value(), 12);
}

TEST(DataValueSubset, ValueErrorsArePassedOnAndTheDestinationKept)
{
  IntrusivePtr_t<DataValue_t> source = Make(MakeString("abcdef"), All(2));
  IntrusivePtr_t<BaseDataType_t> destination = Int32(1);
  BaseDataType_t* held = destination.get();
  struct Case {
    uint32_t lower, upper;
    uint32_t expected;
  };
  const Case kCases[] = {{6, 7, travo::BadIndexRangeNoData}, {3, 1, travo::BadIndexRangeInvalid}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lower);
    Array_t<IndexRange_t> ranges;
    Range(ranges, c.lower, c.upper);
    EXPECT_EQ(source->WriteSubsetTo(ranges, destination), c.expected);
    EXPECT_EQ(destination.get(), held);
  }
}

TEST(DataValueSubset, WritingAPartIntoTheHeldValue)
{
  IntrusivePtr_t<DataValue_t> target = Make(MakeString("abcdef"), All(1));
  Array_t<IndexRange_t> ranges;
  Range(ranges, 1, 2);
  ASSERT_TRUE(target->WriteSubsetFrom(ranges, *Make(MakeString("XY"), All(2))).IsGood());
  EXPECT_TRUE(*target == *Make(MakeString("aXYdef"), All(2)));

  // A source without value removes the value and brings its status and timestamps.
  Fields_t statusOnly;
  statusOnly.status = 3;
  ASSERT_TRUE(target->WriteSubsetFrom(ranges, *Make(nullptr, statusOnly)).IsGood());
  EXPECT_TRUE(*target == *Make(nullptr, statusOnly));
}

TEST(DataValueSubset, WritingAPartWithoutRangeIsACopy)
{
  IntrusivePtr_t<DataValue_t> target = Make(MakeString("abcdef"), All(1));
  Array_t<IndexRange_t> none;
  ASSERT_TRUE(target->WriteSubsetFrom(none, *Make(MakeString("new"), All(3))).IsGood());
  EXPECT_TRUE(*target == *Make(MakeString("new"), All(3)));
}

// All or nothing: a failing ranged write leaves value, status and timestamps as they were.
TEST(DataValueSubset, FailedWriteLeavesTheDataValueUnchanged)
{
  travo_test::TraceRecorder_t recorder;
  struct Case {
    const char* name;
    std::function<IntrusivePtr_t<DataValue_t>()> target;
    IntrusivePtr_t<BaseDataType_t> source;
    uint32_t lower, upper;
    uint32_t expected;
  };
  const Case kCases[] = {
      {"no value to write into", [] { return Make(nullptr, All(1)); }, Make(MakeString("XY"), All(2)), 0, 1,
       travo::BadIndexRangeNoData},
      {"neither has a value", [] { return Make(nullptr, All(1)); }, Make(nullptr, All(2)), 0, 1,
       travo::BadIndexRangeNoData},
      {"range past the end", [] { return Make(MakeString("abc"), All(1)); }, Make(MakeString("XY"), All(2)), 5, 6,
       travo::BadIndexRangeNoData},
      {"source too short", [] { return Make(MakeString("abcdef"), All(1)); }, Make(MakeString("X"), All(2)), 1, 3,
       travo::BadIndexRangeNoData},
      {"inverted range", [] { return Make(MakeString("abcdef"), All(1)); }, Make(MakeString("XY"), All(2)), 3, 1,
       travo::BadIndexRangeInvalid},
      {"value of another class", [] { return Make(MakeString("abcdef"), All(1)); },
       Make(Bytes("XY"), All(2)), 0, 1, travo::BadTypeMismatch},
      {"source is no data value", [] { return Make(MakeString("abcdef"), All(1)); }, MakeString("XY"), 0, 1,
       travo::BadTypeMismatch},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    IntrusivePtr_t<DataValue_t> target = c.target();
    IntrusivePtr_t<DataValue_t> before = c.target();
    BaseDataType_t* heldValue = target->Value().get();
    Array_t<IndexRange_t> ranges;
    Range(ranges, c.lower, c.upper);
    EXPECT_EQ(target->WriteSubsetFrom(ranges, *c.source), c.expected);
    EXPECT_TRUE(*target == *before);
    EXPECT_EQ(target->Value().get(), heldValue);
  }
}

TEST(DataValueSubset, FailureAtAnyFieldOfARangedWriteLeavesItUnchanged)
{
  IntrusivePtr_t<DataValue_t> target = Make(MakeString("abcdef"), All(1));
  IntrusivePtr_t<DataValue_t> source = Make(MakeString("XY"), All(2));
  Array_t<IndexRange_t> ranges;
  Range(ranges, 1, 2);
  uint32_t failures = 0;
  for (uint32_t n = 1;; ++n) {
    SCOPED_TRACE(n);
    failing_new::FailingNew_t failing(n);
    Status_t status = target->WriteSubsetFrom(ranges, *source);
    if (!failing.Failed()) {
      ASSERT_TRUE(status.IsGood());
      break;
    }
    ++failures;
    EXPECT_EQ(status, travo::BadOutOfMemory);
    EXPECT_TRUE(*target == *Make(MakeString("abcdef"), All(1)));
  }
  EXPECT_GE(failures, 6u);
  EXPECT_TRUE(*target == *Make(MakeString("aXYdef"), All(2)));
}

TEST(DataValueCoding, HandsItselfToTheCodec)
{
  travo_test::RecordingCodec_t codec;
  travo_test::VectorBuffer_t buffer;
  DataValue_t dv;
  EXPECT_EQ(dv.Encode(codec, buffer), travo::BadNotImplemented);
  EXPECT_EQ(DataValue_t::Decode(buffer, codec, dv), travo::BadNotImplemented);
  EXPECT_EQ(codec.calls, (std::vector<std::string>{"Encode(DataValue)", "Decode(DataValue)"}));
}

}  // namespace
