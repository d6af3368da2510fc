// An application's values served through SynchronousValueReaderWriter_t: what the
// application's ReadValue and WriteValue see, and what readers and writers get back.
#include <vector>

#include <gtest/gtest.h>

#include "helpers/address_space_utilities.h"
#include "helpers/base_data_variable.h"
#include "helpers/synchronous_value_reader_writer.h"
#include "platform/clock.h"
#include "runtime/array.h"
#include "runtime/array_ref.h"
#include "runtime/index_range.h"
#include "tests/addressspace/fixtures.h"
#include "tests/helpers/helpers_fixture.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/date_time.h"
#include "types/numbers.h"
#include "types/timestamps_to_return.h"

namespace {

using namespace helpers_test;
// In these tests a null pointer and an empty array of ranges both mean the whole value.
typedef IntrusivePtr_t<const ArrayRef_t<IndexRange_t>> Ranges_t;

// The application's side: an array of Int32 it keeps, and what it was asked.
class Application_t : public SynchronousValueReaderWriter_t {
public:
  // Each read builds new Int32 objects from `kept`, so a reader never holds the application's own
  // storage.
  Status_t ReadValue(const IVariableNode_t& node, IntrusivePtr_t<BaseDataType_t>& value) override
  {
    ++reads;
    readNode = &node;
    // With `readAnswer` Good and `giveValue` false this returns Good and leaves `value` unset, the
    // case that has to end as an internal error.
    if (readAnswer.IsBad() || !giveValue) return readAnswer;
    IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Make<ArrayUA_t<Int32_t>>();
    EXPECT_TRUE(array->Initialise(int32_t(kept.size())).IsGood());
    for (size_t i = 0; i < kept.size(); ++i) {
      (*array)[uint32_t(i)] = Make<Int32_t>();
      (*array)[uint32_t(i)]->Value(kept[i]);
    }
    value = array;
    return readAnswer;
  }
  // Both refusals come before `kept` is cleared, so a write that is turned down leaves the old
  // values in place.
  Status_t WriteValue(IVariableNode_t& node, const BaseDataType_t& value) override
  {
    // Counted before any refusal, so a count of 0 proves that the call never got here.
    ++writes;
    writtenNode = &node;
    if (writeAnswer.IsBad()) return writeAnswer;
    const ArrayUA_t<Int32_t>* array = RuntimeCast<const ArrayUA_t<Int32_t>*>(&value);
    if (array == nullptr) return BadTypeMismatch;
    kept.clear();
    for (uint32_t i = 0; i < array->Count(); ++i) kept.push_back((*array)[i]->Value());
    return Good;
  }

  std::vector<int32_t> kept = {1, 2, 3, 4};
  Status_t readAnswer = Good;
  Status_t writeAnswer = Good;
  bool giveValue = true;
  int32_t reads = 0;
  int32_t writes = 0;
  const IVariableNode_t* readNode = nullptr;
  const IVariableNode_t* writtenNode = nullptr;
};

// A value that is not an Int32 array gives an empty list, the same as an array without elements.
// The tests therefore compare with lists that are not empty.
std::vector<int32_t> ValuesOf(const IntrusivePtr_t<const BaseDataType_t>& value)
{
  std::vector<int32_t> values;
  const ArrayUA_t<Int32_t>* array = RuntimeCast<const ArrayUA_t<Int32_t>*>(value.get());
  if (array == nullptr) return values;
  for (uint32_t i = 0; i < array->Count(); ++i) values.push_back((*array)[i]->Value());
  return values;
}

// Sets the value alone; the status and timestamps stay as a new DataValue_t has them.
IntrusivePtr_t<const DataValue_t> Written(const std::vector<int32_t>& values)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Make<ArrayUA_t<Int32_t>>();
  EXPECT_TRUE(array->Initialise(int32_t(values.size())).IsGood());
  for (size_t i = 0; i < values.size(); ++i) {
    (*array)[uint32_t(i)] = Make<Int32_t>();
    (*array)[uint32_t(i)]->Value(values[i]);
  }
  IntrusivePtr_t<DataValue_t> dataValue = Make<DataValue_t>();
  dataValue->Value() = array;
  return dataValue;
}

// Elements lower..upper of a one-dimensional array.
IntrusivePtr_t<ArrayRef_t<IndexRange_t>> Range(uint32_t lower, uint32_t upper)
{
  IntrusivePtr_t<ArrayRef_t<IndexRange_t>> range = Make<ArrayRef_t<IndexRange_t>>();
  EXPECT_TRUE(range->Initialise(1).IsGood());
  (*range)[0] = IndexRange_t(lower, upper);
  return range;
}

// The application is installed on the variable, so most tests reach it through the node. Some call
// it directly, to pass arguments that the helpers below do not offer or to look at the raw result.
class SynchronousValueReaderWriterTest : public SpaceTest_t {
protected:
  void SetUp() override
  {
    SpaceTest_t::SetUp();
    variable = Variable(1);
    ASSERT_TRUE(variable->ValueAttributeReaderWriter(application).IsGood());
  }

  // A read as the read service makes it: the node's attribute, the range applied here.
  Status_t Read(DataValue_t& result, int32_t timestamps, const Array_t<IndexRange_t>& range)
  {
    // The range goes to the service function and not to the application, which is why a partial
    // read works here while a range given straight to the application is refused.
    return AddressSpaceUtilities_t::ReadNodeAttributeSynchronously(
        *variable, 13, permissions, locales, 0, 0, TimestampsToReturn_t(timestamps), range, result);
  }
  Status_t Write(const Ranges_t& range, const IntrusivePtr_t<const DataValue_t>& value)
  {
    // Dropped after the call: the tests judge a write by its status and by what the application
    // kept.
    IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
    return variable->WriteValue(range, value, 0, 0, diagnosticInfo);
  }

  IntrusivePtr_t<Application_t> application = Make<Application_t>();
  IntrusivePtr_t<IVariableNode_t> variable;
  AllowAll_t permissions;
  ArrayUA_t<String_t> locales;
  // Never initialised, so it holds no ranges and a read with it asks for the whole value.
  Array_t<IndexRange_t> noRange;
};

TEST_F(SynchronousValueReaderWriterTest, ServesTheApplicationsValueAtOnce)
{
  EXPECT_TRUE(variable->CanReadValueSynchronously());
  EXPECT_TRUE(variable->CanWriteValueSynchronously());
  // The clock is read before and after the call to bracket the source timestamp. The comparisons
  // allow equality, since the clock may not advance in between.
  int64_t before = PlatformGetSystemTime();
  DataValue_t result;
  ASSERT_TRUE(Read(result, TimestampsToReturn_t::Both, noRange).IsGood());
  EXPECT_EQ(application->readNode, variable.get());
  EXPECT_EQ(ValuesOf(result.Value()), (std::vector<int32_t>{1, 2, 3, 4}));
  // A missing status code counts as Good, so either form passes.
  EXPECT_TRUE(!result.StatusCode().is_set() || result.StatusCode()->Value().Value() == Good);
  ASSERT_TRUE(result.SourceTimestamp().is_set());
  EXPECT_GE(result.SourceTimestamp()->Value(), before);
  EXPECT_LE(result.SourceTimestamp()->Value(), PlatformGetSystemTime());

  DataValue_t plain;
  ASSERT_TRUE(Read(plain, TimestampsToReturn_t::Neither, noRange).IsGood());
  EXPECT_FALSE(plain.SourceTimestamp().is_set());
  // Two reads by the service made two calls to the application, so the first value was not kept
  // for the second.
  EXPECT_EQ(application->reads, 2);
}

// The application serves whole values; the read service cuts a part out of one.
TEST_F(SynchronousValueReaderWriterTest, AReadOfAPartIsCutFromTheWholeValue)
{
  Array_t<IndexRange_t> middle;
  ASSERT_TRUE(middle.Initialise(1).IsGood());
  // Both bounds are included and count from 0: 1 to 2 of {1, 2, 3, 4} is {2, 3}.
  middle[0] = IndexRange_t(1, 2);
  DataValue_t result;
  ASSERT_TRUE(Read(result, TimestampsToReturn_t::Neither, middle).IsGood());
  EXPECT_EQ(ValuesOf(result.Value()), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(application->reads, 1);
}

TEST_F(SynchronousValueReaderWriterTest, WritesReachTheApplicationWhole)
{
  // An empty array of ranges is taken as no range. The null pointer further down must behave the
  // same.
  ASSERT_TRUE(Write(Ranges_t(Make<ArrayRef_t<IndexRange_t>>()), Written({7, 8})).IsGood());
  EXPECT_EQ(application->kept, (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(application->writtenNode, variable.get());
  ASSERT_TRUE(Write(Ranges_t(), Written({9})).IsGood());
  EXPECT_EQ(application->kept, (std::vector<int32_t>{9}));

  // The builders set a value through the same write.
  Status_t status;
  IntrusivePtr_t<BaseDataVariable_t> builder = BaseDataVariable_t::Create(variable, space, status);
  ASSERT_TRUE(status.IsGood());
  IntrusivePtr_t<BaseDataType_t> value;
  // `Written` hands out a const DataValue_t, so its value is copied into a pointer that `SetValue`
  // can take.
  ASSERT_TRUE(Written({5, 6})->Value()->CopyTo(value).IsGood());
  ASSERT_TRUE(builder->SetValue(value).IsGood());
  EXPECT_EQ(application->kept, (std::vector<int32_t>{5, 6}));
  // Two writes through the node and one through the builder, each passed on once.
  EXPECT_EQ(application->writes, 3);
}

// A part written as if it were the whole would replace the application's whole value.
TEST_F(SynchronousValueReaderWriterTest, RefusesWhatItCannotPassOnWhole)
{
  IntrusivePtr_t<DataValue_t> empty = Make<DataValue_t>();
  travo_test::TraceRecorder_t trace;
  // Passed on without its range, this write would leave the application with {7} instead of
  // changing only the element at index 1.
  EXPECT_EQ(Write(Ranges_t(Range(1, 1)), Written({7})), BadNotSupported);
  // A DataValue_t without a value has nothing to pass on, so it is refused before the application
  // is called.
  EXPECT_EQ(Write(Ranges_t(), IntrusivePtr_t<const DataValue_t>(empty)), BadTypeMismatch);
  EXPECT_EQ(application->writes, 0);
  EXPECT_EQ(application->kept, (std::vector<int32_t>{1, 2, 3, 4}));

  IntrusivePtr_t<DataValue_t> result;
  IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
  // Called on the application directly, because `Read` has the service apply the range and would
  // not bring one this far.
  EXPECT_EQ(application->ReadValueAttribute(*variable, 0, false, IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                            Ranges_t(Range(0, 1)), 0, 0, result, diagnosticInfo),
            BadNotSupported);
  EXPECT_FALSE(result.is_set());
  EXPECT_EQ(application->reads, 0);
  // One report from the ranged write and one from the ranged read.
  EXPECT_EQ(trace.CountReports(BadNotSupported), 2u);
  EXPECT_EQ(trace.CountReports(BadTypeMismatch), 1u);
}

TEST_F(SynchronousValueReaderWriterTest, TheApplicationsRefusalsAreTheAnswer)
{
  application->readAnswer = BadNotReadable;
  application->writeAnswer = BadOutOfRange;
  IntrusivePtr_t<DataValue_t> result;
  IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
  EXPECT_EQ(application->ReadValueAttribute(*variable, 0, true, IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                            Ranges_t(), 0, 0, result, diagnosticInfo),
            BadNotReadable);
  // The status alone carries the refusal; no half-filled result is left for the caller to mistake
  // for an answer.
  EXPECT_FALSE(result.is_set());
  EXPECT_EQ(Write(Ranges_t(), Written({7})), BadOutOfRange);

  // Good without a value leaves a reader nothing to answer: an internal fault, reported.
  application->readAnswer = Good;
  application->giveValue = false;
  travo_test::TraceRecorder_t trace;
  EXPECT_EQ(application->ReadValueAttribute(*variable, 0, false, IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                            Ranges_t(), 0, 0, result, diagnosticInfo),
            BadInternalError);
  EXPECT_FALSE(result.is_set());
  EXPECT_EQ(trace.CountReports(BadInternalError), 1u);
}

// The node offers only the synchronous forms for this application. A caller that tries a Begin
// form gets the refusal as the return value and must not wait for the completion.
TEST_F(SynchronousValueReaderWriterTest, OffersNoBeginFormsAndNeverCompletes)
{
  IntrusivePtr_t<as_test::Completion_t> completion = Make<as_test::Completion_t>();
  travo_test::TraceRecorder_t trace;
  EXPECT_EQ(variable->BeginReadValue(0, TimestampsToReturn_t(TimestampsToReturn_t::Both),
                                     IntrusivePtr_t<const ArrayUA_t<String_t>>(), Ranges_t(), 0, 0,
                                     IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>(completion)),
            BadNotSupported);
  EXPECT_EQ(variable->BeginWriteValue(Ranges_t(), Written({7}), 0, 0,
                                      IntrusivePtr_t<ICallbackNodeValueAttributeAccessCompleted_t>(completion)),
            BadNotSupported);
  // Neither counter goes below 0, so a sum of 0 means that both are 0.
  EXPECT_EQ(completion->reads + completion->writes, 0);
  EXPECT_EQ(application->reads + application->writes, 0);
  EXPECT_EQ(trace.CountReports(BadNotSupported), 2u);
}

TEST_F(SynchronousValueReaderWriterTest, ARefusedAllocationFailsTheReadBeforeTheApplicationIsAsked)
{
  // The read must fail the same way whether the allowance is 0 or 1, so running out of memory part
  // of the way through is covered as well as at the start.
  for (int32_t allowed : {0, 1}) {
    SCOPED_TRACE(allowed);
    IntrusivePtr_t<DataValue_t> result;
    IntrusivePtr_t<DiagnosticInfo_t> diagnosticInfo;
    Status_t status;
    {
      // The inner block ends the refusal right after the call, so that the checks below can
      // allocate again.
      travo_test::RefusingNew_t refusing(allowed);
      status = application->ReadValueAttribute(*variable, 0, true, IntrusivePtr_t<const ArrayUA_t<String_t>>(),
                                               Ranges_t(), 0, 0, result, diagnosticInfo);
    }
    EXPECT_EQ(status, BadOutOfMemory);
    EXPECT_FALSE(result.is_set());
  }
  // Checked after both rounds: what the read needs is allocated first, so the application is not
  // asked for a value that could not be delivered.
  EXPECT_EQ(application->reads, 0);
}

}  // namespace
