/*
 * Checks the filter that decides whether a monitored value has changed enough to be reported.
 * PassesFilter takes the new data value, the last one and a range, and combines a trigger (which
 * parts are compared) with a deadband (how far numbers must move). The helpers build short-lived
 * data values from a Sample_t, so that each row of the large table states only what matters to it.
 * Other tests cover the wire form, the difference between CopyFrom and assignment, ordering, and
 * values that the deadband cannot measure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

#include "tests/support/trace_recorder.h"
#include "tests/types/structures/structure_samples.h"
#include "types/data_change_filter.h"

using namespace travo;
using namespace structures_test;

namespace {

// A sample: a value of one class, an optional status and source timestamp.
struct Sample_t {
  // Left null, it gives a data value without a value, which is how the table makes its samples
  // with one side missing.
  IntrusivePtr_t<BaseDataType_t> value;
  // A status of 0 and no status at all are different cases for the filter, hence the flag beside
  // the number.
  bool hasStatus = true;
  uint32_t status = 0;
  bool hasTime = false;
  int64_t time = 0;
};

// The parameter type depends on N, so N cannot be deduced and callers have to name it, as in
// Scalar<Int32_t>(5).
template <typename N>
IntrusivePtr_t<BaseDataType_t> Scalar(typename N::NumberType_t number)
{
  return IntrusivePtr_t<BaseDataType_t>(NewNumber<N>(number));
}

template <typename N>
IntrusivePtr_t<BaseDataType_t> Array(std::initializer_list<typename N::NumberType_t> numbers)
{
  IntrusivePtr_t<ArrayUA_t<N>> array = New<ArrayUA_t<N>>();
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(array->Initialise(int32_t(numbers.size())).IsGood());
  uint32_t i = 0;
  // Each element is an object of its own; Initialise only sets up the slots. An empty list runs no
  // iteration and gives an array of count 0.
  for (typename N::NumberType_t number : numbers) (*array)[i++] = NewNumber<N>(number);
  return IntrusivePtr_t<BaseDataType_t>(array);
}

Sample_t S(IntrusivePtr_t<BaseDataType_t> value, uint32_t status = 0)
{
  Sample_t sample;
  sample.value = value;
  sample.status = status;
  return sample;
}

Sample_t NoStatus(IntrusivePtr_t<BaseDataType_t> value)
{
  Sample_t sample = S(value);
  sample.hasStatus = false;
  return sample;
}

Sample_t At(IntrusivePtr_t<BaseDataType_t> value, int64_t time)
{
  Sample_t sample = S(value);
  sample.hasTime = true;
  sample.time = time;
  return sample;
}

// Makes a new data value per call, but the value inside is shared with the sample, not copied.
IntrusivePtr_t<DataValue_t> ToDataValue(const Sample_t& sample)
{
  IntrusivePtr_t<DataValue_t> dataValue = New<DataValue_t>();
  dataValue->Value() = sample.value;
  if (sample.hasStatus) dataValue->StatusCode() = NewStatus(sample.status);
  if (sample.hasTime) {
    // The timestamp member is a pointer, so its object has to exist before the time is assigned
    // through it.
    dataValue->SourceTimestamp() = New<DateTime_t>();
    *dataValue->SourceTimestamp() = sample.time;
  }
  return dataValue;
}

// Does not check its arguments, so tests can build filters with triggers and deadband types
// outside the known ones.
DataChangeFilter_t Filter(int32_t trigger, uint32_t deadbandType, double deadbandValue)
{
  DataChangeFilter_t filter;
  filter.Trigger() = trigger;
  filter.DeadbandType() = deadbandType;
  filter.DeadbandValue() = deadbandValue;
  return filter;
}

const int32_t kStatus = DataChangeFilter_t::kTriggerStatus;
const int32_t kStatusValue = DataChangeFilter_t::kTriggerStatusValue;
const int32_t kStatusValueTimestamp = DataChangeFilter_t::kTriggerStatusValueTimestamp;
const uint32_t kNone = DataChangeFilter_t::kDeadbandNone;
const uint32_t kAbsolute = DataChangeFilter_t::kDeadbandAbsolute;
const uint32_t kPercent = DataChangeFilter_t::kDeadbandPercent;

}  // namespace

TEST(DataChangeFilterTest, DefaultsAndWireForm)
{
  DataChangeFilter_t filter;
  EXPECT_EQ(filter.Trigger(), 1);
  EXPECT_EQ(filter.DeadbandType().Value(), 0u);
  EXPECT_EQ(filter.DeadbandValue().Value(), 0.0);
  // Four bytes of trigger, four of deadband type and eight for the Double deadband value.
  EXPECT_EQ(Hex(Body(filter)), "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

// The trigger is taken from the wire unchecked; an unknown one acts as StatusValue.
TEST(DataChangeFilterTest, DecodedTriggerIsNotChecked)
{
  DataChangeFilter_t filter;
  ASSERT_TRUE(DecodeFrom(FromHex("07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"), filter).IsGood());
  EXPECT_EQ(filter.Trigger(), 7);
  Range_t range;
  EXPECT_TRUE(filter.PassesFilter(*ToDataValue(S(Scalar<Int32_t>(5))), *ToDataValue(S(Scalar<Int32_t>(6))), range));
  EXPECT_FALSE(filter.PassesFilter(*ToDataValue(S(Scalar<Int32_t>(5))), *ToDataValue(S(Scalar<Int32_t>(5))), range));
}

TEST(DataChangeFilterTest, TypedCopyRefusesAnUnknownTriggerBeforeCopyingAnything)
{
  struct Case {
    int32_t trigger;
    uint32_t expected;
  };
  // Triggers 0 to 2 are accepted; 3 and -1 lie just outside at either end.
  const Case kCases[] = {{0, Good}, {2, Good}, {3, BadOutOfRange}, {-1, BadOutOfRange}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.trigger);
    travo_test::TraceRecorder_t recorder;
    DataChangeFilter_t source = Filter(c.trigger, kAbsolute, 2.5);
    // Differs from the source in type and value, so a partial copy would show in the checks after
    // a refusal.
    DataChangeFilter_t target = Filter(1, kPercent, 9.0);
    EXPECT_EQ(target.CopyFrom(source).Value(), c.expected);
    if (c.expected == Good) {
      EXPECT_TRUE(target == source);
    } else {
      EXPECT_EQ(target.Trigger(), 1);
      EXPECT_EQ(target.DeadbandType().Value(), kPercent);
      EXPECT_EQ(target.DeadbandValue().Value(), 9.0);
      // The refusal is told through the status alone, and no error report is traced.
      EXPECT_EQ(recorder.Reports().size(), 0u);
    }
  }
}

// The monitored items take over the client's filter whole, without the copy's check.
TEST(DataChangeFilterTest, AssignmentTakesEveryFieldUnchecked)
{
  // Trigger 5 is one that CopyFrom would refuse.
  DataChangeFilter_t source = Filter(5, kAbsolute, 1.5);
  DataChangeFilter_t target;
  target = source;
  EXPECT_EQ(target.Trigger(), 5);
  EXPECT_EQ(target.DeadbandType().Value(), kAbsolute);
  EXPECT_EQ(target.DeadbandValue().Value(), 1.5);
}

TEST(DataChangeFilterTest, ComparesTheTriggerAsSigned)
{
  EXPECT_TRUE(Filter(2, 2, 2.0) > Filter(1, 1, 1.0));
  // Read as unsigned, -1 would be the largest trigger and this would be true.
  EXPECT_FALSE(Filter(-1, 2, 2.0) > Filter(1, 1, 1.0));
  // The deadband types are equal, which is enough to deny greater: all three fields have to exceed
  // their counterparts.
  EXPECT_FALSE(Filter(2, 1, 2.0) > Filter(1, 1, 1.0));
  EXPECT_TRUE(Filter(1, 1, 1.0) == Filter(1, 1, 1.0));
  EXPECT_FALSE(Filter(0, 1, 1.0) == Filter(1, 1, 1.0));
}

// The new value is the first argument and the order matters: info bits gained by the status are a
// change, info bits lost are not. A missing value or another value type passes even under the
// status trigger, which otherwise ignores the values. Timestamps count only under their own
// trigger and without a deadband.
TEST(DataChangeFilterTest, PassesFilter)
{
  struct Case {
    const char* name;
    DataChangeFilter_t filter;
    Sample_t next, last;
    bool expected;
    // The default lets rows without a percent deadband leave the range out of their initialiser.
    Range_t range = Range_t();  // read under a percent deadband only
  };
  Sample_t noValue;
  // A change has to exceed the deadband, so an equal one does not pass. Absolute 1.0: 10 to 11 is
  // held back, 10 to 11.5 and 10 to 8.9 pass. Percent 10 of a range 0 to 200 is a limit of 20: a
  // change of 20 is held back, 20.5 passes. Arrays go element by element: {1, 5} against {1, 2}
  // passes because 3 exceeds 1, while {1, 2.5} against {1.5, 2} differs by 0.5 twice and does not.
  const Case kCases[] = {
      {"no value on the new side", Filter(kStatus, kNone, 0), noValue, S(Scalar<Int32_t>(1)), true},
      {"no value on the last side", Filter(kStatus, kNone, 0), S(Scalar<Int32_t>(1)), noValue, true},
      {"another type comes before the trigger", Filter(kStatus, kNone, 0), S(Scalar<Int32_t>(5)),
       S(Scalar<Double_t>(5)), true},
      {"scalar against array", Filter(kStatusValue, kAbsolute, 100), S(Scalar<Double_t>(1)),
       S(Array<Double_t>({1})), true},
      {"status trigger ignores the value", Filter(kStatus, kNone, 0), S(Scalar<Int32_t>(5)), S(Scalar<Int32_t>(6)),
       false},
      {"status trigger sees a new status", Filter(kStatus, kNone, 0), S(Scalar<Int32_t>(5), 0x80000000u),
       S(Scalar<Int32_t>(6), 0), true},
      {"status on one side only", Filter(kStatus, kNone, 0), NoStatus(Scalar<Int32_t>(5)), S(Scalar<Int32_t>(5)),
       true},
      {"new status lost the info bits of the last", Filter(kStatus, kNone, 0), S(Scalar<Int32_t>(5), 0),
       S(Scalar<Int32_t>(5), 0x480), false},
      {"new status gained info bits", Filter(kStatus, kNone, 0), S(Scalar<Int32_t>(5), 0x480),
       S(Scalar<Int32_t>(5), 0), true},
      {"equal values", Filter(kStatusValue, kNone, 0), S(Scalar<Int32_t>(5)), S(Scalar<Int32_t>(5)), false},
      {"different values", Filter(kStatusValue, kNone, 0), S(Scalar<Int32_t>(5)), S(Scalar<Int32_t>(6)), true},
      {"timestamps differ", Filter(kStatusValueTimestamp, kNone, 0), At(Scalar<Int32_t>(5), 1),
       At(Scalar<Int32_t>(5), 2), true},
      {"timestamp on one side only", Filter(kStatusValueTimestamp, kNone, 0), At(Scalar<Int32_t>(5), 1),
       S(Scalar<Int32_t>(5)), true},
      {"same timestamps", Filter(kStatusValueTimestamp, kNone, 0), At(Scalar<Int32_t>(5), 1),
       At(Scalar<Int32_t>(5), 1), false},
      {"timestamps are not looked at under a deadband", Filter(kStatusValueTimestamp, kAbsolute, 1),
       At(Scalar<Int32_t>(5), 1), At(Scalar<Int32_t>(5), 2), false},
      {"change equal to the absolute deadband", Filter(kStatusValue, kAbsolute, 1.0), S(Scalar<Double_t>(11)),
       S(Scalar<Double_t>(10)), false},
      {"change above the absolute deadband", Filter(kStatusValue, kAbsolute, 1.0), S(Scalar<Double_t>(11.5)),
       S(Scalar<Double_t>(10)), true},
      {"change downwards", Filter(kStatusValue, kAbsolute, 1.0), S(Scalar<Double_t>(8.9)), S(Scalar<Double_t>(10)),
       true},
      {"unsigned values under a deadband", Filter(kStatusValue, kAbsolute, 1.0), S(Scalar<UInt32_t>(5)),
       S(Scalar<UInt32_t>(7)), true},
      {"change equal to the percent deadband", Filter(kStatusValue, kPercent, 10), S(Scalar<Double_t>(20)),
       S(Scalar<Double_t>(0)), false, Range_t(0, 200)},
      {"change above the percent deadband", Filter(kStatusValue, kPercent, 10), S(Scalar<Double_t>(20.5)),
       S(Scalar<Double_t>(0)), true, Range_t(0, 200)},
      {"reversed range makes every change count", Filter(kStatusValue, kPercent, 10), S(Scalar<Double_t>(3)),
       S(Scalar<Double_t>(3)), true, Range_t(200, 0)},
      {"NaN is never beyond a deadband", Filter(kStatusValue, kAbsolute, 1.0),
       S(Scalar<Double_t>(std::numeric_limits<double>::quiet_NaN())), S(Scalar<Double_t>(10)), false},
      {"arrays of different counts", Filter(kStatusValue, kAbsolute, 1.0), S(Array<Double_t>({1, 2})),
       S(Array<Double_t>({1})), true},
      {"one element beyond the deadband", Filter(kStatusValue, kAbsolute, 1.0), S(Array<Double_t>({1, 5})),
       S(Array<Double_t>({1, 2})), true},
      {"every element within the deadband", Filter(kStatusValue, kAbsolute, 1.0), S(Array<Double_t>({1, 2.5})),
       S(Array<Double_t>({1.5, 2})), false},
      {"two empty arrays", Filter(kStatusValue, kAbsolute, 1.0), S(Array<Int16_t>({})), S(Array<Int16_t>({})),
       false},
      {"a boolean is no number: inequality decides", Filter(kStatusValue, kAbsolute, 5.0),
       S(IntrusivePtr_t<BaseDataType_t>(New<Boolean_t>())), S(IntrusivePtr_t<BaseDataType_t>([] {
         // The other side is a default Boolean, which is false. Taken as numbers, the two would
         // differ by 1 and stay within the deadband of 5, so the expected pass shows that plain
         // inequality was used.
         IntrusivePtr_t<Boolean_t> flag = New<Boolean_t>();
         flag->Value(true);
         return flag;
       }())),
       true},
      {"unknown deadband type: equal values", Filter(kStatusValue, 3, 0), S(Scalar<Int32_t>(4)),
       S(Scalar<Int32_t>(4)), false},
      {"unknown deadband type: different values", Filter(kStatusValue, 3, 0), S(Scalar<Int32_t>(4)),
       S(Scalar<Int32_t>(5)), true},
  };
  for (const Case& c : kCases) {
    // Names the row in the failure message, since all rows share one EXPECT.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.filter.PassesFilter(*ToDataValue(c.next), *ToDataValue(c.last), c.range), c.expected);
  }
}

// A number class the deadband has no conversion for is reported, not swallowed.
TEST(DataChangeFilterTest, UnmeasurableNumberIsReportedAsAChange)
{
  travo_test::TraceRecorder_t recorder;
  DataChangeFilter_t filter = Filter(kStatusValue, kAbsolute, 100);
  // Both durations get the same 1.0 and the deadband is 100, so neither inequality nor distance
  // could make this pass. The filter reports a change because it cannot measure the class.
  IntrusivePtr_t<Duration_t> a = New<Duration_t>();
  IntrusivePtr_t<Duration_t> b = New<Duration_t>();
  *a = 1.0;
  *b = 1.0;
  EXPECT_TRUE(filter.PassesFilter(*ToDataValue(S(IntrusivePtr_t<BaseDataType_t>(a))),
                                  *ToDataValue(S(IntrusivePtr_t<BaseDataType_t>(b))), Range_t()));
  // The failed conversion is traced once, although PassesFilter itself returns only a bool.
  EXPECT_EQ(recorder.CountReports(BadTypeMismatch), 1u);
}

TEST(DataChangeFilterTest, MissingArrayElementCountsAsAChange)
{
  DataChangeFilter_t filter = Filter(kStatusValue, kAbsolute, 100);
  // Same count and same numbers as the array it is compared with, until the second element is
  // removed from the new side.
  IntrusivePtr_t<BaseDataType_t> holey = Array<Double_t>({1, 2});
  (*RuntimeCast<ArrayUA_t<Double_t>*>(holey.get()))[1].reset();
  // A missing element cannot be measured, so it passes whatever the deadband, here 100.
  EXPECT_TRUE(filter.PassesFilter(*ToDataValue(S(holey)), *ToDataValue(S(Array<Double_t>({1, 2}))), Range_t()));
}
