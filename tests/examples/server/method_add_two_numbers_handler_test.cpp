/*
 * Calls the handler that adds two UInt32 values directly, with no object node, and checks the sum,
 * the status and the completion. The fixture makes one method node in an otherwise empty space and
 * a fresh handler and completion for each test. A call that succeeds goes through the completion,
 * whose answer becomes the status of the call. A refused call leaves the completion uncalled,
 * returns a bad status and is reported to the trace recorder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "examples/server/method_add_two_numbers_handler.h"
#include "examples/server/user_permissions.h"
#include "tests/examples/server/example_test_support.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/node_id_numeric.h"
#include "types/numbers.h"
#include "types/string.h"

namespace {

using example_test::Make;
using example_test::MakeNumber;
using travo::BaseDataType_t;
using travo::IntrusivePtr_t;
using travo::Status_t;

// Tests vary the request, the result and the completion's answer, and leave the rest as SetUp made
// it. The standard nodes are not needed, since nothing here follows references.
class MethodAddTwoNumbersHandlerTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    space = example_test::NewAddressSpace();
    ASSERT_TRUE(space.is_set());
    Status_t status;
    method = space->CreateMethodNode(example_test::NumericNodeId(1, 1), status);
    ASSERT_TRUE(method.is_set());
    handler = Make<MethodAddTwoNumbersHandler_t>();
    completion = Make<example_test::MethodCompletion_t>();
  }

  // Passes the inputs on unchanged, null elements and wrong counts included, so that malformed
  // requests can be built as well as good ones.
  static IntrusivePtr_t<travo::CallMethodRequest_t> Request(const std::vector<IntrusivePtr_t<BaseDataType_t>>& inputs)
  {
    IntrusivePtr_t<travo::CallMethodRequest_t> request = Make<travo::CallMethodRequest_t>();
    // The array must have its size before elements are assigned by index. With no inputs it is
    // sized to 0 and the loop does nothing.
    EXPECT_TRUE(request->InputArguments().Initialise(int32_t(inputs.size())).IsGood());
    for (size_t i = 0; i < inputs.size(); ++i) request->InputArguments()[uint32_t(i)] = inputs[i];
    return request;
  }

  // Hands an unset request or result on as it is, which lets tests leave them out. To leave out
  // the method or the completion, a test has to call the handler itself.
  Status_t Call(const IntrusivePtr_t<travo::CallMethodRequest_t>& request,
                const IntrusivePtr_t<travo::CallMethodResult_t>& result)
  {
    return handler->CallMethodBegin(IntrusivePtr_t<const travo::NodeId_t>(), 1, permissions, 0,
                                    IntrusivePtr_t<travo::IObjectNode_t>(), method,
                                    IntrusivePtr_t<const travo::CallMethodRequest_t>(request), result,
                                    IntrusivePtr_t<travo::ICallbackCallMethodCompleted_t>(completion));
  }

  IntrusivePtr_t<travo::IAddressSpace_t> space;
  IntrusivePtr_t<travo::IMethodNode_t> method;
  IntrusivePtr_t<MethodAddTwoNumbersHandler_t> handler;
  IntrusivePtr_t<example_test::MethodCompletion_t> completion;
  travo::SafeRefCount_t<UserPermissions_t> permissions;
};

TEST_F(MethodAddTwoNumbersHandlerTest, AddsTwoUInt32sAndCompletesAtOnce)
{
  // The largest UInt32 is 4294967295, so adding 2 to it gives 4294967297, which wraps to 1. Twice
  // 2147483648 is 4294967296, which wraps to 0.
  struct Case {
    uint32_t a;
    uint32_t b;
    uint32_t sum;
  };
  // 32-bit unsigned arithmetic: an overflow wraps and is no error.
  const Case kCases[] = {{3, 4, 7}, {0, 0, 0}, {4294967295u, 1, 0}, {4294967295u, 2, 1}, {2147483648u, 2147483648u, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
    // The completion is shared by the cases, so it is emptied to make the count of 1 below belong
    // to this case alone.
    completion->results.clear();
    IntrusivePtr_t<travo::CallMethodResult_t> result = Make<travo::CallMethodResult_t>();
    // Starts from a bad status, so the Good found afterwards must have been written during the
    // call.
    result->StatusCode() = travo::BadInternalError;
    EXPECT_TRUE(Call(Request({MakeNumber<travo::UInt32_t>(c.a), MakeNumber<travo::UInt32_t>(c.b)}), result).IsGood());
    // Completed on this thread before the call returned, with the result it was given.
    ASSERT_EQ(completion->results.size(), 1u);
    EXPECT_EQ(completion->results[0].get(), result.get());
    EXPECT_TRUE(result->StatusCode().ToStatus().IsGood());
    ASSERT_EQ(result->OutputArguments().Count(), 1u);
    const travo::UInt32_t* sum = ::travo::RuntimeCast<const travo::UInt32_t*>(result->OutputArguments()[0].get());
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->Value(), c.sum);
    // Results for single arguments stay empty when both arguments are accepted.
    EXPECT_EQ(result->InputArgumentResults().Count(), 0u);
  }
}

TEST_F(MethodAddTwoNumbersHandlerTest, ACallWithoutAResultObjectGetsANewOne)
{
  EXPECT_TRUE(Call(Request({MakeNumber<travo::UInt32_t>(2u), MakeNumber<travo::UInt32_t>(3u)}),
                   IntrusivePtr_t<travo::CallMethodResult_t>())
                  .IsGood());
  // With no result passed in, the completion is the only place where the test can get at the sum,
  // so the count and the pointer are asserted before they are used.
  ASSERT_EQ(completion->results.size(), 1u);
  ASSERT_TRUE(completion->results[0].is_set());
  ASSERT_EQ(completion->results[0]->OutputArguments().Count(), 1u);
  EXPECT_EQ(::travo::RuntimeCast<const travo::UInt32_t*>(completion->results[0]->OutputArguments()[0].get())->Value(),
            5u);
}

TEST_F(MethodAddTwoNumbersHandlerTest, TheCompletionsAnswerIsTheCallsStatus)
{
  // The addition itself succeeds here. The bad status comes from the completion alone, so a bad
  // status from a call does not prove that the completion was left out; the entry counted below
  // shows that it ran.
  completion->answer = travo::BadNothingToDo;
  EXPECT_EQ(Call(Request({MakeNumber<travo::UInt32_t>(1u), MakeNumber<travo::UInt32_t>(1u)}),
                 Make<travo::CallMethodResult_t>())
                .Value(),
            travo::BadNothingToDo);
  EXPECT_EQ(completion->results.size(), 1u);
}

// Anything but exactly two UInt32s is refused before the completion is called, and the
// refusal is reported once.
TEST_F(MethodAddTwoNumbersHandlerTest, ArgumentsOfAnotherCountOrTypeAreATypeMismatch)
{
  IntrusivePtr_t<travo::String_t> text = Make<travo::String_t>();
  // The text reads as a number, yet it is refused like the other types: the handler does not
  // convert arguments.
  ASSERT_TRUE(text->CopyFrom("3").IsGood());
  struct Case {
    const char* what;
    std::vector<IntrusivePtr_t<BaseDataType_t>> inputs;
  };
  const Case kCases[] = {
      {"none", {}},
      {"one", {MakeNumber<travo::UInt32_t>(1u)}},
      {"three", {MakeNumber<travo::UInt32_t>(1u), MakeNumber<travo::UInt32_t>(2u), MakeNumber<travo::UInt32_t>(3u)}},
      {"Int32 first", {MakeNumber<travo::Int32_t>(1), MakeNumber<travo::UInt32_t>(2u)}},
      {"Double second", {MakeNumber<travo::UInt32_t>(1u), MakeNumber<travo::Double_t>(2.0)}},
      {"UInt64", {MakeNumber<travo::UInt64_t>(1u), MakeNumber<travo::UInt32_t>(2u)}},
      {"String", {MakeNumber<travo::UInt32_t>(1u), text}},
      {"null element", {MakeNumber<travo::UInt32_t>(1u), IntrusivePtr_t<BaseDataType_t>()}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so that the count of 1 is not the sum over several cases.
    travo_test::TraceRecorder_t recorder;
    IntrusivePtr_t<travo::CallMethodResult_t> result = Make<travo::CallMethodResult_t>();
    EXPECT_EQ(Call(Request(c.inputs), result).Value(), travo::BadTypeMismatch);
    EXPECT_EQ(recorder.CountReports(travo::BadTypeMismatch), 1u);
    // A refused call must leave no output behind in the result object it was given.
    EXPECT_EQ(result->OutputArguments().Count(), 0u);
  }
  // Checked once after the loop, because all the cases share this completion and none of them may
  // reach it.
  EXPECT_TRUE(completion->results.empty());
}

TEST_F(MethodAddTwoNumbersHandlerTest, MissingPartsOfTheCallAreRefused)
{
  // Its arguments are valid, so the two refusals that use it can only come from the missing method
  // or the missing completion.
  IntrusivePtr_t<travo::CallMethodRequest_t> good =
      Request({MakeNumber<travo::UInt32_t>(1u), MakeNumber<travo::UInt32_t>(2u)});
  IntrusivePtr_t<travo::CallMethodResult_t> result = Make<travo::CallMethodResult_t>();
  travo_test::TraceRecorder_t recorder;
  // A missing request has a status of its own, while a missing method or completion gives
  // BadInvalidArgument.
  EXPECT_EQ(Call(IntrusivePtr_t<travo::CallMethodRequest_t>(), result).Value(), travo::BadArgumentsMissing);
  EXPECT_EQ(handler
                ->CallMethodBegin(IntrusivePtr_t<const travo::NodeId_t>(), 1, permissions, 0,
                                  IntrusivePtr_t<travo::IObjectNode_t>(), IntrusivePtr_t<travo::IMethodNode_t>(),
                                  IntrusivePtr_t<const travo::CallMethodRequest_t>(good), result,
                                  IntrusivePtr_t<travo::ICallbackCallMethodCompleted_t>(completion))
                .Value(),
            travo::BadInvalidArgument);
  EXPECT_EQ(handler
                ->CallMethodBegin(IntrusivePtr_t<const travo::NodeId_t>(), 1, permissions, 0,
                                  IntrusivePtr_t<travo::IObjectNode_t>(), method,
                                  IntrusivePtr_t<const travo::CallMethodRequest_t>(good), result,
                                  IntrusivePtr_t<travo::ICallbackCallMethodCompleted_t>())
                .Value(),
            travo::BadInvalidArgument);
  // One recorder spans the three calls, so the counts add up: one report for the request and two
  // for the method and the completion.
  EXPECT_EQ(recorder.CountReports(travo::BadArgumentsMissing), 1u);
  EXPECT_EQ(recorder.CountReports(travo::BadInvalidArgument), 2u);
  for (const travo_test::TraceRecorder_t::Report_t& report : recorder.Reports()) {
    EXPECT_EQ(report.function, "MethodAddTwoNumbersHandler_t::CallMethodBegin");
  }
  EXPECT_TRUE(completion->results.empty());
}

TEST_F(MethodAddTwoNumbersHandlerTest, NoMemoryForTheSumEndsTheCallWithoutCompletion)
{
  // Request and result are made while memory can still be had, so that the allocation refused
  // below is one the handler makes itself.
  IntrusivePtr_t<travo::CallMethodRequest_t> request =
      Request({MakeNumber<travo::UInt32_t>(1u), MakeNumber<travo::UInt32_t>(2u)});
  IntrusivePtr_t<travo::CallMethodResult_t> result = Make<travo::CallMethodResult_t>();
  travo_test::TraceRecorder_t recorder;
  Status_t status;
  {
    // Confined to this block with only the call inside, so that the checks after it can allocate
    // again.
    travo_test::RefusingNew_t refusing;
    status = Call(request, result);
  }
  EXPECT_EQ(status.Value(), travo::BadOutOfMemory);
  EXPECT_EQ(recorder.CountReports(travo::BadOutOfMemory), 1u);
  // The completion is not told about the failure, so the caller has to take the bad status itself
  // as the end of the call.
  EXPECT_TRUE(completion->results.empty());
}

}  // namespace
