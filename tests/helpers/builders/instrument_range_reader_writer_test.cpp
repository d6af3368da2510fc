// The range check in front of a data item's value: what it takes, what it refuses, and
// that a refused write leaves the value as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "helpers/instrument_range_reader_writer.h"
#include "tests/helpers/builders/builders_fixture.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"
#include "types/boolean.h"
#include "types/engineering_unit_structures.h"
#include "types/numbers.h"
#include "types/status_code.h"

namespace builders_test {
namespace {

// The check under test, which stands in front of one data item's value and holds that value
// itself.
typedef NodeWithInstrumentRangePropertyValueAttributeReaderWriter_t RangeCheck_t;

// Fixture that calls the check's read and write methods directly, passing `variable` as the node
// argument. The limits are not part of the check: they sit as a Range_t in the value of
// `rangeProperty`, a second variable node handed over in Initialize. A test can therefore move the
// limits through SetRange while a check is in use. The expected results below rest on the range 0
// to 100 stored by SetUp.
class InstrumentRangeTest_t : public BuildersTest_t {
protected:
  // The base fixture is set up before its helpers are used. The range property must exist before
  // SetRange stores into it and before Check passes it on.
  void SetUp() override
  {
    BuildersTest_t::SetUp();
    rangeProperty = Variable(StringId("Item/InstrumentRange"), 68, 884, "InstrumentRange");
    SetRange(0.0, 100.0);
    variable = Variable(StringId("Item"), 2368);
  }

  // Replaces the whole value of the property. Checks that already exist apply the new limits from
  // their next write on.
  void SetRange(double low, double high) { Store(*rangeProperty, DataValueOf(Range_t(low, high))); }

  // With the default null `initial` the check starts without a value, so reads give BadNoData
  // until a first write is taken. Initialize is tested with EXPECT because gtest's ASSERT macros
  // return without a value and cannot be used in a function that returns one.
  IntrusivePtr_t<RangeCheck_t> Check(const IntrusivePtr_t<DataValue_t>& initial = IntrusivePtr_t<DataValue_t>())
  {
    IntrusivePtr_t<RangeCheck_t> check = Make<RangeCheck_t>();
    EXPECT_TRUE(check->Initialize(IntrusivePtr_t<const DataValue_t>(initial), rangeProperty).IsGood());
    return check;
  }

  // An empty `ranges` writes the whole value; otherwise only the selected elements. The status
  // goes back to the caller untested, since many tests expect a refusal.
  Status_t Write(RangeCheck_t& check, const IntrusivePtr_t<DataValue_t>& value,
                 std::initializer_list<IndexRange_t> ranges = {})
  {
    IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
    return check.WriteValueAttribute(*variable, Ranges(ranges), IntrusivePtr_t<const DataValue_t>(value), 0, 0,
                                     diagnosticInfo);
  }

  // The status comes back through the parameter and the data value as the result, which is null
  // when the read gave none.
  IntrusivePtr_t<DataValue_t> Read(RangeCheck_t& check, Status_t& status, bool sourceTimestamp = true,
                                   std::initializer_list<IndexRange_t> ranges = {})
  {
    IntrusivePtr_t<DataValue_t> result;
    IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
    status = check.ReadValueAttribute(*variable, 0, sourceTimestamp, Locales({}), Ranges(ranges), 0, 0, result,
                                      diagnosticInfo);
    return result;
  }

  // Reads the stored value as a Double. EXPECT does not leave the function, so a missing value or
  // another class still needs a result: -12345.0, a number that no test here writes, keeps it from
  // passing for an expected value.
  double ReadDouble(RangeCheck_t& check)
  {
    Status_t status;
    IntrusivePtr_t<DataValue_t> read = Read(check, status);
    EXPECT_TRUE(status.IsGood());
    if (!read.is_set() || !read->Value().is_set()) return -12345.0;
    const Double_t* number = RuntimeCast<const Double_t*>(read->Value().get());
    EXPECT_NE(number, nullptr);
    return number == nullptr ? -12345.0 : number->Value();
  }

  IntrusivePtr_t<IVariableNode_t> rangeProperty;
  IntrusivePtr_t<IVariableNode_t> variable;
};

TEST_F(InstrumentRangeTest_t, ReadBeforeAnyValueHasNoData)
{
  IntrusivePtr_t<RangeCheck_t> check = Check();
  EXPECT_TRUE(check->CanReadSynchronously(*variable));
  EXPECT_TRUE(check->CanWriteSynchronously(*variable));
  Status_t status;
  // A bad read must leave the result unset as well as return BadNoData.
  EXPECT_FALSE(Read(*check, status).is_set());
  EXPECT_EQ(status.Value(), BadNoData);
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  // The asynchronous form reports the same condition through its return value alone. The
  // completion is not called, so a caller must not wait for it after a bad status.
  EXPECT_EQ(check->ReadValueAttributeBegin(variable, 0, true, Locales({}), Ranges({}), 0, 0, completion).Value(),
            BadNoData);
  EXPECT_EQ(completion->reads, 0);
}

// Runs the cases against one check, so each starts from the value the last accepted write left.
// Both bounds belong to the range: 0.0 and 100.0 are taken, 100.5 and -1.0 are not.
TEST_F(InstrumentRangeTest_t, WritesAreTakenOnlyWithinBothBounds)
{
  struct Case_t {
    double value;
    Status_t expected;
  };
  // Infinity lies above any finite bound and is refused. NaN is taken: comparisons with it are
  // false, so it is neither below 0 nor above 100. A test rewritten as "not within low and high"
  // would refuse it.
  const Case_t kCases[] = {
      {50.0, Good},  {100.0, Good},           {0.0, Good},
      {100.5, BadOutOfRange}, {-1.0, BadOutOfRange}, {std::numeric_limits<double>::infinity(), BadOutOfRange},
      {std::nan(""), Good},
  };
  IntrusivePtr_t<RangeCheck_t> check = Check(NumberValue<Double_t>(25.0));
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.value);
    // Read anew for each case, because the value to keep changes. When 100.5 is refused, for
    // example, the value before and after is the 0.0 of the preceding case.
    double before = ReadDouble(*check);
    EXPECT_EQ(Write(*check, NumberValue<Double_t>(c.value)).Value(), c.expected.Value());
    double after = ReadDouble(*check);
    if (c.expected.IsBad()) {
      // NaN is unequal to itself, so an unchanged NaN needs its own comparison. It would matter if
      // a refused case were placed after the NaN one.
      EXPECT_TRUE(after == before || (std::isnan(after) && std::isnan(before)));
    } else if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(after));
    } else {
      EXPECT_EQ(after, c.value);
    }
  }
}

TEST_F(InstrumentRangeTest_t, EveryNumericTypeAndArrayElementIsChecked)
{
  struct Case_t {
    const char* label;
    IntrusivePtr_t<DataValue_t> value;
    Status_t expected;
  };
  // The bounds are doubles, but integers, floats and array elements are measured against them too.
  // One element outside, the 101 in {1, 101, 2}, refuses the whole array. The text "50" is not
  // parsed as a number, and a Boolean does not count as one. A data value without a value inside
  // is an invalid argument, not a type mismatch.
  const Case_t kCases[] = {
      {"SByte below", NumberValue<SByte_t>(int8_t(-1)), BadOutOfRange},
      {"Byte inside", NumberValue<Byte_t>(uint8_t(100)), Good},
      {"UInt64 above", NumberValue<UInt64_t>(uint64_t(101)), BadOutOfRange},
      {"Int32 array inside", DataValueOf(*ArrayOf<Int32_t>({0, 50, 100})), Good},
      {"Int32 array, one outside", DataValueOf(*ArrayOf<Int32_t>({1, 101, 2})), BadOutOfRange},
      {"Float just above", NumberValue<Float_t>(100.01f), BadOutOfRange},
      {"String", DataValueOf(*Text("50")), BadTypeMismatch},
      {"Boolean", DataValueOf(Boolean_t(true)), BadTypeMismatch},
      {"no value", Make<DataValue_t>(), BadInvalidArgument},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.label);
    // A fresh check each time: the first value taken fixes the class of the value.
    IntrusivePtr_t<RangeCheck_t> check = Check();
    EXPECT_EQ(Write(*check, c.value).Value(), c.expected.Value());
    Status_t status;
    IntrusivePtr_t<DataValue_t> read = Read(*check, status);
    // The check began empty, so a refused write must leave it empty and the read bad. A good read
    // here would mean that part of the refused value had been kept.
    EXPECT_EQ(status.IsGood(), c.expected.IsGood());
    if (c.expected.IsGood()) {
      ASSERT_TRUE(read.is_set());
      EXPECT_TRUE(*read->Value() == *c.value->Value());
    }
  }
}

// The elements must all be checked before the first is stored. In {4, 500, 6} the 4 is within
// bounds, yet it must not replace the 1 when the 500 is refused.
TEST_F(InstrumentRangeTest_t, RefusedArrayLeavesEveryElement)
{
  IntrusivePtr_t<RangeCheck_t> check = Check(DataValueOf(*ArrayOf<Int32_t>({1, 2, 3})));
  EXPECT_EQ(Write(*check, DataValueOf(*ArrayOf<Int32_t>({4, 500, 6}))).Value(), BadOutOfRange);
  // The range picks index 1 alone. The bounds hold for a partial write as they do for a whole one.
  EXPECT_EQ(Write(*check, DataValueOf(*ArrayOf<Int32_t>({500})), {IndexRange_t(1, 1)}).Value(), BadOutOfRange);
  Status_t status;
  IntrusivePtr_t<DataValue_t> read = Read(*check, status);
  ASSERT_TRUE(status.IsGood());
  EXPECT_TRUE(*read->Value() == *ArrayOf<Int32_t>({1, 2, 3}));
  // An element written through a range, inside the bounds, changes that element alone.
  ASSERT_TRUE(Write(*check, DataValueOf(*ArrayOf<Int32_t>({50})), {IndexRange_t(1, 1)}).IsGood());
  // Both ends of an index range are included, so (0, 1) returns two elements, {1, 50}.
  read = Read(*check, status, true, {IndexRange_t(0, 1)});
  ASSERT_TRUE(status.IsGood());
  EXPECT_TRUE(*read->Value() == *ArrayOf<Int32_t>({1, 50}));
  read = Read(*check, status);
  EXPECT_TRUE(*read->Value() == *ArrayOf<Int32_t>({1, 50, 3}));
}

TEST_F(InstrumentRangeTest_t, ValueKeepsItsClassAndARangeNeedsAValue)
{
  IntrusivePtr_t<RangeCheck_t> check = Check();
  // There is no value yet for the range to select from. The 5 itself is within bounds, so the
  // status comes from the missing value.
  EXPECT_EQ(Write(*check, NumberValue<Int32_t>(5), {IndexRange_t(0, 0)}).Value(), BadIndexRangeNoData);
  ASSERT_TRUE(Write(*check, NumberValue<Int32_t>(5)).IsGood());
  // Another class than the stored value's is refused and the value stays.
  EXPECT_EQ(Write(*check, NumberValue<Double_t>(6.0)).Value(), BadTypeMismatch);
  Status_t status;
  IntrusivePtr_t<DataValue_t> read = Read(*check, status);
  ASSERT_TRUE(status.IsGood());
  EXPECT_TRUE(*read->Value() == Int32_t(5));
}

TEST_F(InstrumentRangeTest_t, RangeIsReadAtEveryWrite)
{
  IntrusivePtr_t<RangeCheck_t> check = Check(NumberValue<Double_t>(1.0));
  // 80.0 is taken under 0 to 100 and refused under 0 to 10. A check that remembered the limits
  // from Initialize would take it twice.
  ASSERT_TRUE(Write(*check, NumberValue<Double_t>(80.0)).IsGood());
  SetRange(0.0, 10.0);
  EXPECT_EQ(Write(*check, NumberValue<Double_t>(80.0)).Value(), BadOutOfRange);
  EXPECT_TRUE(Write(*check, NumberValue<Double_t>(10.0)).IsGood());
  // A reversed range takes nothing.
  SetRange(10.0, 0.0);
  // With low 10 and high 0, the 5.0 is below the one and above the other. The 10.0 written before
  // stays.
  EXPECT_EQ(Write(*check, NumberValue<Double_t>(5.0)).Value(), BadOutOfRange);
  EXPECT_EQ(ReadDouble(*check), 10.0);
}

// Without a usable range nothing can be checked, so writes are refused, not let through. The
// written 2.0 would be fine under 0 to 100. Reads do not need the range and go on working.
TEST_F(InstrumentRangeTest_t, BrokenRangePropertyRefusesEveryWrite)
{
  IntrusivePtr_t<RangeCheck_t> check = Check(NumberValue<Double_t>(1.0));
  // A value of the wrong class in the property gives BadTypeMismatch. A data value with nothing in
  // it, and no data value at all, both give BadUnexpectedError.
  Store(*rangeProperty, DataValueOf(Double_t(3.0)));
  EXPECT_EQ(Write(*check, NumberValue<Double_t>(2.0)).Value(), BadTypeMismatch);
  Store(*rangeProperty, Make<DataValue_t>());
  EXPECT_EQ(Write(*check, NumberValue<Double_t>(2.0)).Value(), BadUnexpectedError);
  ASSERT_TRUE(rangeProperty->Value(IntrusivePtr_t<const DataValue_t>()).IsGood());
  EXPECT_EQ(Write(*check, NumberValue<Double_t>(2.0)).Value(), BadUnexpectedError);
  // Initialize accepts a null range property; the lack of it shows only at the first write.
  IntrusivePtr_t<RangeCheck_t> unbound = Make<RangeCheck_t>();
  ASSERT_TRUE(unbound->Initialize(IntrusivePtr_t<const DataValue_t>(), IntrusivePtr_t<IVariableNode_t>()).IsGood());
  EXPECT_EQ(Write(*unbound, NumberValue<Double_t>(2.0)).Value(), BadUnexpectedError);
  EXPECT_EQ(ReadDouble(*check), 1.0);
}

TEST_F(InstrumentRangeTest_t, WriteFieldsAreKeptAndReadsAlwaysGood)
{
  // The 1000 is the source timestamp, which the next write does not supply.
  IntrusivePtr_t<RangeCheck_t> check = Check(NumberValue<Double_t>(1.0, 1000));
  // Without a source timestamp the stored one stays.
  ASSERT_TRUE(Write(*check, NumberValue<Double_t>(2.0)).IsGood());
  Status_t status;
  IntrusivePtr_t<DataValue_t> read = Read(*check, status);
  ASSERT_TRUE(read->SourceTimestamp().is_set());
  EXPECT_EQ(read->SourceTimestamp()->Value(), 1000);
  // A bad status code is stored, yet the value reads as good.
  ASSERT_TRUE(Write(*check, DataValueOf(Double_t(3.0), 2000, BadNotReadable)).IsGood());
  read = Read(*check, status);
  ASSERT_TRUE(status.IsGood());
  ASSERT_TRUE(read->StatusCode().is_set());
  // Zero is the good status code, given here in place of the stored BadNotReadable.
  EXPECT_EQ(read->StatusCode()->Value().Value(), 0u);
  EXPECT_EQ(read->SourceTimestamp()->Value(), 2000);
  // Without a source timestamp asked for, none is given.
  read = Read(*check, status, false);
  ASSERT_TRUE(status.IsGood());
  EXPECT_FALSE(read->SourceTimestamp().is_set());
  // Each read is a copy: changing it does not change the stored value.
  RuntimeCast<Double_t*>(read->Value().get())->Value(99.0);
  EXPECT_EQ(ReadDouble(*check), 3.0);
}

TEST_F(InstrumentRangeTest_t, AsynchronousFormsCompleteAtOnceOrNotAtAll)
{
  IntrusivePtr_t<RangeCheck_t> check = Check(NumberValue<Double_t>(1.0));
  IntrusivePtr_t<Completion_t> completion = Make<Completion_t>();
  travo_test::TraceRecorder_t recorder;
  // A null array of ranges is an invalid argument, while the empty array from Ranges({}) stands
  // for the whole value. The three calls fail on a null range array, a null callback and a null
  // value, and each leaves one report in the recorder.
  EXPECT_EQ(check->ReadValueAttributeBegin(variable, 0, true, Locales({}), IntrusivePtr_t<ArrayRef_t<IndexRange_t>>(),
                                           0, 0, completion)
                .Value(),
            BadInvalidArgument);
  EXPECT_EQ(check->ReadValueAttributeBegin(variable, 0, true, Locales({}), Ranges({}), 0, 0,
                                           IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>())
                .Value(),
            BadInvalidArgument);
  EXPECT_EQ(check->WriteValueAttributeBegin(variable, Ranges({}), IntrusivePtr_t<const DataValue_t>(), 0, 0,
                                            completion)
                .Value(),
            BadInvalidArgument);
  EXPECT_EQ(recorder.CountReports(BadInvalidArgument), 3u);
  EXPECT_EQ(completion->reads + completion->writes, 0);

  // The completion has already run when the call returns, so the test looks at its result without
  // waiting.
  ASSERT_TRUE(check->ReadValueAttributeBegin(variable, 0, true, Locales({}), Ranges({}), 0, 0, completion).IsGood());
  EXPECT_EQ(completion->reads, 1);
  ASSERT_TRUE(completion->read.is_set());
  EXPECT_TRUE(*completion->read->Value() == Double_t(1.0));

  // A refused write is told by the return value only; the completion is left alone.
  EXPECT_EQ(check->WriteValueAttributeBegin(variable, Ranges({}),
                                            IntrusivePtr_t<const DataValue_t>(NumberValue<Double_t>(200.0)), 0, 0,
                                            completion)
                .Value(),
            BadOutOfRange);
  EXPECT_EQ(completion->writes, 0);
  ASSERT_TRUE(check->WriteValueAttributeBegin(variable, Ranges({}),
                                              IntrusivePtr_t<const DataValue_t>(NumberValue<Double_t>(20.0)), 0, 0,
                                              completion)
                  .IsGood());
  EXPECT_EQ(completion->writes, 1);
  EXPECT_TRUE(completion->written.IsGood());
  EXPECT_EQ(ReadDouble(*check), 20.0);
}

TEST_F(InstrumentRangeTest_t, FirstValueIsKeptWholeOrNotAtAll)
{
  // Every allocation of a first write refused in turn: a failed write leaves no value,
  // a half-made one included; one that succeeds leaves all of it.
  bool written = false;
  // Each round allows one allocation more than the last, until a write gets through. The limit of
  // 100 ends the loop should none succeed.
  for (int32_t allowed = 0; allowed < 100 && !written; ++allowed) {
    SCOPED_TRACE(allowed);
    // The check and the value are made before allocations are refused, so that only the write
    // meets the refusal.
    IntrusivePtr_t<RangeCheck_t> check = Check();
    IntrusivePtr_t<DataValue_t> value = DataValueOf(Double_t(7.0), 5555, 0);
    value->SourcePicoseconds() = Make<UInt16_t>();
    value->SourcePicoseconds()->Value(9);
    Status_t status;
    {
      // The inner block ends the refusal before the read below, which has to allocate its copy.
      travo_test::RefusingNew_t refusing(allowed);
      status = Write(*check, value);
    }
    Status_t readStatus;
    IntrusivePtr_t<DataValue_t> read = Read(*check, readStatus);
    written = status.IsGood();
    if (!written) {
      EXPECT_EQ(status.Value(), BadOutOfMemory);
      EXPECT_EQ(readStatus.Value(), BadNoData);
      continue;
    }
    ASSERT_TRUE(readStatus.IsGood());
    EXPECT_TRUE(*read->Value() == Double_t(7.0));
    EXPECT_EQ(read->SourceTimestamp()->Value(), 5555);
    // The timestamp and picoseconds are compared too, since a value without them would be half
    // made.
    EXPECT_EQ(read->SourcePicoseconds()->Value(), 9u);
  }
  // Without this the test would pass even if every round had failed.
  EXPECT_TRUE(written);
}

// Threads 0 and 2 write while 1 and 3 read the same check. A writer stores one number in all three
// elements, so a read that mixes two writes shows as unequal elements.
TEST_F(InstrumentRangeTest_t, ConcurrentReadsSeeOnlyWrittenValues)
{
  IntrusivePtr_t<RangeCheck_t> check = Check(DataValueOf(*ArrayOf<Int32_t>({0, 0, 0})));
  std::atomic<bool> torn(false);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // `t` is captured by copy because the loop goes on changing it. The rest is shared by
    // reference and must outlive the threads, which the join below ensures.
    threads.emplace_back([&, t]() {
      for (int i = 0; i < 300; ++i) {
        // Stays within 0 to 99 and so inside the range: thread 2 at i = 90 gives 104 % 100 = 4. A
        // bad write is therefore a failure here.
        int32_t n = (t * 7 + i) % 100;
        if (t % 2 == 0) {
          if (Write(*check, DataValueOf(*ArrayOf<Int32_t>({n, n, n}))).IsBad()) torn = true;
          continue;
        }
        Status_t status;
        IntrusivePtr_t<DataValue_t> read = Read(*check, status);
        const ArrayUA_t<Int32_t>* array = read.is_set() ? RuntimeCast<const ArrayUA_t<Int32_t>*>(read->Value().get())
                                                        : nullptr;
        // Every element of one read comes from one write.
        if (array == nullptr || array->Count() != 3 || (*array)[0]->Value() != (*array)[1]->Value() ||
            (*array)[1]->Value() != (*array)[2]->Value()) {
          torn = true;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(torn);
}

}  // namespace
}  // namespace builders_test
