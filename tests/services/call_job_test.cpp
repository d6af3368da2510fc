/*
 * These tests run CallJob_t on requests built from small entries and check the response it sends
 * and what the method handler is given. A request goes through the job to a scripted handler,
 * which keeps each started call with its result and completion; the test completes those calls and
 * runs the pool, and the recording session then holds the response. The fixture's session and
 * handler are shared by the helpers and the test bodies. A started call holds back the response
 * until it is completed, so tests complete the calls and run the pool before they read an answer.
 */
#include "services/call_job.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

#include "addressspace/i_object_type_node.h"
#include "services/call_completion.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/services/support/services_fixture.h"
#include "types/argument.h"
#include "types/string.h"

namespace services_test {

namespace {

// Gives each test object 20 with two executable methods, 50 and 51, and helpers that build
// requests, run the job and complete the calls. Tests add further nodes under other ids.
class CallJobTest : public ServicesTest_t {
protected:
  // ASSERT macros return from the function they stand in, so a failure here ends the setup and
  // GoogleTest skips the test body.
  void SetUp() override
  {
    ServicesTest_t::SetUp();
    object = Object(20, "Pump");
    start = Method(50, "Start");
    stop = Method(51, "Stop");
    Link(object, 47, start);
    Link(object, 47, stop);
    // Without this flag a call is answered BadNotExecutable and does not reach the handler, as
    // node 52 shows in a later test.
    for (IMethodNode_t* method : {start.get(), stop.get()}) ASSERT_TRUE(method->Executable(true).IsGood());
    // Both methods share one handler, so handler->calls lists the started calls of both in the
    // order they were given.
    handler = Make<ScriptedMethodHandler_t>();
    ASSERT_TRUE(start->SetMethodHandler(IntrusivePtr_t<INodeMethodHandler_t>(handler)).IsGood());
    ASSERT_TRUE(stop->SetMethodHandler(IntrusivePtr_t<INodeMethodHandler_t>(handler)).IsGood());
  }

  // EXPECT is used here and in Entry because ASSERT compiles only in functions that return void.
  IntrusivePtr_t<CallRequest_t> CallOf(std::vector<IntrusivePtr_t<CallMethodRequest_t>> entries)
  {
    IntrusivePtr_t<CallRequest_t> request = Request<CallRequest_t>();
    EXPECT_TRUE(request->MethodsToCall().Initialise(static_cast<int32_t>(entries.size())).IsGood());
    // The array needs its size before its slots can be filled. Slot i keeps entry i, which lets
    // tests match results to entries by index.
    for (size_t i = 0; i < entries.size(); ++i) request->MethodsToCall()[uint32_t(i)] = entries[i];
    return request;
  }
  // The arguments are default Int32 values; only their number matters to callers. With the default
  // of 0 the entry suits a method that declares no arguments.
  static IntrusivePtr_t<CallMethodRequest_t> Entry(uint32_t objectId, uint32_t methodId, uint32_t arguments = 0)
  {
    IntrusivePtr_t<CallMethodRequest_t> entry = Make<CallMethodRequest_t>();
    entry->ObjectId() = Id(objectId);
    entry->MethodId() = Id(methodId);
    EXPECT_TRUE(entry->InputArguments().Initialise(static_cast<int32_t>(arguments)).IsGood());
    for (uint32_t i = 0; i < arguments; ++i) entry->InputArguments()[i] = Make<Int32_t>();
    return entry;
  }
  // Answers nullptr while a started call is still open, and the response if every call was settled
  // at once. Each run gets a new recorder, so answers of earlier runs are not counted;
  // handler->calls is not cleared here.
  CallResponse_t* Call(const IntrusivePtr_t<CallRequest_t>& request, uint32_t jobId = 3)
  {
    session = Make<Recorder_t>();
    RunJob<CallJob_t, CallRequestEvent_t>(request, jobId);
    return session->Only<CallResponse_t>();
  }
  // Calls, completes every call the handler was given in the order given, and answers
  // the response.
  CallResponse_t* CallAndComplete(const IntrusivePtr_t<CallRequest_t>& request)
  {
    // At least one entry must start, because a request whose calls all fail is answered at once
    // and would break this expectation.
    EXPECT_EQ(nullptr, Call(request));
    for (ScriptedMethodHandler_t::Call_t& call : handler->calls) call.completion->CallMethodCompleted(call.result);
    pool->RunAll();
    return session->Only<CallResponse_t>();
  }
  // Completes every call the handler holds, last first, each with its own result.
  void CompleteAllBackwards()
  {
    // The unsigned index counts from size down to 1 and is used as i - 1, so it never wraps below
    // zero. With 100 calls, the last one is completed first and gets status 100, and the first one
    // gets status 1.
    for (size_t i = handler->calls.size(); i > 0; --i) {
      ScriptedMethodHandler_t::Call_t& call = handler->calls[i - 1];
      call.result->StatusCode() = StatusCode_t(uint32_t(i));
      call.completion->CallMethodCompleted(call.result);
    }
    pool->RunAll();
  }

  // The method's InputArguments property, declaring {DataType, ValueRank} in order.
  void DeclareArguments(const IntrusivePtr_t<IMethodNode_t>& method, uint32_t propertyId,
                        const std::vector<std::pair<uint32_t, int32_t>>& declared)
  {
    // The job finds the declaration through the method's link to a variable named InputArguments.
    // A method without it, such as stop, takes no arguments. The function returns void so that
    // ASSERT can be used.
    IntrusivePtr_t<ArrayUA_t<Argument_t>> arguments = Make<ArrayUA_t<Argument_t>>();
    ASSERT_TRUE(arguments->Initialise(int32_t(declared.size())).IsGood());
    for (size_t i = 0; i < declared.size(); ++i) {
      IntrusivePtr_t<Argument_t> argument = Make<Argument_t>();
      argument->DataType() = Id(declared[i].first, 0);
      argument->ValueRank() = declared[i].second;
      (*arguments)[uint32_t(i)] = argument;
    }
    IntrusivePtr_t<DataValue_t> value = Make<DataValue_t>();
    value->Value() = arguments;
    Link(method, 46, Variable(propertyId, "InputArguments", value));
  }

  IntrusivePtr_t<IObjectNode_t> object;
  IntrusivePtr_t<IMethodNode_t> start;
  IntrusivePtr_t<IMethodNode_t> stop;
  IntrusivePtr_t<ScriptedMethodHandler_t> handler;
};

TEST_F(CallJobTest, HandsEachCallToItsHandlerAndAnswersInRequestOrder)
{
  // The request is kept in a variable because its entry is later compared by address with the one
  // the handler received.
  IntrusivePtr_t<CallRequest_t> request = CallOf({Entry(20, 50), Entry(20, 51)});
  // No answer may exist yet, since both calls are still open.
  ASSERT_EQ(nullptr, Call(request, 61));
  ASSERT_EQ(2u, handler->calls.size());
  EXPECT_EQ(61u, handler->calls[0].jobId);
  // The timeout hint and the session id are not set in this test; they come from the fixture's
  // request and session, and the job has to pass them on.
  EXPECT_EQ(1500u, handler->calls[0].timeoutHint);
  EXPECT_EQ(900u, NumberOf(handler->calls[0].sessionId));
  EXPECT_EQ(request->MethodsToCall()[1].get(), handler->calls[1].request.get());

  // The second call ends first; the answer waits for both and keeps their order.
  handler->calls[1].completion->CallMethodCompleted(handler->calls[1].result);
  pool->RunAll();
  // The pool has run, yet nothing may be sent while one of the two calls is open.
  EXPECT_EQ(0u, session->Count());
  handler->calls[0].result->StatusCode() = StatusCode_t(uint32_t(BadResourceUnavailable));
  handler->calls[0].completion->CallMethodCompleted(handler->calls[0].result, IntrusivePtr_t<DiagnosticInfo_t>());
  pool->RunAll();
  CallResponse_t* response = session->Only<CallResponse_t>();
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(77u, response->GetRequestId());
  EXPECT_EQ(4242u, response->GetResponseHeader().GetRequestHandle().Value());
  ASSERT_EQ(2u, response->Results().Count());
  // The response must carry the very result object the handler was given, at index 0 although this
  // call ended last.
  EXPECT_EQ(handler->calls[0].result.get(), response->Results()[0].get());
  EXPECT_EQ(BadResourceUnavailable, response->Results()[0]->StatusCode().Value().Value());
  EXPECT_EQ(Good, response->Results()[1]->StatusCode().Value().Value());
  // The job reports itself finished once, not once per call.
  EXPECT_EQ(1u, director->FinishedJobs().size());
}

// All the cases go into one request, so a failing entry must neither stop the entries after it nor
// shift their results.
TEST_F(CallJobTest, EachCallGetsItsOwnStatusAndTheOthersAreStarted)
{
  Object(21, "Valve");  // no methods
  IntrusivePtr_t<IMethodNode_t> disabled = Method(52, "Disabled");
  Link(object, 47, disabled);  // Executable stays false
  IntrusivePtr_t<IMethodNode_t> bare = Method(53, "Bare");
  Link(object, 47, bare);
  ASSERT_TRUE(bare->Executable(true).IsGood());  // no handler
  Variable(10, "Speed", Int32Value(1));
  IntrusivePtr_t<IMethodNode_t> hidden = Method(54, "Hidden");
  Link(object, 47, hidden);
  hidden->Hide(true);
  // A method may be called on the ObjectType that has it as a component, or on a
  // subtype of that type; the handler is then given no object.
  Status_t status;
  IntrusivePtr_t<IObjectTypeNode_t> pumpType = space->CreateObjectTypeNode(Id(70), status);
  IntrusivePtr_t<IObjectTypeNode_t> fastPumpType = space->CreateObjectTypeNode(Id(71), status);
  IntrusivePtr_t<IObjectTypeNode_t> valveType = space->CreateObjectTypeNode(Id(72), status);
  // Nodes made directly through the space are made visible here; the hidden method above shows
  // that a hidden node is answered as if it did not exist.
  for (IObjectTypeNode_t* type : {pumpType.get(), fastPumpType.get(), valveType.get()}) type->Hide(false);
  Link(pumpType, 45, fastPumpType);
  // Only start is linked to the type. Type 71 has it through its supertype 70, while stop on type
  // 70 and start on the unrelated type 72 are refused.
  Link(pumpType, 47, start);

  struct Case {
    const char* name;
    IntrusivePtr_t<CallMethodRequest_t> entry;
    uint32_t expected;  // Good: started, and completed by the test
  };
  const Case kCases[] = {
      {"a call", Entry(20, 50), Good},
      {"unknown object", Entry(99, 50), BadNodeIdUnknown},
      {"object that is a variable", Entry(10, 50), BadNodeIdInvalid},
      {"unknown method", Entry(20, 99), BadMethodInvalid},
      {"hidden method", Entry(20, 54), BadMethodInvalid},
      {"method of another object", Entry(21, 50), BadMethodInvalid},
      {"arguments for a method that takes none", Entry(20, 51, 1), BadTooManyArguments},
      {"method that is not executable", Entry(20, 52), BadNotExecutable},
      {"method without a handler", Entry(20, 53), BadNotImplemented},
      {"on the type that has it", Entry(70, 50), Good},
      {"on a subtype of that type", Entry(71, 50), Good},
      {"on a type that has it not", Entry(72, 50), BadMethodInvalid},
      {"a method the type has not", Entry(70, 51), BadMethodInvalid},
  };
  std::vector<IntrusivePtr_t<CallMethodRequest_t>> entries;
  for (const Case& c : kCases) entries.push_back(c.entry);
  // Three entries start, so the helper's demand that no answer comes before completion is met.
  CallResponse_t* response = CallAndComplete(CallOf(entries));
  ASSERT_NE(nullptr, response);
  ASSERT_EQ(entries.size(), response->Results().Count());
  for (uint32_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(kCases[i].expected, response->Results()[i]->StatusCode().Value().Value());
  }
  // The three Good rows are 20/50, 70/50 and 71/50; the refused entries must not reach the
  // handler.
  ASSERT_EQ(3u, handler->calls.size());
  for (const ScriptedMethodHandler_t::Call_t& call : handler->calls) {
    // The handler gets an object only for the call on object 20. For types 70 and 71 the pointer
    // is empty.
    EXPECT_EQ(NumberOf(call.request->ObjectId()) == 20, call.object.is_set());
  }
}

// X is named by the caller and V is deduced, as in Scalar<Double_t>(1.5). Returning the base
// pointer lets values of different types share one argument list.
template <typename X, typename V>
IntrusivePtr_t<BaseDataType_t> Scalar(V value)
{
  IntrusivePtr_t<X> scalar = Make<X>();
  *scalar = X(value);
  return scalar;
}

// The arguments of a call are held to the rule a written value is: subtypes, abstract
// types and enumerations fit; an argument that does not fit is its own BadTypeMismatch
// and fails its call with BadInvalidArgument, and one too many is BadTooManyArguments.
// The other calls of the request are started.
TEST_F(CallJobTest, ArgumentsAreCheckedOneByOneByTheirDeclaredTypes)
{
  // Number, BaseDataType of any rank, NodeClass (an enumeration).
  DeclareArguments(start, 60, {{26, -1}, {24, -2}, {257, -1}});
  // A String fits BaseDataType but not Number, so this one object serves as a valid second
  // argument and as a wrong first one.
  IntrusivePtr_t<BaseDataType_t> text = Make<String_t>();
  struct Case {
    const char* name;
    std::vector<IntrusivePtr_t<BaseDataType_t>> arguments;
    uint32_t expected;  // Good: started
    std::vector<uint32_t> argumentResults;
  };
  // In the row with a String for the Number, only the first position fails: the second accepts any
  // type and the Int32 fits the enumeration, giving BadTypeMismatch, Good, Good. The same value 2
  // as a UInt32 does not fit the enumeration. A wrong number of arguments is settled for the whole
  // call, so its list of argument results stays empty.
  const Case kCases[] = {
      {"a Double, a String and an Int32", {Scalar<Double_t>(1.5), text, Scalar<Int32_t>(2)}, Good, {Good, Good, Good}},
      {"an Int32, an array and an Int32", {Scalar<Int32_t>(1), Scalar<Int32_t>(1), Scalar<Int32_t>(0)}, Good,
       {Good, Good, Good}},
      {"a String for the Number", {text, text, Scalar<Int32_t>(2)}, BadInvalidArgument, {BadTypeMismatch, Good, Good}},
      {"a UInt32 for the enumeration", {Scalar<Double_t>(1.5), text, Scalar<UInt32_t>(2u)}, BadInvalidArgument,
       {Good, Good, BadTypeMismatch}},
      {"an empty argument", {Scalar<Double_t>(1.5), IntrusivePtr_t<BaseDataType_t>(), Scalar<Int32_t>(2)},
       BadInvalidArgument, {Good, BadTypeMismatch, Good}},
      {"one argument too many", {Scalar<Double_t>(1.5), text, Scalar<Int32_t>(2), text}, BadTooManyArguments, {}},
      {"one argument too few", {Scalar<Double_t>(1.5), text}, BadArgumentsMissing, {}},
  };
  std::vector<IntrusivePtr_t<CallMethodRequest_t>> entries;
  for (const Case& c : kCases) {
    IntrusivePtr_t<CallMethodRequest_t> entry = Entry(20, 50);
    EXPECT_TRUE(entry->InputArguments().Initialise(int32_t(c.arguments.size())).IsGood());
    // An empty pointer is stored as it is, which is how the row with an empty argument reaches the
    // job.
    for (size_t i = 0; i < c.arguments.size(); ++i) entry->InputArguments()[uint32_t(i)] = c.arguments[i];
    entries.push_back(entry);
  }
  // This call without arguments follows all the failing ones and must still be started.
  entries.push_back(Entry(20, 51));
  CallResponse_t* response = CallAndComplete(CallOf(entries));
  // Two rows of the table are Good, and the extra call to stop makes three.
  ASSERT_EQ(3u, handler->calls.size());
  ASSERT_NE(nullptr, response);
  ASSERT_EQ(entries.size(), response->Results().Count());
  // The loop is bounded by the table, not by entries, which has one more. The seven rows use
  // indexes 0 to 6, and stop's result at index 7 is checked after the loop.
  for (uint32_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].name);
    const CallMethodResult_t& result = *response->Results()[i];
    EXPECT_EQ(kCases[i].expected, result.StatusCode().Value().Value());
    // Collecting the codes lets one comparison check both their number and their order.
    std::vector<uint32_t> argumentResults;
    for (uint32_t a = 0; a < result.InputArgumentResults().Count(); ++a) {
      argumentResults.push_back(result.InputArgumentResults()[a]->Value().Value());
    }
    EXPECT_EQ(kCases[i].argumentResults, argumentResults);
  }
  EXPECT_EQ(Good, response->Results()[std::size(kCases)]->StatusCode().Value().Value());
}

TEST_F(CallJobTest, TheUserMustBeAllowedToExecute)
{
  struct Case {
    bool executable;
    bool failing;
    uint32_t expected;
  };
  // The second row allows execution but makes the permission check itself fail; the call then
  // carries that failure's status instead of BadUserAccessDenied.
  const Case kCases[] = {{false, false, BadUserAccessDenied}, {true, true, BadNodeIdUnknown}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    permissions->executable = c.executable;
    permissions->failing = c.failing;
    // The only call is refused before it starts, so the response is there without any completion.
    CallResponse_t* response = Call(CallOf({Entry(20, 50)}));
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.expected, response->Results()[0]->StatusCode().Value().Value());
  }
  EXPECT_TRUE(handler->calls.empty());
}

TEST_F(CallJobTest, CallsThatFailAtOnceAreAnsweredWithoutWaiting)
{
  // The handler refuses to begin, so no completion will follow. The job must use this status as
  // the call's result and not wait, or the request would stay unanswered.
  handler->beginStatus = BadResourceUnavailable;
  CallResponse_t* response = Call(CallOf({Entry(20, 50), Entry(20, 51)}));
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(BadResourceUnavailable, response->Results()[0]->StatusCode().Value().Value());
  EXPECT_EQ(BadResourceUnavailable, response->Results()[1]->StatusCode().Value().Value());
}

TEST_F(CallJobTest, AHandlerThatCompletesWithoutAResultKeepsTheOneItWasGiven)
{
  ASSERT_EQ(nullptr, Call(CallOf({Entry(20, 50)})));
  // An untouched result reads Good, so a different code shows whether the handler's own result
  // survived.
  handler->calls[0].result->StatusCode() = StatusCode_t(0x00A90000u);
  // An empty pointer means the handler has nothing to replace, and the result it was handed at the
  // start is used.
  handler->calls[0].completion->CallMethodCompleted(IntrusivePtr_t<CallMethodResult_t>());
  // Completed twice: only the first counts.
  handler->calls[0].completion->CallMethodCompleted(IntrusivePtr_t<CallMethodResult_t>());
  pool->RunAll();
  CallResponse_t* response = session->Only<CallResponse_t>();
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(0x00A90000u, response->Results()[0]->StatusCode().Value().Value());
}

TEST_F(CallJobTest, RequestWideChecksAnswerWithTheirStatusAndNoResults)
{
  struct Case {
    const char* name;
    uint32_t entries;
    bool enforce;
    uint32_t expected;
  };
  // The limit is inclusive: 100 calls pass and 101 fail the request as a whole. An empty request
  // fails even with the limits off.
  const Case kCases[] = {
      {"no calls", 0, false, BadNothingToDo},
      {"101 calls while limits are enforced", 101, true, BadTooManyOperations},
      {"100 calls while limits are enforced", 100, true, Good},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    configuration->SetEnforceOperationLimits(c.enforce);
    // CompleteAllBackwards walks every call the handler holds and numbers them from 1, so calls
    // left from another row would spoil the count.
    handler->calls.clear();
    std::vector<IntrusivePtr_t<CallMethodRequest_t>> entries;
    for (uint32_t i = 0; i < c.entries; ++i) entries.push_back(Entry(20, 50));
    CallResponse_t* response = Call(CallOf(entries));
    if (c.expected == Good) {
      EXPECT_EQ(nullptr, response);
      CompleteAllBackwards();
      // The pointer from Call was null because the calls were open, so the response is read again
      // after their completion.
      response = session->Only<CallResponse_t>();
      ASSERT_NE(nullptr, response);
      ASSERT_EQ(c.entries, response->Results().Count());
      // The last of the 100 calls was completed first but carries status 100, which shows that
      // completion order does not change the order of the results.
      EXPECT_EQ(c.entries, response->Results()[c.entries - 1]->StatusCode().Value().Value());
    }
    ASSERT_NE(nullptr, response);
    // In the Good row the service result stays Good even though the single calls carry the codes 1
    // to 100.
    EXPECT_EQ(c.expected, response->GetResponseHeader().GetServiceResult().Value().Value());
  }
}

TEST_F(CallJobTest, CallListenerHearsTheStartAndTheEndWithTheJobId)
{
  IntrusivePtr_t<RecordingServiceListener_t> listener = Make<RecordingServiceListener_t>();
  configuration->SetCallListener(IntrusivePtr_t<IServiceListener_t>(listener));
  // The call on object 20 starts and is never completed here, so the end is heard without waiting
  // for it.
  Call(CallOf({Entry(20, 50), Entry(99, 50)}), 71);
  EXPECT_EQ((std::vector<std::vector<uint32_t>>{{1, 71, 2}, {2, 71}}), listener->heard);
}

TEST_F(CallJobTest, AllocationFailuresAnswerNothingAndLeaveNoWreck)
{
  int unanswered = 0;
  int32_t allowed = 0;
  // Each round permits one more allocation than the last, until a round gets its answer. The
  // failure thus moves through the job's steps one at a time, and 200 bounds the search.
  for (; allowed < 200 && session->Responses().size() != 1; ++allowed) {
    SCOPED_TRACE(allowed);
    session = Make<Recorder_t>();
    handler->calls.clear();
    // The job is built by hand instead of through Call, so that its setup and the request's
    // allocations are done before any are refused.
    IntrusivePtr_t<CallJob_t> job = Make<CallJob_t>();
    ASSERT_TRUE(job->Initialise(configuration, 1).IsGood());
    jobs.push_back(IntrusivePtr_t<IActiveObject_t>(job));
    ScopedPtr_t<CallRequestEvent_t> event(new CallRequestEvent_t());
    event->ReplyTo() = session;
    event->Request() = CallOf({Entry(20, 50)});
    PostEvent(job.get(), event);
    {
      // The inner block limits the refusal to running the job and completing its calls; the checks
      // below may allocate again. A round that failed early may leave handler->calls empty.
      travo_test::RefusingNew_t refusing(allowed);
      pool->RunAll();
      for (ScriptedMethodHandler_t::Call_t& call : handler->calls) call.completion->CallMethodCompleted(call.result);
      pool->RunAll();
    }
    CallResponse_t* response = session->Only<CallResponse_t>();
    if (response == nullptr) {
      // A null response alone could also mean an answer of another kind, so the recorder must be
      // empty too.
      EXPECT_EQ(0u, session->Count());
      ++unanswered;
      continue;
    }
    // A check that can only answer yes or no (whether the method belongs to the object)
    // reads its own allocation failure as a no: the call may then fail on its own.
    ASSERT_EQ(1u, response->Results().Count());
    EXPECT_TRUE(response->Results()[0].is_set());
  }
  // At least three rounds must go unanswered, which proves that refused allocations really hit the
  // job.
  EXPECT_GT(unanswered, 2);
  // The loop must end because an answer came, not because it ran into its bound.
  EXPECT_LT(allowed, 200);
}

}  // namespace

}  // namespace services_test
