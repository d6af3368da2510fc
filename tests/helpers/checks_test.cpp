// Range checks of numbers and checks of call arguments.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/i_method_node.h"
#include "helpers/address_space_utilities.h"
#include "tests/helpers/helpers_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/argument.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/duration.h"
#include "types/engineering_unit_structures.h"
#include "types/numbers.h"
#include "types/status_code.h"

namespace {

using namespace helpers_test;
typedef AddressSpaceUtilities_t U;

template <typename T>
IntrusivePtr_t<BaseDataType_t> Scalar(typename T::NumberType_t value)
{
  IntrusivePtr_t<T> scalar = Make<T>();
  *scalar = value;
  return scalar;
}

template <typename T>
IntrusivePtr_t<BaseDataType_t> Array(const std::vector<typename T::NumberType_t>& values)
{
  IntrusivePtr_t<ArrayUA_t<T>> array = Make<ArrayUA_t<T>>();
  EXPECT_TRUE(array->Initialise(int32_t(values.size())).IsGood());
  for (size_t i = 0; i < values.size(); ++i) (*array)[uint32_t(i)] = RuntimeCast<T>(Scalar<T>(values[i]).get());
  return array;
}

TEST(RangeCheck, NumbersAndNumericArraysWithinInclusiveBounds)
{
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case_t {
    const char* what;
    Range_t range;
    IntrusivePtr_t<BaseDataType_t> value;
    uint32_t expected;
  };
  const Case_t kCases[] = {
      {"SByte low bound", Range_t(-5, 5), Scalar<SByte_t>(-5), Good},
      {"SByte below", Range_t(-5, 5), Scalar<SByte_t>(-6), BadOutOfRange},
      {"Byte high bound", Range_t(0, 200), Scalar<Byte_t>(200), Good},
      {"Byte above", Range_t(0, 200), Scalar<Byte_t>(201), BadOutOfRange},
      {"Int16", Range_t(-1000, 1000), Scalar<Int16_t>(-1001), BadOutOfRange},
      {"UInt16", Range_t(0, 65535), Scalar<UInt16_t>(65535), Good},
      {"Int32", Range_t(-1, 1), Scalar<Int32_t>(2), BadOutOfRange},
      {"UInt32 is unsigned", Range_t(0, 5e9), Scalar<UInt32_t>(4294967295u), Good},
      {"Int64", Range_t(-1e18, 0), Scalar<Int64_t>(-1000000000000000000LL), Good},
      {"UInt64 large", Range_t(0, 1e19), Scalar<UInt64_t>(18446744073709551615ULL), BadOutOfRange},
      {"Float", Range_t(0, 1), Scalar<Float_t>(0.5f), Good},
      {"Double above", Range_t(0, 1), Scalar<Double_t>(1.0000001), BadOutOfRange},
      {"a point range", Range_t(5, 5), Scalar<Double_t>(5.0), Good},
      {"beside a point range", Range_t(5, 5), Scalar<Int32_t>(4), BadOutOfRange},
      {"NaN value", Range_t(0, 1), Scalar<Double_t>(kNaN), Good},
      {"NaN bound", Range_t(kNaN, 1), Scalar<Double_t>(-7), Good},
      {"array inside", Range_t(0, 10), Array<Int32_t>({0, 5, 10}), Good},
      {"array with one outside", Range_t(0, 10), Array<Int32_t>({0, 11, 5}), BadOutOfRange},
      {"empty array", Range_t(0, 1), Array<Double_t>({}), Good},
      {"a String", Range_t(0, 1), IntrusivePtr_t<BaseDataType_t>(Make<String_t>()), BadTypeMismatch},
      {"a Duration is no Double here", Range_t(0, 1), IntrusivePtr_t<BaseDataType_t>(Make<Duration_t>()),
       BadTypeMismatch},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(c.expected, U::RangeCheck(c.range, *c.value).Value());
    // A failure is reported once.
    EXPECT_EQ(c.expected == Good ? 0u : 1u, recorder.Reports().size());
  }
}

TEST(RangeCheck, ArrayWithAnEmptyElementIsUnexpected)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Make<ArrayUA_t<Int32_t>>();
  ASSERT_TRUE(array->Initialise(2).IsGood());
  (*array)[0] = RuntimeCast<Int32_t>(Scalar<Int32_t>(1).get());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadUnexpectedError, U::RangeCheck(Range_t(0, 5), *array).Value());
}

TEST(IsInRange, ValueOfAnotherClassThanAskedFor)
{
  Status_t status;
  travo_test::TraceRecorder_t recorder;
  EXPECT_FALSE(U::IsInRange<Int32_t>(Range_t(0, 5), *Array<Double_t>({1.0}), status));
  EXPECT_EQ(BadTypeMismatch, status.Value());
  EXPECT_FALSE(U::IsInRange<Int32_t>(Range_t(0, 5), *Scalar<Double_t>(1.0), status));
  EXPECT_EQ(BadUnexpectedError, status.Value());
  EXPECT_TRUE(U::IsInRange<Double_t>(Range_t(0, 5), *Scalar<Double_t>(1.0), status));
  EXPECT_TRUE(status.IsGood());
}

class ValidateArgumentsTest : public SpaceTest_t {
protected:
  struct Declared_t {
    uint32_t dataType;  // 0: none
    int32_t valueRank;
  };

  void Declare(const std::vector<Declared_t>& declared)
  {
    IntrusivePtr_t<ArrayUA_t<Argument_t>> arguments = Make<ArrayUA_t<Argument_t>>();
    ASSERT_TRUE(arguments->Initialise(int32_t(declared.size())).IsGood());
    for (size_t i = 0; i < declared.size(); ++i) {
      IntrusivePtr_t<Argument_t> argument = Make<Argument_t>();
      if (declared[i].dataType != 0) {
        IntrusivePtr_t<NodeId_t> type;
        ASSERT_TRUE(U::GenerateNumericNodeId(0, declared[i].dataType, type).IsGood());
        argument->DataType() = type;
      }
      argument->ValueRank() = declared[i].valueRank;
      (*arguments)[uint32_t(i)] = argument;
    }
    IntrusivePtr_t<DataValue_t> value = Make<DataValue_t>();
    value->Value() = arguments;
    SetProperty(value);
  }

  void SetProperty(const IntrusivePtr_t<const DataValue_t>& value)
  {
    IntrusivePtr_t<IVariableNode_t> property = Variable(2, "InputArguments");
    if (value.is_set()) {
      ASSERT_TRUE(property->Value(value).IsGood());
    }
    Link(IntrusivePtr_t<INode_t>(method), 46, IntrusivePtr_t<INode_t>(property));
  }

  Status_t Validate(const std::vector<IntrusivePtr_t<BaseDataType_t>>& given)
  {
    ArrayUA_t<BaseDataType_t> arguments;
    EXPECT_TRUE(arguments.Initialise(int32_t(given.size())).IsGood());
    for (size_t i = 0; i < given.size(); ++i) arguments[uint32_t(i)] = given[i];
    return U::ValidateInputArguments(arguments, method.get(), *space, results);
  }

  std::vector<uint32_t> Results() const
  {
    std::vector<uint32_t> codes;
    for (uint32_t i = 0; i < results.Count(); ++i) {
      codes.push_back(results[i].is_set() ? results[i]->Value().Value() : 0xFFFFFFFFu);
    }
    return codes;
  }

  void SetUp() override
  {
    SpaceTest_t::SetUp();
    method = Method(1);
  }

  IntrusivePtr_t<IMethodNode_t> method;
  ArrayUA_t<StatusCode_t> results;
};

TEST_F(ValidateArgumentsTest, MethodWithoutDeclaredArgumentsTakesNone)
{
  travo_test::TraceRecorder_t recorder;
  ASSERT_TRUE(results.Initialise(3).IsGood());
  EXPECT_TRUE(Validate({}).IsGood());
  EXPECT_EQ(3u, results.Count());
  EXPECT_EQ(BadInvalidArgument, Validate({Scalar<UInt32_t>(1)}).Value());
}

TEST_F(ValidateArgumentsTest, CountMustMatchTheDeclaration)
{
  Declare({{7, -1}, {7, -1}});
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadArgumentsMissing, Validate({Scalar<UInt32_t>(1)}).Value());
  EXPECT_EQ(BadInvalidArgument,
            Validate({Scalar<UInt32_t>(1), Scalar<UInt32_t>(2), Scalar<UInt32_t>(3)}).Value());
  EXPECT_TRUE(Validate({Scalar<UInt32_t>(1), Scalar<UInt32_t>(2)}).IsGood());
  EXPECT_EQ(std::vector<uint32_t>({Good, Good}), Results());
}

TEST_F(ValidateArgumentsTest, EachArgumentGetsItsOwnResult)
{
  // UInt32 scalar, Int32 array, any rank of Double, scalar without a declared type.
  Declare({{7, -1}, {6, 1}, {11, -2}, {0, -1}});
  travo_test::TraceRecorder_t recorder;
  struct Case_t {
    const char* what;
    std::vector<IntrusivePtr_t<BaseDataType_t>> given;
    std::vector<uint32_t> results;
  };
  const Case_t kCases[] = {
      {"wrong type first, the rest still checked",
       {Scalar<Int32_t>(1), Array<Int32_t>({1}), Array<Double_t>({1.0}), Scalar<UInt32_t>(1)},
       {BadInvalidArgument, Good, Good, BadInvalidArgument}},
      {"a scalar where an array is declared, an array where a scalar is",
       {Array<UInt32_t>({1}), Scalar<Int32_t>(1), Scalar<Double_t>(1.0), Scalar<UInt32_t>(1)},
       {BadInvalidArgument, BadInvalidArgument, Good, BadInvalidArgument}},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BadInvalidArgument, Validate(c.given).Value());
    EXPECT_EQ(c.results, Results());
  }
}

TEST_F(ValidateArgumentsTest, UnusableDeclarationsAndArguments)
{
  travo_test::TraceRecorder_t recorder;
  ArrayUA_t<BaseDataType_t> none;
  EXPECT_EQ(BadInvalidArgument, U::ValidateInputArguments(none, nullptr, *space, results).Value());

  SetProperty(IntrusivePtr_t<const DataValue_t>());
  EXPECT_EQ(BadInvalidArgument, Validate({}).Value());
}

TEST_F(ValidateArgumentsTest, DeclarationThatIsNoArgumentList)
{
  IntrusivePtr_t<DataValue_t> value = Make<DataValue_t>();
  value->Value() = Array<UInt32_t>({7});
  SetProperty(value);
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadTypeMismatch, Validate({Scalar<UInt32_t>(1)}).Value());
}

TEST_F(ValidateArgumentsTest, EmptyArgumentClearsTheResults)
{
  Declare({{7, -1}, {7, -1}});
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadUnexpectedError, Validate({Scalar<UInt32_t>(1), IntrusivePtr_t<BaseDataType_t>()}).Value());
  EXPECT_EQ(0u, results.Count());
}

TEST(CastInputArguments, OneArgumentOfTheRightClassPerOutput)
{
  ArrayUA_t<BaseDataType_t> arguments;
  ASSERT_TRUE(arguments.Initialise(2).IsGood());
  arguments[0] = Scalar<UInt32_t>(5);
  arguments[1] = Scalar<Double_t>(2.5);
  IntrusivePtr_t<UInt32_t> first;
  IntrusivePtr_t<Double_t> second;
  ASSERT_TRUE(U::CastInputArguments(arguments, first, second).IsGood());
  EXPECT_EQ(5u, first->Value());
  EXPECT_EQ(2.5, second->Value());

  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<UInt32_t> only;
  EXPECT_EQ(BadTypeMismatch, U::CastInputArguments(arguments, only).Value());
  EXPECT_FALSE(only.is_set());
  IntrusivePtr_t<UInt32_t> wrongFirst;
  IntrusivePtr_t<UInt32_t> wrongSecond;
  EXPECT_EQ(BadTypeMismatch, U::CastInputArguments(arguments, wrongFirst, wrongSecond).Value());
  EXPECT_FALSE(wrongFirst.is_set());
  EXPECT_EQ(2u, recorder.CountReports(BadTypeMismatch));
}

}  // namespace
