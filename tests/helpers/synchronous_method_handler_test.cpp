// An application's method answered through SynchronousMethodHandler_t, called as the
// call service calls it: through the method node, with a completion.
#include <vector>

#include <gtest/gtest.h>

#include "helpers/synchronous_method_handler.h"
#include "tests/helpers/helpers_fixture.h"
#include "tests/session/support/session_fakes.h"
#include "tests/support/trace_recorder.h"
#include "types/array_ua.h"
#include "types/method_structures.h"
#include "types/numbers.h"

namespace {

using namespace helpers_test;

// Sums its Int32 inputs; fills an output before it refuses when told to.
class Sum_t : public SynchronousMethodHandler_t {
public:
  // The inputs are all checked and summed before `outputs` is touched, so a wrong type leaves the
  // outputs as they came. `answer` is returned last: when it is bad, the refusal arrives with one
  // output already filled in.
  Status_t Call(const ArrayUA_t<BaseDataType_t>& inputs, ArrayUA_t<BaseDataType_t>& outputs) override
  {
    ++calls;
    // Taken before Initialise below, so it records what the caller handed over and not what this
    // method made.
    outputsSeen = outputs.Count();
    int32_t sum = 0;
    for (uint32_t i = 0; i < inputs.Count(); ++i) {
      const Int32_t* number = RuntimeCast<const Int32_t*>(inputs[i].get());
      // An input of another type ends the call here, whatever `answer` holds.
      if (number == nullptr) return BadTypeMismatch;
      sum += number->Value();
    }
    IntrusivePtr_t<Int32_t> total = Make<Int32_t>();
    total->Value(sum);
    Status_t status = outputs.Initialise(1);
    if (status.IsBad()) return status;
    outputs[0] = total;
    return answer;
  }
  Status_t answer = Good;
  int32_t calls = 0;
  uint32_t outputsSeen = 0;
};

class SynchronousMethodHandlerTest : public SpaceTest_t {
protected:
  // The base SetUp runs first because the method and object nodes are made through the fixture it
  // prepares.
  void SetUp() override
  {
    SpaceTest_t::SetUp();
    method = Method(1);
    owner = Object(2);
    ASSERT_TRUE(method->SetMethodHandler(sum).IsGood());
  }

  IntrusivePtr_t<const CallMethodRequest_t> Request(const std::vector<int32_t>& inputs)
  {
    IntrusivePtr_t<CallMethodRequest_t> request = Make<CallMethodRequest_t>();
    EXPECT_TRUE(request->InputArguments().Initialise(int32_t(inputs.size())).IsGood());
    for (size_t i = 0; i < inputs.size(); ++i) {
      IntrusivePtr_t<Int32_t> number = Make<Int32_t>();
      number->Value(inputs[i]);
      request->InputArguments()[uint32_t(i)] = number;
    }
    return request;
  }
  // Goes through the method node, not straight to `sum`. The member `result` is passed as it
  // stands, so a test can fill or reset it beforehand to choose what the handler receives.
  Status_t Call(const IntrusivePtr_t<const CallMethodRequest_t>& request,
                const IntrusivePtr_t<ICallbackCallMethodCompleted_t>& callback)
  {
    return method->BeginMethodCall(Id(9), 0, permissions, 0, owner, request, result, callback);
  }
  // Reads element 0 without a check, so the caller must first assert that there is an output. An
  // output that is not an Int32 gives -1, which no expected sum here equals.
  int32_t OutputOf(const CallMethodResult_t& called)
  {
    const Int32_t* number = RuntimeCast<const Int32_t*>(called.OutputArguments()[0].get());
    return number == nullptr ? -1 : number->Value();
  }

  IntrusivePtr_t<Sum_t> sum = Make<Sum_t>();
  IntrusivePtr_t<travo_test::FakeCompletion_t> completion = Make<travo_test::FakeCompletion_t>();
  IntrusivePtr_t<CallMethodResult_t> result = Make<CallMethodResult_t>();
  IntrusivePtr_t<IMethodNode_t> method;
  IntrusivePtr_t<IObjectNode_t> owner;
  AllowAll_t permissions;
};

TEST_F(SynchronousMethodHandlerTest, CompletesTheCallWithTheApplicationsOutputs)
{
  // A result that already holds outputs hands the application none of them.
  ASSERT_TRUE(result->OutputArguments().Initialise(3).IsGood());
  // A bad status set beforehand shows that the Good found after the call was written by the call.
  result->StatusCode() = BadInternalError;
  ASSERT_TRUE(Call(Request({2, 3, 4}), completion).IsGood());
  EXPECT_EQ(sum->outputsSeen, 0u);
  ASSERT_EQ(completion->calls, 1);
  // The completion gets the very object the caller passed in, not a copy of it.
  ASSERT_EQ(completion->last.get(), result.get());
  EXPECT_EQ(result->StatusCode().Value().Value(), Good);
  ASSERT_EQ(result->OutputArguments().Count(), 1u);
  // 2 + 3 + 4 = 9, so all three inputs arrived.
  EXPECT_EQ(OutputOf(*result), 9);
}

TEST_F(SynchronousMethodHandlerTest, TheApplicationsRefusalIsTheResultWithoutOutputs)
{
  // A call without inputs is valid: the sum is 0 and the completion runs once. It also leaves an
  // output in `result`, which the refusal below has to clear.
  EXPECT_EQ(Call(Request({}), completion).Value(), Good);
  ASSERT_EQ(completion->calls, 1);
  // Reset so that the last check of this test counts the two refused calls alone.
  completion->calls = 0;

  sum->answer = BadOutOfRange;
  // The refusal comes back as the return value of the call, and the completion is not run for it.
  EXPECT_EQ(Call(Request({1}), completion).Value(), BadOutOfRange);
  EXPECT_EQ(result->OutputArguments().Count(), 0u);
  IntrusivePtr_t<CallMethodRequest_t> text = Make<CallMethodRequest_t>();
  ASSERT_TRUE(text->InputArguments().Initialise(1).IsGood());
  text->InputArguments()[0] = Make<String_t>();
  EXPECT_EQ(Call(IntrusivePtr_t<const CallMethodRequest_t>(text), completion).Value(), BadTypeMismatch);
  EXPECT_EQ(completion->calls, 0);
}

TEST_F(SynchronousMethodHandlerTest, ACallWithNowhereToAnswerIsRefusedBeforeTheApplication)
{
  travo_test::TraceRecorder_t trace;
  EXPECT_EQ(Call(Request({1}), IntrusivePtr_t<ICallbackCallMethodCompleted_t>()).Value(), BadInvalidArgument);
  EXPECT_EQ(Call(IntrusivePtr_t<const CallMethodRequest_t>(), completion).Value(), BadInvalidArgument);
  // Must stay the last case: `Call` passes this member, so from here on every call lacks a result.
  result.reset();
  EXPECT_EQ(Call(Request({1}), completion).Value(), BadInvalidArgument);
  EXPECT_EQ(sum->calls, 0);
  EXPECT_EQ(completion->calls, 0);
  // One report for each of the three refused calls.
  EXPECT_EQ(trace.CountReports(BadInvalidArgument), 3u);
}

}  // namespace
