// Range checks of numbers and checks of call arguments.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "addressspace/i_method_node.h"
#include "helpers/address_space_utilities.h"
#include "tests/helpers/data_type_tree.h"
#include "tests/helpers/helpers_fixture.h"
#include "tests/support/trace_recorder.h"
#include "types/argument.h"
#include "types/array_ua.h"
#include "types/data_value.h"
#include "types/duration.h"
#include "types/engineering_unit_structures.h"
#include "types/numbers.h"
#include "types/status_code.h"
#include "types/string.h"
#include "types/structure.h"

namespace {

using namespace helpers_test;
typedef AddressSpaceUtilities_t U;

// The result is a base pointer, so that one table can hold values of different classes. The
// parameter type depends on T and can't be deduced, so callers have to name the class, as in
// Scalar<Byte_t>(200).
template <typename T>
IntrusivePtr_t<BaseDataType_t> Scalar(typename T::NumberType_t value)
{
  IntrusivePtr_t<T> scalar = Make<T>();
  *scalar = value;
  return scalar;
}

// Builds an array with the element class T, which is what the checks see, even when it is empty.
// Scalar returns a base pointer, so each element is cast back to T before it is stored.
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
  // The UInt32 row would fail if the number were read as signed, since 4294967295 would become -1,
  // below 0. The UInt64 maximum is about 1.8e19 and so exceeds 1e19. Comparisons with NaN are
  // false, and both NaN rows expect Good. The check must therefore reject on "below low or above
  // high"; demanding "at least low and at most high" would turn those rows into failures.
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
    // A new recorder for each row starts the count at zero, so the reports of one row can't be
    // taken for those of the next.
    travo_test::TraceRecorder_t recorder;
    EXPECT_EQ(c.expected, U::RangeCheck(c.range, *c.value).Value());
    // A failure is reported once.
    EXPECT_EQ(c.expected == Good ? 0u : 1u, recorder.Reports().size());
  }
}

// Slot 1 is never filled. Slot 0 holds 1, which lies within 0 to 5, so the check can't stop at a
// range failure and has to deal with the empty slot. That gives BadUnexpectedError, not
// BadOutOfRange.
TEST(RangeCheck, ArrayWithAnEmptyElementIsUnexpected)
{
  IntrusivePtr_t<ArrayUA_t<Int32_t>> array = Make<ArrayUA_t<Int32_t>>();
  ASSERT_TRUE(array->Initialise(2).IsGood());
  (*array)[0] = RuntimeCast<Int32_t>(Scalar<Int32_t>(1).get());
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadUnexpectedError, U::RangeCheck(Range_t(0, 5), *array).Value());
}

// The two refusals have different codes: an array where Int32 is asked for gives BadTypeMismatch,
// a scalar of another class gives BadUnexpectedError. The last call reuses the same status and
// must set it back to good.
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

// The values are stored flat and the dimensions beside them, so Matrix({1, 2, 3, 4, 5, 6}, {2, 3})
// is two rows of three. Nothing here compares the product of the dimensions with the number of
// values; the caller has to keep them equal.
IntrusivePtr_t<BaseDataType_t> Matrix(const std::vector<int32_t>& values, const std::vector<int32_t>& dimensions)
{
  IntrusivePtr_t<BaseDataType_t> array = Array<Int32_t>(values);
  IntrusivePtr_t<ArrayUA_t<Int32_t>> lengths = RuntimeCast<ArrayUA_t<Int32_t>>(Array<Int32_t>(dimensions).get());
  // The dimensions belong to the common array base, whatever the element class, so the cast goes
  // to that base. An array that skips this step counts as one-dimensional in the rank checks.
  RuntimeCast<ArrayUA_Base_t*>(array.get())->ArrayDimensions() = lengths;
  return array;
}

// An array whose elements may each be of any class, as variants and extension objects
// come from the wire.
template <typename Holder>
IntrusivePtr_t<BaseDataType_t> Mixed(const std::vector<IntrusivePtr_t<BaseDataType_t>>& elements)
{
  // Holder sets the element class of the array, while the elements keep their own classes. The
  // array type alone therefore says nothing about whether the content fits, and the check has to
  // look at each element.
  IntrusivePtr_t<ArrayUA_t<Holder>> array = Make<ArrayUA_t<Holder>>();
  EXPECT_TRUE(array->Initialise(int32_t(elements.size())).IsGood());
  for (size_t i = 0; i < elements.size(); ++i) {
    // An unset element is skipped, so its slot stays empty. The rows about an empty variant depend
    // on this.
    if (elements[i].is_set()) (*array)[uint32_t(i)] = RuntimeCast<Holder>(elements[i].get());
  }
  return array;
}

// This and UnitValue give structures of two different classes, matching the data types 296 and 887
// in the table. One can be offered where the other is declared. Their fields stay at the defaults,
// since the rows judge the type and not the content.
IntrusivePtr_t<BaseDataType_t> ArgumentValue() { return Make<Argument_t>(); }
IntrusivePtr_t<BaseDataType_t> UnitValue() { return Make<EUInformation_t>(); }

class ValueTypeTest : public SpaceTest_t {
protected:
  // The base fixture has to be set up first because the data types go into its address space.
  // Without the tree there would be no supertypes to follow, from Int32 up to Integer and Number
  // for instance.
  void SetUp() override
  {
    SpaceTest_t::SetUp();
    AddDataTypeTree(*space);
  }
};

// The one rule that written values and call arguments are held to: the DataType or a
// subtype of it (abstract types take their subtypes, an enumeration takes the Int32 it
// travels as, a subtype of a built-in type takes the built-in type it travels as), the
// ValueRank, and lengths within ArrayDimensions.
TEST_F(ValueTypeTest, AValueFitsItsDeclaredTypeRankAndDimensions)
{
  const int32_t kAny = -2;
  struct Case_t {
    const char* what;
    IntrusivePtr_t<BaseDataType_t> value;
    uint32_t dataType;  // ns=0; 0: none declared
    // A positive rank asks for exactly that many dimensions, 0 for one or more, -1 for a scalar,
    // -2 takes whatever comes, and -3 takes a scalar or one dimension. A matrix thus fits 2, 0 and
    // -2, but not 1 or -3.
    int32_t valueRank;
    // Upper limits for the lengths, one for each dimension; 0 sets no limit. An empty list here
    // means that no lengths are declared.
    std::vector<uint32_t> dimensions;
    uint32_t expected;
  };
  // Lengths are compared one by one: a matrix of 2 by 3 fails against {3, 2}, because 3 exceeds
  // the second limit of 2, although both hold six values. An empty element in an array of variants
  // fits BaseDataType but not Integer, whereas a value missing altogether fits not even
  // BaseDataType. Declared lengths don't bind a scalar, so the Int32 under any rank passes with
  // {4}.
  const Case_t kCases[] = {
      {"Int32 as Int32", Scalar<Int32_t>(1), 6, -1, {}, Good},
      {"Int32 under the abstract Integer", Scalar<Int32_t>(1), 27, -1, {}, Good},
      {"Int32 under the abstract Number", Scalar<Int32_t>(1), 26, -1, {}, Good},
      {"Double under Number", Scalar<Double_t>(1.5), 26, -1, {}, Good},
      {"UInt32 under UInteger", Scalar<UInt32_t>(1), 28, -1, {}, Good},
      {"a String under BaseDataType", IntrusivePtr_t<BaseDataType_t>(Make<String_t>()), 24, -1, {}, Good},
      {"anything without a declared type", IntrusivePtr_t<BaseDataType_t>(Make<String_t>()), 0, -1, {}, Good},
      {"a Double as the Duration it travels as", Scalar<Double_t>(2.0), 290, -1, {}, Good},
      {"a Duration under Double", IntrusivePtr_t<BaseDataType_t>(Make<Duration_t>()), 11, -1, {}, Good},
      {"an Int32 as an enumeration", Scalar<Int32_t>(2), 257, -1, {}, Good},
      {"an Int32 under Enumeration", Scalar<Int32_t>(2), 29, -1, {}, Good},
      {"a structure under its own type", ArgumentValue(), 296, -1, {}, Good},
      {"a structure under Structure", ArgumentValue(), 22, -1, {}, Good},
      {"a String under UInt32", IntrusivePtr_t<BaseDataType_t>(Make<String_t>()), 7, -1, {}, BadTypeMismatch},
      {"a String under Number", IntrusivePtr_t<BaseDataType_t>(Make<String_t>()), 26, -1, {}, BadTypeMismatch},
      {"an Int32 under UInt32", Scalar<Int32_t>(1), 7, -1, {}, BadTypeMismatch},
      {"a Double under Integer", Scalar<Double_t>(1.0), 27, -1, {}, BadTypeMismatch},
      {"an Int32 under Duration", Scalar<Int32_t>(1), 290, -1, {}, BadTypeMismatch},
      {"a UInt32 as an enumeration", Scalar<UInt32_t>(2), 257, -1, {}, BadTypeMismatch},
      {"a structure under another structure", ArgumentValue(), 887, -1, {}, BadTypeMismatch},
      {"a type the address space does not hold", Scalar<Int32_t>(1), 5000, -1, {}, BadTypeMismatch},
      {"no value at all", IntrusivePtr_t<BaseDataType_t>(), 24, kAny, {}, BadTypeMismatch},

      {"an array where a scalar is declared", Array<Int32_t>({1}), 6, -1, {}, BadTypeMismatch},
      {"a scalar where one dimension is declared", Scalar<Int32_t>(1), 6, 1, {}, BadTypeMismatch},
      {"an array of one dimension", Array<Int32_t>({1, 2}), 6, 1, {}, Good},
      {"an array where one or more dimensions are declared", Array<Int32_t>({1}), 6, 0, {}, Good},
      {"a scalar where one or more dimensions are declared", Scalar<Int32_t>(1), 6, 0, {}, BadTypeMismatch},
      {"a matrix where one dimension is declared", Matrix({1, 2, 3, 4}, {2, 2}), 6, 1, {}, BadTypeMismatch},
      {"a matrix of two dimensions", Matrix({1, 2, 3, 4}, {2, 2}), 6, 2, {}, Good},
      {"a scalar where scalar or one dimension is declared", Scalar<Int32_t>(1), 6, -3, {}, Good},
      {"an array where scalar or one dimension is declared", Array<Int32_t>({1}), 6, -3, {}, Good},
      {"a matrix where scalar or one dimension is declared", Matrix({1, 2}, {1, 2}), 6, -3, {}, BadTypeMismatch},
      {"a matrix under any rank", Matrix({1, 2}, {1, 2}), 6, kAny, {}, Good},
      {"an array of the wrong element type", Array<UInt32_t>({1}), 6, 1, {}, BadTypeMismatch},

      {"an array within its declared length", Array<Int32_t>({1, 2, 3}), 6, 1, {3}, Good},
      {"an array past its declared length", Array<Int32_t>({1, 2, 3, 4}), 6, 1, {3}, BadTypeMismatch},
      {"an array of a length declared unknown", Array<Int32_t>({1, 2, 3, 4}), 6, 1, {0}, Good},
      {"a matrix within its declared lengths", Matrix({1, 2, 3, 4, 5, 6}, {2, 3}), 6, 2, {2, 3}, Good},
      {"a matrix past one declared length", Matrix({1, 2, 3, 4, 5, 6}, {2, 3}), 6, 2, {3, 2}, BadTypeMismatch},
      {"a matrix where lengths of another rank are declared", Matrix({1, 2, 3, 4}, {2, 2}), 6, kAny, {4},
       BadTypeMismatch},
      {"a scalar under any rank, lengths declared", Scalar<Int32_t>(1), 6, kAny, {4}, Good},

      {"variants that each fit", Mixed<BaseDataType_t>({Scalar<Int32_t>(1), Scalar<Int32_t>(2)}), 27, 1, {}, Good},
      {"variants one of which does not", Mixed<BaseDataType_t>({Scalar<Int32_t>(1), Scalar<Double_t>(2)}), 27, 1, {},
       BadTypeMismatch},
      {"variants with an empty one", Mixed<BaseDataType_t>({Scalar<Int32_t>(1), IntrusivePtr_t<BaseDataType_t>()}), 27,
       1, {}, BadTypeMismatch},
      {"variants holding an array", Mixed<BaseDataType_t>({Array<Int32_t>({1})}), 6, 1, {}, BadTypeMismatch},
      {"variants with an empty one under BaseDataType",
       Mixed<BaseDataType_t>({IntrusivePtr_t<BaseDataType_t>(), Scalar<Double_t>(2)}), 24, 1, {}, Good},
      {"extension objects of the declared structure", Mixed<Structure_t>({ArgumentValue(), ArgumentValue()}), 296, 1,
       {}, Good},
      {"extension objects one of another structure", Mixed<Structure_t>({ArgumentValue(), UnitValue()}), 296, 1, {},
       BadTypeMismatch},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    IntrusivePtr_t<ArrayUA_t<UInt32_t>> dimensions;
    // With no lengths in the row the pointer stays unset and the check receives null. The row with
    // {0} differs: it passes a real array whose one entry leaves the length open.
    if (!c.dimensions.empty()) {
      dimensions = RuntimeCast<ArrayUA_t<UInt32_t>>(Array<UInt32_t>(c.dimensions).get());
    }
    NodeIdNumeric_t dataType(0, c.dataType);
    travo_test::TraceRecorder_t recorder;
    // Id 0 in a row is turned into a null type pointer, which means that no type is declared and a
    // String passes. An id that is merely absent from the address space, such as 5000, is a
    // mismatch instead.
    EXPECT_EQ(c.expected, U::CheckValueType(c.value.get(), c.dataType == 0 ? nullptr : &dataType, c.valueRank,
                                            dimensions.get(), *space)
                              .Value());
    // One report is expected for a failing row even when the value is an array, so the check of a
    // single element must not report in addition to the check of the whole.
    EXPECT_EQ(c.expected == Good ? 0u : 1u, recorder.CountReports(BadTypeMismatch));
  }
}

class ValidateArgumentsTest : public SpaceTest_t {
protected:
  struct Declared_t {
    uint32_t dataType;  // 0: none
    int32_t valueRank;
  };

  // Builds the declaration the way a server exposes it: a list of Argument structures inside a
  // data value, stored in the method's InputArguments property. A failing ASSERT in here leaves
  // this helper but not the test that called it.
  void Declare(const std::vector<Declared_t>& declared)
  {
    IntrusivePtr_t<ArrayUA_t<Argument_t>> arguments = Make<ArrayUA_t<Argument_t>>();
    ASSERT_TRUE(arguments->Initialise(int32_t(declared.size())).IsGood());
    for (size_t i = 0; i < declared.size(); ++i) {
      IntrusivePtr_t<Argument_t> argument = Make<Argument_t>();
      // With id 0 the argument keeps the DataType it was constructed with. This is not the same as
      // passing no type to CheckValueType: a UInt32 offered for such an argument is refused.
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

  // Creates the property node and links it to the method with a HasProperty reference (i=46). An
  // unset value leaves the property in place without a value, which is a case of its own. The node
  // id is fixed at 2, so a test should come through here once, either directly or by way of
  // Declare.
  void SetProperty(const IntrusivePtr_t<const DataValue_t>& value)
  {
    IntrusivePtr_t<IVariableNode_t> property = Variable(2, "InputArguments");
    if (value.is_set()) {
      ASSERT_TRUE(property->Value(value).IsGood());
    }
    Link(IntrusivePtr_t<INode_t>(method), 46, IntrusivePtr_t<INode_t>(property));
  }

  // Unset entries in given are copied as empty slots, which is how a test sends an empty variant.
  // The results go to the fixture member, so they can be read after the call and stay there until
  // another call changes them.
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
      // A slot without a status code becomes 0xFFFFFFFF, so a result that was never filled in
      // can't pass for Good in a comparison.
      codes.push_back(results[i].is_set() ? results[i]->Value().Value() : 0xFFFFFFFFu);
    }
    return codes;
  }

  void SetUp() override
  {
    SpaceTest_t::SetUp();
    // The method starts without an InputArguments property, and the data type tree is not loaded.
    // Tests that need either of them add it themselves.
    method = Method(1);
  }

  IntrusivePtr_t<IMethodNode_t> method;
  ArrayUA_t<StatusCode_t> results;
};

TEST_F(ValidateArgumentsTest, MethodWithoutDeclaredArgumentsTakesNone)
{
  travo_test::TraceRecorder_t recorder;
  // The results are given three slots beforehand. They must still number three after a call to a
  // method that declares nothing, which shows that this path leaves the array alone.
  ASSERT_TRUE(results.Initialise(3).IsGood());
  EXPECT_TRUE(Validate({}).IsGood());
  EXPECT_EQ(3u, results.Count());
  EXPECT_EQ(BadTooManyArguments, Validate({Scalar<UInt32_t>(1)}).Value());
}

TEST_F(ValidateArgumentsTest, CountMustMatchTheDeclaration)
{
  Declare({{7, -1}, {7, -1}});
  travo_test::TraceRecorder_t recorder;
  // Two arguments are declared. One is too few and three are too many, and each case has its own
  // code; the types are right in both, so the count alone decides.
  EXPECT_EQ(BadArgumentsMissing, Validate({Scalar<UInt32_t>(1)}).Value());
  EXPECT_EQ(BadTooManyArguments,
            Validate({Scalar<UInt32_t>(1), Scalar<UInt32_t>(2), Scalar<UInt32_t>(3)}).Value());
  EXPECT_TRUE(Validate({Scalar<UInt32_t>(1), Scalar<UInt32_t>(2)}).IsGood());
  // A successful call also fills the results, with one Good for each argument.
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
  // The fourth argument was declared without a type, so it is a mismatch in each row. The third
  // has rank -2, which is why the Double passes as an array in the first row and as a scalar in
  // the second. Results after a failed argument are still filled in, as the first row shows: the
  // mismatch in front doesn't stop the two Good entries behind it.
  const Case_t kCases[] = {
      {"wrong type first, the rest still checked",
       {Scalar<Int32_t>(1), Array<Int32_t>({1}), Array<Double_t>({1.0}), Scalar<UInt32_t>(1)},
       {BadTypeMismatch, Good, Good, BadTypeMismatch}},
      {"a scalar where an array is declared, an array where a scalar is",
       {Array<UInt32_t>({1}), Scalar<Int32_t>(1), Scalar<Double_t>(1.0), Scalar<UInt32_t>(1)},
       {BadTypeMismatch, BadTypeMismatch, Good, BadTypeMismatch}},
      {"an empty variant fits no declaration",
       {Scalar<UInt32_t>(1), Array<Int32_t>({1}), IntrusivePtr_t<BaseDataType_t>(), Scalar<UInt32_t>(1)},
       {Good, Good, BadTypeMismatch, BadTypeMismatch}},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    // The call as a whole gives BadInvalidArgument, while the reason for each argument is found
    // only in the results.
    EXPECT_EQ(BadInvalidArgument, Validate(c.given).Value());
    EXPECT_EQ(c.results, Results());
  }
}

// Arguments are held to the rule written values are: a Number, a BaseDataType and an
// enumeration argument can be called with what those declarations take.
TEST_F(ValidateArgumentsTest, ArgumentsFitBySubtypesAbstractTypesAndEnumerations)
{
  AddDataTypeTree(*space);
  // In order: a scalar Number, a BaseDataType of whatever rank, an enumeration, and a
  // one-dimensional array of Duration. The Double under Number can be accepted only by way of the
  // tree loaded above.
  Declare({{26, -1}, {24, -2}, {257, -1}, {290, 1}});
  travo_test::TraceRecorder_t recorder;
  EXPECT_TRUE(Validate({Scalar<Double_t>(1.5), Array<Int32_t>({1}), Scalar<Int32_t>(2), Array<Double_t>({2.0})})
                  .IsGood());
  EXPECT_EQ(std::vector<uint32_t>({Good, Good, Good, Good}), Results());
  IntrusivePtr_t<BaseDataType_t> text = Make<String_t>();
  // The String fails as a Number but passes as BaseDataType. The UInt32 fails because an
  // enumeration travels as Int32. The last Double has a fitting type and fails on its rank, since
  // an array is declared.
  EXPECT_EQ(BadInvalidArgument, Validate({text, text, Scalar<UInt32_t>(2), Scalar<Double_t>(2.0)}).Value());
  EXPECT_EQ(std::vector<uint32_t>({BadTypeMismatch, Good, BadTypeMismatch, BadTypeMismatch}), Results());
}

TEST_F(ValidateArgumentsTest, UnusableDeclarationsAndArguments)
{
  travo_test::TraceRecorder_t recorder;
  ArrayUA_t<BaseDataType_t> none;
  EXPECT_EQ(BadInvalidArgument, U::ValidateInputArguments(none, nullptr, *space, results).Value());

  // Here the property exists but holds no value. That is an error even for a call without
  // arguments, whereas a method with no such property accepts an empty call.
  SetProperty(IntrusivePtr_t<const DataValue_t>());
  EXPECT_EQ(BadInvalidArgument, Validate({}).Value());
}

TEST_F(ValidateArgumentsTest, DeclarationThatIsNoArgumentList)
{
  IntrusivePtr_t<DataValue_t> value = Make<DataValue_t>();
  // The property holds a UInt32 array where a list of Argument structures belongs. The call itself
  // then returns BadTypeMismatch, not the BadInvalidArgument that stands for a wrong argument.
  value->Value() = Array<UInt32_t>({7});
  SetProperty(value);
  travo_test::TraceRecorder_t recorder;
  EXPECT_EQ(BadTypeMismatch, Validate({Scalar<UInt32_t>(1)}).Value());
}


TEST(CastInputArguments, OneArgumentOfTheRightClassPerOutput)
{
  ArrayUA_t<BaseDataType_t> arguments;
  ASSERT_TRUE(arguments.Initialise(2).IsGood());
  arguments[0] = Scalar<UInt32_t>(5);
  arguments[1] = Scalar<Double_t>(2.5);
  // The classes of these output pointers are the whole specification: the cast takes the argument
  // at the same position and demands that class.
  IntrusivePtr_t<UInt32_t> first;
  IntrusivePtr_t<Double_t> second;
  ASSERT_TRUE(U::CastInputArguments(arguments, first, second).IsGood());
  EXPECT_EQ(5u, first->Value());
  EXPECT_EQ(2.5, second->Value());

  travo_test::TraceRecorder_t recorder;
  IntrusivePtr_t<UInt32_t> only;
  // Two arguments for one output is a mismatch in number. The output stays unset although the
  // first argument is a UInt32 and would have fitted.
  EXPECT_EQ(BadTypeMismatch, U::CastInputArguments(arguments, only).Value());
  EXPECT_FALSE(only.is_set());
  IntrusivePtr_t<UInt32_t> wrongFirst;
  IntrusivePtr_t<UInt32_t> wrongSecond;
  EXPECT_EQ(BadTypeMismatch, U::CastInputArguments(arguments, wrongFirst, wrongSecond).Value());
  // The first argument does fit its output, and the second, a Double, does not. The first output
  // must still be unset, so a failed cast leaves no partly filled outputs for a caller to use.
  EXPECT_FALSE(wrongFirst.is_set());
  // Two calls failed and two reports are expected, one for each, whether the number or the class
  // was wrong.
  EXPECT_EQ(2u, recorder.CountReports(BadTypeMismatch));
}

}  // namespace
