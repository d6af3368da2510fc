/*
 * Checks how browse paths are turned into target nodes, from single steps up to limits on the
 * whole request and failing allocations. Path builds a path from plain step records, Translate
 * sends a list of them through one job and returns the recorded response, and Targets reduces a
 * result to node numbers that can be compared. The tests share a small graph built in SetUp and
 * add the nodes they need. Results are matched to paths by position, so the order of the paths in
 * a request matters throughout.
 */
#include "services/translate_browse_paths_job.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/support/refusing_new.h"
#include "tests/services/support/services_fixture.h"

namespace services_test {

namespace {

// A step's reference type: a numeric id in namespace 0, none at all, or the null NodeId.
constexpr uint32_t kNoType = 0;
// Both markers are tested before a type is turned into an id: kNoType leaves ReferenceTypeId
// unset, while kNullType sets it to identifier 0 in namespace 0. Neither number can therefore
// stand for a real reference type in a step.
constexpr uint32_t kNullType = 0xFFFFFFFFu;

// An aggregate, so that a step can be written as a brace list: {47, false, true, "Speed", 1} is
// type, inverse, subtypes, name, namespace. A null name leaves the target name empty.
struct Step_t {
  uint32_t type;
  bool inverse;
  bool subtypes;
  const char* name;
  uint16_t namespaceIndex;
};

class TranslateBrowsePathsJobTest : public ServicesTest_t {
protected:
  void SetUp() override
  {
    ServicesTest_t::SetUp();
    pump = Object(20, "Pump");
    motor = Object(21, "Motor");
    IntrusivePtr_t<IVariableNode_t> speed = Variable(10, "Speed", Int32Value(1));
    IntrusivePtr_t<IVariableNode_t> motorSpeed = Variable(13, "Speed", Int32Value(2));
    // The graph is 20 to 10 by type 47, 20 to 21 by type 35, and 21 to 13 by type 47. Nodes 10 and
    // 13 are both called Speed, so the number of the target shows which way a path went.
    Link(pump, 47, speed);
    Link(pump, 35, motor);
    Link(motor, 47, motorSpeed);
  }

  static IntrusivePtr_t<BrowsePath_t> Path(uint32_t start, std::vector<Step_t> steps)
  {
    IntrusivePtr_t<BrowsePath_t> path = Make<BrowsePath_t>();
    path->StartingNode() = Id(start);
    // The array must have its length before elements are put in by index; an empty step list gives
    // a length of 0.
    EXPECT_TRUE(path->RelativePath().Initialise(static_cast<int32_t>(steps.size())).IsGood());
    for (size_t i = 0; i < steps.size(); ++i) {
      IntrusivePtr_t<RelativePathElement_t> element = Make<RelativePathElement_t>();
      if (steps[i].type == kNullType) element->ReferenceTypeId() = Id(0, 0);
      if (steps[i].type != kNoType && steps[i].type != kNullType) element->ReferenceTypeId() = Id(steps[i].type, 0);
      element->IsInverse() = Boolean_t(steps[i].inverse);
      element->IncludeSubtypes() = Boolean_t(steps[i].subtypes);
      element->TargetName().NamespaceIndex() = steps[i].namespaceIndex;
      if (steps[i].name != nullptr) {
        EXPECT_TRUE(element->TargetName().Name().CopyFrom(steps[i].name).IsGood());
      }
      path->RelativePath()[uint32_t(i)] = element;
    }
    return path;
  }
  // Runs one job on all the paths and returns its response, or null if there is none. The pointer
  // comes from the current recorder, which the next call replaces, so use it before translating
  // again.
  TranslateBrowsePathsResponse_t* Translate(std::vector<IntrusivePtr_t<BrowsePath_t>> paths, bool nullToken = false)
  {
    IntrusivePtr_t<TranslateBrowsePathsRequest_t> request = Request<TranslateBrowsePathsRequest_t>();
    // Replaces the token 901 that Stamp filled in.
    if (nullToken) request->GetRequestHeader().AuthenticationToken() = Id(0, 0);
    EXPECT_TRUE(request->BrowsePaths().Initialise(static_cast<int32_t>(paths.size())).IsGood());
    for (size_t i = 0; i < paths.size(); ++i) request->BrowsePaths()[uint32_t(i)] = paths[i];
    // The new recorder must be in place before RunJob, which takes session as the address for the
    // reply. It also keeps answers from earlier calls out of this one.
    session = Make<Recorder_t>();
    RunJob<TranslateBrowsePathsJob_t, TranslateBrowsePathsEvent_t>(request);
    return session->Only<TranslateBrowsePathsResponse_t>();
  }
  // Keeps the order and the duplicates of the result, so a target reached twice is listed twice.
  static std::vector<uint32_t> Targets(const BrowsePathResult_t& result)
  {
    std::vector<uint32_t> targets;
    for (uint32_t i = 0; i < result.Targets().Count(); ++i) {
      targets.push_back(NumberOf(result.Targets()[i]->TargetId().NodeId()));
    }
    return targets;
  }

  IntrusivePtr_t<IObjectNode_t> pump;
  IntrusivePtr_t<IObjectNode_t> motor;
};

TEST_F(TranslateBrowsePathsJobTest, EachPathEndsInItsTargetsOrItsFirstFailure)
{
  IntrusivePtr_t<IObjectNode_t> hidden = Object(22, "Hidden");
  hidden->Hide(true);
  IntrusivePtr_t<IObjectNode_t> secret = Object(23, "Secret");
  // Stamp gives each request security mode 1, which is not enough for this node. The status
  // expected below is the one for a node that does not exist.
  secret->RequiresSecureTransportLayer(true);
  const Step_t toSpeed = {47, false, false, "Speed", 1};
  // Type 33 with subtypes also covers 35, the type that joins Pump to Motor. The same step without
  // subtypes is expected to match nothing.
  const Step_t toMotor = {33, false, true, "Motor", 1};
  struct Case {
    const char* name;
    IntrusivePtr_t<BrowsePath_t> path;
    uint32_t status;
    std::vector<uint32_t> targets;
  };
  // The two-step row goes from 20 by type 35 to 21, then by type 47 to 13. The last rows fix which
  // failure wins: an unknown type before an empty name gives BadNoMatch, but a known type that
  // found nothing still lets the empty name of a later step give BadBrowseNameInvalid.
  const Case kCases[] = {
      {"one step", Path(20, {toSpeed}), Good, {10}},
      {"one step of any type", Path(20, {{0, false, false, "Speed", 1}}), Good, {10}},
      {"the null type is any type", Path(20, {{kNullType, false, false, "Speed", 1}}), Good, {10}},
      {"two steps through a subtype", Path(20, {toMotor, toSpeed}), Good, {13}},
      {"the supertype alone is not followed", Path(20, {{33, false, false, "Motor", 1}}), BadNoMatch, {}},
      {"back up an inverse reference", Path(10, {{47, true, false, "Pump", 1}}), Good, {20}},
      {"not up a forward one", Path(10, {{47, false, false, "Pump", 1}}), BadNoMatch, {}},
      {"a name in another namespace", Path(20, {{47, false, false, "Speed", 2}}), BadNoMatch, {}},
      {"no steps", Path(20, {}), BadNothingToDo, {}},
      {"an unknown start", Path(99, {toSpeed}), BadNodeIdUnknown, {}},
      {"an unknown start without steps", Path(99, {}), BadNodeIdUnknown, {}},
      {"a hidden start", Path(22, {toSpeed}), BadNodeIdUnknown, {}},
      {"a start that needs an encrypted channel", Path(23, {toSpeed}), BadNodeIdUnknown, {}},
      {"an unknown reference type", Path(20, {{9999, false, false, "Speed", 1}}), BadNoMatch, {}},
      {"an unknown reference type before an empty name", Path(20, {{9999, false, false, nullptr, 1}}), BadNoMatch, {}},
      {"an empty name", Path(20, {{47, false, false, nullptr, 1}}), BadBrowseNameInvalid, {}},
      {"an empty name at the end", Path(20, {toMotor, {47, false, false, nullptr, 1}}), BadBrowseNameInvalid, {}},
      {"an empty name after a step that found nothing",
       Path(20, {{47, false, false, "Nothing", 1}, {0, false, false, nullptr, 1}}),
       BadBrowseNameInvalid,
       {}},
  };
  std::vector<IntrusivePtr_t<BrowsePath_t>> paths;
  for (const Case& c : kCases) paths.push_back(c.path);
  // All rows travel in one request, so a failing path must also leave its neighbours' results
  // alone.
  TranslateBrowsePathsResponse_t* response = Translate(paths);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(77u, response->GetRequestId());
  EXPECT_EQ(4242u, response->GetResponseHeader().GetRequestHandle().Value());
  ASSERT_EQ(paths.size(), response->Results().Count());
  for (uint32_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(kCases[i].status, response->Results()[i]->StatusCode().Value().Value());
    EXPECT_EQ(kCases[i].targets, Targets(*response->Results()[i]));
  }
  const BrowsePathTarget_t& target = *response->Results()[0]->Targets()[0];
  EXPECT_EQ(0u, target.TargetId().ServerIndex().Value());
  EXPECT_TRUE(target.TargetId().NamespaceUri().IsNull());
  // In OPC UA the largest UInt32 here means that the whole path was followed.
  EXPECT_EQ(0xFFFFFFFFu, target.RemainingPathIndex().Value());
  EXPECT_EQ(1u, director->FinishedJobs().size());
}

TEST_F(TranslateBrowsePathsJobTest, EveryWayToATargetCountsAndUnseenTargetsDoNot)
{
  IntrusivePtr_t<IVariableNode_t> twice = Variable(14, "Level", Int32Value(3));
  Link(pump, 47, twice);
  // A second reference between the same two nodes. Types 46 and 47 are both subtypes of 44, so the
  // step below matches both and node 14 is expected twice.
  Link(pump, 46, twice);
  Variable(15, "Secret", Int32Value(4));
  Status_t status;
  Link(pump, 47, space->FindNode(*Id(15), status));
  // The node and its reference exist; only this user cannot see the node. The path must then end
  // as if there were no match.
  permissions->invisible.insert(15);
  TranslateBrowsePathsResponse_t* response =
      Translate({Path(20, {{44, false, true, "Level", 1}}), Path(20, {{47, false, false, "Secret", 1}})});
  ASSERT_NE(nullptr, response);
  EXPECT_EQ((std::vector<uint32_t>{14, 14}), Targets(*response->Results()[0]));
  EXPECT_EQ(BadNoMatch, response->Results()[1]->StatusCode().Value().Value());
}

TEST_F(TranslateBrowsePathsJobTest, TooManyMatchesFailOnlyTheirPath)
{
  // The request below holds two paths, no more than this limit, so the limit can only be passed by
  // the three matches of the first path.
  configuration->SetMaxNodesPerTranslateBrowsePathsToNodeIds(2);
  for (uint32_t i = 0; i < 3; ++i) Link(motor, 47, Variable(30 + i, "Phase", Int32Value(int32_t(i))));
  TranslateBrowsePathsResponse_t* response =
      Translate({Path(21, {{47, false, false, "Phase", 1}}), Path(20, {{47, false, false, "Speed", 1}})});
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(BadTooManyMatches, response->Results()[0]->StatusCode().Value().Value());
  EXPECT_TRUE(Targets(*response->Results()[0]).empty());
  EXPECT_EQ(std::vector<uint32_t>{10}, Targets(*response->Results()[1]));
}

TEST_F(TranslateBrowsePathsJobTest, RequestWideChecksAnswerWithTheirStatusAndNoResults)
{
  struct Case {
    const char* name;
    uint32_t paths;
    bool nullToken;
    bool enforce;
    uint32_t expected;
  };
  const Case kCases[] = {
      {"no session token", 1, true, false, BadSessionIdInvalid},
      {"no paths", 0, false, false, BadNothingToDo},
      {"101 paths while limits are enforced", 101, false, true, BadTooManyOperations},
      {"100 paths while limits are enforced", 100, false, true, Good},
      {"101 paths without enforcement, past the configured limit", 101, false, false, BadTooManyOperations},
      {"100 paths without enforcement", 100, false, false, Good},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The configuration outlives each round, so every case sets the flag anew.
    configuration->SetEnforceOperationLimits(c.enforce);
    // The list repeats one pointer to a single path object; only the number of entries matters
    // here.
    std::vector<IntrusivePtr_t<BrowsePath_t>> paths(c.paths, Path(20, {{47, false, false, "Speed", 1}}));
    TranslateBrowsePathsResponse_t* response = Translate(paths, c.nullToken);
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.expected, response->GetResponseHeader().GetServiceResult().Value().Value());
    EXPECT_EQ(c.expected == Good ? c.paths : 0u, response->Results().Count());
  }
}

// Runs the same request again and again, raising the number given to RefusingNew_t by one each
// time, until a run produces its answer. A run cut short must send nothing at all, not a partial
// response.
TEST_F(TranslateBrowsePathsJobTest, AllocationFailuresAnswerNothingAndLeaveNoWreck)
{
  int unanswered = 0;
  int32_t allowed = 0;
  for (; allowed < 300 && session->Responses().size() != 1; ++allowed) {
    SCOPED_TRACE(allowed);
    session = Make<Recorder_t>();
    IntrusivePtr_t<TranslateBrowsePathsRequest_t> request = Request<TranslateBrowsePathsRequest_t>();
    ASSERT_TRUE(request->BrowsePaths().Initialise(1).IsGood());
    request->BrowsePaths()[0] = Path(20, {{33, false, true, "Motor", 1}, {47, false, false, "Speed", 1}});
    IntrusivePtr_t<TranslateBrowsePathsJob_t> job = Make<TranslateBrowsePathsJob_t>();
    ASSERT_TRUE(job->Initialise(configuration).IsGood());
    // TearDown terminates what is in this list, including the jobs that gave no answer.
    jobs.push_back(IntrusivePtr_t<IActiveObject_t>(job));
    ScopedPtr_t<TranslateBrowsePathsEvent_t> event(new TranslateBrowsePathsEvent_t());
    event->ReplyTo() = session;
    event->Request() = request;
    PostEvent(job.get(), event);
    {
      // The inner block limits the refusals to the job's own run; request, job and event are made
      // before it, and the checks come after it.
      travo_test::RefusingNew_t refusing(allowed);
      pool->RunAll();
    }
    TranslateBrowsePathsResponse_t* response = session->Only<TranslateBrowsePathsResponse_t>();
    if (response == nullptr) {
      EXPECT_EQ(0u, session->Count());
      ++unanswered;
      continue;
    }
    ASSERT_EQ(1u, response->Results().Count());
  }
  // Shows that refusals really hit the job several times. The next check tells an answered run
  // from a loop that merely reached its cap of 300.
  EXPECT_GT(unanswered, 5);
  EXPECT_LT(allowed, 300);
}

}  // namespace

}  // namespace services_test
