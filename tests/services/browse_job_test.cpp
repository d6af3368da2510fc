/*
 * Runs the browse job against a small address space and checks the responses it sends. The fixture
 * builds a pump with five references in a fixed order; helpers turn descriptions or continuation
 * points into a request, post it to a new job and return the one response recorded. The store of
 * continuation points outlives a single run, which lets a point from a Browse be taken up by a
 * later BrowseNext. The recorder does not, so what is needed from a response must be taken out
 * before the next run.
 */
#include "services/browse_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressspace/i_iterator.h"
#include "encoding/ua_binary_codec.h"
#include "tests/platform/support/refusing_new.h"
#include "tests/services/support/services_fixture.h"
#include "tests/support/vector_buffer.h"
#include "types/browse_continuation_point.h"
#include "types/localized_text.h"
#include "types/node_class.h"

namespace services_test {

namespace {

// A null string and an empty one both come out as an empty std::string. Tests to which the
// difference matters ask IsNull instead.
std::string TextOf(const String_t& text)
{
  StringView_t view = text.View();
  return view.length <= 0 ? std::string() : std::string(reinterpret_cast<const char*>(view.data), size_t(view.length));
}

// What a client sends back: the bytes of the point it was given.
IntrusivePtr_t<ByteString_t> Packed(const ByteString_t& point)
{
  // Going through the encoder gives the bytes as they would travel to a client. An encoded
  // ByteString starts with its length as four bytes, which are cut off below: a point of 20 bytes
  // is encoded as 24, and the copy takes the last 20.
  travo_test::VectorBuffer_t buffer;
  UABinaryCodec_t codec;
  EXPECT_TRUE(point.Encode(codec, buffer).IsGood());
  std::vector<uint8_t> bytes = buffer.Bytes();
  IntrusivePtr_t<ByteString_t> packed = Make<ByteString_t>();
  EXPECT_GE(bytes.size(), 4u);
  EXPECT_TRUE(packed->CopyFrom(bytes.data() + 4, int32_t(bytes.size() - 4)).IsGood());
  return packed;
}

// The tests name nodes by number: 20 is the pump, 10 Speed, 11 Temperature, 21 Motor and 12 Unit.
// Ids 58 and 63 are targets of type definition references for which no node exists.
class BrowseJobTest : public ServicesTest_t {
protected:
  void SetUp() override
  {
    // The base class has to go first, since the nodes made below need the address space it sets
    // up.
    ServicesTest_t::SetUp();
    store = Make<TestStore_t>();
    pump = Object(20, "Pump");
    speed = Variable(10, "Speed", Int32Value(1));
    temperature = Variable(11, "Temperature", Int32Value(2));
    motor = Object(21, "Motor");
    unit = Variable(12, "Unit", Int32Value(3));
    // The pump's references, in this order: 47 Speed, 47 Temperature, 35 Motor,
    // 46 Unit, and a type definition that is not loaded.
    Link(pump, 47, speed);
    // The order of these calls matters: the expected lists of targets, here 10, 11, 21, 12, 58,
    // follow the order in which the references were added.
    Link(pump, 47, temperature);
    Link(pump, 35, motor);
    Link(pump, 46, unit);
    LinkTo(pump, 40, 58);
    // Speed's type definition, which is not loaded either.
    LinkTo(speed, 40, 63);
  }

  // The defaults ask for as much as possible: forward references of whatever type, a class mask of
  // 0 that excludes no class, and 0x3F, whose six bits cover the six fields that the result mask
  // test finds blank when the mask is 0.
  static IntrusivePtr_t<BrowseDescription_t> Description(uint32_t node, int32_t direction = BrowseDirection_t::Forward,
                                                         uint32_t type = 0, bool subtypes = false,
                                                         uint32_t classMask = 0, uint32_t resultMask = 0x3F)
  {
    IntrusivePtr_t<BrowseDescription_t> description = Make<BrowseDescription_t>();
    description->NodeId() = Id(node);
    description->BrowseDirection() = BrowseDirection_t(direction);
    // As decoded: a description always names a type, the null NodeId for any type.
    description->ReferenceTypeId() = Id(type, 0);
    description->IncludeSubtypes() = Boolean_t(subtypes);
    description->NodeClassMask() = UInt32_t(classMask);
    description->ResultMask() = UInt32_t(resultMask);
    return description;
  }
  IntrusivePtr_t<BrowseRequest_t> BrowseOf(std::vector<IntrusivePtr_t<BrowseDescription_t>> descriptions,
                                           uint32_t maxReferences = 0)
  {
    IntrusivePtr_t<BrowseRequest_t> request = Request<BrowseRequest_t>();
    // A null view id means the whole address space. Tests that browse in a view replace it
    // afterwards.
    request->View().ViewId() = Id(0, 0);
    request->RequestedMaxReferencesPerNode() = UInt32_t(maxReferences);
    // An EXPECT and not an ASSERT, because googletest's fatal assertions can be used only in
    // functions that return void.
    EXPECT_TRUE(request->NodesToBrowse().Initialise(static_cast<int32_t>(descriptions.size())).IsGood());
    for (size_t i = 0; i < descriptions.size(); ++i) request->NodesToBrowse()[uint32_t(i)] = descriptions[i];
    return request;
  }
  template <typename R, typename E>
  R* Run(const IntrusivePtr_t<typename E::Request_t>& request)
  {
    // A new recorder for each run, so that Only finds just this run's response. Replacing it gives
    // up the earlier recorder, and with it the hold on the response returned before.
    session = Make<Recorder_t>();
    ScopedPtr_t<E> event(new E());
    event->ReplyTo() = session;
    event->Request() = request;
    // The same store goes into successive runs unless a test replaces it. This is how a BrowseNext
    // finds what a Browse has put there.
    event->ContinuationPointStore() = store;
    RunJobWith<BrowseJob_t>(event);
    return session->Only<R>();
  }
  BrowseResponse_t* Browse(const IntrusivePtr_t<BrowseRequest_t>& request)
  {
    return Run<BrowseResponse_t, BrowseEvent_t>(request);
  }
  BrowseNextResponse_t* BrowseNext(std::vector<IntrusivePtr_t<ByteString_t>> points, bool release = false)
  {
    IntrusivePtr_t<BrowseNextRequest_t> request = Request<BrowseNextRequest_t>();
    request->ReleaseContinuationPoints() = Boolean_t(release);
    EXPECT_TRUE(request->ContinuationPoints().Initialise(static_cast<int32_t>(points.size())).IsGood());
    for (size_t i = 0; i < points.size(); ++i) request->ContinuationPoints()[uint32_t(i)] = points[i];
    return Run<BrowseNextResponse_t, BrowseNextEvent_t>(request);
  }
  // The targets found, by numeric identifier, in result order.
  static std::vector<uint32_t> Targets(const BrowseResult_t& result)
  {
    std::vector<uint32_t> targets;
    for (uint32_t i = 0; i < result.References().Count(); ++i) {
      // Keeps the order of the results, so that comparing with a list checks order and
      // completeness at once.
      targets.push_back(NumberOf(result.References()[i]->NodeId().NodeId()));
    }
    return targets;
  }
  static uint32_t ServiceResultOf(const ResponseMessage_t& response)
  {
    return response.GetResponseHeader().GetServiceResult().Value().Value();
  }

  IntrusivePtr_t<TestStore_t> store;
  IntrusivePtr_t<IObjectNode_t> pump;
  IntrusivePtr_t<IVariableNode_t> speed;
  IntrusivePtr_t<IVariableNode_t> temperature;
  IntrusivePtr_t<IObjectNode_t> motor;
  IntrusivePtr_t<IVariableNode_t> unit;
};

TEST_F(BrowseJobTest, DescribesEveryReferenceInTheNodesOrder)
{
  BrowseResponse_t* response = Browse(BrowseOf({Description(20)}));
  ASSERT_NE(nullptr, response);
  // The request id and the client's handle must come back unchanged, for these are what a client
  // matches a response by.
  EXPECT_EQ(77u, response->GetRequestId());
  EXPECT_EQ(4242u, response->GetResponseHeader().GetRequestHandle().Value());
  EXPECT_EQ(Good, ServiceResultOf(*response));
  ASSERT_EQ(1u, response->Results().Count());
  const BrowseResult_t& result = *response->Results()[0];
  EXPECT_EQ(Good, result.StatusCode().Value().Value());
  EXPECT_FALSE(result.ContinuationPoint().is_set());
  ASSERT_EQ((std::vector<uint32_t>{10, 11, 21, 12, 58}), Targets(result));

  const ReferenceDescription_t& first = *result.References()[0];
  EXPECT_EQ(47u, NumberOf(first.ReferenceTypeId()));
  EXPECT_TRUE(first.IsForward().Value());
  EXPECT_EQ("Speed", TextOf(first.BrowseName().Name()));
  EXPECT_EQ("Speed", TextOf(first.DisplayName().Text()));
  EXPECT_EQ(NodeClass_t::Variable, first.NodeClass().Value());
  // The type definition is reported from Speed's own reference to 63, although no node with that
  // id is loaded.
  EXPECT_EQ(63u, NumberOf(first.TypeDefinition().NodeId()));
  // An instance without a type definition has none to give.
  EXPECT_FALSE(result.References()[1]->TypeDefinition().NodeId().is_set());

  // The type definition that is not loaded is still described, as an object type.
  const ReferenceDescription_t& type = *result.References()[4];
  EXPECT_EQ(40u, NumberOf(type.ReferenceTypeId()));
  EXPECT_EQ(NodeClass_t::ObjectType, type.NodeClass().Value());
  EXPECT_TRUE(type.BrowseName().Name().IsNull());
  // One job for one request, and it has to report itself finished once the response is sent.
  EXPECT_EQ(1u, director->FinishedJobs().size());
}

// A folder with more references than a walk keeps in place: every one is described, in
// the node's order, and a limit that falls beyond the first few still cuts where it says.
TEST_F(BrowseJobTest, AFolderWithManyReferencesIsDescribedWholeAndInOrder)
{
  IntrusivePtr_t<IObjectNode_t> folder = Object(30, "Folder");
  std::vector<uint32_t> children;
  // Forty children, well beyond the five references that the other tests deal with.
  for (uint32_t id = 100; id < 140; ++id) {
    Link(folder, 35, Variable(id, "Child", Int32Value(int32_t(id))));
    children.push_back(id);
  }
  BrowseResponse_t* whole = Browse(BrowseOf({Description(30)}));
  ASSERT_NE(nullptr, whole);
  ASSERT_EQ(1u, whole->Results().Count());
  EXPECT_EQ(children, Targets(*whole->Results()[0]));

  BrowseResponse_t* cut = Browse(BrowseOf({Description(30)}, 25));
  ASSERT_NE(nullptr, cut);
  const BrowseResult_t& first = *cut->Results()[0];
  // The first 25 of the 40 in unchanged order; the point stands for the 15 that are left.
  EXPECT_EQ(std::vector<uint32_t>(children.begin(), children.begin() + 25), Targets(first));
  EXPECT_TRUE(first.ContinuationPoint().is_set());
}

// Each description of one request is filtered on its own. One that asks for no
// direction or for a type that is no reference type is refused as such, whatever the
// node holds and whether or not it exists, and the others are browsed.
TEST_F(BrowseJobTest, FiltersByDirectionTypeAndNodeClassAndRefusesDescriptionsThatAskForNone)
{
  // Exists but has no references, so that a refused description cannot be put down to something
  // found while walking them.
  Object(25, "Lonely");
  struct Case {
    const char* name;
    IntrusivePtr_t<BrowseDescription_t> description;
    uint32_t status;
    std::vector<uint32_t> targets;
  };
  // Direction and type are judged before the node is looked up: on the unknown node 99, a
  // direction of -1 or the type 9999 wins over BadNodeIdUnknown, which comes only when both are
  // valid. With type 44 nothing matches by itself, since no reference has exactly that type;
  // including subtypes brings in the references of types 47 and 46. Mask 0x09 joins the bits for
  // objects (1) and object types (8), and so also finds 58, whose class is worked out without a
  // node.
  const Case kCases[] = {
      {"inverse", Description(10, BrowseDirection_t::Inverse), Good, {20}},
      {"both", Description(10, BrowseDirection_t::Both), Good, {20, 63}},
      {"components", Description(20, BrowseDirection_t::Forward, 47), Good, {10, 11}},
      {"aggregates without subtypes", Description(20, BrowseDirection_t::Forward, 44), Good, {}},
      {"aggregates with subtypes", Description(20, BrowseDirection_t::Forward, 44, true), Good, {10, 11, 12}},
      {"every type below References",
       Description(20, BrowseDirection_t::Forward, 31, true),
       Good,
       {10, 11, 21, 12, 58}},
      {"the null type", Description(20, BrowseDirection_t::Forward, 0), Good, {10, 11, 21, 12, 58}},
      {"variables only", Description(20, BrowseDirection_t::Forward, 0, false, 0x02), Good, {10, 11, 12}},
      {"objects and object types", Description(20, BrowseDirection_t::Forward, 0, false, 0x09), Good, {21, 58}},
      {"direction 3", Description(20, 3), BadBrowseDirectionInvalid, {}},
      {"direction 3 where no reference has the type", Description(20, 3, 45), BadBrowseDirectionInvalid, {}},
      {"direction 7 on a node without references", Description(25, 7), BadBrowseDirectionInvalid, {}},
      {"direction -1 on an unknown node", Description(99, -1), BadBrowseDirectionInvalid, {}},
      {"a type that is no reference type", Description(20, BrowseDirection_t::Forward, 20), BadReferenceTypeIdInvalid,
       {}},
      {"a type that is no reference type on a node without references",
       Description(25, BrowseDirection_t::Both, 21), BadReferenceTypeIdInvalid, {}},
      {"an unknown type on an unknown node", Description(99, BrowseDirection_t::Forward, 9999),
       BadReferenceTypeIdInvalid, {}},
      {"an unknown node", Description(99), BadNodeIdUnknown, {}},
      {"a node without references", Description(25), Good, {}},
  };
  std::vector<IntrusivePtr_t<BrowseDescription_t>> descriptions;
  for (const Case& c : kCases) descriptions.push_back(c.description);
  // All the cases go into one request, so this also shows that a refused description spoils
  // neither the service result nor its neighbours. Results are matched to descriptions by index.
  BrowseResponse_t* response = Browse(BrowseOf(descriptions));
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(Good, ServiceResultOf(*response));
  ASSERT_EQ(descriptions.size(), response->Results().Count());
  for (uint32_t i = 0; i < descriptions.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(kCases[i].status, response->Results()[i]->StatusCode().Value().Value());
    EXPECT_EQ(kCases[i].targets, Targets(*response->Results()[i]));
  }
}

// A target that has no names is described with empty ones; the request goes on.
TEST_F(BrowseJobTest, ATargetWithoutNamesIsDescribedWithEmptyNames)
{
  Status_t status;
  IntrusivePtr_t<IObjectNode_t> nameless = space->CreateObjectNode(Id(26), status);
  ASSERT_TRUE(nameless.is_set());
  // Made visible explicitly, because a hidden node would be left unknown to the browse and the
  // missing names would never be reached.
  nameless->Hide(false);
  Link(pump, 35, nameless);
  BrowseResponse_t* response = Browse(BrowseOf({Description(20), Description(26, BrowseDirection_t::Inverse)}));
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(Good, ServiceResultOf(*response));
  ASSERT_EQ(2u, response->Results().Count());
  const BrowseResult_t& result = *response->Results()[0];
  EXPECT_EQ(Good, result.StatusCode().Value().Value());
  // The nameless node comes last because it was linked last. The five targets before it must come
  // through as usual.
  ASSERT_EQ((std::vector<uint32_t>{10, 11, 21, 12, 58, 26}), Targets(result));
  const ReferenceDescription_t& described = *result.References()[5];
  EXPECT_TRUE(described.BrowseName().Name().IsNull());
  EXPECT_EQ(0, described.BrowseName().NamespaceIndex().Value());
  EXPECT_TRUE(described.DisplayName().Text().IsNull());
  EXPECT_EQ(NodeClass_t::Object, described.NodeClass().Value());
  EXPECT_EQ("Speed", TextOf(result.References()[0]->DisplayName().Text()));
  EXPECT_EQ(std::vector<uint32_t>{20}, Targets(*response->Results()[1]));
}

TEST_F(BrowseJobTest, TheResultMaskChoosesTheFieldsBesidesTheTarget)
{
  BrowseResponse_t* response = Browse(BrowseOf({Description(20, BrowseDirection_t::Forward, 0, false, 0, 0)}));
  ASSERT_NE(nullptr, response);
  const ReferenceDescription_t& first = *response->Results()[0]->References()[0];
  EXPECT_EQ(10u, NumberOf(first.NodeId().NodeId()));
  EXPECT_FALSE(first.ReferenceTypeId().is_set());
  // The reference does point forward, yet false is expected: with the mask at 0 the field is not
  // filled in and keeps its default. What remains is the target's id, which the mask does not
  // govern.
  EXPECT_FALSE(first.IsForward().Value());
  EXPECT_TRUE(first.BrowseName().Name().IsNull());
  EXPECT_TRUE(first.DisplayName().Text().IsNull());
  EXPECT_EQ(0, first.NodeClass().Value());
  EXPECT_FALSE(first.TypeDefinition().NodeId().is_set());
}

TEST_F(BrowseJobTest, NodesTheUserCannotReachAreUnknownAndTheOthersAreBrowsed)
{
  IntrusivePtr_t<IObjectNode_t> hidden = Object(22, "Hidden");
  hidden->Hide(true);
  IntrusivePtr_t<IObjectNode_t> secret = Object(23, "Secret");
  secret->RequiresSecureTransportLayer(true);
  Object(24, "Invisible");
  permissions->invisible.insert(24);
  Object(25, "Lonely");
  BrowseResponse_t* response = Browse(BrowseOf({Description(99), Description(22), Description(23), Description(24),
                                                Description(25), Description(21, BrowseDirection_t::Inverse)}));
  ASSERT_NE(nullptr, response);
  ASSERT_EQ(6u, response->Results().Count());
  // Missing, hidden, reserved for secure transport and invisible to this user: all four get the
  // same status, so the response does not reveal which of these nodes exist.
  for (uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(BadNodeIdUnknown, response->Results()[i]->StatusCode().Value().Value());
  }
  // A node without a single reference has nothing to give, which is no failure.
  EXPECT_EQ(Good, response->Results()[4]->StatusCode().Value().Value());
  EXPECT_TRUE(Targets(*response->Results()[4]).empty());
  EXPECT_EQ(std::vector<uint32_t>{20}, Targets(*response->Results()[5]));
}

TEST_F(BrowseJobTest, TargetsTheUserCannotSeeAreLeftOutSaveTypeDefinitionsAndModellingRules)
{
  permissions->invisible.insert(11);
  permissions->invisible.insert(21);
  // Neither 78 nor 58 is a loaded node. Both must still be listed, while the loaded nodes 11 and
  // 21 disappear because the user may not see them.
  LinkTo(pump, 37, 78);
  BrowseResponse_t* response = Browse(BrowseOf({Description(20)}));
  ASSERT_NE(nullptr, response);
  const BrowseResult_t& result = *response->Results()[0];
  ASSERT_EQ((std::vector<uint32_t>{10, 12, 58, 78}), Targets(result));
  // A modelling rule is described as an object, although there is no node here to take the class
  // from.
  EXPECT_EQ(NodeClass_t::Object, result.References()[3]->NodeClass().Value());
  // From a variable, a type definition stands for a variable type; from a method, for nothing.
  response = Browse(BrowseOf({Description(10)}));
  ASSERT_NE(nullptr, response);
  // The same kind of reference as the pump's to 58, but starting at a variable: the class of an
  // unloaded type definition is derived from the class of the source node.
  EXPECT_EQ(NodeClass_t::VariableType, response->Results()[0]->References()[0]->NodeClass().Value());
  IntrusivePtr_t<IMethodNode_t> method = Method(50, "Start");
  LinkTo(method, 40, 64);
  response = Browse(BrowseOf({Description(50)}));
  ASSERT_NE(nullptr, response);
  // For a method no class can be derived this way, so the reference is left out instead of being
  // described with a made-up class.
  EXPECT_TRUE(Targets(*response->Results()[0]).empty());
}

TEST_F(BrowseJobTest, RequestWideChecksAnswerWithTheirStatusAndNoResults)
{
  View(30, "Maintenance");
  struct Case {
    const char* name;
    uint32_t descriptions;
    bool nullToken;
    uint32_t view;
    bool enforce;
    uint32_t expected;
  };
  // The limit is 100 nodes whether or not operation limits are enforced: 100 pass and 101 fail in
  // both settings. Node 20 exists but is an object, and as a view it is answered just like the
  // unknown 99.
  const Case kCases[] = {
      {"no session token", 1, true, 0, false, BadSessionIdInvalid},
      {"nothing to browse", 0, false, 0, false, BadNothingToDo},
      {"101 nodes while limits are enforced", 101, false, 0, true, BadTooManyOperations},
      {"100 nodes while limits are enforced", 100, false, 0, true, Good},
      {"101 nodes without enforcement, past the configured limit", 101, false, 0, false, BadTooManyOperations},
      {"100 nodes without enforcement", 100, false, 0, false, Good},
      {"a view that is not one", 1, false, 20, false, BadViewIdUnknown},
      {"an unknown view", 1, false, 99, false, BadViewIdUnknown},
      {"a view", 1, false, 30, false, Good},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    configuration->SetEnforceOperationLimits(c.enforce);
    // Fills the request with the same description object as often as needed, which is enough here
    // because only the number of entries counts.
    std::vector<IntrusivePtr_t<BrowseDescription_t>> descriptions(c.descriptions, Description(10));
    IntrusivePtr_t<BrowseRequest_t> request = BrowseOf(descriptions);
    if (c.nullToken) request->GetRequestHeader().AuthenticationToken() = Id(0, 0);
    if (c.view != 0) request->View().ViewId() = Id(c.view);
    BrowseResponse_t* response = Browse(request);
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.expected, ServiceResultOf(*response));
    // A request refused as a whole has no results at all, not a list of failed ones. An accepted
    // one has as many as it had descriptions.
    EXPECT_EQ(c.expected == Good ? c.descriptions : 0u, response->Results().Count());
  }
}

TEST_F(BrowseJobTest, AViewShowsOnlyTheReferencesItLists)
{
  IntrusivePtr_t<IViewNode_t> view = View(30, "Maintenance");
  Status_t status;
  IntrusivePtr_t<const IIterator_t<IReference_t>> references = pump->ReferencesIterator(status);
  ASSERT_TRUE(references.is_set());
  references->Next();
  // Two steps from a new iterator arrive at the pump's second reference, the one to Temperature
  // (11). It alone is added to the view.
  IntrusivePtr_t<IReference_t> second = references->Next();
  ASSERT_TRUE(second->AddView(view->NodeId()).IsGood());
  IntrusivePtr_t<BrowseRequest_t> request = BrowseOf({Description(20)}, 1);
  request->View().ViewId() = Id(30);
  BrowseResponse_t* response = Browse(request);
  ASSERT_NE(nullptr, response);
  EXPECT_EQ(std::vector<uint32_t>{11}, Targets(*response->Results()[0]));
  // The limit is 1 and three more references follow in the node, but none of them is in the view.
  // References the view leaves out must not count as left over, or a client would be sent for a
  // next part that is empty.
  EXPECT_FALSE(response->Results()[0]->ContinuationPoint().is_set());
}

TEST_F(BrowseJobTest, ContinuationPointsResumeAtTheFirstReferenceThatDidNotFit)
{
  // Five references with a limit of 2 come in three parts: 10 and 11, then 21 and 12, then 58.
  BrowseResponse_t* response = Browse(BrowseOf({Description(20)}, 2));
  ASSERT_NE(nullptr, response);
  const BrowseResult_t& first = *response->Results()[0];
  EXPECT_EQ((std::vector<uint32_t>{10, 11}), Targets(first));
  ASSERT_TRUE(first.ContinuationPoint().is_set());
  EXPECT_EQ(1u, store->Count());

  // Copied out before the next run, because that replaces the recorder and the response this point
  // belongs to.
  IntrusivePtr_t<ByteString_t> point = Packed(*first.ContinuationPoint());
  // A BrowseNext request names neither a node nor a limit. That two more targets come back shows
  // that the limit of the first request is kept with the point.
  BrowseNextResponse_t* next = BrowseNext({point});
  ASSERT_NE(nullptr, next);
  ASSERT_EQ(1u, next->Results().Count());
  EXPECT_EQ((std::vector<uint32_t>{21, 12}), Targets(*next->Results()[0]));
  ASSERT_TRUE(next->Results()[0]->ContinuationPoint().is_set());

  // The last part: exactly as many as fit, so no further point.
  IntrusivePtr_t<ByteString_t> last = Packed(*next->Results()[0]->ContinuationPoint());
  next = BrowseNext({last});
  ASSERT_NE(nullptr, next);
  EXPECT_EQ(std::vector<uint32_t>{58}, Targets(*next->Results()[0]));
  EXPECT_FALSE(next->Results()[0]->ContinuationPoint().is_set());
  // Points that were taken up have left the store, and the last part added none.
  EXPECT_EQ(0u, store->Count());

  // A point is used once.
  next = BrowseNext({point});
  ASSERT_NE(nullptr, next);
  EXPECT_EQ(BadContinuationPointInvalid, next->Results()[0]->StatusCode().Value().Value());
  EXPECT_TRUE(Targets(*next->Results()[0]).empty());
}

TEST_F(BrowseJobTest, TheReferenceLimitIsTheServersOrTheClientsSmallerOne)
{
  struct Case {
    uint32_t server;
    uint32_t requested;
    size_t returned;
    bool point;
  };
  // The smaller of the two limits counts, and a 0 on either side means that side sets none: 3 with
  // 5000 gives 3, 3 with 2 gives 2, and 0 with 4 gives 4. With a limit of 5 the five references
  // just fit, so there must be no point.
  const Case kCases[] = {{3, 0, 3, true},  {3, 5000, 3, true}, {3, 2, 2, true},
                         {5, 0, 5, false}, {0, 0, 5, false},   {0, 4, 4, true}};
  for (const Case& c : kCases) {
    // Joins both numbers into one for the trace: a server limit of 3 and a request for 5000 show
    // as 35000.
    SCOPED_TRACE(c.server * 10000 + c.requested);
    configuration->SetMaxReferencesPerBrowseNode(c.server);
    store = Make<TestStore_t>();
    BrowseResponse_t* response = Browse(BrowseOf({Description(20)}, c.requested));
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(c.returned, Targets(*response->Results()[0]).size());
    EXPECT_EQ(c.point, response->Results()[0]->ContinuationPoint().is_set());
  }
}

TEST_F(BrowseJobTest, ReleasingPointsAnswersEachAndForgetsThem)
{
  // Two descriptions of the same node with a limit of 1 leave references over in both results,
  // which puts two separate points into the store.
  BrowseResponse_t* response = Browse(BrowseOf({Description(20), Description(20, BrowseDirection_t::Both)}, 1));
  ASSERT_NE(nullptr, response);
  IntrusivePtr_t<ByteString_t> a = Packed(*response->Results()[0]->ContinuationPoint());
  IntrusivePtr_t<ByteString_t> b = Packed(*response->Results()[1]->ContinuationPoint());
  ASSERT_EQ(2u, store->Count());
  // The first point is listed twice. Its first entry releases it, so the third finds nothing any
  // more and fails alone, without affecting the other two.
  BrowseNextResponse_t* released = BrowseNext({a, b, a}, true);
  ASSERT_NE(nullptr, released);
  ASSERT_EQ(3u, released->Results().Count());
  EXPECT_EQ(Good, released->Results()[0]->StatusCode().Value().Value());
  EXPECT_EQ(Good, released->Results()[1]->StatusCode().Value().Value());
  EXPECT_EQ(BadContinuationPointInvalid, released->Results()[2]->StatusCode().Value().Value());
  EXPECT_TRUE(Targets(*released->Results()[0]).empty());
  EXPECT_EQ(0u, store->Count());

  // An empty list is refused as a whole, with or without the wish to release.
  EXPECT_EQ(BadNothingToDo, ServiceResultOf(*BrowseNext({}, true)));
  EXPECT_EQ(BadNothingToDo, ServiceResultOf(*BrowseNext({}, false)));
}

IntrusivePtr_t<ByteString_t> BytesOf(std::vector<uint8_t> bytes)
{
  IntrusivePtr_t<ByteString_t> packed = Make<ByteString_t>();
  EXPECT_TRUE(packed->CopyFrom(bytes.data(), int32_t(bytes.size())).IsGood());
  return packed;
}

// Only a point this session holds is taken up; anything else a client sends in its
// place is that one point's BadContinuationPointInvalid, and the points beside it are
// answered, whether they are taken up or released.
TEST_F(BrowseJobTest, PointsTheServerCannotHaveMadeAreRefusedOneByOne)
{
  // Well formed, but made by the test and never put into the store. It separates a point that
  // cannot be decoded from one that can be but was not given out here.
  BrowseContinuationPoint_t forged;
  ASSERT_TRUE(forged.SetState(IntrusivePtr_t<NodeId_t>(), *Description(20), 1, 3).IsGood());
  std::vector<uint8_t> cut;
  {
    IntrusivePtr_t<ByteString_t> whole = Packed(forged);
    // One byte less than a complete point, the smallest cut there is, which a check for an
    // obviously short input could miss.
    cut.assign(whole->Data(), whole->Data() + whole->Length() - 1);
  }
  struct Case {
    const char* name;
    IntrusivePtr_t<ByteString_t> point;
  };
  const Case kCases[] = {
      {"empty", Make<ByteString_t>()},
      {"a NodeId cut short", BytesOf({0x01, 0x00})},
      {"an unknown NodeId encoding", BytesOf({0x3F, 0x00, 0x00, 0x00})},
      {"a point cut short by one byte", BytesOf(cut)},
      {"a well-formed point this session never got", Packed(forged)},
  };
  for (bool release : {false, true}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (release ? ", released" : ", taken up"));
      // A new store for each case, so that the held point made next is the only one in it.
      store = Make<TestStore_t>();
      BrowseResponse_t* browsed = Browse(BrowseOf({Description(20)}, 1));
      ASSERT_NE(nullptr, browsed);
      IntrusivePtr_t<ByteString_t> held = Packed(*browsed->Results()[0]->ContinuationPoint());
      // The bad point goes first, so the held one is reached only if the job carries on after the
      // refusal.
      BrowseNextResponse_t* next = BrowseNext({c.point, held}, release);
      ASSERT_NE(nullptr, next);
      EXPECT_EQ(Good, ServiceResultOf(*next));
      ASSERT_EQ(2u, next->Results().Count());
      EXPECT_EQ(BadContinuationPointInvalid, next->Results()[0]->StatusCode().Value().Value());
      EXPECT_TRUE(Targets(*next->Results()[0]).empty());
      EXPECT_EQ(Good, next->Results()[1]->StatusCode().Value().Value());
      // Taken up, the held point continues with 11, the reference after the single one already
      // delivered. Released, it answers with a good status and no references.
      EXPECT_EQ(release ? std::vector<uint32_t>{} : std::vector<uint32_t>{11}, Targets(*next->Results()[1]));
    }
  }
}

TEST_F(BrowseJobTest, AFullStoreGivesWayToAsManyPointsAsTheLimitAndNoMore)
{
  configuration->SetMaxBrowseContinuationPoints(2);
  store = Make<TestStore_t>();
  store->capacity = 2;
  // Fills the store to its capacity of two, so that each further point needs an older one to give
  // way.
  Browse(BrowseOf({Description(20), Description(20, BrowseDirection_t::Both)}, 1));
  ASSERT_EQ(2u, store->Count());
  // All three descriptions have references left over at a limit of 1. The first two points push
  // out the two from the earlier request. For the third, just points of this same response are
  // left, and removing one would break a result already made.
  BrowseResponse_t* response = Browse(BrowseOf(
      {Description(20), Description(20, BrowseDirection_t::Both), Description(10, BrowseDirection_t::Both)}, 1));
  ASSERT_NE(nullptr, response);
  EXPECT_TRUE(response->Results()[0]->ContinuationPoint().is_set());
  EXPECT_TRUE(response->Results()[1]->ContinuationPoint().is_set());
  EXPECT_EQ(BadNoContinuationPoints, response->Results()[2]->StatusCode().Value().Value());
  EXPECT_FALSE(response->Results()[2]->ContinuationPoint().is_set());
  // Even with the bad status, the reference that was found is still delivered; what the client
  // lacks is the means to fetch the rest.
  EXPECT_EQ(std::vector<uint32_t>{20}, Targets(*response->Results()[2]));
  // Two evictions and not three: the third point gave up without removing anything.
  EXPECT_EQ(2, store->evictions);
}

TEST_F(BrowseJobTest, AllocationFailuresAnswerNothingAndLeaveNoWreck)
{
  int unanswered = 0;
  int32_t allowed = 0;
  // Lets one more allocation succeed in each turn, so that the failure moves through the job step
  // by step until a run gets far enough to answer. The cap of 400 ends the loop if none ever does.
  for (; allowed < 400 && session->Responses().size() != 1; ++allowed) {
    SCOPED_TRACE(allowed);
    session = Make<Recorder_t>();
    store = Make<TestStore_t>();
    IntrusivePtr_t<BrowseJob_t> job = Make<BrowseJob_t>();
    ASSERT_TRUE(job->Initialise(configuration).IsGood());
    jobs.push_back(IntrusivePtr_t<IActiveObject_t>(job));
    // Job, event and request are all made before memory is refused, so the failures fall into the
    // running of the job and not into the test's own preparations.
    ScopedPtr_t<BrowseEvent_t> event(new BrowseEvent_t());
    event->ReplyTo() = session;
    // With a limit of 3 the pump's five references need a continuation point and Speed's two do
    // not, so the allocations for a point are among those made to fail.
    event->Request() = BrowseOf({Description(20), Description(10, BrowseDirection_t::Both)}, 3);
    event->ContinuationPointStore() = store;
    PostEvent(job.get(), event);
    {
      // Bounded by its own block, since the checks that follow need memory again.
      travo_test::RefusingNew_t refusing(allowed);
      pool->RunAll();
    }
    BrowseResponse_t* response = session->Only<BrowseResponse_t>();
    if (response == nullptr) {
      // A run that failed must have sent nothing at all, not even a response of another type,
      // which the null from Only would not rule out by itself.
      EXPECT_EQ(0u, session->Count());
      ++unanswered;
      continue;
    }
    // The first response to get through has to be complete, with a result for both descriptions.
    ASSERT_EQ(2u, response->Results().Count());
  }
  // Makes sure that the loop really met failures: if the first few runs already succeeded, the
  // refusal would not be reaching the job.
  EXPECT_GT(unanswered, 10);
  // Below the cap, the loop ended because a response arrived and not because the turns ran out.
  EXPECT_LT(allowed, 400);
}

}  // namespace

}  // namespace services_test
